// tarnwick.exe under Wine beside the Linux `tarnwick`: the same verdict, diagnostics and exit
// status from `check` on every check fixture, and the same bytes and messages from `fix`, with
// the paths written the Windows way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/file_snapshot.h"
#include "tests/support/program_run.h"
#include "tools/authoring/likeness.h"
#include "tools/authoring/text_encoding.h"

namespace {

namespace fs = std::filesystem;

const fs::path fixtureDir = TARNWICK_CHECK_FIXTURES;
const fs::path fixFixtureDir = TARNWICK_WINEXE_FIXTURES;

// The names in a folder, sorted.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

ProgramRun runLinux(std::vector<std::string> arguments, const fs::path& folder = fixtureDir,
                    const fs::path& input = "/dev/null") {
  arguments.insert(arguments.begin(), TARNWICK_PROGRAM);
  return runProgram(arguments, folder, input);
}

// Any Windows program `arguments` names (Wine's own too), under Wine in the one prefix of the
// build, with no display and no Wine messages.
ProgramRun runUnderWine(std::vector<std::string> arguments, const fs::path& folder = {},
                        const fs::path& input = "/dev/null") {
  useWinePrefix(TARNWICK_WINE_PREFIX, "win32");  // tarnwick.exe is a 32-bit program
  arguments.insert(arguments.begin(), TARNWICK_WINE);
  return runProgram(arguments, folder, input);
}

ProgramRun runWindows(std::vector<std::string> arguments, const fs::path& folder = fixtureDir,
                      const fs::path& input = "/dev/null") {
  arguments.insert(arguments.begin(), TARNWICK_WINEXE);
  return runUnderWine(arguments, folder, input);
}

#define SKIP_WITHOUT_WINE()                                                                  \
  do {                                                                                       \
    const std::string wine = TARNWICK_WINE;                                                  \
    if (wine.empty() || access(wine.c_str(), X_OK) != 0) {                                   \
      GTEST_SKIP() << "Wine is not installed, so tarnwick.exe is not run. Install it with: " \
                      "dpkg --add-architecture i386 && apt-get update && "                   \
                      "apt-get install wine wine32";                                         \
    }                                                                                        \
  } while (0)

// An absolute Linux path as the Windows program names it: on Wine's drive Z:, with backslashes.
std::string windowsPath(const fs::path& path) {
  std::string text = "Z:" + path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// The same path written for each program.
struct PathPair {
  std::string windows;
  std::string linux;
};

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

// The system's words for the same failure, on Windows (as Wine and Windows write them) and in the
// C library.
const std::pair<const char*, const char*> sameReasons[] = {
    {": File not found", ": No such file or directory"},
    {": The system cannot find the file specified", ": No such file or directory"},
    {": Path not found", ": No such file or directory"},
    {": The system cannot find the path specified", ": No such file or directory"},
};

// The Windows program's text as the Linux one writes it: LF line ends, its own name as it was run
// (here by its whole path on Wine's drive Z:) as the Linux program's, Linux paths, the C library's
// words for a failure.
std::string asLinuxText(std::string text, const std::vector<PathPair>& paths) {
  replaceAll(text, "\r\n", "\n");
  replaceAll(text, windowsPath(TARNWICK_WINEXE), "tarnwick");
  for (const PathPair& path : paths) {
    replaceAll(text, path.windows, path.linux);
  }
  for (const auto& [windows, linux] : sameReasons) {
    replaceAll(text, windows, linux);
  }
  return text;
}

nlohmann::json asLinuxJson(const nlohmann::json& value, const std::vector<PathPair>& paths) {
  if (value.is_string()) {
    return asLinuxText(value.get<std::string>(), paths);
  }
  nlohmann::json copy = value;
  if (value.is_structured()) {
    for (auto& element : copy) {
      element = asLinuxJson(element, paths);
    }
  }
  return copy;
}

// Runs `options` then the files on both programs and expects the same result. Standard output
// is compared as JSON when it is JSON, so that the Windows paths' escapes do not matter.
void expectSameResult(const std::vector<std::string>& options, const std::vector<PathPair>& files,
                      const fs::path& folder = fixtureDir) {
  std::vector<std::string> linuxArguments = options;
  std::vector<std::string> windowsArguments = options;
  for (const PathPair& file : files) {
    linuxArguments.push_back(file.linux);
    windowsArguments.push_back(file.windows);
  }
  const ProgramRun linux = runLinux(linuxArguments, folder);
  const ProgramRun windows = runWindows(windowsArguments, folder);
  EXPECT_EQ(windows.exitCode, linux.exitCode) << windows.err;
  EXPECT_EQ(asLinuxText(windows.err, files), linux.err);
  if (std::find(options.begin(), options.end(), "--json") == options.end()) {
    EXPECT_EQ(asLinuxText(windows.out, files), linux.out);
    return;
  }
  const nlohmann::json linuxJson = nlohmann::json::parse(linux.out);
  nlohmann::json windowsJson;
  ASSERT_NO_THROW(windowsJson = nlohmann::json::parse(windows.out)) << windows.out;
  EXPECT_EQ(asLinuxJson(windowsJson, files), linuxJson);
}

PathPair absoluteFixture(const std::string& name) {
  const fs::path path = fixtureDir / name;
  return {windowsPath(path), path.string()};
}

// Windows opens a device for a name such as NUL or COM1, whatever its extension.
bool isWindowsDeviceName(const std::string& name) {
  std::string stem = fs::path(name).stem().string();
  std::transform(stem.begin(), stem.end(), stem.begin(), [](char c) { return std::toupper(c); });
  const bool numbered = stem.size() == 4 &&
                        (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
                        stem[3] >= '1' && stem[3] <= '9';
  return numbered || stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL";
}

bool isWindowsFileName(const std::string& name) {
  const bool forbiddenCharacter = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string("<>:\"/\\|?*").find(c) != std::string::npos;
  });
  return !name.empty() && !forbiddenCharacter && name.back() != '.' && name.back() != ' ' &&
         !isWindowsDeviceName(name);
}

// The shipped checklists go into the pilots' zip, and the fixtures are read from a clone of the
// repository on Windows too: git there cannot check out a name that Windows cannot hold.
TEST(WindowsNamesTest, EveryShippedChecklistAndFixtureHasANameWindowsCanHold) {
  for (const fs::path& folder :
       {fs::path(TARNWICK_SHIPPED_CHECKLISTS), fixtureDir, fixFixtureDir}) {
    for (const std::string& name : filesIn(folder)) {
      EXPECT_TRUE(isWindowsFileName(name)) << folder / name;
    }
  }
}

// The check options each fixture is run with.
struct OptionSet {
  const char* label;
  std::vector<std::string> options;
};

const OptionSet optionSets[] = {
    {"plain", {"check"}},
    {"json", {"check", "--json"}},
    {"narrow", {"check", "--width", "20"}},
    {"notes_strict", {"check", "--notes", "--strict"}},
    {"notes_json", {"check", "--notes", "--json"}},
};

using FixtureRun = std::tuple<std::string, OptionSet>;

class FixtureAgreementTest : public testing::TestWithParam<FixtureRun> {};

TEST_P(FixtureAgreementTest, WindowsProgramGivesTheLinuxVerdict) {
  SKIP_WITHOUT_WINE();
  const auto& [fixture, optionSet] = GetParam();
  expectSameResult(optionSet.options, {absoluteFixture(fixture)});
}

// A test name from any text: gtest takes letters, digits and underscores only.
std::string asTestName(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return !std::isalnum(c); }, '_');
  return text;
}

