// `tarnwick check` as a user runs it: arguments, help, exit statuses and where messages go.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

// Runs the program once for each row of a table and holds its exit status, standard output and
// standard error against the row. The row's texts first go through withFixtures; runCheck then
// cuts the arguments into words and hands them to runProgram.
const std::string program = TARNWICK_PROGRAM;
const std::string fixtureDir = TARNWICK_CHECK_FIXTURES;

// `tarnwick check` with the words of `arguments`, split at blanks.
ProgramRun runCheck(const std::string& arguments) {
  // An empty argument text adds no word, which is how the row without a FILE is run. Blanks divide
  // words, so neither an argument nor the fixture folder's path may hold one.
  std::vector<std::string> words = {program, "check"};
  std::istringstream split(arguments);
  for (std::string word; split >> word;) {
    words.push_back(word);
  }
  return runProgram(words);
}

struct CliCase {
  const char* arguments;
  int status;
  const char* inOut;  // a text the standard output holds, or "" for nothing at all
  const char* inErr;  // a text the standard error holds, or "" for nothing at all
};

std::ostream& operator<<(std::ostream& out, const CliCase& cliCase) {
  return out << "check " << cliCase.arguments;
}

const CliCase cliCases[] = {
    {"--help", 0, "Usage: tarnwick check [OPTIONS] FILE...", ""},
    {"", 2, "", "tarnwick check: no FILE given"},
    {"--bogus @/clean.txt", 2, "",
     "tarnwick check: unknown option --bogus (see tarnwick check --help)"},
    {"--width 0 @/clean.txt", 2, "", "--width takes a whole number of pixels from 1 to 100000"},
    {"--width wide @/clean.txt", 2, "", "not wide"},
    {"@/missing.txt", 2, "", "tarnwick check: cannot open @/missing.txt"},
    {"@/clean.txt", 0, "clean.txt: 9 lines after the heading block", ""},
    {"@/no_marker.txt", 1, "no_marker.txt:7: error: no marker line", ""},
    {"--width 20 @/strike_width.txt", 0, "strike_width.txt:8: warning: heading line", ""},
    {"--json @/clean.txt", 0, "\"exitStatus\": 0", ""},
    {"@/tab.txt", 0, "tab.txt:10: warning: tab at character 6", ""},
    {"--strict @/tab.txt", 1, "tab.txt:10: warning: tab at character 6", ""},
    {"@/section_notes.txt", 0, "3 notes (--notes shows them)", ""},
    {"--notes @/section_notes.txt", 0, "section_notes.txt:9: note: section 1 has no items", ""},
};

// Only the "@" is replaced and the "/" after it stays: "@/tab.txt" becomes the folder's path, then
// "/tab.txt". The search starts from the front again each time, so the folder's path must not hold
// "@/" itself, or the loop would not end.
std::string withFixtures(std::string text) {
  for (size_t at; (at = text.find("@/")) != std::string::npos;) {
    text.replace(at, 1, fixtureDir);
  }
  return text;
}

class CheckCliTest : public testing::TestWithParam<CliCase> {};

TEST_P(CheckCliTest, ExitsWithItsStatusAndSaysWhatItShould) {
  const CliCase& cliCase = GetParam();
  const ProgramRun result = runCheck(withFixtures(cliCase.arguments));
  EXPECT_EQ(result.exitCode, cliCase.status);
  // Messages repeat the path they were given, so the expected texts are expanded as the arguments
  // were. An empty text stays empty and still asks for an empty stream.
  const std::string inOut = withFixtures(cliCase.inOut);
  const std::string inErr = withFixtures(cliCase.inErr);
  if (inOut.empty()) {
    EXPECT_EQ(result.out, "");
  } else {
    EXPECT_NE(result.out.find(inOut), std::string::npos) << result.out;
  }
  if (inErr.empty()) {
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_NE(result.err.find(inErr), std::string::npos) << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Arguments, CheckCliTest, testing::ValuesIn(cliCases));

}  // namespace
