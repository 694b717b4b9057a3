// KeepPlace = on in the stand-in: a scenario saved with `save:FILE` and loaded with
// `restore:FILE` in a later run opens every display of the mode where the pilot stood, when the
// same checklist is loaded; any other block, a damaged one, or a changed checklist leaves the
// place as the load made it, and the module reads no line past its own block.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

// Two sections of 20 items each, CR LF lines.
std::string checklistText(const std::string& firstItem = "Item 1") {
  std::string text;
  // These six lines stand before the first section's underscores, and the LINE numbers in the
  // saved blocks leave them out.
  for (int k = 1; k <= 6; ++k) {
    text += "heading " + std::to_string(k) + "\r\n";
  }
  // A section takes 23 lines: underscores, a title, a blank line and 20 items. The line and page
  // numbers expected in the tests below follow from this shape, so a change here moves them all.
  for (const char* section : {"FIRST", "SECOND"}) {
    text += "______________________________\r\n" + std::string(section) + "\r\n\r\n";
    for (int item = 1; item <= 20; ++item) {
      // The replacement text goes into the first item of both sections. The number of lines stays
      // the same, so saved places still point at real items.
      text += (item == 1 ? firstItem : "Item " + std::to_string(item)) + "\r\n";
    }
  }
  return text;
}

// Binary mode keeps the CR LF pairs as given. An existing file is replaced, which the tests use to
// change the checklist or the configuration between two runs.
void write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A host folder with the checklist and KeepPlace on.
fs::path hostFolder(const std::string& checklist = checklistText()) {
  const fs::path folder = scratchFolder();
  // Succeeds when the folder is already there, so a test may call this more than once.
  fs::create_directories(folder / "Checklist");
  write(folder / "Checklist" / "spccheck.txt", checklist);
  write(folder / "Checklist" / "Tarnwick.cfg", "KeepPlace = on\r\n");
  return folder;
}

// Each call is a new process, so nothing passes from a saving run to a restoring one except the
// files in the folder.
ProgramRun trace(const fs::path& folder, std::vector<std::string> actions,
                 const std::string& host = "legacy") {
  std::vector<std::string> arguments = {TARNWICK_PROGRAM, "trace",    "--dir",
                                        folder.string(),  "--module", TARNWICK_MODULE,
                                        "--host",         host};
  arguments.insert(arguments.end(), actions.begin(), actions.end());
  // A last action, so that every action's lines end at the next echo line.
  arguments.push_back("version");
  return runProgram(arguments);
}

// The lines after the last echo of `action` up to the next echo line (or the end).
std::string linesOf(const std::string& out, const std::string& action) {
  // Searches from the end, so when an action is given twice, as with two redraws in a row, the
  // lines of the second are returned.
  const size_t at = out.rfind("> " + action + "\n");
  if (at == std::string::npos) {
    return "(no " + action + ")";
  }
  // The 3 covers the "> " before the action and the line break after it.
  const size_t begin = at + action.size() + 3;
  const size_t end = out.find("\n> ", begin);
  // The match starts at the line break that ends the last wanted line, and the + 1 keeps that
  // break in the result.
  return out.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
}

// Reads the bytes unchanged, so a scenario can be compared whole, line ends included.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Saved mid-section of the second section, on its second page.
const std::vector<std::string> toTheSavedPlace = [] {
  // The second display has another size, yet both save the same place. `next` moves to the second
  // section, numbered 1 from zero, and the 16 checks then move down its items.
  std::vector<std::string> actions = {"open", "open:280:200", "key:0:next"};
  actions.insert(actions.end(), 16, "key:0:check");
  // A page whose last item was checked is shown once more before it turns. The second redraw gives
  // the settled frame, and it is the one linesOf returns.
  actions.insert(actions.end(), {"redraw:0", "redraw:0", "save:place.scn"});
  return actions;
}();

