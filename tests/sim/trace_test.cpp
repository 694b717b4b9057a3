// The module in the stand-in host, seen through `tarnwick trace`: start and end, the mode's
// messages, display objects and the version.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/expected_trace.h"
#include "tests/support/program_run.h"

namespace {

const std::string fixtures = TARNWICK_SIM_FIXTURES;
const std::string expectedFolder = TARNWICK_DISPLAY_EXPECTED;

ProgramRun trace(const std::string& folder, const std::vector<std::string>& actions,
                 const std::string& host = "legacy") {
  std::vector<std::string> arguments = {
      TARNWICK_PROGRAM, "trace",         "--dir",  fixtures + "/" + folder,
      "--module",       TARNWICK_MODULE, "--host", host};
  arguments.insert(arguments.end(), actions.begin(), actions.end());
  return runProgram(arguments);
}

// The lines of a run that start with `prefix`.
std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
    if (line.rfind(prefix, 0) == 0) {
      lines.push_back(line);
    }
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// What a load writes before the first action. With the unregister line below it brackets the
// expected output of every run that gets as far as loading the module, so a stray host call at
// either end breaks an exact comparison.
const std::string start = "InitLib\noapiRegisterMFDMode \"Tarnwick\" 23\n";
// The stand-in gives mode ids from 1, so the module must hand back 1.
const std::string end = "oapiUnregisterMFDMode 1\n";

// With no actions the trace is only the load and the unload, which shows that neither depends on a
// display having been opened.
TEST(Trace, StartsAndEndsWithTheSameModeId) {
  const ProgramRun run = trace("default", {});
  EXPECT_EQ(run.out, start + end);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
}

// The legacy host has only the older registration; today's host also has the one with a context,
// which the module takes (and which it does not log as obsolete).
TEST(Trace, EachHostGetsTheRegistrationItHas) {
  EXPECT_EQ(trace("default", {}).out, start + end);
  EXPECT_EQ(trace("default", {}, "current").out,
            "InitLib\nDate2Int \"Feb  6 2005\"\n"
            "oapiRegisterMFDMode MFDMODESPECEX \"Tarnwick\" 23 context null\n" +
                end);
}

// Today's host redraws a display on its schedule (redraw:D) and, on its next frame, only if the
// display asked for it: after a key, a button or a load it consumed, one request each (a load:
// every open display). The legacy host has no such request, so its frames never come from one.
TEST(Trace, TodaysHostRedrawsOnTheNextFrameOnlyTheDisplaysThatAsked) {
  const struct {
    const char* what;
    std::vector<std::string> actions;
    std::vector<std::string> requests;
    size_t titlesDrawn;
  } cases[] = {
      {"a consumed key", {"open", "key:0:27", "frame", "frame"}, {"MFD::InvalidateDisplay 0"}, 1},
      {"a consumed button", {"open", "button:0:2:1", "frame"}, {"MFD::InvalidateDisplay 0"}, 1},
      {"a key not consumed", {"open", "key:0:14", "frame"}, {}, 0},
      {"a button released", {"open", "button:0:2:0", "frame"}, {}, 0},
      {"a load, for every open display",
       {"open", "open", "key:1:L", "frame", "input:spccheck.txt", "frame"},
       {"MFD::InvalidateDisplay 1", "MFD::InvalidateDisplay 0", "MFD::InvalidateDisplay 1"},
       3},
      {"a refused load",
       {"open", "key:0:L", "redraw:0", "input:missing.txt", "frame"},
       {"MFD::InvalidateDisplay 0", "MFD::InvalidateDisplay 0"},
       2},
      {"the page turn: the requested frame shows the completed page and turns it, the next "
       "page waits for the schedule",
       [] {
         std::vector<std::string> actions(15, "key:0:27");
         actions.front() = "open";
         actions.insert(actions.end(), {"frame", "frame"});
         return actions;
       }(),
       std::vector<std::string>(14, "MFD::InvalidateDisplay 0"), 1},
      {"a redraw on the schedule answers the request",
       {"open", "key:0:27", "redraw:0", "frame"},
       {"MFD::InvalidateDisplay 0"},
       1},
  };
  for (const auto& c : cases) {
    const ProgramRun today = trace("default", c.actions, "current");
    ASSERT_EQ(today.exitCode, 0) << c.what << ": " << today.err;
    EXPECT_EQ(linesStarting(today.out, "MFD::InvalidateDisplay"), c.requests) << c.what;
    EXPECT_EQ(linesStarting(today.out, "MFD2::Title").size(), c.titlesDrawn) << c.what;
    const ProgramRun legacy = trace("default", c.actions);
    EXPECT_TRUE(linesStarting(legacy.out, "MFD::InvalidateDisplay").empty()) << c.what;
    const auto scheduled = std::count(c.actions.begin(), c.actions.end(), "redraw:0");
    EXPECT_EQ(linesStarting(legacy.out, "MFD::Title").size(), static_cast<size_t>(scheduled))
        << c.what;
  }
}

// Whole traces of the stand-in's own actions, each kept as a file of tests/display/expected/ as
// the display's traces are (TARNWICK_WRITE_EXPECTED=1 rewrites them:
// tests/support/expected_trace.h).
struct WholeTraceCase {
  const char* name;    // expected/NAME.trace
  const char* folder;  // of fixtures/
  std::vector<std::string> actions;
};

void PrintTo(const WholeTraceCase& row, std::ostream* out) {
  *out << row.name;
}

const WholeTraceCase wholeTraceCases[] = {
    // Messages other than 1 make nothing.
    {"messages_other_than_one", "default", {"message:0:0", "message:2:0x01000100", "message:7:1"}},
    // Message 1 splits the word parameter into unsigned halves.
    {"message_one_halves",
     "default",
     {"message:1:0x00C80118", "message:1:65535", "open:65535:65535"}},
    // Both displays show the one checklist at the one place: what the first checked, the second
    // shows after the first is gone.
    {"closing_one_display",
     "default",
     {"open", "open:280:200", "key:0:27", "close:0", "redraw:1", "key:1:13", "label:1:0"}},
    // Without the default file the mode is registered, and a later load works.
    {"later_load_without_default",
     "no_default",
     {"open", "redraw:0", "key:0:38", "input:later.txt", "redraw:0"}},
    // The version asks the host for the date once.
    {"version_date_once", "default", {"version", "version"}},
};

class WholeTrace : public testing::TestWithParam<WholeTraceCase> {};

TEST_P(WholeTrace, MatchesTheCheckedFile) {
  const WholeTraceCase& row = GetParam();
  const ProgramRun run = trace(row.folder, row.actions);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string path = expectedFolder + "/" + row.name + ".trace";
  expectTraceAsChecked(run.out, path);
}

INSTANTIATE_TEST_SUITE_P(Standin, WholeTrace, testing::ValuesIn(wholeTraceCases),
                         [](const testing::TestParamInfo<WholeTraceCase>& param) {
                           return std::string(param.param.name);
                         });

// A key by its name or its character is the key by its code: the same trace, echo lines included.
TEST(Trace, KeysByNameGiveTheTraceOfTheirCodes) {
  const ProgramRun byCode =
      trace("default", {"open", "key:0:27", "key:0:13", "key:0:12", "key:0:27", "redraw:0",
                        "key:0:38", "input:spccheck.txt"});
  // Without this stop, two runs that failed alike would have equal output and the comparison below
  // would pass for nothing.
  ASSERT_EQ(byCode.exitCode, 0) << byCode.err;
  // One list uses the names and the other the characters. Both must keep the order of the coded
  // run above: check, next, previous, check, redraw, load.
  for (const std::vector<std::string>& named :
       {std::vector<std::string>{"key:0:check", "key:0:next", "key:0:prev", "key:0:check",
                                 "redraw:0", "key:0:load"},
        std::vector<std::string>{"key:0:]", "key:0:=", "key:0:-", "key:0:]", "redraw:0",
                                 "key:0:L"}}) {
    // The opening and the answer to the prompt name no key, so they are added here around each
    // list.
    std::vector<std::string> actions = {"open"};
    actions.insert(actions.end(), named.begin(), named.end());
    actions.push_back("input:spccheck.txt");
    const ProgramRun byName = trace("default", actions);
    EXPECT_EQ(byName.exitCode, 0) << byName.err;
    EXPECT_EQ(byName.out, byCode.out) << named[0];
  }
}

TEST(Trace, HelpOnEveryCommandGivesItsExitStatuses) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{TARNWICK_PROGRAM, "--help"},
        std::vector<std::string>{TARNWICK_PROGRAM, "trace", "--help"},
        std::vector<std::string>{TARNWICK_PROGRAM, "render", "--help"},
        std::vector<std::string>{TARNWICK_PROGRAM, "run", "--help"},
        std::vector<std::string>{TARNWICK_PROGRAM, "check", "--help"},
        std::vector<std::string>{TARNWICK_PROGRAM, "fix", "--help"}}) {
    const ProgramRun run = runProgram(arguments);
    SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : "tarnwick");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Usage:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Exit status"), std::string::npos) << run.out;
  }
}

