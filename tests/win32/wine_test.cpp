// The real Tarnwick.dll in the Wine test host: its registration, its default checklist, real GDI
// pixels, the load prompt, two displays, a thousand attach/detach cycles, and today's host's cast
// and Sketchpad.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/sketchpad_trace.h"
#include "tests/win32/wine_run.h"

namespace {

#define SKIP_WITHOUT_WINE()                         \
  do {                                              \
    const std::string reason = wineMissingReason(); \
    if (!reason.empty()) {                          \
      GTEST_SKIP() << reason;                       \
    }                                               \
  } while (0)

std::string testName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The lines printed for the action whose echo is `echo`, its n-th occurrence counted from 0.
std::vector<std::string> linesOfAction(const std::string& trace, const std::string& echo,
                                       int occurrence = 0) {
  std::vector<std::string> block;
  bool inside = false;
  for (const std::string& line : linesOf(trace)) {
    if (line.rfind("> ", 0) == 0) {
      inside = line == echo && occurrence-- == 0;
      continue;
    }
    if (inside) {
      block.push_back(line);
    }
  }
  return block;
}

// The last result line of a run: what its last action gave.
std::string lastResult(const std::string& trace) {
  std::string last;
  for (const std::string& line : linesOf(trace)) {
    if (line.rfind("= ", 0) == 0) {
      last = line;
    }
  }
  return last;
}

bool contains(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& line : lines) {
    if (line == wanted) {
      return true;
    }
  }
  return false;
}

TEST(WineHost, RegistersTheModeAtInitAndUnregistersItAtDetach) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  const ProgramRun run = wineTrace(dir, {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "InitLib\noapiRegisterMFDMode \"Tarnwick\" 23\noapiUnregisterMFDMode 1\n");
}

TEST(WineHost, LoadsTheDefaultChecklistFromTheChecklistFolder) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  const ProgramRun run = wineTrace(dir, {"open", "redraw:0"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto frame = linesOfAction(run.out, "> redraw 0");
  EXPECT_TRUE(contains(frame, "TextOutA 3 15 13 \"FIRST SECTION\"")) << run.out;
  EXPECT_TRUE(contains(frame, "TextOutA 3 45 16 \"Master switch ON\"")) << run.out;
}

TEST(WineHost, WithoutTheDefaultChecklistRegistersAllTheSameAndShowsNoChecklist) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {});
  const ProgramRun run = wineTrace(dir, {"open", "redraw:0"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(linesOf(run.out).at(1), "oapiRegisterMFDMode \"Tarnwick\" 23");
  // The title, then one notice in the heading colour; then the end of the run.
  const auto frame = linesOfAction(run.out, "> redraw 0");
  ASSERT_EQ(frame.size(), 6u) << run.out;
  EXPECT_EQ(frame[0], "MFD::Title \"Tarnwick V2.0\"");
  EXPECT_EQ(frame[2], "SetTextColor 0x00FF00");
  EXPECT_EQ(frame[3].rfind("TextOutA 3 15 ", 0), 0u) << run.out;
  EXPECT_EQ(frame[4], "MFD::~MFD");
}

// A disk that fails under a file, through the Windows file layer's table of calls: the test build
// whose every read fails refuses the default checklist at start and every load after it, and so
// shows exactly what the shipped module shows in a host folder without checklists.
TEST(WineHost, ReadsThatFailRefuseEveryChecklistAsIfNoneWereThere) {
  SKIP_WITHOUT_WINE();
  const auto withFiles = hostFolder(testName(), {"spccheck.txt", "second.txt"});
  const auto withNone = hostFolder(testName() + ".none", {});
  const std::vector<std::string> actions = {"open", "redraw:0", "key:0:L", "input:second.txt",
                                            "redraw:0"};
  const ProgramRun failing =
      wineTrace(withFiles, actions, {}, windowsBuildFile("TarnwickReadFails.dll"));
  ASSERT_EQ(failing.exitCode, 0) << failing.err;
  const ProgramRun missing = wineTrace(withNone, actions);
  ASSERT_EQ(missing.exitCode, 0) << missing.err;
  EXPECT_EQ(failing.out, missing.out);
  EXPECT_NE(wineTrace(withFiles, actions).out, failing.out) << "the files load where reads work";
}

// A host that is given no display object writes into address 0. With an allocator that has
// nothing for one, every open message still gives an object, from the reserve of twelve (as many
// as a host has displays), which a closed one goes back to: the run is the shipped module's, as
// both hosts drive it, until a thirteenth display is asked for at once.
TEST(WineHost, WhenTheAllocatorHasNothingTheDisplaysComeFromTheReserve) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt", "second.txt"});
  std::vector<std::string> actions = {
      "open", "open:280:200", "key:0:27", "redraw:1",         "close:0",
      "open", "redraw:2",     "key:2:L",  "input:second.txt", "redraw:1"};
  for (int k = 0; k < 10; ++k) {
    actions.push_back("open");
  }
  for (const std::string style : {"legacy", "current"}) {
    const ProgramRun reserved =
        wineTrace(dir, actions, {}, windowsBuildFile("TarnwickNoDisplayMemory.dll"), {}, style);
    ASSERT_EQ(reserved.exitCode, 0) << style << ": " << reserved.err;
    EXPECT_EQ(reserved.out, wineTrace(dir, actions, {}, {}, {}, style).out) << style;
    EXPECT_EQ(lastResult(reserved.out), "= 12") << style;  // the twelfth open at once
    std::vector<std::string> oneMore = actions;
    oneMore.push_back("open");
    EXPECT_EQ(lastResult(wineTrace(dir, oneMore, {},
                                   windowsBuildFile("TarnwickNoDisplayMemory.dll"), {}, style)
                             .out),
              "= null")
        << style << ": the reserve holds twelve";
  }
}

