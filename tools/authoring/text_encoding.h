// The two character sets an author's file meets: UTF-8, which editors write, and Windows-1252, in
// which the cockpit draws every byte. Platform-free: only tables and the standard library.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

bool hasBytesAbove7F(const std::string& bytes);

// The three bytes some editors write at the start of a UTF-8 file, and fix removes.
bool startsWithByteOrderMark(const std::string& bytes);

// A byte that no text file holds: the C0 controls but the tab, the line ends, the form feed and
// the end-of-file mark of old editors (0x1A), and DEL. An executable, an image or random bytes
// hold some within their first few hundred bytes.
bool isControlByte(uint8_t byte);

// A byte as the tools' messages name it: "0x1A".
std::string byteName(uint8_t byte);

// Appends the UTF-8 form of a code point up to U+10FFFF.
void appendUtf8(uint32_t codePoint, std::string* out);

// 0x81, 0x8D, 0x8F, 0x90 and 0x9D: the bytes to which Windows-1252 gives no character.
bool isUndefinedInWindows1252(uint8_t byte);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool isValidUtf8(const std::string& bytes);

// The bytes as the cockpit draws them in Windows-1252, written in UTF-8 for a terminal or a JSON
// document. A byte Windows-1252 leaves undefined is written as \xNN.
std::string windows1252AsUtf8(const char* bytes, size_t length);

// UTF-8 text as a terminal may be given it: the C0 controls, DEL and the C1 controls (U+0080 to
// U+009F), which a terminal would act on, written as \xNN or \u00NN, and a backslash or double
// quote as \x5C or \x22, as a quoted text of the cockpit's bytes writes them. Any other byte is
// kept, so a character cut in two stays as it was.
std::string printableUtf8(const std::string& text);

// The UTF-8 character at `offset` of valid UTF-8 text: its code point and its length in bytes.
struct Utf8Character {
  uint32_t codePoint;
  size_t length;
};
Utf8Character utf8CharacterAt(const std::string& text, size_t offset);

// The number of UTF-8 characters in [from, to) of valid UTF-8 text.
size_t utf8Characters(const std::string& text, size_t from, size_t to);