std::string fixtureRunName(const testing::TestParamInfo<FixtureRun>& info) {
  return asTestName(std::get<0>(info.param) + "_" + std::get<1>(info.param).label);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureAgreementTest,
                         testing::Combine(testing::ValuesIn(filesIn(fixtureDir)),
                                          testing::ValuesIn(optionSets)),
                         fixtureRunName);

TEST(WindowsCheckTest, ManyFilesAndAMissingOneGiveTheLinuxResult) {
  SKIP_WITHOUT_WINE();
  std::vector<PathPair> files;
  for (const std::string& name : filesIn(fixtureDir)) {
    files.push_back(absoluteFixture(name));
  }
  files.push_back(absoluteFixture("no_such_file.txt"));
  expectSameResult({"check"}, files);
  expectSameResult({"check", "--json"}, files);
}

TEST(WindowsCheckTest, RelativePathWithBackslashesIsPrintedAsGiven) {
  SKIP_WITHOUT_WINE();
  const std::string name = "fixtures/underscore_slips.txt";
  std::string windowsName = name;
  std::replace(windowsName.begin(), windowsName.end(), '/', '\\');
  const ProgramRun windows = runWindows({"check", windowsName}, fixtureDir.parent_path());
  EXPECT_NE(windows.out.find("fixtures\\underscore_slips.txt:8: warning: "), std::string::npos)
      << windows.out;
  expectSameResult({"check"}, {{windowsName, name}}, fixtureDir.parent_path());
}

