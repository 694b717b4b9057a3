// Frames and controls of the display, seen through `tarnwick trace` on small fixture checklists.
// Each expected trace was checked by hand once against the drawing rules and is kept as a file
// (TARNWICK_WRITE_EXPECTED=1 rewrites them: tests/support/expected_trace.h).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cockpit/surfaces/raster_surface.h"
#include "tests/support/expected_trace.h"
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
      // Rows that broke in today's host's pad, unchecked, then checked: an empty item,
      // colour-coded items of 3, 5 and 6 characters, "090\xB0", the euro sign and curly quotes in
      // Windows-1252, and an item of 198 characters, whose strike-through runs on into later lines.
      {"broken_rows", "broken",
       joined({{"open", "redraw:0"},
               repeated("key:0:27", 4),
               {"redraw:0"},
               repeated("key:0:27", 5),
               {"redraw:0"}})},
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
  expectTraceAsChecked(run.out, path);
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
  EXPECT_EQ(withoutLoadRefusalRows(current.out), asSketchpadTrace(legacy.out));
  // The pad read every text to its length and no further.
  EXPECT_EQ(current.out.find(" read past its length"), std::string::npos) << current.out;
}

// With a settings file that sets everything off, each trace without settings is the checked file
// as it stands, in both hosts.
class EverySettingOff : public testing::TestWithParam<TraceCase> {};

TEST_P(EverySettingOff, ChangesNoTrace) {
  const TraceCase& c = GetParam();
  const ProgramRun off = trace(c.fixture, c.actions, "legacy", "every_setting_off.cfg");
  EXPECT_EQ(off.out, readWholeFile(expectedFolder + "/" + c.name + ".trace"));
  const ProgramRun current = trace(c.fixture, c.actions, "current", "every_setting_off.cfg");
  EXPECT_EQ(current.out, trace(c.fixture, c.actions, "current").out);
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
// ---- Today's host at the sizes pilots fly. ----

// The actions with every "open" made at N x N.
std::vector<std::string> openedAt(std::vector<std::string> actions, int side) {
  for (std::string& action : actions) {
    if (action == "open") {
      action = "open:" + std::to_string(side) + ":" + std::to_string(side);
    }
  }
  return actions;
}

struct Cell {
  int width;
  int height;
};

// Font 0's cell as the stand-in draws today's host's font 0 for a display N pixels high.
Cell fontZeroCell(int side) {
  std::string error;
  const std::unique_ptr<GlyphFont> font = GlyphFont::open(GlyphFont::courierMetricCandidates(),
                                                          &error, GlyphFont::fontZeroHeight(side));
  if (!font) {
    ADD_FAILURE() << error;
    return Cell{1, 1};
  }
  return Cell{font->cellWidth(), font->cellHeight()};
}

// One Sketchpad::Text of a frame, with what it stands for: a row's text, the strike-through drawn
// right after it, or the white "OK!" mark.
struct PadText {
  enum class Kind { row, strike, mark };
  Kind kind;
  int x;
  int y;
  int characters;  // UTF-8 sequences of the text
};

int characterCount(const std::string& traced) {
  int count = 0;
  for (size_t k = traced.find('"') + 1; k + 1 < traced.size(); ++k) {
    if (traced[k] == '\\') {
      const int byte = std::stoi(traced.substr(k + 2, 2), nullptr, 16);
      k += 3;
      count += (byte & 0xC0) != 0x80 ? 1 : 0;
    } else {
      ++count;
    }
  }
  return count;
}

// The texts of each frame of a trace under today's host.
std::vector<std::vector<PadText>> padFrames(const std::string& trace) {
  std::vector<std::vector<PadText>> frames;
  std::istringstream lines(trace);
  bool inFrame = false;
  bool afterRowText = false;
  std::string colour;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("> ", 0) == 0) {
      inFrame = line.rfind("> redraw ", 0) == 0;
      if (inFrame) {
        frames.emplace_back();
      }
      afterRowText = false;
      continue;
    }
    const bool text = line.rfind("Sketchpad::Text ", 0) == 0;
    if (inFrame && text) {
      PadText drawn{PadText::Kind::row, 0, 0, characterCount(line)};
      std::istringstream(line.substr(16)) >> drawn.x >> drawn.y;
      if (line.find(" \"OK!\"") != std::string::npos && colour == "0xFFFFFF") {
        drawn.kind = PadText::Kind::mark;
      } else if (afterRowText) {
        drawn.kind = PadText::Kind::strike;
      }
      frames.back().push_back(drawn);
      afterRowText = drawn.kind == PadText::Kind::row;
      continue;
    }
    if (line.rfind("Sketchpad::SetTextColor ", 0) == 0) {
      colour = line.substr(24);
    }
    afterRowText = false;
  }
  return frames;
}

// The 256-pixel layout's rows: the two heading rows, the refusal's row, the 14 item rows and the
// row under them that says a section or the checklist is complete.
std::vector<int> layoutRows() {
  std::vector<int> rows = {0, 15, 30};
  for (int p = 0; p < 14; ++p) {
    rows.push_back(45 + 14 * p);
  }
  rows.push_back(45 + 14 * 14);
  return rows;
}

int scaledTo(int position, int side) {
  return (position * side + 128) / 256;
}

class SketchpadLayout : public testing::TestWithParam<std::tuple<TraceCase, int>> {};

