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
  void TearDown() override {
    host_.unload();
    std::filesystem::remove_all(folder_);
  }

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
    return placeLine(tracker_.observe(frame_), tracker_.hasChecklist());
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
  EXPECT_EQ(place(), "section 1 of 3, page 2 of 2, 15 of 15 items checked");
  press(nextKey);
  EXPECT_EQ(place(), "section 2 of 3, page 1 of 1, 0 of 0 items checked");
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

}  // namespace