TEST(WindowsCheckTest, StandardInputIsReadAsTheLinuxToolReadsIt) {
  SKIP_WITHOUT_WINE();
  for (const char* name : {"worked_example.txt", "utf8.txt"}) {
    const fs::path input = fixtureDir / name;
    const ProgramRun linux = runLinux({"check", "-"}, fixtureDir, input);
    const ProgramRun windows = runWindows({"check", "-"}, fixtureDir, input);
    EXPECT_EQ(windows.exitCode, linux.exitCode) << name;
    EXPECT_EQ(asLinuxText(windows.out, {}), linux.out) << name;
    EXPECT_EQ(asLinuxText(windows.err, {}), linux.err) << name;
  }
}

TEST(WindowsCheckTest, FolderChecksEachTextFileInIt) {
  SKIP_WITHOUT_WINE();
  std::vector<PathPair> paths;
  for (const std::string& name : filesIn(fixFixtureDir)) {
    paths.push_back({windowsPath(fixFixtureDir / name), (fixFixtureDir / name).string()});
  }
  paths.push_back({windowsPath(fixFixtureDir), fixFixtureDir.string()});
  const ProgramRun linux = runLinux({"check", fixFixtureDir.string()});
  const ProgramRun windows = runWindows({"check", windowsPath(fixFixtureDir)});
  EXPECT_EQ(windows.exitCode, linux.exitCode);
  EXPECT_EQ(asLinuxText(windows.out, paths), linux.out);
  EXPECT_EQ(asLinuxText(windows.err, paths), linux.err);
}

TEST(WindowsCheckTest, NamesBeyondAsciiOpenAndPrintAsGiven) {
  SKIP_WITHOUT_WINE();
  const fs::path folder = freshScratchFolder("D\u00e9part \u2192 orbit");
  fs::copy_file(fixtureDir / "clean.txt", folder / "clean.txt");
  fs::copy_file(fixtureDir / "utf8.txt", folder / "\u00e9t\u00e9.txt");
  fs::copy_file(fixtureDir / "tab.txt", folder / "LIST.TXT");   // taken in any case, as on Windows
  fs::copy_file(fixtureDir / "tab.txt", folder / "list.txt1");  // not taken
  const PathPair file = {windowsPath(folder / "clean.txt"), (folder / "clean.txt").string()};
  const PathPair named = {windowsPath(folder / "\u00e9t\u00e9.txt"),
                          (folder / "\u00e9t\u00e9.txt").string()};
  expectSameResult({"check"}, {file});
  expectSameResult({"check", "--json"}, {named});
  const PathPair wholeFolder = {windowsPath(folder), folder.string()};
  const ProgramRun linux = runLinux({"check", wholeFolder.linux});
  const ProgramRun windows = runWindows({"check", wholeFolder.windows});
  EXPECT_EQ(windows.exitCode, linux.exitCode);
  const PathPair upper = {windowsPath(folder / "LIST.TXT"), (folder / "LIST.TXT").string()};
  EXPECT_EQ(asLinuxText(windows.out, {file, named, upper, wholeFolder}), linux.out);
  EXPECT_EQ(asLinuxText(windows.err, {file, named, upper, wholeFolder}), linux.err);
  EXPECT_NE(windows.out.find("LIST.TXT: "), std::string::npos) << windows.out;
  EXPECT_EQ(windows.out.find("list.txt1"), std::string::npos) << windows.out;
}