// Font 0 grows with the display: at every size pilots fly, each row lies within the display and
// clear of every other, and a checked row keeps its strike-through and its mark where they stand
// on it at 256 pixels. (The host's title shares the first heading row, as at 256.)
TEST_P(SketchpadLayout, RowsNeitherOverlapNorLeaveTheDisplay) {
  const TraceCase& c = std::get<0>(GetParam());
  const int side = std::get<1>(GetParam());
  const Cell cell = fontZeroCell(side);
  const ProgramRun run = trace(c.fixture, openedAt(c.actions, side), "current", c.settings);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::map<int, int> layoutRowAt;  // a row's y on this display -> its y at 256
  for (const int row : layoutRows()) {
    layoutRowAt[scaledTo(row, side)] = row;
  }
  ASSERT_EQ(layoutRowAt.size(), layoutRows().size());
  const std::vector<std::vector<PadText>> frames = padFrames(run.out);
  ASSERT_FALSE(frames.empty());
  for (const std::vector<PadText>& frame : frames) {
    int rowY = -1;
    std::vector<int> rowTops;
    for (const PadText& text : frame) {
      EXPECT_GE(text.x, 0);
      EXPECT_LT(text.x, side);
      if (text.kind == PadText::Kind::row) {
        rowY = text.y;
        ASSERT_EQ(layoutRowAt.count(text.y), 1u) << "no row of the layout at y " << text.y;
        EXPECT_EQ(text.x, scaledTo(3, side));
        EXPECT_GE(text.y, 0);
        EXPECT_LE(text.y + cell.height, side) << "row at " << text.y << " leaves the display";
        for (const int other : rowTops) {
          EXPECT_TRUE(text.y >= other + cell.height || other >= text.y + cell.height)
              << "rows at " << other << " and " << text.y << " overlap, cell " << cell.height;
        }
        rowTops.push_back(text.y);
      } else if (text.kind == PadText::Kind::strike) {
        EXPECT_EQ(text.y, scaledTo(layoutRowAt[rowY] - 7, side)) << "strike of row " << rowY;
        EXPECT_EQ(text.x, scaledTo(3, side));
      } else {
        // On its row: the row's own text when it has one (a checked row without text has only
        // the mark).
        EXPECT_EQ(layoutRowAt.count(text.y), 1u) << "mark at " << text.y;
        EXPECT_EQ(text.x, scaledTo(25, side));
        EXPECT_LE(text.x + 3 * cell.width, side);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Display, SketchpadLayout,
                         testing::Combine(testing::ValuesIn(traceCases()),
                                          testing::Values(385, 512, 1024)),
                         [](const testing::TestParamInfo<std::tuple<TraceCase, int>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::to_string(std::get<1>(param.param));
                         });

// The settings' rows (the next item marked, the completion said) at the same sizes.
INSTANTIATE_TEST_SUITE_P(Settings, SketchpadLayout,
                         testing::Combine(testing::ValuesIn(settingsTraceCases()),
                                          testing::Values(385, 512, 1024)),
                         [](const testing::TestParamInfo<std::tuple<TraceCase, int>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::to_string(std::get<1>(param.param));
                         });

// Today's host closes its input box whatever the callback gives: the next Sketchpad frame says
// that the name did not load and why, in the row under the heading rows, until the pilot's next
// key or button press or a load. The legacy frame never says it.
TEST(LoadRefusal, TheNextSketchpadFrameSaysWhyUntilTheNextKeyButtonOrLoad) {
  const struct {
    std::string entry;
    std::string words;
    std::string then;  // the action after which the row is gone
  } cases[] = {
      {"missing.txt", "Not loaded: file missing", "key:0:12"},
      {std::string(51, 'n'), "Not loaded: name too long", "button:0:2:1"},
      {"notes.txt", "Not loaded: not a checklist", "key:0:99"},
      {"notes.txt", "Not loaded: not a checklist", "button:0:7:1"},
  };
  for (const auto& c : cases) {
    for (const int side : {256, 512}) {
      const std::string open = "open:" + std::to_string(side) + ":" + std::to_string(side);
      const std::string row = "Sketchpad::Text " + std::to_string(scaledTo(3, side)) + " " +
                              std::to_string(scaledTo(30, side)) + " " +
                              std::to_string(c.words.size()) + " \"" + c.words + "\"";
      const ProgramRun run = trace("broken",
                                   {open, "key:0:38", "input:" + c.entry, "redraw:0",
                                    "button:0:2:0", "redraw:0", c.then, "redraw:0"},
                                   "current");
      ASSERT_EQ(run.exitCode, 0) << run.err;
      const size_t first = run.out.find("> redraw 0");
      const size_t second = run.out.find("> redraw 0", first + 1);
      const size_t third = run.out.find("> redraw 0", second + 1);
      ASSERT_NE(third, std::string::npos) << run.out;
      const std::string shown = run.out.substr(first, second - first);
      EXPECT_NE(shown.find("Sketchpad::SetTextColor 0x00FFFF\n" + row + "\n"), std::string::npos)
          << c.entry << " at " << side << ":\n"
          << shown;
      // A button's release is no press: the row stays.
      EXPECT_NE(run.out.substr(second, third - second).find(row), std::string::npos) << c.entry;
      EXPECT_EQ(run.out.find("Not loaded", third), std::string::npos) << c.entry << " " << c.then;
    }
    const ProgramRun legacy =
        trace("broken", {"open", "key:0:38", "input:" + c.entry, "redraw:0"}, "legacy");
    EXPECT_EQ(legacy.out.find("Not loaded"), std::string::npos) << legacy.out;
  }
  // A load that succeeds takes the row away as well.
  const ProgramRun reloaded =
      trace("broken",
            {"open", "key:0:38", "input:missing.txt", "key:0:38", "input:spccheck.txt", "redraw:0"},
            "current");
  EXPECT_EQ(reloaded.out.find("Not loaded"), std::string::npos) << reloaded.out;
}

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