TEST(KeepPlace, ASavedPlaceOpensAgainInALaterRunOnEveryDisplay) {
  for (const char* host : {"legacy", "current"}) {
    const fs::path folder = hostFolder();
    const ProgramRun saved = trace(folder, toTheSavedPlace, host);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const std::string writes = linesOf(saved.out, "save \"place.scn\"");
    const std::string block =
        "oapiWriteScenario_string \"CHECKLIST\" \"Checklist\\x5Cspccheck.txt\"\n"
        "oapiWriteScenario_string \"CHECKSUM\" \"" +
        writes.substr(writes.find("\"CHECKSUM\" \"") + 12, 8) +
        "\"\noapiWriteScenario_int \"SECTION\" 1\noapiWriteScenario_int \"LINE\" 42\n"
        "oapiWriteScenario_int \"PAGE\" 1\n";
    // One block for each of the two displays, then the count of displays saved.
    EXPECT_EQ(writes, block + block + "= 2\n") << host;
    const ProgramRun restored = trace(folder, {"restore:place.scn", "redraw:0", "redraw:1"}, host);
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_NE(restored.out.find("> restore \"place.scn\"\n"), std::string::npos);
    // The frame the pilot left, on both displays.
    const std::string frameBefore = linesOf(saved.out, "redraw 0");
    EXPECT_EQ(linesOf(restored.out, "redraw 0"), frameBefore) << host;
    // Display 1 was saved at 280 by 200, but the restore opens both at 256 by 256, so it is
    // compared with the frame of display 0.
    EXPECT_EQ(linesOf(restored.out, "redraw 1"), frameBefore) << host;
  }
}

TEST(KeepPlace, TheScenarioHoldsEachDisplaysBlock) {
  const fs::path folder = hostFolder();
  ASSERT_EQ(trace(folder, toTheSavedPlace).exitCode, 0);
  const std::string scenario = read(folder / "place.scn");
  const size_t sum = scenario.find("CHECKSUM ");
  ASSERT_NE(sum, std::string::npos);
  // The file holds a plain backslash where the trace shows \x5C, since only traced text is quoted.
  const std::string block =
      "  TYPE User\n  MODE Tarnwick\n  CHECKLIST Checklist\\spccheck.txt\n  " +
      scenario.substr(sum, 17) + "\n  SECTION 1\n  LINE 42\n  PAGE 1\nEND_MFD\n";
  EXPECT_EQ(scenario, "BEGIN_MFD 0\n" + block + "BEGIN_MFD 1\n" + block);
}

TEST(KeepPlace, AChecklistChangedByOneByteKeepsThePlaceTheLoadMade) {
  const fs::path folder = hostFolder();
  ASSERT_EQ(trace(folder, toTheSavedPlace).exitCode, 0);
  // The new text has the same length and the file keeps its name, so the section, line and page
  // would all still be valid. The checksum is what gives the change away.
  write(folder / "Checklist" / "spccheck.txt", checklistText("Item !"));
  const ProgramRun restored = trace(folder, {"restore:place.scn", "redraw:0"});
  // A run without a restore shows the place that loading alone gives, which is what the refused
  // block must leave in effect.
  const ProgramRun fresh = trace(folder, {"open", "redraw:0"});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(linesOf(restored.out, "redraw 0"), linesOf(fresh.out, "redraw 0"));
}

TEST(KeepPlace, AnotherChecklistLoadedKeepsThePlaceTheLoadMade) {
  const fs::path folder = hostFolder();
  // The same text under another name, so the contents cannot tell the two apart and the CHECKLIST
  // line has to.
  write(folder / "Checklist" / "other.txt", checklistText());
  ASSERT_EQ(trace(folder, toTheSavedPlace).exitCode, 0);
  // Display 0 is already open with the other checklist when the scenario is restored, so the
  // restored display is number 1.
  const ProgramRun restored =
      trace(folder, {"open", "key:0:load", "input:other.txt", "restore:place.scn", "redraw:1"});
  const ProgramRun fresh = trace(folder, {"open", "redraw:0"});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(linesOf(restored.out, "redraw 1"), linesOf(fresh.out, "redraw 0"));
}

// Each line the module reads, for a restore of `scenario`.
std::string readsOf(const std::string& scenario, std::string* frame = nullptr) {
  const fs::path folder = hostFolder();
  // Saves the known place first, to have its frame at hand for the comparison below.
  const ProgramRun saved = trace(folder, toTheSavedPlace);
  write(folder / "given.scn", scenario);
  const ProgramRun restored = trace(folder, {"restore:given.scn", "redraw:0"});
  EXPECT_EQ(restored.exitCode, 0) << restored.err;
  // Reduces the two frames to one word, "saved" if the block took effect and "other" if it was
  // ignored, so a failure prints that word and not two whole frames.
  if (frame != nullptr) {
    *frame =
        linesOf(restored.out, "redraw 0") == linesOf(saved.out, "redraw 0") ? "saved" : "other";
  }
  return linesOf(restored.out, "restore \"given.scn\"");
}