// The commands that perform actions tell the key codes and names and what EVENT's bits mean.
TEST(Trace, TraceAndRenderHelpListTheKeysAndThePressBit) {
  for (const char* command : {"trace", "render"}) {
    const ProgramRun run = runProgram({TARNWICK_PROGRAM, command, "--help"});
    EXPECT_EQ(run.exitCode, 0) << command;
    // Each phrase must stand unbroken in the help text, so rewording it or wrapping a line inside
    // it fails here.
    for (const char* told : {"next or = (13), prev or - (12), check or ] (27)", "load or L (38)",
                             "bit 0 of EVENT is the press", "button:0:2:0 does nothing"}) {
      EXPECT_NE(run.out.find(told), std::string::npos) << command << ": " << told;
    }
  }
}

// The valid action after the bad word must not be performed, hence the empty standard output.
TEST(Trace, AnUnknownSubcommandIsNamed) {
  const ProgramRun run = runProgram({TARNWICK_PROGRAM, "bogus", "open"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("unknown subcommand 'bogus'"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

// Without --dir, trace and render work in the folder of the shipped checklists, as run does,
// wherever they are started.
TEST(Trace, WithoutDirTheShippedChecklistsAreLoaded) {
  const std::vector<std::string> actions = {"open", "redraw:0"};
  std::vector<std::string> shipped = {TARNWICK_PROGRAM, "trace", "--module",
                                      TARNWICK_MODULE,  "--dir", TARNWICK_BUILD_FOLDER};
  shipped.insert(shipped.end(), actions.begin(), actions.end());
  std::vector<std::string> defaulted = {TARNWICK_PROGRAM, "trace", "--module", TARNWICK_MODULE};
  defaulted.insert(defaulted.end(), actions.begin(), actions.end());
  const ProgramRun expected = runProgram(shipped);
  // Started from a scratch folder, so a default that meant the current folder would not find the
  // shipped checklists and the trace would differ from the one with --dir given.
  const ProgramRun run = runProgram(defaulted, scratchFolder());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, expected.out);
  const std::filesystem::path picture = scratchFolder("render") / "picture.png";
  // For render only success and the presence of the picture are checked, not what it shows.
  const ProgramRun render =
      runProgram({TARNWICK_PROGRAM, "render", "--module", TARNWICK_MODULE, "-o", picture.string()},
                 picture.parent_path());
  EXPECT_EQ(render.exitCode, 0) << render.err;
  EXPECT_TRUE(std::filesystem::exists(picture));
}

// The message is matched in part but the output as a whole, so the output tells how far a run got:
// empty if no module was loaded, start and end lines if it was.
struct FailingRun {
  std::vector<std::string> arguments;  // after "tarnwick trace"
  std::string message;                 // part of what standard error says
  std::string out;                     // all of standard output
};

// Malformed actions are refused before the module is loaded; an action that cannot run stops the
// run, but the displays are still destroyed and the module is unloaded.
TEST(Trace, ErrorsExitWithTwoAndSayWhyOnStandardError) {
  const std::string module = std::string("--module=") + TARNWICK_MODULE;
  const std::string folder = "--dir=" + fixtures + "/default";
  const std::vector<FailingRun> cases = {
      {{module, "jump"}, "unknown action 'jump'", ""},
      {{module, "key:0"}, "malformed action 'key:0'", ""},
      {{module, "open:65536:1"}, "malformed action 'open:65536:1'", ""},
      {{module, "open:-1:5"}, "malformed action", ""},
      {{module, "open:256"}, "malformed action", ""},
      {{module, "key:0:twelve"}, "malformed action", ""},
      {{module, "message:1:0x"}, "malformed action", ""},
      {{module, "button:0:1"}, "malformed action", ""},
      {{module, "--host=today", "open"},
       "tarnwick trace: --host takes legacy or current, not 'today' (see tarnwick trace --help)",
       ""},
      {{module, "open", "version:1"}, "malformed action 'version:1'", ""},
      {{module, folder, "redraw:0"},
       "tarnwick trace: unknown display 0 in 'redraw:0': display 0 is not open; add `open`",
       start + end},
      // Quoted as written, the key's name too, not as the echo line would put it.
      {{module, folder, "open", "key:3:next"},
       "tarnwick trace: unknown display 3 in 'key:3:next'",
       start + "> open 256 256\nMFD::MFD 256 256\n= 0\nMFD::~MFD\n" + end},
      {{module, "message:1:0x100000000"}, "0x100000000 is wider than 32 bits", ""},
      {{module, folder, "open", "close:0", "label:0:1"},
       "unknown display 0",
       start + "> open 256 256\nMFD::MFD 256 256\n= 0\n> close 0\nMFD::~MFD\n" + end},
      {{module, folder, "open", "input:x", "version"},
       "tarnwick trace: no input box is open for 'input:x'",
       start + "> open 256 256\nMFD::MFD 256 256\n= 0\nMFD::~MFD\n" + end},
      {{"--module=" + fixtures + "/no-such-module.so"},
       "tarnwick trace: cannot load the module",
       ""},
      {{module, "--dir=" + fixtures + "/no-such-folder"}, "no-such-folder", ""},
      {{module, "--frobnicate"}, "--frobnicate", ""},
  };
  for (const FailingRun& failing : cases) {
    std::vector<std::string> arguments = {TARNWICK_PROGRAM, "trace"};
    arguments.insert(arguments.end(), failing.arguments.begin(), failing.arguments.end());
    const ProgramRun run = runProgram(arguments);
    SCOPED_TRACE(failing.arguments.back());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(failing.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, failing.out);
  }
  EXPECT_EQ(runProgram({TARNWICK_PROGRAM}).exitCode, 2);
}

}  // namespace
