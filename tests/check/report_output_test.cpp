// A report that cannot be written fails: every command of `tarnwick`, with its standard output on
// a full device or closed, says so on standard error and ends with a failing status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_snapshot.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::string program = TARNWICK_PROGRAM;
const std::string checklistLf = "h1\nh2\nh3\nh4\nh5\nh6\n____\nHeading\nx\nitem\n";

struct LostReport {
  const char* name;
  std::string redirection;  // for the shell
  std::string reason;       // what standard error gives as the reason
};

TEST(ReportOutput, AReportThatCannotBeWrittenFails) {
  const LostReport outputs[] = {
      {"a full device", ">/dev/full", "No space left on device"},
      {"a closed standard output", ">&-", "it is closed"},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"check", "a.txt"},
      {"check", "--json", "a.txt"},
      {"fix", "--dry-run", "a.txt"},
      {"fix", "b.txt"},
      {"trace", "--dir", TARNWICK_BUILD_FOLDER, "open"},
      {"check", "--help"},
      {"--help"},
  };
  for (const LostReport& output : outputs) {
    for (const std::vector<std::string>& command : commands) {
      const fs::path folder = freshScratchFolder("report");
      std::ofstream(folder / "a.txt", std::ios::binary) << checklistLf;
      std::ofstream(folder / "b.txt", std::ios::binary) << checklistLf;
      std::string line = "exec \"$0\"";
      for (const std::string& word : command) {
        line += " '" + word + "'";
      }
      const std::string shown = std::string(output.name) + ", " + line;
      const ProgramRun run =
          runProgram({"/bin/sh", "-c", line + " " + output.redirection, program}, folder);
      EXPECT_EQ(run.exitCode, 2) << shown << ": " << run.err;
      EXPECT_NE(run.err.find("cannot write the report to standard output: " + output.reason),
                std::string::npos)
          << shown << ": " << run.err;
      // A closed standard output is taken by no file: the checklists hold no report.
      EXPECT_EQ(readWholeFile(folder / "a.txt"), checklistLf) << shown;
    }
  }
}

}  // namespace