// The checksum comes from a real save rather than a constant. The checklist text is the same in
// every folder made with the default, so the value also holds for scenarios used in other folders.
std::string savedSum() {
  const fs::path folder = hostFolder();
  trace(folder, toTheSavedPlace);
  const std::string scenario = read(folder / "place.scn");
  return scenario.substr(scenario.find("CHECKSUM ") + 9, 8);
}

TEST(KeepPlace, ADamagedOrForeignBlockIsIgnoredAndNothingIsReadPastIt) {
  const std::string sum = savedSum();
  // Valid by itself. Placed after a faulty line, it shows that the module gives up at the fault: a
  // module that skipped the bad line and read on would find a good place and restore it.
  const std::string good = "  CHECKLIST Checklist\\spccheck.txt\n  CHECKSUM " + sum +
                           "\n  SECTION 1\n  LINE 42\n  PAGE 1\n";
  // An empty reads means that the lines read are not compared for that case, only the frame and
  // the foreign block.
  struct Case {
    const char* name;
    std::string block;
    std::string reads;
  };
  const std::string line = "oapiReadScenario_nextline true ";
  const std::vector<Case> cases = {
      {"a block without the module's lines", "", line + "\"END_MFD\"\n"},
      {"a line of another kind first", "  ZOOM 3\n" + good, line + "\"ZOOM 3\"\n"},
      {"a bad number", "  CHECKLIST Checklist\\spccheck.txt\n  SECTION x1\n" + good,
       line + "\"CHECKLIST Checklist\\x5Cspccheck.txt\"\n" + line + "\"SECTION x1\"\n"},
      {"an item twice", "  SECTION 1\n  SECTION 1\n" + good,
       line + "\"SECTION 1\"\n" + line + "\"SECTION 1\"\n"},
      {"a place outside the checklist",
       "  CHECKLIST Checklist\\spccheck.txt\n  CHECKSUM " + sum +
           "\n  SECTION 7\n  LINE 42\n  PAGE 1\n",
       ""},
      {"a page that does not show the line",
       "  CHECKLIST Checklist\\spccheck.txt\n  CHECKSUM " + sum +
           "\n  SECTION 1\n  LINE 42\n  PAGE 0\n",
       ""},
      {"a page past any the checklist has",
       "  CHECKLIST Checklist\\spccheck.txt\n  CHECKSUM " + sum +
           "\n  SECTION 1\n  LINE 42\n  PAGE 2147483647\n",
       ""},
      {"an item cut short", "  CHECKLIST Checklist\\spccheck.txt\n  CHECKSUM " + sum + "\n",
       line + "\"CHECKLIST Checklist\\x5Cspccheck.txt\"\n" + line + "\"CHECKSUM " + sum + "\"\n" +
           line + "\"END_MFD\"\n"},
  };
  for (const Case& c : cases) {
    std::string frame;
    // The second block belongs to another mode. Its REF line is the bait: it appears in the trace
    // if the module reads beyond its own END_MFD.
    const std::string reads = readsOf("BEGIN_MFD 0\n  TYPE User\n  MODE Tarnwick\n" + c.block +
                                          "END_MFD\nBEGIN_MFD 1\n  TYPE "
                                          "User\n  MODE Orbit\n  REF Earth\nEND_MFD\n",
                                      &frame);
    EXPECT_EQ(frame, "other") << c.name;
    if (!c.reads.empty()) {
      // One display is counted, as the Orbit block opens none of this mode.
      EXPECT_EQ(reads, "MFD::MFD 256 256\n" + c.reads + "= 1\n") << c.name;
    }
    EXPECT_EQ(reads.find("REF Earth"), std::string::npos) << c.name;
  }
}