// Reading stops a short way past what the module could hold, on either platform's reading code.
TEST(WindowsCheckTest, LargeFileIsReadOnlyToTheLimit) {
  SKIP_WITHOUT_WINE();
  const fs::path large = freshScratchFolder("large") / "large.txt";
  {
    std::ofstream out(large, std::ios::binary);
    out << "1\n2\n3\n4\n5\n6\n____\nHEADING\n\n";
    for (int line = 0; line < 200000; ++line) {
      out << "item " << line << "\n";
    }
  }
  const PathPair file = {windowsPath(large), large.string()};
  expectSameResult({"check"}, {file});
  expectSameResult({"fix", "--dry-run"}, {file});
  const ProgramRun linux = runLinux({"check", "-"}, fixtureDir, large);
  const ProgramRun windows = runWindows({"check", "-"}, fixtureDir, large);
  EXPECT_EQ(windows.exitCode, linux.exitCode);
  EXPECT_EQ(asLinuxText(windows.out, {}), linux.out);
}

TEST(WindowsCheckTest, DeviceIsRefusedAtOnce) {
  SKIP_WITHOUT_WINE();
  expectSameResult({"check"}, {{"Z:\\dev\\zero", "/dev/zero"}});
  const ProgramRun windows = runWindows({"check", "NUL"});
  EXPECT_EQ(windows.exitCode, 2);
  EXPECT_NE(windows.err.find("will not read NUL: it is a character device"), std::string::npos)
      << windows.err;
}

