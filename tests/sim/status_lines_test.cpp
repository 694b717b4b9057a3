// The lines under run's display: the place the pilot stands in, read from the frames the real
// module draws, and the names offered after a load that found no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/host/stand_in_host.h"
#include "sim/program/pilot_place.h"
#include "sim/program/preview_checklist.h"
#include "sim/program/status_lines.h"
#include "tests/support/program_run.h"

namespace {

constexpr unsigned nextKey = 13;
constexpr unsigned previousKey = 12;
constexpr unsigned checkKey = 27;

std::string section(const std::string& heading, int items) {
  std::string text = "\r\n____________________\r\n" + heading + "\r\n";
  for (int item = 1; item <= items; ++item) {
    text += "\r\n" + heading + " item " + std::to_string(item);
  }
  return text;
}

class PilotPlaceTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = scratchFolder();
    file_ = (folder_ / "list.txt").string();
  }
  void TearDown() override { host_.unload(); }

  void start(const std::string& sections) {
    std::ofstream(file_, std::ios::binary) << "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6" << sections;
    std::string error;
    ASSERT_TRUE(startModuleOn(host_, TARNWICK_MODULE, folder_.string(), file_, &error)) << error;
    display_ = *host_.openDisplay(256, 256);
    tracker_.restart(outlineOf(file_));
  }

  void press(unsigned key, int times = 1) {
    for (int k = 0; k < times; ++k) {
      ASSERT_TRUE(host_.key(display_, key));
      tracker_.pilotMoved(key == nextKey ? 1 : key == previousKey ? -1 : 0);
    }
  }

  std::string place() {
    host_.redraw(display_, frame_);
    return placeLine(tracker_.observe(frame_), !frame_.showsNoChecklist());
  }

  std::filesystem::path folder_;
  std::string file_;
  StandInHost host_;
  int display_ = 0;
  FrameRecorder frame_;
  PlaceTracker tracker_;
};

TEST_F(PilotPlaceTest, FollowsThePilotThroughPagesAndSectionsToTheEnd) {
  start(section("FIRST", 15) + section("EMPTY", 0) + section("LAST", 1));
  EXPECT_EQ(place(), "section 1 of 3, page 1 of 2, 0 of 15 items checked");
  press(checkKey, 14);
  // The frame that completes a page still shows it; the next one shows the page after.
  EXPECT_EQ(place(), "section 1 of 3, page 1 of 2, 14 of 15 items checked");
  EXPECT_EQ(place(), "section 1 of 3, page 2 of 2, 14 of 15 items checked");
  press(checkKey);
  // A section done names the key that goes on.
  EXPECT_EQ(place(), "section 1 of 3, page 2 of 2, 15 of 15 items checked; = goes to section 2");
  press(nextKey);
  EXPECT_EQ(place(), "section 2 of 3, page 1 of 1, 0 of 0 items checked; = goes to section 3");
  press(nextKey);
  EXPECT_EQ(place(), "section 3 of 3, page 1 of 1, 0 of 1 items checked");
  press(checkKey);
  EXPECT_EQ(place(), "section 3 of 3, page 1 of 1, 1 of 1 items checked; checklist complete");
  // Going back starts the section afresh; what was completed stays so.
  press(previousKey, 2);
  EXPECT_EQ(place(), "section 1 of 3, page 1 of 2, 0 of 15 items checked; checklist complete");
}

// Sections that look the same are told apart by the moves the host handed the module.
TEST_F(PilotPlaceTest, TellsAlikeSectionsApartByTheMoves) {
  start(section("SAME", 2) + section("SAME", 2) + section("SAME", 2));
  EXPECT_EQ(place(), "section 1 of 3, page 1 of 1, 0 of 2 items checked");
  press(nextKey, 2);
  EXPECT_EQ(place(), "section 3 of 3, page 1 of 1, 0 of 2 items checked");
  press(nextKey);  // nothing after the last section
  press(previousKey);
  EXPECT_EQ(place(), "section 2 of 3, page 1 of 1, 0 of 2 items checked");
}

// Pages whose items read the same are told apart by the turn that follows a completed page.
TEST_F(PilotPlaceTest, TellsAlikePagesApartByTheTurn) {
  std::string alike = "\r\n____________________\r\nREPEAT\r\n";
  for (int item = 0; item < 28; ++item) {
    alike += "\r\nCheck";
  }
  start(alike);
  press(checkKey, 14);
  EXPECT_EQ(place(), "section 1 of 1, page 1 of 2, 14 of 28 items checked");
  EXPECT_EQ(place(), "section 1 of 1, page 2 of 2, 14 of 28 items checked");
  press(checkKey);
  EXPECT_EQ(place(), "section 1 of 1, page 2 of 2, 15 of 28 items checked");
  press(checkKey, 13);
  EXPECT_EQ(place(), "section 1 of 1, page 2 of 2, 28 of 28 items checked; checklist complete");
  EXPECT_EQ(place(), "section 1 of 1, page 2 of 2, 28 of 28 items checked; checklist complete");
}

// Whether the module holds a checklist is read from its frame, not from the host's own reading of
// the file, which can fail where the module's load did not.
TEST_F(PilotPlaceTest, SaysNoChecklistOnlyWhenTheDisplaySaysSo) {
  start(section("FIRST", 2));
  std::filesystem::remove(file_);
  tracker_.restart(outlineOf(file_));
  EXPECT_EQ(place(), "the display shows no place in the file as it was loaded");
  host_.unload();
  std::ofstream(file_, std::ios::binary) << "no marker line in this file";
  std::string error;
  ASSERT_TRUE(startModuleOn(host_, TARNWICK_MODULE, folder_.string(), file_, &error)) << error;
  display_ = *host_.openDisplay(256, 256);
  EXPECT_EQ(place(), "no checklist loaded: L loads one");
}

