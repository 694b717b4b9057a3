// The likenesses of `fix --translit`, row by row of their one table: each stands for a character
// Windows-1252 lacks, is written in characters it has, keeps its line what it was, is what fix
// writes and what check names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "document/checklist_document.h"
#include "tools/authoring/character_verdict.h"
#include "tools/authoring/likeness.h"
#include "tools/authoring/text_encoding.h"
#include "tools/check/checklist_check.h"
#include "tools/fix/checklist_fix.h"

namespace {

const std::string heading = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n__________\r\nHEAD\r\n\r\n";

std::string utf8Of(uint32_t codePoint) {
  std::string text;
  appendUtf8(codePoint, &text);
  return text;
}

// The Windows-1252 bytes of UTF-8 text that holds only characters Windows-1252 has.
std::string windows1252Of(const std::string& utf8) {
  std::string bytes;
  for (size_t at = 0; at < utf8.size();) {
    const Utf8Character character = utf8CharacterAt(utf8, at);
    if (character.codePoint < 0x80) {
      bytes += static_cast<char>(character.codePoint);
    } else {
      for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char one = static_cast<char>(byte);
        if (windows1252AsUtf8(&one, 1) == utf8.substr(at, character.length)) {
          bytes += one;
        }
      }
    }
    at += character.length;
  }
  return bytes;
}

class LikenessTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(createDocumentStorage()); }
  void TearDown() override { releaseDocumentStorage(); }
};

TEST_F(LikenessTest, EveryRowStandsForACharacterWindows1252LacksInCharactersItHas) {
  size_t count = 0;
  const Likeness* table = likenessTable(&count);
  ASSERT_GT(count, 30u);
  std::set<uint32_t> seen;
  for (size_t k = 0; k < count; ++k) {
    const Likeness& row = table[k];
    SCOPED_TRACE(codePointName(row.codePoint));
    EXPECT_TRUE(seen.insert(row.codePoint).second) << "given twice";
    EXPECT_FALSE(windows1252Has(row.codePoint)) << "Windows-1252 has it: no likeness is needed";
    const std::string text = row.text;
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(isValidUtf8(text));
    for (size_t at = 0; at < text.size();) {
      const Utf8Character character = utf8CharacterAt(text, at);
      EXPECT_TRUE(character.codePoint < 0x80 || windows1252Has(character.codePoint)) << text;
      at += character.length;
    }
    // A likeness never makes a line a marker line or an item colour-coded.
    EXPECT_EQ(text.find('_'), std::string::npos) << text;
    EXPECT_NE(text[0], '*') << text;
    EXPECT_EQ(windows1252Of(text).size(), utf8Characters(text, 0, text.size())) << text;
  }
}

// What fix --translit writes for each row, and what check says it will write, in the one form
// both systems share.
TEST_F(LikenessTest, FixWritesTheRowsLikenessAndCheckNamesIt) {
  size_t count = 0;
  const Likeness* table = likenessTable(&count);
  for (size_t k = 0; k < count; ++k) {
    const Likeness& row = table[k];
    SCOPED_TRACE(codePointName(row.codePoint));
    const std::string file = heading + "Go " + utf8Of(row.codePoint) + " now";
    const FixResult plain = fixChecklist(file, false);
    EXPECT_TRUE(plain.refused);
    const FixResult translit = fixChecklist(file, true);
    ASSERT_FALSE(translit.refused);
    EXPECT_EQ(translit.bytes, heading + "Go " + windows1252Of(row.text) + " now");
    const FileCheck check = checkChecklistBytes("case.txt", file, false, CheckSettings{});
    bool named = false;
    for (const Diagnostic& diagnostic : check.diagnostics) {
      named = named || (diagnostic.line == 10 && diagnostic.column == 4 &&
                        diagnostic.message.find("--translit write \"" + printableUtf8(row.text) +
                                                "\"") != std::string::npos);
    }
    EXPECT_TRUE(named);
  }
}

// A character the table does not hold is written as "?" on every system, and check says so.
TEST_F(LikenessTest, CharacterOutsideTheTableBecomesAQuestionMark) {
  const std::string file = heading + "Ship \xF0\x9F\x9A\x80 away";  // U+1F680 ROCKET
  const FixResult translit = fixChecklist(file, true);
  ASSERT_FALSE(translit.refused);
  EXPECT_EQ(translit.bytes, heading + "Ship ? away");
  const FileCheck check = checkChecklistBytes("case.txt", file, false, CheckSettings{});
  bool named = false;
  for (const Diagnostic& diagnostic : check.diagnostics) {
    named = named || diagnostic.message.find(
                         "(U+1F680): Windows-1252, which the cockpit draws, "
                         "has no such character; write it otherwise, or let "
                         "tarnwick fix --translit write \"?\"") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

}  // namespace
