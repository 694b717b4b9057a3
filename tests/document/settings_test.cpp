// The settings file's reader: each bad line is ignored and the others still apply, on bytes in
// memory and through the real file layer (a missing file, the size limit, the shipped file).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "document/pilot_settings.h"
#include "tests/support/scratch.h"

namespace {

// Feeds settings text to the parser and checks two results together: the flags it leaves in a
// PilotSettings, and the verdicts it reports line by line through a callback. The in-memory tests
// go through parsed(), which starts with every flag off, so a flag found on was set by the text.
// The file tests write into a scratch folder, read it back with readPilotSettings and look at the
// global pilotSettings, which outlives each test.
struct Heard {
  std::vector<SettingsLine> lines;
};

// The context comes back as the untyped pointer given to parseSettings, so it must point to a
// Heard. Lines are kept in the order they are reported, which the tests rely on when they index
// them.
void hear(void* context, const SettingsLine& line) {
  static_cast<Heard*>(context)->lines.push_back(line);
}

PilotSettings allOff() {
  return PilotSettings{false, false, false, false};
}

bool allOn(const PilotSettings& s) {
  return s.nextItemMarked && s.undo && s.completeShown && s.keepPlace;
}

// A null heard would be dereferenced in hear at the first reported line, so each caller passes a
// real one.
PilotSettings parsed(const std::string& text, Heard* heard, bool truncated = false) {
  PilotSettings settings = allOff();
  parseSettings(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()),
                truncated, &settings, hear, heard);
  return settings;
}

// Ends with a line break, so a test can append further lines directly.
const std::string everySettingOn =
    "NextItem = marked\r\nUndo = on\r\nComplete = shown\r\nKeepPlace = on\r\n";

TEST(Settings, EverySettingOnInAnyCaseWithCommentsAndBlanks) {
  Heard heard;
  const PilotSettings s = parsed(
      "\xEF\xBB\xBF; the pilot's choices\r\n\r\n  nextitem\t=\tMARKED ; boxed\r\nUNDO=On\n"
      "Complete = shown;\rkeepplace = on",
      &heard);
  EXPECT_TRUE(allOn(s));
  // Stops the test on a wrong count, as the indexing below would otherwise run past the vector.
  ASSERT_EQ(heard.lines.size(), 4u);
  EXPECT_EQ(heard.lines[0].number, 3);
  EXPECT_EQ(heard.lines[3].number, 6);
  for (const SettingsLine& line : heard.lines) {
    EXPECT_EQ(line.verdict, SettingsVerdict::applied);
  }
}

TEST(Settings, OffSwitchesASettingOffAgainAndTheLastLineWins) {
  Heard heard;
  const PilotSettings s = parsed(everySettingOn + "Undo = off\nKeepPlace = OFF\n", &heard);
  EXPECT_TRUE(s.nextItemMarked && s.completeShown);
  EXPECT_FALSE(s.undo);
  EXPECT_FALSE(s.keepPlace);
}

// Each bad line sits between good ones; it is ignored and the others still apply.
TEST(Settings, EveryBadLineIsIgnoredAndTheOthersApply) {
  struct Case {
    const char* name;
    std::string line;
    SettingsVerdict verdict;
  };
  // The NUL cases pass the length 10 explicitly, since a string built from the bare literal would
  // end at the NUL.
  const std::vector<Case> cases = {
      {"unknown key", "NextItems = marked", SettingsVerdict::unknownKey},
      {"empty key", "= on", SettingsVerdict::unknownKey},
      {"no equals", "Undo on", SettingsVerdict::noEquals},
      {"empty value", "Undo =   ; nothing", SettingsVerdict::emptyValue},
      {"value too long", "Undo = " + std::string(17, 'o'), SettingsVerdict::valueTooLong},
      {"value of another setting", "Undo = marked", SettingsVerdict::badValue},
      {"value with a word more", "Undo = on please", SettingsVerdict::badValue},
      {"NUL", std::string("Undo = on\0", 10), SettingsVerdict::nulByte},
      {"NUL in the key", std::string("Un\0do = on", 10), SettingsVerdict::nulByte},
  };
  for (const Case& c : cases) {
    Heard heard;
    const PilotSettings s = parsed(
        "NextItem = marked\r\n" + c.line + "\r\nComplete = shown\r\nKeepPlace = on\r\n", &heard);
    EXPECT_TRUE(s.nextItemMarked && s.completeShown && s.keepPlace) << c.name;
    EXPECT_FALSE(s.undo) << c.name;
    ASSERT_EQ(heard.lines.size(), 4u) << c.name;
    EXPECT_EQ(heard.lines[1].number, 2) << c.name;
    EXPECT_EQ(heard.lines[1].verdict, c.verdict) << c.name;
  }
}

