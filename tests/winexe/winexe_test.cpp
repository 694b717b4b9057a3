// tarnwick.exe under Wine beside the Linux `tarnwick`: the same verdict, diagnostics and exit
// status on every check fixture, with the paths written the Windows way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

const fs::path fixtureDir = TARNWICK_CHECK_FIXTURES;

ProgramRun runLinux(std::vector<std::string> arguments, const fs::path& folder = fixtureDir) {
  arguments.insert(arguments.begin(), TARNWICK_PROGRAM);
  return runProgram(arguments, folder);
}

// In the one prefix of the build.
ProgramRun runWindows(std::vector<std::string> arguments, const fs::path& folder = fixtureDir) {
  useWinePrefix(TARNWICK_WINE_PREFIX);
  arguments.insert(arguments.begin(), {TARNWICK_WINE, TARNWICK_WINEXE});
  return runProgram(arguments, folder);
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

// The Windows program's text as the Linux one writes it: LF line ends, Linux paths.
std::string asLinuxText(std::string text, const std::vector<PathPair>& paths) {
  replaceAll(text, "\r\n", "\n");
  for (const PathPair& path : paths) {
    replaceAll(text, path.windows, path.linux);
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

// A file that cannot be opened is told with the system's own reason, which differs between the
// systems ("No such file or directory", "File not found"): the lines are compared without it.
std::string withoutSystemReasons(const std::string& text) {
  const std::string cannotOpen = "tarnwick check: cannot open ";
  std::istringstream lines(text);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    const size_t reason = line.rfind(": ");
    if (line.rfind(cannotOpen, 0) == 0 && reason >= cannotOpen.size()) {
      line.resize(reason);
    }
    out += line + "\n";
  }
  return out;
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
  EXPECT_EQ(withoutSystemReasons(asLinuxText(windows.err, files)), withoutSystemReasons(linux.err));
  if (std::find(options.begin(), options.end(), "--json") == options.end()) {
    EXPECT_EQ(asLinuxText(windows.out, files), linux.out);
    return;
  }
  const nlohmann::json linuxJson = nlohmann::json::parse(linux.out);
  nlohmann::json windowsJson;
  ASSERT_NO_THROW(windowsJson = nlohmann::json::parse(windows.out)) << windows.out;
  EXPECT_EQ(asLinuxJson(windowsJson, files), linuxJson);
}

// Windows opens a device for a name such as NUL or COM1, whatever its extension, so a file of
// that name cannot be had there: both programs check a copy of it under another name.
bool isWindowsDeviceName(const std::string& name) {
  std::string stem = fs::path(name).stem().string();
  std::transform(stem.begin(), stem.end(), stem.begin(), [](char c) { return std::toupper(c); });
  const bool numbered = stem.size() == 4 &&
                        (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
                        stem[3] >= '1' && stem[3] <= '9';
  return numbered || stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL";
}

PathPair absoluteFixture(const std::string& name) {
  fs::path path = fixtureDir / name;
  if (isWindowsDeviceName(name)) {
    const fs::path copies = processScratchRoot() / "renamed";
    fs::create_directories(copies);
    path = copies / (fs::path(name).stem().string() + "_fixture.txt");
    fs::copy_file(fixtureDir / name, path, fs::copy_options::overwrite_existing);
  }
  return {windowsPath(path), path.string()};
}

std::vector<std::string> fixtureNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(fixtureDir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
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
};

using FixtureRun = std::tuple<std::string, OptionSet>;

class FixtureAgreementTest : public testing::TestWithParam<FixtureRun> {};

TEST_P(FixtureAgreementTest, WindowsProgramGivesTheLinuxVerdict) {
  SKIP_WITHOUT_WINE();
  const auto& [fixture, optionSet] = GetParam();
  expectSameResult(optionSet.options, {absoluteFixture(fixture)});
}

std::string fixtureRunName(const testing::TestParamInfo<FixtureRun>& info) {
  std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param).label;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureAgreementTest,
                         testing::Combine(testing::ValuesIn(fixtureNames()),
                                          testing::ValuesIn(optionSets)),
                         fixtureRunName);

TEST(WindowsCheckTest, ManyFilesAndAMissingOneGiveTheLinuxResult) {
  SKIP_WITHOUT_WINE();
  std::vector<PathPair> files;
  for (const std::string& name : fixtureNames()) {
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

// Help and the command's own usage errors come from the same code on both platforms.
const std::vector<std::string> usageCases[] = {
    {"check", "--help"},
    {"check"},
    {"check", "--bogus", "clean.txt"},
    {"check", "--width", "0", "clean.txt"},
    {"check", "--width", "wide", "clean.txt"},
};

class UsageAgreementTest : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UsageAgreementTest, SameTextAndStatus) {
  SKIP_WITHOUT_WINE();
  expectSameResult(GetParam(), {});
}

INSTANTIATE_TEST_SUITE_P(Arguments, UsageAgreementTest, testing::ValuesIn(usageCases));

}  // namespace