// Pixels of the real GDI frame: rows y0 to y1 (exclusive), columns x0 to x1 (exclusive).
int countColour(const Frame& frame, uint32_t colour, int x0, int x1, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      count += frame.at(x, y) == colour ? 1 : 0;
    }
  }
  return count;
}

constexpr uint32_t headingPixel = 0x00FF00;

constexpr uint32_t itemPixel = 0x00C000;
constexpr uint32_t whitePixel = 0xFFFFFF;

TEST(WineHost, FramesShowTheHeadingColourTheDoneMarkAndTheStrikeThrough) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  const ProgramRun run = wineTrace(dir, {"open", "redraw:0", "key:0:27", "redraw:0"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Frame unchecked = readFrame(dir / "frame-0.bmp");
  const Frame checked = readFrame(dir / "frame-1.bmp");
  ASSERT_EQ(unchecked.width, 256);
  ASSERT_EQ(checked.height, 256);

  // The two heading rows (y 0 and 15, each a cell high) and nowhere below them.
  EXPECT_GT(countColour(checked, headingPixel, 0, 256, 0, 29), 100);
  EXPECT_EQ(countColour(checked, headingPixel, 0, 256, 31, 256), 0);

  // The first item row (y 45): "OK!" in white from x 25 only once the item is checked.
  constexpr int rowTop = 45;
  constexpr int rowBottom = 59;
  EXPECT_EQ(countColour(unchecked, whitePixel, 0, 256, rowTop, rowBottom), 0);
  EXPECT_GT(countColour(checked, whitePixel, 25, 256, rowTop, rowBottom), 10);
  EXPECT_EQ(countColour(checked, whitePixel, 0, 25, rowTop, rowBottom), 0);

  // The strike-through, drawn 7 above the row (y 38) in the item colour: item-colour pixels that
  // the unchecked frame lacks, forming one long horizontal stroke.
  int strokeRow = -1;
  int strokeLength = 0;
  for (int y = 38; y < rowBottom; ++y) {
    int added = 0;
    for (int x = 0; x < 256; ++x) {
      added += checked.at(x, y) == itemPixel && unchecked.at(x, y) != itemPixel ? 1 : 0;
    }
    if (added > strokeLength) {
      strokeLength = added;
      strokeRow = y;
    }
  }
  EXPECT_GE(strokeLength, 60) << "at row " << strokeRow;  // 16 underscores of 5 pixels or more
  EXPECT_GE(strokeRow, 38);
  EXPECT_LT(strokeRow, 38 + 16);
}

// Today's host's dynamic_cast<MFD2*> (msvcrt.dll's __RTDynamicCast) finds the module's display an
// MFD2 by the type records in front of its virtual table, and the Sketchpad frame draws the same
// pixels as the device-context frame. The same module built without type records is taken for a
// plain MFD: the runtime throws, the host's catch(...) gives null, and its display stays black, as
// in today's host with its standard graphics client. The legacy host draws that module all the
// same.
TEST(WineHost, TodaysHostCastsTheDisplayByItsTypeRecordsAndWithoutThemDrawsItBlack) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  const std::vector<std::string> actions = {"open", "key:0:27", "redraw:0"};
  const auto untyped = windowsBuildFile("TarnwickUntyped.dll");
  struct Drawn {
    ProgramRun run;
    Frame frame;
  };
  auto drawn = [&](const std::string& tag, const std::filesystem::path& module,
                   const std::string& style) {
    const auto frames = hostFolder(testName() + "." + tag, {});
    Drawn result{wineTrace(dir, actions, frames, module, {}, style), {}};
    EXPECT_EQ(result.run.exitCode, 0) << tag << ": " << result.run.err;
    result.frame = readFrame(frames / "frame-0.bmp");
    return result;
  };
  const Drawn legacy = drawn("legacy", {}, "legacy");
  const Drawn current = drawn("current", {}, "current");
  const Drawn untypedLegacy = drawn("untyped-legacy", untyped, "legacy");
  const Drawn untypedCurrent = drawn("untyped-current", untyped, "current");

  EXPECT_TRUE(
      contains(linesOfAction(current.run.out, "> redraw 0"), "Sketchpad::Text 25 45 3 \"OK!\""))
      << current.run.out;
  EXPECT_GT(countColour(current.frame, headingPixel, 0, 256, 0, 29), 100);
  // Today's host's own frame, in its font 0: its title in (224, 224, 224) on the top row, where
  // the legacy host writes none, and "OK!" in white from x 25 on the checked first row.
  constexpr uint32_t titlePixel = 0xE0E0E0;
  EXPECT_GT(countColour(current.frame, titlePixel, 0, 128, 0, 14), 20);
  EXPECT_EQ(countColour(legacy.frame, titlePixel, 0, 256, 0, 256), 0);
  EXPECT_GT(countColour(current.frame, whitePixel, 25, 256, 45, 59), 10);
  EXPECT_EQ(countColour(current.frame, whitePixel, 0, 25, 45, 59), 0);
  EXPECT_EQ(untypedLegacy.run.out, legacy.run.out);
  EXPECT_EQ(untypedLegacy.frame.pixels, legacy.frame.pixels);

  // Opened, asked, never drawn: no call of the frame (the end of the run follows), not one lit
  // pixel.
  EXPECT_EQ(linesOfAction(untypedCurrent.run.out, "> redraw 0"),
            (std::vector<std::string>{"MFD::~MFD", "oapiUnregisterMFDMode 1"}));
  ASSERT_EQ(untypedCurrent.frame.width, 256);
  EXPECT_EQ(countColour(untypedCurrent.frame, 0x000000, 0, 256, 0, 256), 256 * 256);
}