// The program's own entry: its subcommands, and a first word that names none.
TEST(WindowsProgramTest, HelpListsBothSubcommandsAndAnUnknownOneIsNamed) {
  SKIP_WITHOUT_WINE();
  const ProgramRun help = runWindows({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("  check "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("  fix "), std::string::npos) << help.out;
  const ProgramRun unknown = runWindows({"render", "clean.txt"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(asLinuxText(unknown.err, {}),
            "tarnwick: unknown subcommand 'render'; the subcommands are check and fix (see "
            "tarnwick --help)\n");
}

// The usage errors the Windows program has of its own (its list of subcommands is shorter), in
// the one voice: one line, the program as it was run, where its help is, exit status 2.
const std::pair<std::vector<std::string>, const char*> windowsUsageCases[] = {
    {{"--"},
     "tarnwick: no subcommand given; the subcommands are check and fix (see tarnwick --help)"},
    {{"--frob"}, "tarnwick: unknown option --frob (see tarnwick --help)"},
    {{"check", "--width"},
     "tarnwick check: --width needs a value after it (see tarnwick check --help)"},
    {{"fix", "--output"},
     "tarnwick fix: --output needs a value after it (see tarnwick fix --help)"},
    {{"check", "--notes=maybe", "clean.txt"},
     "tarnwick check: --notes cannot take the value 'maybe' (see tarnwick check --help)"},
};

TEST(WindowsProgramTest, UsageErrorsAreOneLineInTheProgramsVoice) {
  SKIP_WITHOUT_WINE();
  for (const auto& [arguments, line] : windowsUsageCases) {
    const ProgramRun run = runWindows(arguments);
    SCOPED_TRACE(line);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(asLinuxText(run.err, {}), std::string(line) + "\n");
    EXPECT_EQ(run.out, "");
  }
}

// --version is the Linux program's; /? and --help tell the exit statuses as `tarnwick --help` does.
TEST(WindowsProgramTest, VersionAndHelpWithItsExitStatuses) {
  SKIP_WITHOUT_WINE();
  const ProgramRun version = runWindows({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(asLinuxText(version.out, {}), runLinux({"--version"}).out);
  for (const char* ask : {"/?", "--help"}) {
    const ProgramRun help = runWindows({ask});
    SCOPED_TRACE(ask);
    EXPECT_EQ(help.exitCode, 0);
    const std::string text = asLinuxText(help.out, {});
    for (const char* status :
         {"Exit status, in short: 0 success;", "1 a checked file with an error", "2 a usage"}) {
      EXPECT_NE(text.find(status), std::string::npos) << text;
    }
  }
}

// Without arguments the program says what it is and how to run it from a Command Prompt; with no
// console of its own (here, pipes) it waits for nothing (tests/winexe/introduction_tmux.sh has
// the console).
TEST(WindowsProgramTest, WithoutArgumentsSaysWhatItIsAndHowToRunIt) {
  SKIP_WITHOUT_WINE();
  const ProgramRun run = runWindows({});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("the checklist authors' tools of the Tarnwick display module"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("It runs in a Command Prompt"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(" check Checklist\\mylist.txt"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Press Enter"), std::string::npos) << run.err;
}

// Help and the command's own usage errors come from the same code on both platforms.
const std::vector<std::string> usageCases[] = {
    {"check", "--help"},
    {"check"},
    {"check", "--bogus", "clean.txt"},
    {"check", "--width", "0", "clean.txt"},
    {"check", "--width", "wide", "clean.txt"},
    {"check", "--width"},
    {"check", "--json=yes", "clean.txt"},
    {"fix", "--help"},
    {"fix"},
    {"fix", "--bogus", "clean.txt"},
    {"fix", "-o"},
    {"fix", "-o", "out.txt", "clean.txt", "crlf.txt"},
    {"fix", "-"},
    {"fix", "--dry-run", "crlf.txt", "final_line_feed.txt", "utf8.txt", "no_such_file.txt"},
};

class UsageAgreementTest : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UsageAgreementTest, SameTextAndStatus) {
  SKIP_WITHOUT_WINE();
  expectSameResult(GetParam(), {});
}

INSTANTIATE_TEST_SUITE_P(Arguments, UsageAgreementTest, testing::ValuesIn(usageCases));

// `fix` run by each program on a copy of its own of `fixture`, in a folder of its own.
struct FixRun {
  ProgramRun linux;
  ProgramRun windows;
  fs::path linuxFolder;
  fs::path windowsFolder;
  std::vector<PathPair> paths;  // the fixed file, then the output when there is one
};

FixRun runFixOnBoth(const fs::path& source, const std::vector<std::string>& options,
                    const std::string& output = "") {
  FixRun run;
  run.linuxFolder = freshScratchFolder("linux");
  run.windowsFolder = freshScratchFolder("windows");
  const std::string fixture = source.filename().string();
  for (const fs::path& folder : {run.linuxFolder, run.windowsFolder}) {
    fs::copy_file(source, folder / fixture);
  }
  run.paths.push_back(
      {windowsPath(run.windowsFolder / fixture), (run.linuxFolder / fixture).string()});
  std::vector<std::string> linuxArguments = {"fix"};
  std::vector<std::string> windowsArguments = {"fix"};
  linuxArguments.insert(linuxArguments.end(), options.begin(), options.end());
  windowsArguments.insert(windowsArguments.end(), options.begin(), options.end());
  if (!output.empty()) {
    run.paths.push_back(
        {windowsPath(run.windowsFolder / output), (run.linuxFolder / output).string()});
    linuxArguments.insert(linuxArguments.end(), {"-o", run.paths[1].linux});
    windowsArguments.insert(windowsArguments.end(), {"-o", run.paths[1].windows});
    const fs::path outputFolder = fs::path(output).parent_path();
    run.paths.push_back(
        {windowsPath(run.windowsFolder / outputFolder), (run.linuxFolder / outputFolder).string()});
  }
  linuxArguments.push_back(run.paths[0].linux);
  windowsArguments.push_back(run.paths[0].windows);
  run.linux = runLinux(linuxArguments);
  run.windows = runWindows(windowsArguments);
  // The folders' own names differ; what is in them must not.
  run.paths.push_back({windowsPath(run.windowsFolder), run.linuxFolder.string()});
  return run;
}

void expectSameMessages(const FixRun& run) {
  EXPECT_EQ(run.windows.exitCode, run.linux.exitCode) << run.windows.err;
  EXPECT_EQ(asLinuxText(run.windows.out, run.paths), run.linux.out);
  EXPECT_EQ(asLinuxText(run.windows.err, run.paths), run.linux.err);
}

// utf8_lf.txt as the cockpit wants it: Windows-1252, CR LF, no line end after the last line.
const std::string fixedUtf8Lf =
    "Fix test\r\nUTF-8 with LF line ends\r\nh3\r\nh4\r\nh5\r\nh6\r\n______________\r\n"
    "D\xC9PART\r\nsubtitle\r\nHeading 270\xB0\r\nCaf\xE9 \x80 5";

// What one file holds after a fix: `bytes` exactly, its last bytes only, or (no bytes) as the
// fixture was.
struct FileAfterFix {
  const char* file;
  std::optional<std::string> bytes;
  bool endOnly = false;
};

// One row per way of running fix on both programs: the same messages and status, and the files
// the row names as it says, the Windows program's the same as the Linux one's.
struct FixCase {
  const char* name;
  const char* fixture;
  std::vector<std::string> options;
  std::string output;  // the -o file, none when empty
  int exitCode;
  const char* errorSaying;             // a piece of standard error, nothing when empty
  std::vector<FileAfterFix> files;     // each compared with the Linux program's file too
  std::vector<std::string> onlyFiles;  // the folder's whole listing afterwards, unchecked if empty
};

void PrintTo(const FixCase& row, std::ostream* out) {
  *out << row.name;
}

const FixCase fixCases[] = {
    {"WritesTheWindows1252BytesTheLinuxToolWrites",
     "utf8_lf.txt",
     {},
     "",
     0,
     "",
     {{"utf8_lf.txt", fixedUtf8Lf}},
     {"utf8_lf.txt"}},
    {"OutputFileLeavesTheOriginalAsItWas",
     "utf8_lf.txt",
     {},
     "fixed.txt",
     0,
     "",
     {{"fixed.txt", fixedUtf8Lf}, {"utf8_lf.txt", std::nullopt}},
     {}},
    {"DryRunWritesNothing",
     "utf8_lf.txt",
     {"--dry-run"},
     "",
     0,
     "",
     {{"utf8_lf.txt", std::nullopt}},
     {"utf8_lf.txt"}},
    {"CharacterWindows1252LacksIsRefusedAndNothingWritten",
     "utf8_refused.txt",
     {},
     "",
     1,
     "utf8_refused.txt:10:4: error: ",
     {{"utf8_refused.txt", std::nullopt}},
     {"utf8_refused.txt"}},
    {"TransliterationWritesTheLinuxLikeness",
     "utf8_refused.txt",
     {"--translit"},
     "",
     0,
     "",
     {{"utf8_refused.txt", "Go -> orbit", true}},
     {}},
    {"FailedWriteSaysWhyAndLeavesTheFile",
     "utf8_lf.txt",
     {},
     "no_such_folder/fixed.txt",
     2,
     "",
     {{"utf8_lf.txt", std::nullopt}},
     {"utf8_lf.txt"}},
};

class WindowsFixRunTest : public testing::TestWithParam<FixCase> {};

TEST_P(WindowsFixRunTest, AgreesWithLinuxAndLeavesTheFilesAsExpected) {
  SKIP_WITHOUT_WINE();
  const FixCase& row = GetParam();
  const fs::path source = fixFixtureDir / row.fixture;
  const FixRun run = runFixOnBoth(source, row.options, row.output);
  expectSameMessages(run);
  EXPECT_EQ(run.windows.exitCode, row.exitCode) << run.windows.err;
  EXPECT_NE(run.windows.err.find(row.errorSaying), std::string::npos) << run.windows.err;
  for (const FileAfterFix& file : row.files) {
    const std::string written = readWholeFile(run.windowsFolder / file.file);
    EXPECT_EQ(written, readWholeFile(run.linuxFolder / file.file)) << file.file;
    const std::string expected = file.bytes ? *file.bytes : readWholeFile(source);
    if (file.endOnly) {
      ASSERT_GE(written.size(), expected.size()) << file.file;
      EXPECT_EQ(written.substr(written.size() - expected.size()), expected) << file.file;
    } else {
      EXPECT_EQ(written, expected) << file.file;
    }
  }
  if (!row.onlyFiles.empty()) {
    EXPECT_EQ(filesIn(run.windowsFolder), row.onlyFiles);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowsFixRunTest, testing::ValuesIn(fixCases),
                         [](const testing::TestParamInfo<FixCase>& param) {
                           return std::string(param.param.name);
                         });

// Every row of the table of likenesses, in one file: check names the same likeness on both
// systems, and fix --translit writes the same bytes.
TEST(WindowsFixTest, EveryLikenessOfTheTableIsWrittenAsOnLinux) {
  SKIP_WITHOUT_WINE();
  const fs::path folder = freshScratchFolder("likenesses");
  const fs::path source = folder / "likenesses.txt";
  {
    std::ofstream out(source, std::ios::binary);
    out << "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n____\r\nLIKENESSES\r\n\r\n";
    size_t count = 0;
    const Likeness* table = likenessTable(&count);
    for (size_t k = 0; k < count; ++k) {
      std::string character;
      appendUtf8(table[k].codePoint, &character);
      out << "Item " << k << " " << character << " end" << (k + 1 < count ? "\r\n" : "");
    }
  }
  expectSameResult({"check", "--notes"}, {{windowsPath(source), source.string()}});
  const FixRun run = runFixOnBoth(source, {"--translit"});
  expectSameMessages(run);
  EXPECT_EQ(run.windows.exitCode, 0) << run.windows.err;
  EXPECT_EQ(readWholeFile(run.windowsFolder / "likenesses.txt"),
            readWholeFile(run.linuxFolder / "likenesses.txt"));
}

// Run from the host's folder as the pilots' guide says, the program names itself as it was run, so
// that its advice can be typed as it stands.
TEST(WindowsProgramTest, NamesItselfAsItWasRun) {
  SKIP_WITHOUT_WINE();
  const fs::path folder = scratchFolder();
  fs::create_directories(folder / "Tools");
  fs::copy_file(TARNWICK_WINEXE, folder / "Tools" / "tarnwick.exe");
  std::ofstream(folder / "mine.txt", std::ios::binary) << "h\nh\nh\nh\nh\nh\n__\nHEAD\n\nItem\n";
  const ProgramRun check =
      runUnderWine({"cmd", "/c", "Tools\\tarnwick.exe check mine.txt"}, folder);
  EXPECT_NE(check.out.find("(Tools\\tarnwick.exe fix does)"), std::string::npos) << check.out;
  const ProgramRun fix = runUnderWine({"cmd", "/c", "Tools\\tarnwick.exe fix"}, folder);
  EXPECT_EQ(fix.exitCode, 2);
  EXPECT_NE(fix.err.find("Tools\\tarnwick.exe fix: no FILE given (see Tools\\tarnwick.exe fix "
                         "--help)"),
            std::string::npos)
      << fix.err;
}

// The attributes as Wine's own `attrib` prints them before the file's name, "A   H" say.
std::string attributesOf(const std::string& windowsFile) {
  const ProgramRun listing = runUnderWine({"cmd", "/c", "attrib " + windowsFile});
  return listing.out.substr(0, listing.out.find(windowsFile));
}

// One row per attribute a replaced file keeps, as the Linux tool keeps a file's mode: rewritten,
// the attribute still set.
struct AttributeCase {
  const char* name;
  char letter;       // as `attrib` sets it (+h) and prints it (H)
  bool mayBeUnheld;  // Wine keeps this one in an extended attribute, which not every disk has
};

void PrintTo(const AttributeCase& row, std::ostream* out) {
  *out << row.name;
}

const AttributeCase attributeCases[] = {
    {"Hidden", 'h', true},
    {"ReadOnly", 'r', false},
};

class KeptAttributeTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(KeptAttributeTest, ReplacedFileKeepsIt) {
  SKIP_WITHOUT_WINE();
  const AttributeCase& row = GetParam();
  const char shown = static_cast<char>(std::toupper(static_cast<unsigned char>(row.letter)));
  const fs::path folder = freshScratchFolder(row.name);
  fs::copy_file(fixFixtureDir / "utf8_lf.txt", folder / "utf8_lf.txt");
  const std::string file = windowsPath(folder / "utf8_lf.txt");
  runUnderWine({"cmd", "/c", std::string("attrib +") + row.letter + " " + file});
  if (row.mayBeUnheld && attributesOf(file).find(shown) == std::string::npos) {
    GTEST_SKIP() << "Wine keeps no attributes on this file system (no extended attributes)";
  }
  ASSERT_NE(attributesOf(file).find(shown), std::string::npos) << attributesOf(file);
  const ProgramRun fixed = runWindows({"fix", file});
  EXPECT_EQ(fixed.exitCode, 0) << fixed.err;
  EXPECT_EQ(readWholeFile(folder / "utf8_lf.txt"), fixedUtf8Lf);
  EXPECT_NE(attributesOf(file).find(shown), std::string::npos) << attributesOf(file);
}

INSTANTIATE_TEST_SUITE_P(Attributes, KeptAttributeTest, testing::ValuesIn(attributeCases),
                         [](const testing::TestParamInfo<AttributeCase>& param) {
                           return std::string(param.param.name);
                         });

// Every check fixture through `fix -o`: the same changes told, the same bytes written (or none).
class FixAgreementTest : public testing::TestWithParam<std::string> {};

TEST_P(FixAgreementTest, WindowsProgramWritesTheLinuxBytes) {
  SKIP_WITHOUT_WINE();
  const FixRun run = runFixOnBoth(fixtureDir / GetParam(), {}, "fixed.txt");
  expectSameMessages(run);
  EXPECT_EQ(fs::exists(run.windowsFolder / "fixed.txt"), fs::exists(run.linuxFolder / "fixed.txt"));
  EXPECT_EQ(readWholeFile(run.windowsFolder / "fixed.txt"),
            readWholeFile(run.linuxFolder / "fixed.txt"));
}

std::string fixtureName(const testing::TestParamInfo<std::string>& info) {
  return asTestName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixAgreementTest, testing::ValuesIn(filesIn(fixtureDir)),
                         fixtureName);

}  // namespace

namespace {

// The usual conventions on Windows: an argument that begins with "/" is a path, not an option
// (only "/?" asks for the help), and `--` ends the options.
TEST(WindowsProgramTest, SlashPathsAreFilesAndDoubleDashEndsTheOptions) {
  SKIP_WITHOUT_WINE();
  const std::string rooted = (fixtureDir / "clean.txt").string();  // "/work/...": Z:'s root
  const ProgramRun slash = runWindows({"check", rooted});
  EXPECT_EQ(slash.exitCode, 0) << slash.err;
  EXPECT_NE(slash.out.find("clean.txt: "), std::string::npos) << slash.out;
  const ProgramRun help = runWindows({"check", "/?"});
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_NE(help.out.find("Usage: "), std::string::npos) << help.out;
  const ProgramRun dashes = runWindows({"check", "--", "clean.txt"});
  EXPECT_EQ(dashes.exitCode, 0) << dashes.err;
}

}  // namespace

namespace {

// A symbolic link is followed as on Linux: its target rewritten, the link kept, the files beside
// it untouched.
TEST(WindowsFixTest, ALinkIsFollowedAndKept) {
  SKIP_WITHOUT_WINE();
  const fs::path folder = freshScratchFolder("link");
  fs::copy_file(fixFixtureDir / "utf8_lf.txt", folder / "utf8_lf.txt");
  fs::create_symlink("utf8_lf.txt", folder / "link.txt");
  auto expected = snapshotAll(folder);
  const ProgramRun fixed = runWindows({"fix", windowsPath(folder / "link.txt")});
  EXPECT_EQ(fixed.exitCode, 0) << fixed.err;
  expected["utf8_lf.txt"].bytes = fixedUtf8Lf;
  EXPECT_EQ(snapshotDifferences(expected, snapshotAll(folder)), "");
}

}  // namespace

namespace {

// As on Linux, a report that cannot be written fails, said on standard error: standard output on
// a full device, or closed.
TEST(WindowsProgramTest, AReportThatCannotBeWrittenFails) {
  SKIP_WITHOUT_WINE();
  useWinePrefix(TARNWICK_WINE_PREFIX, "win32");
  for (const std::string redirection : {">/dev/full", ">&-"}) {
    for (const std::string command : {"check clean.txt", "fix --dry-run utf8_lf.txt", "--help"}) {
      const bool fixture = command.find("utf8") == std::string::npos;
      const std::string line = "exec \"$0\" \"$1\" " + command + " " + redirection;
      const ProgramRun run = runProgram({"/bin/sh", "-c", line, TARNWICK_WINE, TARNWICK_WINEXE},
                                        fixture ? fixtureDir : fixFixtureDir);
      EXPECT_EQ(run.exitCode, 2) << line << ": " << run.err;
      EXPECT_NE(run.err.find("cannot write the report to standard output"), std::string::npos)
          << line << ": " << run.err;
    }
  }
}

}  // namespace

namespace {

// As on Linux, a control character of a file name reaches the terminal escaped.
TEST(WindowsProgramTest, AFileNamesControlCharactersAreEscaped) {
  SKIP_WITHOUT_WINE();
  const ProgramRun run = runWindows({"check", "a\x1B]0;owned\x07.txt"});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("a\\x1B]0;owned\\x07.txt"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err;
}

}  // namespace
