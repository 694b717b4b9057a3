// Who owns a link on Windows, and whether a replacement may follow it: the caller's own links and
// those of an administrator or of SYSTEM only.
#pragma once

#include <string>

// Whether the link (symbolic link or junction) `link` may be followed: its owner, read from the
// link itself, is the caller's user, the Administrators group or SYSTEM. Gives false with the
// reason when it belongs to anyone else, or when its owner cannot be read (the security calls,
// in advapi32.dll, are loaded at run time so that the program imports from kernel32.dll alone).
bool linkOwnerTrusted(const std::string& link, std::string* reason);
