// The checksum a kneeboard's footer gives of its checklist file, so that a pilot can tell a
// printed copy from the file at hand (sha256sum FILE; on Windows, certutil -hashfile FILE SHA256).
#pragma once

#include <string>

// The SHA-256 of the bytes, as 64 lower-case hexadecimal digits.
std::string sha256Hex(const std::string& bytes);