// A host that has the eight functions but none of today's host's own (MFD2::Title, the
// registration with a context, MFD::InvalidateDisplay) still loads the module, which registers the
// older way and asks for no redraw; if the host asks for the Sketchpad frame all the same, the
// frame lacks only the title.
TEST(WineHost, WithoutTheSketchpadTitleTheModuleLoadsAndItsFrameLacksOnlyTheTitle) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  const std::vector<std::string> actions = {"open", "redraw:0", "key:0:27", "redraw:0"};
  const ProgramRun run =
      wineTrace(dir, actions, {}, {}, wineHostNamed("host_eight.exe"), "current");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string expected;
  const std::string legacyRegistration = "oapiRegisterMFDMode \"Tarnwick\" 23";
  for (const std::string& line : linesOf(asSketchpadTrace(linuxTrace(dir, actions).out))) {
    if (line.rfind("oapiRegisterMFDMode ", 0) == 0) {
      expected += legacyRegistration + "\n";
    } else if (line.rfind("MFD2::Title ", 0) != 0 &&
               line.rfind("MFD::InvalidateDisplay ", 0) != 0) {
      expected += line + "\n";
    }
  }
  EXPECT_NE(expected.find("Sketchpad::Text 3 45 "), std::string::npos) << expected;
  EXPECT_NE(expected.find(legacyRegistration), std::string::npos) << expected;
  EXPECT_EQ(run.out, expected);
}

