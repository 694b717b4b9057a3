// The stand-ins' reading of a Sketchpad text as today's standard 3D client's pad reads it: the
// rule that makes a module's fault show in the trace and the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/kernel/pad_reading.h"

namespace {

TEST(PadReading, ValidUtf8IsReadToItsLengthAndAnythingElseToTheNextNul) {
  // The text store as a pad sees it: the row, then the rest of the document, then a NUL.
  const std::string store = std::string("Heading 090\xB0 true") + "Rest of the document";
  const std::string utf8 = "Heading 090\xC2\xB0 true";
  const struct {
    const char* name;
    std::string text;
    int length;
    bool pastLength;
    std::string drawn;
  } cases[] = {
      {"ASCII to its length", "OK!rest", 3, false, "OK!"},
      {"UTF-8 to Latin-1", utf8 + "rest", static_cast<int>(utf8.size()), false,
       "Heading 090\xB0 true"},
      {"the code of the euro sign's byte", "\xC2\x80", 2, false, "\x80"},
      {"beyond Latin-1: a question mark", "\xE2\x82\xAC", 3, false, "?"},
      {"length 0 reads to the NUL", "row" + std::string("more"), 0, true, "rowmore"},
      {"a negative length too", "abc", -2, true, "abc"},
      {"Windows-1252 bytes are no UTF-8", store, 17, true, store},
      {"a sequence cut by the length, valid to the NUL", "\xC2\xB0x", 1, true, "\xB0x"},
      {"an overlong form", "\xC0\xAFz", 2, true, "\xC0\xAFz"},
  };
  for (const auto& c : cases) {
    std::vector<char> codes(padReadLimit);
    const PadReading reading =
        readPadText(c.text.c_str(), c.length, codes.data(), static_cast<int32_t>(codes.size()));
    EXPECT_EQ(reading.pastLength, c.pastLength) << c.name;
    EXPECT_EQ(std::string(codes.data(), static_cast<size_t>(reading.codes)), c.drawn) << c.name;
    if (c.pastLength) {
      EXPECT_EQ(reading.bytesRead, static_cast<int32_t>(c.text.size())) << c.name;
    }
  }
}

TEST(PadReading, TheVersionQueryIsAnsweredWithTheDisplayPadsVersion) {
  EXPECT_EQ(padVersionAnswer("_SkpVerInfo"), 2u);
  EXPECT_EQ(padVersionAnswer("_SkpVerInf"), 0u);
  EXPECT_EQ(padVersionAnswer("_SkpVerInfo2"), 0u);
  EXPECT_EQ(padVersionAnswer(nullptr), 0u);
}

}  // namespace