// File names and typed text reach the status lines; nothing of them may act on the terminal.
TEST(StatusLines, ALineHoldsNoControlAndFitsItsColumns) {
  const struct {
    std::string text;
    int width;
    std::string line;
  } cases[] = {
      {"evil\x1b[2J\x1b[31m.txt", 12, "evil?[2J?[31"},
      {"a\xC2\x9B"
       "2Jb\x9B"
       "c\x7F\r\n",
       10, "a?2Jb?c???"},
      {"270\xC2\xB0 \xE2\x86\x92 x", 6, "270\xC2\xB0 \xE2\x86\x92"},
      {"\xC3\x9B\xC0\x9B\x9B", 5, "\xC3\x9B\xC0\x9B?  "},
      {"ab", 4, "ab  "},
      {"ab", -1, ""},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(terminalLine(test.text, test.width), test.line) << test.text;
  }
}

// A line too long for the terminal ends at a space with "…", unless that would leave most of the
// line empty (a long path); what the last key did goes on in the second line when no hint is there.
TEST(StatusLines, LongLinesBreakAtSpaces) {
  const std::string refusal =
      "could not load plain.txt: refused: no line after the heading holds an underscore";
  const struct {
    std::string said;
    std::string hint;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {refusal,
       "",
       40,
       {"could not load plain.txt: refused: no", "line after the heading holds an\u2026"}},
      {refusal, "", 80, {refusal, ""}},
      {refusal,
       "tarnwick check tells more",
       40,
       {"could not load plain.txt: refused: no\u2026", "tarnwick check tells more"}},
      {"reads /a/very/long/folder/name/that/goes/on/Checklist/",
       "",
       30,
       {"reads /a/very/long/folder/name", "/that/goes/on/Checklist/"}},
      {"",
       "the load prompt (L) reads /a/very/long/folder/name/Checklist/",
       40,
       {"", "the load prompt (L) reads /a/very/long/\u2026"}},
      {"",
       "the load prompt (L) reads /a/very/long/folder/name/Checklist/",
       30,
       {"", "the load prompt (L) reads\u2026"}},
      {"caf\u00e9 \u2192 ok done", "", 10, {"caf\u00e9 \u2192 ok", "done"}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(saidLines(test.said, test.hint, test.width), test.lines) << test.said << test.width;
  }
  EXPECT_EQ(statusLine("section 1 of 7, page 1 of 2, 3 of 14 items checked", 30),
            "section 1 of 7, page 1 of 2,\u2026");
}

TEST(StatusLines, NoChecklistLoaded) {
  EXPECT_EQ(placeLine(PilotPlace{}, false), "no checklist loaded: L loads one");
}

TEST(StatusLines, NamesClosestFirstAndAtMostFive) {
  const std::vector<std::string> names = {"docking.txt", "spccheck.txt", "systems.txt",
                                          "a.txt",       "b.txt",        "c.txt"};
  EXPECT_EQ(closestNames("SYSTEMS.TXT", names, 5),
            (std::vector<std::string>{"systems.txt", "spccheck.txt", "a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(closestNames("dock", names, 2), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(StatusLines, MissingLoadSuggestsTheNameWithTxt) {
  const std::vector<std::string> names = {"docking.txt", "spccheck.txt", "systems.txt"};
  EXPECT_EQ(missingLoadHint("systems", names, "Checklist/"),
            "type systems.txt (with .txt); Checklist/ holds systems.txt, spccheck.txt, "
            "docking.txt");
  EXPECT_EQ(missingLoadHint("dokcing.txt", names, "/host/Checklist/"),
            "/host/Checklist/ holds docking.txt, spccheck.txt, systems.txt");
  EXPECT_EQ(missingLoadHint("x", {}, "Checklist/"), "Checklist/ holds no checklist (.txt file)");
}

// The findings panel by pages: every line reachable, the rows above and below said with their
// keys, the last page a full one however far the page keys go.
TEST(StatusLines, FindingsWindowReachesEveryLine) {
  std::vector<std::string> lines;
  for (int k = 0; k < 10; ++k) {
    lines.push_back("line " + std::to_string(k));
  }
  size_t first = 0;
  EXPECT_EQ(findingsWindow(lines, &first, 10), lines);
  EXPECT_EQ(findingsWindow(lines, &first, 4),
            (std::vector<std::string>{"line 0", "line 1", "line 2", "(7 more lines: PgDn)"}));
  first = 3;
  EXPECT_EQ(findingsWindow(lines, &first, 4),
            (std::vector<std::string>{"(3 lines above: PgUp)", "line 3", "line 4",
                                      "(5 more lines: PgDn)"}));
  first = 100;
  EXPECT_EQ(findingsWindow(lines, &first, 4),
            (std::vector<std::string>{"(7 lines above: PgUp)", "line 7", "line 8", "line 9"}));
  EXPECT_EQ(first, 7u);
  first = 5;
  EXPECT_EQ(findingsWindow(lines, &first, 1),
            (std::vector<std::string>{"(10 lines: a taller terminal shows them)"}));
  EXPECT_EQ(first, 0u);
  EXPECT_TRUE(findingsWindow(lines, &first, 0).empty());
}

}  // namespace
