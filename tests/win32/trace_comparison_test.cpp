// The same actions on the same checklists through the Linux stand-in (`tarnwick trace` with
// Tarnwick.so) and through the Wine test hosts (Tarnwick.dll, real GDI): the traces and the exit
// codes must be identical, byte for byte, whichever way a host declares and exports the host
// interface and whatever its executable is called. Driven as today's host drives the module, on
// Linux and under Wine, the trace must be the legacy one drawn through the Sketchpad, translated
// line by line (tests/support/sketchpad_trace.h).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/support/sketchpad_trace.h"
#include "tests/win32/wine_run.h"

namespace {

struct Case {
  const char* name;
  std::vector<std::string> fixtures;  // in Checklist\ of the host's folder
  std::vector<std::string> actions;
};

std::vector<std::string> repeated(const std::string& action, int times) {
  return std::vector<std::string>(static_cast<size_t>(times), action);
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

const std::vector<std::string> bothChecklists = {"spccheck.txt", "second.txt"};

// Both checklists and a settings file (tests/win32/fixtures/settings/NAME/Tarnwick.cfg).
std::vector<std::string> withSettings(const std::string& name) {
  return {"spccheck.txt", "second.txt", "settings/" + name + "/Tarnwick.cfg"};
}

const std::vector<Case> cases = {
    {"StartAndEnd", bothChecklists, {}},
    {"FirstFrameWithColourCodes", bothChecklists, {"open", "redraw:0"}},
    {"CheckedPlainAndColourCodedItems", bothChecklists,
     joined({{"open"}, repeated("key:0:27", 7), {"redraw:0"}})},
    {"PageTurnAfterTheLastRowOfAPage", bothChecklists,
     joined(
         {{"open"}, repeated("key:0:27", 14), {"redraw:0", "redraw:0", "key:0:27", "redraw:0"}})},
    {"EveryItemChecked", bothChecklists,
     joined({{"open"}, repeated("key:0:27", 20), {"redraw:0", "redraw:0", "redraw:0"}})},
    {"SectionsForwardAndBack",
     bothChecklists,
     {"open", "key:0:12", "key:0:13", "redraw:0", "key:0:13", "redraw:0", "key:0:13", "redraw:0",
      "key:0:12", "key:0:27", "redraw:0"}},
    {"Buttons",
     bothChecklists,
     {"open", "button:0:0:1", "button:0:1:0", "button:0:1:3", "button:0:2:1", "button:0:2:2",
      "button:0:4:1", "button:0:-1:1", "redraw:0"}},
    {"LabelsAndMenu",
     bothChecklists,
     {"open", "label:0:0", "label:0:1", "label:0:2", "label:0:3", "label:0:4", "label:0:-1",
      "menu:0"}},
    {"LoadPrompt",
     bothChecklists,
     {"open", "key:0:27", "key:0:38", "input:second.txt", "redraw:0", "key:0:38",
      "input:missing.txt", "redraw:0", "button:0:3:1", "input:spccheck.txt", "redraw:0"}},
    {"LoadPromptEntries",
     bothChecklists,
     {"open", "key:0:38", "input:", "key:0:38", "input:" + std::string(51, 'a'), "key:0:38",
      "input:" + std::string(50, 'b'), "key:0:38", "input:no such file.txt", "key:0:38",
      "input:a \"quoted\\\" name\\", "key:0:38", "key:0:38", "input:second.txt", "redraw:0"}},
    {"AFolderIsNoChecklist",
     {"spccheck.txt", "second.txt", "folder.txt/"},
     {"open", "key:0:27", "key:0:38", "input:folder.txt", "redraw:0"}},
    {"DefaultChecklistMissing",
     {"second.txt"},
     {"open", "redraw:0", "key:0:27", "key:0:13", "redraw:0", "key:0:38", "input:second.txt",
      "redraw:0"}},
    {"TwoDisplays",
     bothChecklists,
     {"open", "open:280:200", "key:0:27", "redraw:1", "close:0", "redraw:1", "key:1:13", "redraw:1",
      "open", "redraw:2"}},
    {"MessagesAndVersion",
     bothChecklists,
     {"message:0:0", "message:2:65536", "message:1:0x00C80118", "message:1:0xFFFF",
      "message:1:65535", "open:0:0", "version", "version"}},
    {"KeysThatAreNotConsumed",
     bothChecklists,
     {"open", "key:0:0", "key:0:11", "key:0:14", "key:0:23", "key:0:26", "key:0:28", "key:0:37",
      "key:0:39", "key:0:4294967295", "redraw:0"}},
    {"KeysByName",
     bothChecklists,
     {"open", "key:0:check", "key:0:]", "key:0:next", "key:0:=", "key:0:prev", "key:0:-",
      "redraw:0", "key:0:load", "input:second.txt", "key:0:L", "input:spccheck.txt", "redraw:0"}},
    // Rows that broke in today's host's pad (Windows-1252 bytes above 0x7F, empty and short
    // colour-coded items, a 198-character item), unchecked and checked, at 256 and at 512, and a
    // refused name.
    {"RowsThatBrokeAtTheSizesPilotsFly",
     {"spccheck.txt", "broken.txt"},
     joined({{"open", "key:0:38", "input:broken.txt", "redraw:0"},
             repeated("key:0:27", 4),
             {"redraw:0"},
             repeated("key:0:27", 5),
             {"redraw:0", "open:512:512", "redraw:1", "key:1:38", "input:missing.txt", "redraw:1",
              "open:385:385", "redraw:2"}})},
    {"UnknownDisplayStopsTheRun", bothChecklists, {"open", "key:0:27", "redraw:3", "redraw:0"}},
    {"InputWithoutABoxStopsTheRun", bothChecklists, {"open", "input:second.txt"}},
};

// With a settings file, or actions that are new with the settings.
const std::vector<Case> settingsCases = {
    // Undo = on: the fifth button and its key; the others keep their numbers.
    {"UndoButtonAndKey",
     withSettings("undo"),
     {"open", "label:0:3", "label:0:4", "label:0:5", "menu:0", "key:0:check", "key:0:check",
      "key:0:check", "key:0:undo", "redraw:0", "button:0:4:1", "button:0:4:0", "key:0:U",
      "key:0:undo", "key:0:undo", "redraw:0", "button:0:5:1"}},
    {"UndoFollowsThePageBack", withSettings("undo"),
     joined({{"open"},
             repeated("key:0:27", 14),
             {"key:0:undo", "redraw:0", "key:0:27", "redraw:0", "redraw:0", "key:0:undo",
              "redraw:0"}})},
    {"WithoutUndoTheFifthButtonIsNone",
     withSettings("off"),
     {"open", "label:0:4", "menu:0", "key:0:check", "key:0:undo", "button:0:4:1", "redraw:0"}},
    // NextItem = marked: the next item reversed, plain and colour-coded, across a page turn.
    {"NextItemMarked", withSettings("next"),
     joined({{"open", "redraw:0"},
             repeated("key:0:27", 8),
             {"redraw:0"},
             repeated("key:0:27", 6),
             {"redraw:0", "redraw:0", "key:0:13", "redraw:0"}})},
    // Complete = shown: the section, then every section.
    {"CompleteShown", withSettings("complete"),
     joined({{"open"},
             repeated("key:0:27", 25),
             {"redraw:0", "redraw:0", "key:0:13", "redraw:0", "key:0:load", "input:second.txt",
              "redraw:0"},
             repeated("key:0:27", 30),
             {"redraw:0", "key:0:13"},
             repeated("key:0:27", 30),
             {"redraw:0", "redraw:0", "redraw:0"}})},
    // A scenario saved without KeepPlace holds the host's lines alone.
    {"SaveAndRestoreWithoutKeepPlace",
     bothChecklists,
     {"open", "key:0:check", "save:place.scn", "key:0:check", "restore:place.scn", "redraw:1"}},
};

// KeepPlace = on: the scenario's lines through the host's scenario calls, which only the test
// hosts that export them have.
const std::vector<Case> keepPlaceCases = {
    {"KeepPlaceSavesAndRestores",
     withSettings("keep"),
     {"open", "open:280:200", "key:0:next", "key:0:check", "key:0:check", "save:place.scn",
      "key:0:prev", "redraw:0", "restore:place.scn", "redraw:2", "redraw:3"}},
    {"KeepPlaceKeepsThePageAPendingTurnShows", withSettings("keep"),
     joined({{"open"},
             repeated("key:0:27", 14),
             {"save:place.scn", "key:0:next", "restore:place.scn", "redraw:1"}})},
    {"KeepPlaceAfterALoadByName",
     withSettings("keep"),
     {"open", "key:0:load", "input:second.txt", "key:0:check", "save:place.scn", "key:0:load",
      "input:spccheck.txt", "restore:place.scn", "redraw:1", "key:0:load", "input:second.txt",
      "restore:place.scn", "redraw:2"}},
    {"EverySettingOn", withSettings("all"),
     joined({{"open"},
             repeated("key:0:27", 3),
             {"key:0:undo", "save:place.scn", "key:0:next", "restore:place.scn", "redraw:1",
              "menu:1"}})},
};

struct Host {
  const char* name;
  const char* file;
};

// The Wine test host as boundary/host_api.h declares the interface, the same under another file
// name, and the variants with declarations of their own (sim/wine/variants/), which export no
// scenario calls.
const std::vector<Host> hosts = {
    {"Orbiter", "orbiter.exe"},         {"Renamed", "Simulator.exe"},
    {"OnlyTheEight", "host_eight.exe"}, {"OtherDeclarations", "host_other.exe"},
    {"LargeBase", "host_roomy.exe"},
};

// Runs the case through the Linux stand-in as the legacy host, and through the Wine test host as
// `style` drives the module; `expected` makes the Wine trace wanted from the Linux one.
void compareWithLinux(const char* suite, const Host& host, const Case& c, const char* style,
                      std::string (*expected)(const std::string& linuxTrace)) {
  const std::string reason = wineMissingReason();
  if (!reason.empty()) {
    GTEST_SKIP() << reason;
  }
  const auto dir = hostFolder(std::string(suite) + "." + host.name + "." + c.name, c.fixtures);
  const ProgramRun linux = linuxTrace(dir, c.actions);
  const ProgramRun windows = wineTrace(dir, c.actions, {}, {}, wineHostNamed(host.file), style);
  ASSERT_FALSE(linux.out.empty()) << linux.err;
  EXPECT_EQ(windows.exitCode, linux.exitCode) << "Linux: " << linux.err << "Wine: " << windows.err;
  // Today's host's frame alone says why a name was refused (the legacy frame, translated, lacks
  // it).
  EXPECT_EQ(withoutLoadRefusalRows(windows.out), expected(linux.out));
}

std::string unchanged(const std::string& trace) {
  return trace;
}

class TraceComparison : public testing::TestWithParam<std::tuple<Host, Case>> {};

TEST_P(TraceComparison, LinuxModuleAndWindowsDllGiveTheSameTrace) {
  compareWithLinux("TraceComparison", std::get<0>(GetParam()), std::get<1>(GetParam()), "legacy",
                   unchanged);
}

INSTANTIATE_TEST_SUITE_P(ActionLists, TraceComparison,
                         testing::Combine(testing::ValuesIn(hosts), testing::ValuesIn(cases)),
                         [](const testing::TestParamInfo<std::tuple<Host, Case>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::get<1>(param.param).name;
                         });

// The hosts that export the scenario calls, as boundary/host_api.h declares them.
const std::vector<Host> scenarioHosts = {
    {"Orbiter", "orbiter.exe"},
    {"Renamed", "Simulator.exe"},
};

INSTANTIATE_TEST_SUITE_P(Settings, TraceComparison,
                         testing::Combine(testing::ValuesIn(hosts),
                                          testing::ValuesIn(settingsCases)),
                         [](const testing::TestParamInfo<std::tuple<Host, Case>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::get<1>(param.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(KeepPlace, TraceComparison,
                         testing::Combine(testing::ValuesIn(scenarioHosts),
                                          testing::ValuesIn(keepPlaceCases)),
                         [](const testing::TestParamInfo<std::tuple<Host, Case>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::get<1>(param.param).name;
                         });

// With a settings file that sets everything off, the Windows DLL gives the trace the Linux module
// gives without one: every case, byte for byte.
class EverySettingOff : public testing::TestWithParam<Case> {};

TEST_P(EverySettingOff, TheTraceIsTheOneWithoutASettingsFile) {
  const std::string reason = wineMissingReason();
  if (!reason.empty()) {
    GTEST_SKIP() << reason;
  }
  Case c = GetParam();
  const auto plain = hostFolder(std::string("EverySettingOff.plain.") + c.name, c.fixtures);
  c.fixtures.push_back("settings/off/Tarnwick.cfg");
  const auto off = hostFolder(std::string("EverySettingOff.off.") + c.name, c.fixtures);
  const ProgramRun linux = linuxTrace(plain, c.actions);
  const ProgramRun windows = wineTrace(off, c.actions, {}, {}, wineHostNamed("orbiter.exe"));
  const ProgramRun linuxOff = linuxTrace(off, c.actions);
  ASSERT_FALSE(linux.out.empty()) << linux.err;
  EXPECT_EQ(linuxOff.out, linux.out);
  EXPECT_EQ(windows.exitCode, linux.exitCode) << windows.err;
  EXPECT_EQ(windows.out, linux.out);
}

INSTANTIATE_TEST_SUITE_P(ActionLists, EverySettingOff, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

// The hosts that draw as today's host does: orbiter.exe as boundary/host_api.h declares the
// interface, the same under another name, and the variant with today's host's published classes.
const std::vector<Host> sketchpadHosts = {
    {"Orbiter", "orbiter.exe"},
    {"Renamed", "Simulator.exe"},
    {"PublishedClasses", "host_published.exe"},
};

class SketchpadTraceComparison : public testing::TestWithParam<std::tuple<Host, Case>> {};

TEST_P(SketchpadTraceComparison, TodaysHostGetsTheLegacyFramesThroughItsSketchpad) {
  compareWithLinux("SketchpadTraceComparison", std::get<0>(GetParam()), std::get<1>(GetParam()),
                   "current", asSketchpadTrace);
}

INSTANTIATE_TEST_SUITE_P(ActionLists, SketchpadTraceComparison,
                         testing::Combine(testing::ValuesIn(sketchpadHosts),
                                          testing::ValuesIn(cases)),
                         [](const testing::TestParamInfo<std::tuple<Host, Case>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::get<1>(param.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Settings, SketchpadTraceComparison,
                         testing::Combine(testing::ValuesIn(sketchpadHosts),
                                          testing::ValuesIn(settingsCases)),
                         [](const testing::TestParamInfo<std::tuple<Host, Case>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::get<1>(param.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(KeepPlace, SketchpadTraceComparison,
                         testing::Combine(testing::ValuesIn(scenarioHosts),
                                          testing::ValuesIn(keepPlaceCases)),
                         [](const testing::TestParamInfo<std::tuple<Host, Case>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::get<1>(param.param).name;
                         });

// Today's host's own schedule: a frame redraws only the displays that asked for it. Legacy traces
// have no such frames to translate, so the Linux and Wine runs of today's host are compared as
// they are, on each host that exports what today's host has.
const std::vector<Case> scheduleCases = {
    {"FramesAfterRequests",
     bothChecklists,
     {"open", "open:280:200", "key:0:27", "frame", "frame", "key:1:14", "frame", "button:1:0:1",
      "frame", "key:0:38", "input:second.txt", "frame", "key:1:L", "input:missing.txt", "frame"}},
    {"PageTurnOnRequestedFrames", bothChecklists,
     joined({{"open"}, repeated("key:0:27", 14), {"frame", "frame", "redraw:0", "frame"}})},
};

class TodaysScheduleComparison : public testing::TestWithParam<std::tuple<Host, Case>> {};

TEST_P(TodaysScheduleComparison, LinuxModuleAndWindowsDllAskForTheSameFrames) {
  const std::string reason = wineMissingReason();
  if (!reason.empty()) {
    GTEST_SKIP() << reason;
  }
  const Host& host = std::get<0>(GetParam());
  const Case& c = std::get<1>(GetParam());
  const auto dir =
      hostFolder(std::string("TodaysSchedule.") + host.name + "." + c.name, c.fixtures);
  const ProgramRun linux = linuxTrace(dir, c.actions, "current");
  const ProgramRun windows = wineTrace(dir, c.actions, {}, {}, wineHostNamed(host.file), "current");
  ASSERT_NE(linux.out.find("MFD::InvalidateDisplay "), std::string::npos) << linux.out;
  EXPECT_EQ(windows.exitCode, linux.exitCode) << "Linux: " << linux.err << "Wine: " << windows.err;
  EXPECT_EQ(windows.out, linux.out);
}

INSTANTIATE_TEST_SUITE_P(ActionLists, TodaysScheduleComparison,
                         testing::Combine(testing::ValuesIn(sketchpadHosts),
                                          testing::ValuesIn(scheduleCases)),
                         [](const testing::TestParamInfo<std::tuple<Host, Case>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::get<1>(param.param).name;
                         });

class TodaysHostOnBothSystems : public testing::TestWithParam<Case> {};

// Today's host on Linux and under Wine: the same trace, the rows that say why a name was refused
// included.
TEST_P(TodaysHostOnBothSystems, TheLinuxModuleAndTheWindowsDllGiveTheSameTrace) {
  const std::string reason = wineMissingReason();
  if (!reason.empty()) {
    GTEST_SKIP() << reason;
  }
  const Case& c = GetParam();
  const auto dir = hostFolder(std::string("TodaysHostOnBothSystems.") + c.name, c.fixtures);
  const ProgramRun linux = linuxTrace(dir, c.actions, "current");
  const ProgramRun windows = wineTrace(dir, c.actions, {}, {}, {}, "current");
  ASSERT_FALSE(linux.out.empty()) << linux.err;
  EXPECT_EQ(windows.exitCode, linux.exitCode) << "Linux: " << linux.err << "Wine: " << windows.err;
  EXPECT_EQ(windows.out, linux.out);
}

INSTANTIATE_TEST_SUITE_P(ActionLists, TodaysHostOnBothSystems, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

class LinuxSketchpadTrace : public testing::TestWithParam<Case> {};

TEST_P(LinuxSketchpadTrace, TodaysHostGetsTheLegacyFramesThroughItsSketchpad) {
  const Case& c = GetParam();
  const auto dir = hostFolder(std::string("LinuxSketchpadTrace.") + c.name, c.fixtures);
  const ProgramRun legacy = linuxTrace(dir, c.actions);
  const ProgramRun current = linuxTrace(dir, c.actions, "current");
  ASSERT_FALSE(legacy.out.empty()) << legacy.err;
  EXPECT_EQ(current.exitCode, legacy.exitCode) << current.err;
  EXPECT_EQ(withoutLoadRefusalRows(current.out), asSketchpadTrace(legacy.out));
}

INSTANTIATE_TEST_SUITE_P(ActionLists, LinuxSketchpadTrace, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Settings, LinuxSketchpadTrace, testing::ValuesIn(settingsCases),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(KeepPlace, LinuxSketchpadTrace, testing::ValuesIn(keepPlaceCases),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

// A host without the scenario calls still loads the module, which then writes and reads nothing:
// the trace is the one of the same actions without KeepPlace.
TEST(KeepPlace, AHostWithoutTheScenarioCallsLoadsTheModuleAndKeepsNoPlace) {
  const std::string reason = wineMissingReason();
  if (!reason.empty()) {
    GTEST_SKIP() << reason;
  }
  const std::vector<std::string> actions = {"open",        "key:0:check",       "save:place.scn",
                                            "key:0:check", "restore:place.scn", "redraw:1"};
  const auto keep = hostFolder("KeepPlaceWithoutCalls.keep", withSettings("keep"));
  const auto plain = hostFolder("KeepPlaceWithoutCalls.plain", bothChecklists);
  const ProgramRun windows = wineTrace(keep, actions, {}, {}, wineHostNamed("host_eight.exe"));
  const ProgramRun linux = linuxTrace(plain, actions);
  EXPECT_EQ(windows.exitCode, 0) << windows.err;
  EXPECT_EQ(windows.out, linux.out);
}

}  // namespace