// The text has the key at offset 2, length 4, and the value at offset 10, length 5: the spaces
// around them and the comment are left out. Setting 1 is Undo, counted from 0.
TEST(Settings, TheKeyAndValueAreFoundInPlace) {
  Heard heard;
  const std::string text = "  Undo =  maybe  ; no\n";
  parsed(text, &heard);
  ASSERT_EQ(heard.lines.size(), 1u);
  const SettingsLine& line = heard.lines[0];
  EXPECT_EQ(line.verdict, SettingsVerdict::badValue);
  EXPECT_EQ(text.substr(static_cast<size_t>(line.keyStart), static_cast<size_t>(line.keyLength)),
            "Undo");
  EXPECT_EQ(
      text.substr(static_cast<size_t>(line.valueStart), static_cast<size_t>(line.valueLength)),
      "maybe");
  EXPECT_EQ(line.setting, 1);
}

// The cut value "o" could have become "on" or "off", so the unfinished line is reported as
// pastLimit while the complete line before it still applies.
TEST(Settings, ALineCutByTheLimitIsNotApplied) {
  Heard heard;
  const PilotSettings s = parsed("Undo = on\r\nKeepPlace = o", &heard, true);
  EXPECT_TRUE(s.undo);
  EXPECT_FALSE(s.keepPlace);
  ASSERT_EQ(heard.lines.size(), 2u);
  EXPECT_EQ(heard.lines[1].verdict, SettingsVerdict::pastLimit);
}

// The stream closes when it goes out of scope, so the bytes are written out before the caller
// reads the file.
void write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

TEST(SettingsFile, AMissingFileLeavesEverySettingOff) {
  // Starts with everything on, so the flags can only end up off if the failed read clears them.
  pilotSettings = PilotSettings{true, true, true, true};
  EXPECT_FALSE(readPilotSettings((scratchFolder() / "Tarnwick.cfg").c_str()));
  EXPECT_FALSE(pilotSettings.nextItemMarked || pilotSettings.undo || pilotSettings.completeShown ||
               pilotSettings.keepPlace);
}

TEST(SettingsFile, AFileOverTheLimitAppliesTheLinesWithinIt) {
  const auto path = scratchFolder() / "Tarnwick.cfg";
  std::string bytes = "Undo = on\r\n";
  while (bytes.size() < static_cast<size_t>(settingsFileCapacity) - 4) {
    bytes += "; padding\r\n";
  }
  // The loop overshoots by at most 10 bytes of an 11-byte padding line, so this cut leaves at
  // least its semicolon and the tail stays a comment. Four bytes remain below the limit: CR, LF
  // and the "Ke" of KeepPlace.
  bytes.resize(static_cast<size_t>(settingsFileCapacity) - 4, ';');
  bytes += "\r\nKeepPlace = on\r\n";  // its line ends past the limit
  write(path, bytes);
  EXPECT_TRUE(readPilotSettings(path.c_str()));
  EXPECT_TRUE(pilotSettings.undo);
  EXPECT_FALSE(pilotSettings.keepPlace);
  pilotSettings = allOff();
}

TEST(SettingsFile, AFileOfExactlyTheLimitIsReadWhole) {
  const auto path = scratchFolder() / "Tarnwick.cfg";
  // The 13 bytes left free are the line feed, the nine of "Undo = on", CR LF and a final space.
  std::string bytes(static_cast<size_t>(settingsFileCapacity) - 13, ';');
  bytes += "\nUndo = on\r\n ";
  ASSERT_EQ(bytes.size(), static_cast<size_t>(settingsFileCapacity));
  write(path, bytes);
  EXPECT_TRUE(readPilotSettings(path.c_str()));
  EXPECT_TRUE(pilotSettings.undo);
  pilotSettings = allOff();
}

// The shipped file names every setting once, off, and nothing else.
TEST(SettingsFile, TheShippedFileNamesEverySettingOff) {
  std::ifstream in(TARNWICK_SHIPPED_SETTINGS, std::ios::binary);
  ASSERT_TRUE(in) << TARNWICK_SHIPPED_SETTINGS;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Heard heard;
  // Starts with everything on, unlike parsed(), so each flag found off was switched off by the
  // shipped file.
  PilotSettings s = PilotSettings{true, true, true, true};
  parseSettings(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()),
                false, &s, hear, &heard);
  EXPECT_FALSE(s.nextItemMarked || s.undo || s.completeShown || s.keepPlace);
  ASSERT_EQ(heard.lines.size(), static_cast<size_t>(settingCount));
  // Ties the order of the file's lines to the setting indices: the line reported k-th must be
  // setting k.
  for (int32_t k = 0; k < settingCount; ++k) {
    EXPECT_EQ(heard.lines[static_cast<size_t>(k)].verdict, SettingsVerdict::applied);
    EXPECT_EQ(heard.lines[static_cast<size_t>(k)].setting, k);
  }
}

}  // namespace
