// One verdict on every byte above 0x7F of a checklist, shared by `check`'s warning and advice and
// by `fix`'s action, so that what check promises is what fix does.
//
// The cockpit draws each byte in the system's ANSI code page, Windows-1252 on a Western system.
// fix reads a file that is wholly valid UTF-8 as UTF-8 and converts it; any other file is taken as
// 8-bit text already in the code page, and its bytes are left as they are.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

enum class FileCoding {
  ascii,        // no byte above 0x7F: nothing to say
  utf8,         // valid UTF-8 with bytes above 0x7F: fix converts it
  codePage8Bit  // anything else: 8-bit text, which fix leaves as it is
};

FileCoding fileCoding(const std::string& bytes);

enum class CharacterVerdict {
  converted,      // a UTF-8 character Windows-1252 has: fix converts it (a warning)
  noWindows1252,  // a UTF-8 character Windows-1252 lacks: fix refuses it, fix --translit writes a
                  // likeness (a warning that names it)
  undefinedByte,  // 0x81, 0x8D, 0x8F, 0x90 or 0x9D of an 8-bit file: no character in
                  // Windows-1252, and nothing fixes it (a warning)
  codePageByte    // any other byte of an 8-bit file: correct Windows-1252, drawn as written on
                  // a Western system and otherwise under another code page (a note)
};

struct CharacterAbove7F {
  size_t offset;       // in the text given
  size_t length;       // in bytes: a UTF-8 character's, or 1
  uint32_t codePoint;  // of a UTF-8 character; of an 8-bit byte, the byte
  CharacterVerdict verdict;
};

// Every character above 0x7F of `text`, a part of a file whose coding is `coding`, in order.
std::vector<CharacterAbove7F> charactersAbove7F(const std::string& text, FileCoding coding);

// Whether Windows-1252 has the Unicode character, as the platform's conversion that fix uses
// answers it (one answer kept per character).
bool windows1252Has(uint32_t codePoint);

// "U+2192".
std::string codePointName(uint32_t codePoint);
