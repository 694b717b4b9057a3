// check and fix on every fixture, as an author runs them: each finding fix tells (a change it
// would make, or why it leaves the file) check tells too, at the same line and column, in the
// same words. fix tells a finding as "WORDS: what it does"; check's message holds the WORDS.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

struct Told {
  std::string place;  // "12" or "12:4"
  std::string verb;   // "would fix", "error", "warning", "note"
  std::string message;
};

// The lines "FILE:PLACE: VERB: MESSAGE" of a run's output.
std::vector<Told> toldIn(const std::string& output, const std::string& file) {
  static const std::regex line("^(\\d+(?::\\d+)?): (would fix|error|warning|note): (.*)$");
  std::vector<Told> told;
  std::istringstream lines(output);
  for (std::string text; std::getline(lines, text);) {
    std::smatch parts;
    const std::string rest = text.rfind(file + ":", 0) == 0 ? text.substr(file.size() + 1) : "";
    if (std::regex_match(rest, parts, line)) {
      told.push_back({parts[1], parts[2], parts[3]});
    }
  }
  return told;
}

// What fix alone tells: LF line ends, which the module reads as well as CR LF, and how many more
// characters it refused than it named.
bool onlyFixTellsIt(const Told& told) {
  static const std::regex lineFeeds("^\\d+ line ends? LF to CR LF.*");
  static const std::regex moreRefused("^\\d+ more characters that Windows-1252 lacks.*");
  return std::regex_match(told.message, lineFeeds) || std::regex_match(told.message, moreRefused);
}

std::vector<fs::path> everyFixture() {
  std::vector<fs::path> fixtures;
  for (const char* folder : {TARNWICK_CHECK_FIXTURES, TARNWICK_WINEXE_FIXTURES}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      fixtures.push_back(entry.path());
    }
  }
  std::sort(fixtures.begin(), fixtures.end());
  return fixtures;
}

class SharedFindingsTest : public testing::TestWithParam<fs::path> {};

TEST_P(SharedFindingsTest, CheckTellsWhatFixTellsAtTheSamePlaceInTheSameWords) {
  const std::string file = GetParam().string();
  const ProgramRun check = runProgram({TARNWICK_PROGRAM, "check", "--notes", file});
  const std::vector<Told> checkTold = toldIn(check.out, file);
  for (const char* translit : {"", "--translit"}) {
    std::vector<std::string> arguments = {TARNWICK_PROGRAM, "fix", "--dry-run", file};
    if (*translit != '\0') {
      arguments.insert(arguments.begin() + 2, translit);
    }
    const ProgramRun fix = runProgram(arguments);
    for (const Told& fixTold : toldIn(fix.out + fix.err, file)) {
      if (onlyFixTellsIt(fixTold)) {
        continue;
      }
      const std::string finding = fixTold.message.substr(0, fixTold.message.find(": "));
      const bool shared = std::any_of(checkTold.begin(), checkTold.end(), [&](const Told& told) {
        return told.place == fixTold.place && told.message.find(finding) != std::string::npos;
      });
      EXPECT_TRUE(shared) << "fix " << translit << " tells " << file << ":" << fixTold.place << ": "
                          << fixTold.message << "\ncheck tells:\n"
                          << check.out;
    }
  }
}

std::string fixtureName(const testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.filename().string();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SharedFindingsTest, testing::ValuesIn(everyFixture()),
                         fixtureName);

}  // namespace
