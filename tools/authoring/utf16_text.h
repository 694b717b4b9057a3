// UTF-16 text, as Notepad saves "Unicode" (little-endian) and "Unicode big endian": told from
// other bytes by its byte order mark, or without one by the zero byte beside every ASCII
// character; and read into UTF-8, which the tools convert further.
#pragma once

#include <string>

enum class Utf16Order { none, littleEndian, bigEndian };

struct Utf16Form {
  Utf16Order order = Utf16Order::none;
  bool byteOrderMark = false;
};

// Whether the bytes are UTF-16 text, and in which order.
Utf16Form utf16FormOf(const std::string& bytes);

// "UTF-16 little-endian with a byte order mark", for a message.
std::string utf16FormName(const Utf16Form& form);

// What Notepad calls it: "Unicode" or "Unicode big endian".
const char* utf16NotepadName(const Utf16Form& form);

// The text in UTF-8, the byte order mark left out. A lone surrogate or a last odd byte becomes
// U+FFFD, which no code page of the cockpit holds, so it is refused where it stands.
std::string utf16ToUtf8(const std::string& bytes, const Utf16Form& form);