// A block made by hand may name the page whose last item was just checked, with a page after
// it: the display goes on as that check left it, showing the page once and then turning.
TEST(KeepPlace, APlaceAtAPagesLastCheckedItemTurnsThePageAsTheCheckWould) {
  const fs::path folder = hostFolder();
  std::vector<std::string> checked = {"open", "key:0:next"};
  checked.insert(checked.end(), 14, "key:0:check");
  checked.insert(checked.end(), {"redraw:0", "redraw:0"});
  const ProgramRun flown = trace(folder, checked);
  write(folder / "given.scn",
        "BEGIN_MFD 0\n  TYPE User\n  MODE Tarnwick\n"
        "  CHECKLIST Checklist\\spccheck.txt\n  CHECKSUM " +
            savedSum() + "\n  SECTION 1\n  LINE 40\n  PAGE 0\nEND_MFD\n");
  const ProgramRun restored = trace(folder, {"restore:given.scn", "redraw:0", "redraw:0"});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  // linesOf takes the second redraw of each run, the one after the page has turned.
  EXPECT_EQ(linesOf(restored.out, "redraw 0"), linesOf(flown.out, "redraw 0"));
}

TEST(KeepPlace, TwoDisplaysOfTheModeAndAnotherDisplaysBlockAfterThemAllOpenAsSaved) {
  const fs::path folder = hostFolder();
  const ProgramRun saved = trace(folder, toTheSavedPlace);
  std::string scenario = read(folder / "place.scn");
  // The saved text is wrapped in a ship's block and followed by a display of another mode, so the
  // two blocks must be found among lines that are not the module's.
  scenario = "BEGIN_SHIP\n" + scenario +
             "BEGIN_MFD 2\n  TYPE User\n  MODE Orbit\n  REF Earth\n"
             "END_MFD\nEND\n";
  write(folder / "place.scn", scenario);
  const ProgramRun restored = trace(folder, {"restore:place.scn", "redraw:0", "redraw:1"});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  const std::string reads = linesOf(restored.out, "restore \"place.scn\"");
  // The count stays at 2 with three display blocks in the file, because the third is of another
  // mode.
  EXPECT_EQ(reads.substr(reads.size() - 4), "= 2\n");
  EXPECT_EQ(reads.find("REF Earth"), std::string::npos);
  EXPECT_EQ(linesOf(restored.out, "redraw 0"), linesOf(saved.out, "redraw 0"));
  EXPECT_EQ(linesOf(restored.out, "redraw 1"), linesOf(saved.out, "redraw 0"));
}

TEST(KeepPlace, WithoutTheSettingNothingIsWrittenOrRead) {
  const fs::path folder = hostFolder();
  // Replaces the `on` that hostFolder wrote, before the first run starts.
  write(folder / "Checklist" / "Tarnwick.cfg", "KeepPlace = off\r\n");
  const ProgramRun saved = trace(folder, toTheSavedPlace);
  // The host's own TYPE and MODE lines are still saved, so the restore opens both displays, but
  // the trace then shows no scenario line being read.
  EXPECT_EQ(read(folder / "place.scn"),
            "BEGIN_MFD 0\n  TYPE User\n  MODE Tarnwick\nEND_MFD\n"
            "BEGIN_MFD 1\n  TYPE User\n  MODE Tarnwick\nEND_MFD\n");
  const ProgramRun restored = trace(folder, {"restore:place.scn"});
  EXPECT_EQ(linesOf(restored.out, "restore \"place.scn\""),
            "MFD::MFD 256 256\nMFD::MFD 256 256\n= 2\n");
}

TEST(KeepPlace, AScenarioThatCannotBeReadOrWrittenIsAUsageError) {
  const fs::path folder = hostFolder();
  const ProgramRun missing = trace(folder, {"restore:missing.scn"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot load the scenario 'missing.scn'"), std::string::npos)
      << missing.err;
  // The missing parent folders are not created for the save. The failure ends with exit code 2 and
  // repeats the path as it was given.
  const ProgramRun noFolder = trace(folder, {"open", "save:no/such/folder.scn"});
  EXPECT_EQ(noFolder.exitCode, 2);
  EXPECT_NE(noFolder.err.find("cannot save the scenario 'no/such/folder.scn'"), std::string::npos)
      << noFolder.err;
}

}  // namespace
