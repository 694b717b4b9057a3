// The module shows the host its three entry points and nothing else of its own.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/program_run.h"

namespace {

TEST(Exports, ExactlyTheThreeEntryPoints) {
  const ProgramRun run = runProgram({TARNWICK_NM, "-D", "--defined-only", TARNWICK_MODULE});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::set<std::string> names;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    names.insert(line.substr(line.rfind(' ') + 1));
  }
  EXPECT_EQ(names, (std::set<std::string>{"GetModuleVersion", "opcDLLExit", "opcDLLInit"}));
}

}  // namespace
