// The same actions on the same checklists through the Linux stand-in (`tarnwick trace` with
// Tarnwick.so) and through the Wine test hosts (Tarnwick.dll, real GDI): the traces and the exit
// codes must be identical, byte for byte, whichever way a host declares and exports the host
// interface and whatever its executable is called.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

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
    {"UnknownDisplayStopsTheRun", bothChecklists, {"open", "key:0:27", "redraw:3", "redraw:0"}},
    {"InputWithoutABoxStopsTheRun", bothChecklists, {"open", "input:second.txt"}},
};

struct Host {
  const char* name;
  const char* file;
};

// The Wine test host as boundary/host_api.h declares the interface, the same under another file
// name, and the variants with declarations of their own (sim/wine/variants/).
const std::vector<Host> hosts = {
    {"Orbiter", "orbiter.exe"},         {"Renamed", "Simulator.exe"},
    {"OnlyTheEight", "host_eight.exe"}, {"OtherDeclarations", "host_other.exe"},
    {"LargeBase", "host_roomy.exe"},
};

class TraceComparison : public testing::TestWithParam<std::tuple<Host, Case>> {};

TEST_P(TraceComparison, LinuxModuleAndWindowsDllGiveTheSameTrace) {
  const std::string reason = wineMissingReason();
  if (!reason.empty()) {
    GTEST_SKIP() << reason;
  }
  const Host& host = std::get<0>(GetParam());
  const Case& c = std::get<1>(GetParam());
  const auto dir =
      hostFolder(std::string("TraceComparison.") + host.name + "." + c.name, c.fixtures);
  const ProgramRun linux = linuxTrace(dir, c.actions);
  const ProgramRun windows = wineTrace(dir, c.actions, {}, {}, wineHostNamed(host.file));
  ASSERT_FALSE(linux.out.empty()) << linux.err;
  EXPECT_EQ(windows.exitCode, linux.exitCode) << "Linux: " << linux.err << "Wine: " << windows.err;
  EXPECT_EQ(windows.out, linux.out);
}

INSTANTIATE_TEST_SUITE_P(ActionLists, TraceComparison,
                         testing::Combine(testing::ValuesIn(hosts), testing::ValuesIn(cases)),
                         [](const testing::TestParamInfo<std::tuple<Host, Case>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::get<1>(param.param).name;
                         });

}  // namespace