TEST(WineHost, LoadKeyAndInputBoxLoadASecondChecklistAndAMissingOneChangesNothing) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt", "second.txt"});
  const ProgramRun run = wineTrace(dir, {"open", "key:0:38", "input:second.txt", "redraw:0",
                                         "key:0:27", "key:0:38", "input:missing.txt", "redraw:0"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(linesOfAction(run.out, "> key 0 38"),
            (std::vector<std::string>{"oapiOpenInputBox \"Load Checklist:\" null 20", "= true"}));
  EXPECT_EQ(linesOfAction(run.out, "> input \"second.txt\""), std::vector<std::string>{"= true"});
  const auto loaded = linesOfAction(run.out, "> redraw 0", 0);
  EXPECT_TRUE(contains(loaded, "TextOutA 3 15 13 \"LOADED SECOND\"")) << run.out;
  EXPECT_EQ(linesOfAction(run.out, "> input \"missing.txt\""), std::vector<std::string>{"= false"});
  // Still the second checklist, still with its first item checked.
  const auto after = linesOfAction(run.out, "> redraw 0", 1);
  EXPECT_TRUE(contains(after, "TextOutA 3 15 13 \"LOADED SECOND\"")) << run.out;
  EXPECT_TRUE(contains(after, "TextOutA 25 45 3 \"OK!\"")) << run.out;
}

TEST(WineHost, TwoDisplaysShowTheSameChecklistAndOutliveEachOther) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  const ProgramRun run = wineTrace(
      dir, {"open", "open:280:200", "key:0:27", "redraw:1", "close:0", "key:1:27", "redraw:1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(linesOfAction(run.out, "> open 280 200"),
            (std::vector<std::string>{"MFD::MFD 280 200", "= 1"}));
  EXPECT_TRUE(contains(linesOfAction(run.out, "> redraw 1", 0), "TextOutA 25 45 3 \"OK!\""));
  EXPECT_EQ(linesOfAction(run.out, "> close 0"), std::vector<std::string>{"MFD::~MFD"});
  const auto later = linesOfAction(run.out, "> redraw 1", 1);
  EXPECT_TRUE(contains(later, "TextOutA 25 59 3 \"OK!\"")) << run.out;
  // At the end only display 1 is left to destroy, then the module detaches.
  const auto lines = linesOf(run.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "MFD::~MFD");
  EXPECT_EQ(lines.back(), "oapiUnregisterMFDMode 1");
}

// The distributable folder as the host's folder: the DLL from Modules\Plugin\ reads the shipped
// Checklist\spccheck.txt, and draws it as the Linux module does.
TEST(WineHost, TheDistributableFolderWorksAsTheHostsFolder) {
  SKIP_WITHOUT_WINE();
  const std::filesystem::path dist = TARNWICK_DIST_DIR;
  const auto scratch = hostFolder(testName(), {});
  const std::vector<std::string> actions = {"open", "redraw:0", "key:0:27", "redraw:0"};
  const ProgramRun windows =
      wineTrace(dist, actions, scratch, dist / "Modules" / "Plugin" / "Tarnwick.dll");
  ASSERT_EQ(windows.exitCode, 0) << windows.err;
  EXPECT_TRUE(contains(linesOfAction(windows.out, "> redraw 0", 1), "TextOutA 25 45 3 \"OK!\""))
      << windows.out;
  EXPECT_EQ(windows.out, linuxTrace(dist, actions).out);
}

struct CycleReport {
  unsigned long heapsBefore = 0, heapsAfter = 0;
  unsigned long long committedBefore = 0, committedAfter = 0;
  std::string blocksLeft;
};

CycleReport readCycleReport(const ProgramRun& run, int cycles) {
  CycleReport report;
  const auto lines = linesOf(run.out);
  EXPECT_EQ(lines.size(), 4u) << run.out;
  if (lines.size() != 4u) {
    return report;
  }
  EXPECT_EQ(lines[0], "cycles " + std::to_string(cycles));
  EXPECT_EQ(std::sscanf(lines[1].c_str(), "heaps %lu %lu", &report.heapsBefore, &report.heapsAfter),
            2);
  EXPECT_EQ(std::sscanf(lines[2].c_str(), "committed %llu %llu", &report.committedBefore,
                        &report.committedAfter),
            2);
  const std::string blocksPrefix = "blocks left ";
  EXPECT_EQ(lines[3].rfind(blocksPrefix, 0), 0u) << run.out;
  report.blocksLeft = lines[3].substr(blocksPrefix.size());
  return report;
}

// Each cycle loads the DLL (attach: its binding and heap, InitLib, opcDLLInit with the default
// load), draws a display and frees it (detach: opcDLLExit, the heap destroyed). A leak of the heap
// would grow the process by tens of kilobytes a cycle. The module is the counting test build of
// the shipped sources: a block left allocated when opcDLLExit has returned (the document storage,
// a load's buffer, a display) is counted before the heap's destruction would hide it.
TEST(WineHost, AThousandAttachDetachCyclesLeaveNoBlockAndTheProcessMemoryAsItWas) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  const ProgramRun run = wineCycles(dir, 1000, windowsBuildFile("TarnwickCounted.dll"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const CycleReport report = readCycleReport(run, 1000);
  EXPECT_EQ(report.blocksLeft, "0");
  EXPECT_EQ(report.heapsAfter, report.heapsBefore);
  EXPECT_LE(report.committedAfter, report.committedBefore + 64 * 1024) << run.out;
}

// The count sees what the heap's destruction hides: the same module with one block it never
// releases.
TEST(WineHost, ABlockTheModuleNeverReleasesIsCountedAtItsExit) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  const ProgramRun run = wineCycles(dir, 3, windowsBuildFile("TarnwickForgetful.dll"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const CycleReport report = readCycleReport(run, 3);
  EXPECT_EQ(report.blocksLeft, "1");
  EXPECT_EQ(report.heapsAfter, report.heapsBefore);
}

// The host with a display base of 1,000 bytes catches a module that keeps too little room for it:
// with 64 bytes, the base of the second display overwrites the first's guard bytes, or the heap
// itself, and the host stops with 3 or faults before it writes its whole trace. (Under Wine a
// fault does not always show in the exit status, so the trace is compared too.) The same test
// build with the shipped room gives the whole trace and succeeds.
TEST(WineHost, AModuleWithTooLittleRoomForTheHostsBaseIsCaught) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  const std::vector<std::string> actions = {"open",     "open",    "redraw:0",
                                            "redraw:1", "close:0", "close:1"};
  const ProgramRun roomy = wineTrace(dir, actions, {}, windowsBuildFile("TarnwickCounted.dll"),
                                     wineHostNamed("host_roomy.exe"));
  ASSERT_EQ(roomy.exitCode, 0) << roomy.err;
  const ProgramRun cramped = wineTrace(dir, actions, {}, windowsBuildFile("TarnwickCramped.dll"),
                                       wineHostNamed("host_roomy.exe"));
  EXPECT_TRUE(cramped.exitCode != 0 || cramped.out != roomy.out)
      << "exit " << cramped.exitCode << "\n"
      << cramped.out << cramped.err;
}

// On a 64-bit host the message procedure's result carries the display object's whole address, in
// both hosts' ways of opening a display. In TarnwickHigh.dll, the counting build with its heap
// above 4 GiB, every display object's address needs more than 32 bits: a result cut to 32 bits
// would point the host elsewhere (a fault, or a trace of a display the module never made). A
// 32-bit target has no such addresses and no such build, so the test is not even registered.
#ifdef TARNWICK_TARGET_ABOVE_4_GIB
TEST(WineHost, DisplayObjectsAboveFourGiBReachTheHostWhole) {
  SKIP_WITHOUT_WINE();
  const auto module = windowsBuildFile("TarnwickHigh.dll");
  ASSERT_TRUE(std::filesystem::exists(module)) << "the 64-bit build makes " << module;
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  const std::vector<std::string> actions = {"open",      "open:280:200", "key:0:27",
                                            "redraw:1",  "close:0",      "key:1:27",
                                            "label:1:2", "menu:1",       "redraw:1"};
  // Today's host also writes its fields into the object and casts it.
  for (const std::string style : {"legacy", "current"}) {
    const ProgramRun high = wineTrace(dir, actions, {}, module, {}, style);
    ASSERT_EQ(high.exitCode, 0) << style << ": " << high.err;
    EXPECT_EQ(high.out, linuxTrace(dir, actions, style).out) << style;
  }
}
#endif

// A host that lacks one of the eight functions (here Date2Int) gets nothing of the module: its
// start fails, so LoadLibraryA fails, and no host function is called, not even InitLib.
TEST(WineHost, AHostWithoutOneOfTheEightFunctionsCannotLoadTheModuleAndIsNeverCalled) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  const ProgramRun run =
      wineTrace(dir, {"open", "version"}, {}, {}, wineHostNamed("host_no_date.exe"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("cannot load the module"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(error 1114)"), std::string::npos) << run.err;  // initialisation failed
}

// The module's runtime around a DLL with a static object: its constructor runs before the attach
// handler (c, A) and its destructor after the detach handler (D, d).
TEST(WineHost, TheRuntimeRunsStaticInitialisersBeforeAttachAndDestructorsAfterDetach) {
  SKIP_WITHOUT_WINE();
  const ProgramRun run = wineProbe();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "steps cADd\n");
}

TEST(WineHost, MalformedActionsAndUnknownDisplaysExitWithTwo) {
  SKIP_WITHOUT_WINE();
  const auto dir = hostFolder(testName(), {"spccheck.txt"});
  for (const char* action : {"key:0", "open:70000:1", "frobnicate", "button:0:x:1"}) {
    const ProgramRun run = wineTrace(dir, {action});
    EXPECT_EQ(run.exitCode, 2) << action;
    EXPECT_EQ(run.out, "") << action;
    EXPECT_NE(run.err.find("action '"), std::string::npos) << action << ": " << run.err;
  }
  // The messages come from the grammar both hosts share.
  const ProgramRun wide = wineTrace(dir, {"message:1:0x100000000"});
  EXPECT_EQ(wide.exitCode, 2);
  EXPECT_NE(wide.err.find("0x100000000 is wider than 32 bits"), std::string::npos) << wide.err;
  const ProgramRun unknown = wineTrace(dir, {"redraw:0"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("unknown display 0 in 'redraw:0': display 0 is not open; add `open`"),
            std::string::npos)
      << unknown.err;
}

}  // namespace
