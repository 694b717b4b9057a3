// The verdict on the bytes above 0x7F, from the file's coding and the platform's code-page table.
#include "tools/authoring/character_verdict.h"

#include <stdio.h>

#include <map>

#include "tools/authoring/code_page.h"
#include "tools/authoring/text_encoding.h"

FileCoding fileCoding(const std::string& bytes) {
  if (!hasBytesAbove7F(bytes)) {
    return FileCoding::ascii;
  }
  return isValidUtf8(bytes) ? FileCoding::utf8 : FileCoding::codePage8Bit;
}

bool windows1252Has(uint32_t codePoint) {
  static std::map<uint32_t, bool> answers;
  const auto known = answers.find(codePoint);
  if (known != answers.end()) {
    return known->second;
  }
  std::string utf8;
  appendUtf8(codePoint, &utf8);
  const bool has = utf8ToWindows1252(utf8).converted;
  answers.emplace(codePoint, has);
  return has;
}

std::vector<CharacterAbove7F> charactersAbove7F(const std::string& text, FileCoding coding) {
  std::vector<CharacterAbove7F> found;
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<uint8_t>(text[at]);
    if (byte <= 0x7F) {
      ++at;
      continue;
    }
    if (coding == FileCoding::utf8) {
      // A part cut out of a valid file may begin or end inside a character: such bytes are
      // converted with the rest of the file.
      const Utf8Character character = utf8CharacterAt(text, at);
      const bool whole = character.length > 1;
      found.push_back({at, character.length, character.codePoint,
                       !whole || windows1252Has(character.codePoint)
                           ? CharacterVerdict::converted
                           : CharacterVerdict::noWindows1252});
      at += character.length;
      continue;
    }
    found.push_back({at, 1, byte,
                     isUndefinedInWindows1252(byte) ? CharacterVerdict::undefinedByte
                                                    : CharacterVerdict::codePageByte});
    ++at;
  }
  return found;
}

std::string codePointName(uint32_t codePoint) {
  char name[16];
  snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}
