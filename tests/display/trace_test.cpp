// Frames and controls of the display, seen through `tarnwick trace` on small fixture checklists.
// Each expected trace was checked by hand once against the drawing rules and is kept as a file;
// TARNWICK_WRITE_EXPECTED=1 rewrites the files from the program and fails each case it rewrote, so
// that a rewrite never passes as a check (check the files again by hand, then run without it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/sketchpad_trace.h"

namespace {

const std::string fixtures = TARNWICK_DISPLAY_FIXTURES;
const std::string expectedFolder = TARNWICK_DISPLAY_EXPECTED;
const std::string fiftyCharacters = "checklist-named-by-exactly-fifty-characters-ok.txt";
const std::string fiftyOneCharacters = "checklist-named-by-exactly-fifty-one-characters.txt";

// `settings`: a file of fixtures/settings/ given with --settings, or none.
ProgramRun trace(const std::string& fixture, const std::vector<std::string>& actions,
                 const std::string& host = "legacy", const char* settings = nullptr) {
  std::vector<std::string> arguments = {TARNWICK_PROGRAM,         "trace",    "--dir",
                                        fixtures + "/" + fixture, "--module", TARNWICK_MODULE,
                                        "--host=" + host};
  if (settings != nullptr) {
    arguments.push_back("--settings=" + fixtures + "/settings/" + settings);
  }
  arguments.insert(arguments.end(), actions.begin(), actions.end());
  return runProgram(arguments);
}

std::vector<std::string> repeated(const std::string& action, int times) {
  return std::vector<std::string>(static_cast<size_t>(times), action);
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

struct TraceCase {
  const char* name;  // expected/NAME.trace
  const char* fixture;
  std::vector<std::string> actions;
  const char* settings = nullptr;  // fixtures/settings/FILE, or none
};

std::vector<TraceCase> traceCases() {
  return {
      // Plain and colour-coded, unchecked and checked (the checked colour-coded item in the item
      // colour from character 6).
      {"looks", "looks", {"open", "redraw:0", "key:0:27", "key:0:27", "redraw:0"}},
      // The 5-character item, codes in lower case, unknown, above 127, BB, and a code that runs
      // past its line while the next line begins with a valid code.
      {"colours", "colours", {"open", "redraw:0", "key:0:27", "redraw:0"}},
      {"strike_runs_into_line_1", "strike", {"open", "key:0:27", "key:0:27", "redraw:0"}},
      // Counts 0, -2 and a last section whose marker line is the document's last line; a heading
      // that begins with "*" is drawn whole.
      {"sections_without_items",
       "sections",
       {"open", "redraw:0", "key:0:27", "key:0:13", "redraw:0", "key:0:13", "redraw:0", "key:0:13",
        "key:0:27", "redraw:0"}},
      {"page_turn", "pages",
       joined({{"open"}, repeated("key:0:27", 14), {"redraw:0", "redraw:0"}})},
      {"page_turn_two_displays", "pages",
       joined({{"open", "open"}, repeated("key:0:27", 14), {"redraw:1", "redraw:0", "redraw:1"}})},
      {"no_checklist",
       "none",
       {"open", "redraw:0", "key:0:12", "key:0:13", "key:0:27", "button:0:2:1", "redraw:0"}},
      // Keys 12, 13 and 27 consumed where they change nothing.
      {"keys_changing_nothing", "looks",
       joined({{"open", "key:0:12"}, repeated("key:0:27", 4), {"key:0:13", "redraw:0"}})},
      {"buttons",
       "looks",
       {"open", "button:0:2:0", "button:0:2:2", "redraw:0", "button:0:2:1", "button:0:2:3",
        "redraw:0", "button:0:-1:1", "button:0:4:1", "label:0:-1", "label:0:0", "label:0:1",
        "label:0:2", "label:0:3", "label:0:4", "menu:0", "button:0:3:1", "button:0:0:1",
        "button:0:1:1"}},
      // The same shape with other looks, loaded twice without a frame between: the frame shows the
      // file last loaded, not what an earlier frame worked out from the same storage.
      {"reload_new_looks",
       "reload",
       {"open", "redraw:0", "key:0:38", "input:recoloured.txt", "key:0:38", "input:recoloured.txt",
        "redraw:0"}},
      // 50 characters load, 51 open nothing (the file exists), the empty entry names the folder,
      // "spccheck.txt" brings back the default.
      {"load_prompt_entries",
       "entries",
       {"open", "key:0:38", "input:" + fiftyCharacters, "redraw:0", "button:0:3:1",
        "input:" + fiftyOneCharacters, "redraw:0", "key:0:38", "input:", "key:0:38",
        "input:spccheck.txt", "redraw:0"}},
  };
}

// The same with the pilot's settings, each switched on by a file of fixtures/settings/.
std::vector<TraceCase> settingsTraceCases() {
  return {
      // NextItem = marked: the next item reversed, plain and colour-coded; none on a page whose
      // turn is pending, the first row of the next page after it; none once all are checked.
      {"next_item_marked",
       "looks",
       {"open", "redraw:0", "key:0:27", "redraw:0", "key:0:27", "key:0:27", "redraw:0"},
       "next_item.cfg"},
      {"next_item_page_turn", "pages",
       joined({{"open"},
               repeated("key:0:27", 14),
               {"redraw:0", "redraw:0"},
               repeated("key:0:27", 2),
               {"redraw:0"}}),
       "next_item.cfg"},
      // Undo = on: UND and its key, the menu of five, nothing at the first item, the page back.
      {"undo", "pages",
       joined({{"open", "label:0:4", "label:0:5", "menu:0", "key:0:22", "button:0:4:1"},
               repeated("key:0:27", 15),
               {"redraw:0", "redraw:0", "key:0:undo", "redraw:0", "key:0:undo", "redraw:0",
                "button:0:4:0", "button:0:5:1"}}),
       "undo.cfg"},
      // Complete = shown: the section, then the whole checklist, and an uncheck takes it back.
      {"complete",
       "complete",
       {"open", "key:0:27", "redraw:0", "key:0:27", "redraw:0", "key:0:13", "redraw:0", "key:0:27",
        "key:0:27", "key:0:27", "redraw:0", "key:0:12", "redraw:0", "key:0:13", "key:0:27",
        "redraw:0"},
       "complete.cfg"},
      {"every_setting_on",
       "complete",
       {"open", "key:0:27", "key:0:27", "redraw:0", "key:0:undo", "redraw:0", "menu:0"},
       "every_setting_on.cfg"},
  };
}

void PrintTo(const TraceCase& c, std::ostream* out) {
  *out << c.name;
}

class ExpectedTrace : public testing::TestWithParam<TraceCase> {};

TEST_P(ExpectedTrace, MatchesTheCheckedFile) {
  const TraceCase& c = GetParam();
  const ProgramRun run = trace(c.fixture, c.actions, "legacy", c.settings);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string path = expectedFolder + "/" + c.name + ".trace";
  if (std::getenv("TARNWICK_WRITE_EXPECTED") != nullptr) {
    std::ofstream file(path, std::ios::binary);
    file << run.out;
    file.close();
    ASSERT_TRUE(file) << "cannot write " << path;
    FAIL() << "rewrote " << path << ": check it by hand, then run without TARNWICK_WRITE_EXPECTED";
  }
  EXPECT_EQ(run.out, readWholeFile(path)) << path;
}

// Today's host draws each of these frames through its Sketchpad: the same calls, in the same order
// and with the same values, under the Sketchpad's names (tests/support/sketchpad_trace.h).
TEST_P(ExpectedTrace, TodaysHostGetsTheSameFramesThroughItsSketchpad) {
  const TraceCase& c = GetParam();
  const ProgramRun legacy = trace(c.fixture, c.actions, "legacy", c.settings);
  const ProgramRun current = trace(c.fixture, c.actions, "current", c.settings);
  ASSERT_EQ(current.exitCode, 0) << current.err;
  EXPECT_EQ(current.err, "");
  EXPECT_NE(current.out.find("Sketchpad::Text 3 "), std::string::npos) << current.out;
  EXPECT_EQ(current.out, asSketchpadTrace(legacy.out));
}

// With a settings file that sets everything off, each trace without settings is the checked file
// as it stands, in both hosts.
class EverySettingOff : public testing::TestWithParam<TraceCase> {};

TEST_P(EverySettingOff, ChangesNoTrace) {
  const TraceCase& c = GetParam();
  const ProgramRun off = trace(c.fixture, c.actions, "legacy", "every_setting_off.cfg");
  EXPECT_EQ(off.out, readWholeFile(expectedFolder + "/" + c.name + ".trace"));
  const ProgramRun current = trace(c.fixture, c.actions, "current", "every_setting_off.cfg");
  EXPECT_EQ(current.out, asSketchpadTrace(off.out));
}

INSTANTIATE_TEST_SUITE_P(Display, ExpectedTrace, testing::ValuesIn(traceCases()),
                         [](const testing::TestParamInfo<TraceCase>& param) {
                           return std::string(param.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Settings, ExpectedTrace, testing::ValuesIn(settingsTraceCases()),
                         [](const testing::TestParamInfo<TraceCase>& param) {
                           return std::string(param.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Display, EverySettingOff, testing::ValuesIn(traceCases()),
                         [](const testing::TestParamInfo<TraceCase>& param) {
                           return std::string(param.param.name);
                         });

// The last result line of a run: what the final action gave.
std::string lastResult(const ProgramRun& run) {
  const size_t end = run.out.rfind("\n= ");
  return end == std::string::npos ? ""
                                  : run.out.substr(end + 1, run.out.find('\n', end + 1) - end - 1);
}

TEST(Controls, TheFourKeysAreConsumedAndTheirNeighboursAreNot) {
  const struct {
    unsigned code;
    bool consumed;
  } cases[] = {{11, false}, {12, true}, {13, true},          {14, false}, {23, false},
               {26, false}, {27, true}, {28, false},         {37, false}, {38, true},
               {39, false}, {0, false}, {4294967295u, false}};
  for (const auto& c : cases) {
    const ProgramRun run = trace("looks", {"open", "key:0:" + std::to_string(c.code)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(lastResult(run), c.consumed ? "= true" : "= false") << "key " << c.code;
  }
}

}  // namespace
