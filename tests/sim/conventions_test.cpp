// Every command's arguments as a user writes them: `--` ends the options, `-` is standard input
// once, every 32-bit number is read, a number that is not finite is a usage error, and a message
// says what is wrong in the words the user wrote.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// One command line and what it must give. An empty err is a strict demand for silence, while an
// empty out demands nothing, since every string contains the empty string.
struct Convention {
  const char* name;
  std::vector<std::string> arguments;  // after the program, run in the scratch folder
  int exitCode;
  std::string err;  // a part of standard error; empty: standard error is empty
  std::string out;  // a part of standard output
};

TEST(Conventions, ArgumentsAsUsersWriteThem) {
  const fs::path folder = scratchFolder();
  const std::string build = TARNWICK_BUILD_FOLDER;
  const std::string module = TARNWICK_MODULE;
  std::ofstream(folder / "-dash.txt", std::ios::binary)
      << "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n____\r\nDASH\r\n\r\nItem";
  // The numeric cases sit on the edges of 32 bits. 4294967295 fits and, as a signed button, is
  // echoed as -1, but as a display it is refused in the digits the user wrote. 4294967296 is one
  // more than 32 bits can hold. The cases share one folder, so a file left by one would be visible
  // to those after it.
  const Convention cases[] = {
      {"check: -- ends the options", {"check", "--", "-dash.txt"}, 0, "", "section 1 at line 7"},
      {"check: -- after a file",
       {"check", "-dash.txt", "--", "-dash.txt"},
       2,
       "unknown option -dash.txt",
       ""},
      {"check: an option after --", {"check", "--", "--json"}, 2, "cannot open --json", ""},
      {"fix: -- ends the options",
       {"fix", "--dry-run", "--", "-dash.txt"},
       0,
       "",
       "-dash.txt: nothing to fix (--dry-run)"},
      {"check: - twice",
       {"check", "-", "-"},
       2,
       "- (standard input) is given more than once, and it can be read only once",
       ""},
      {"trace: -- before the actions",
       {"trace", "--dir", build, "--module", module, "--", "open", "redraw:0"},
       0,
       "",
       "> redraw 0"},
      {"trace: -- among the actions",
       {"trace", "--dir", build, "--module", module, "open", "--", "redraw:0"},
       0,
       "",
       "> redraw 0"},
      {"run: no operands", {"run", "--", "x"}, 2, "run takes no operands, not 'x'", ""},
      {"trace: a display past 2^31",
       {"trace", "--dir", build, "--module", module, "open", "redraw:4294967295"},
       2,
       "unknown display 4294967295 in 'redraw:4294967295'",
       ""},
      {"trace: a button past 2^31",
       {"trace", "--dir", build, "--module", module, "open", "button:0:4294967295:1"},
       0,
       "",
       "> button 0 -1 1"},
      {"trace: past 32 bits",
       {"trace", "--dir", build, "--module", module, "key:0:4294967296"},
       2,
       "4294967296 is wider than 32 bits",
       ""},
      {"render: close:0 is not followed by a redraw the user never wrote",
       {"render", "--dir", build, "--module", module, "-o", "p.png", "open", "close:0"},
       1,
       "no frame was drawn: the module made no display, or the actions closed it",
       ""},
      {"render: -o .",
       {"render", "--dir", build, "--module", module, "-o", "."},
       1,
       "cannot create .: it is a folder, not a regular file",
       ""},
      {"render: -o ''",
       {"render", "--dir", build, "--module", module, "-o", ""},
       1,
       "cannot create '': an empty name names no file",
       ""},
      {"run: --refresh nan",
       {"run", "--refresh", "nan"},
       2,
       "--refresh takes a number of seconds from 0.05 to 10, not 'nan'",
       ""},
      {"run: --refresh inf",
       {"run", "--refresh", "inf"},
       2,
       "--refresh takes a number of seconds from 0.05 to 10, not 'inf'",
       ""},
      {"run: --refresh -infinity",
       {"run", "--refresh", "-infinity"},
       2,
       "from 0.05 to 10, not '-infinity'",
       ""},
      {"run: --font without --png-dir",
       {"run", "--font", "/dev/null"},
       2,
       "--font draws the frames that --png-dir saves; without --png-dir it has nothing to draw",
       ""},
  };
  for (const Convention& test : cases) {
    // `timeout` ends a command that hangs, for example one waiting on standard input, after 20
    // seconds. It then exits with 124, a code no case expects, so the hang becomes an ordinary
    // failure instead of stalling the run.
    std::vector<std::string> command = {"/usr/bin/timeout", "20", TARNWICK_PROGRAM};
    command.insert(command.end(), test.arguments.begin(), test.arguments.end());
    // The scratch folder is the working directory, which lets the cases name `-dash.txt`, `p.png`
    // and `.` without a path.
    const ProgramRun run = runProgram(command, folder);
    EXPECT_EQ(run.exitCode, test.exitCode) << test.name << ": " << run.err;
    // find("") succeeds on any text, so an expected silence needs its own comparison with the
    // empty string.
    if (test.err.empty()) {
      EXPECT_EQ(run.err, "") << test.name;
    } else {
      EXPECT_NE(run.err.find(test.err), std::string::npos) << test.name << ": " << run.err;
    }
    // Checked for failing commands as well, where the expected part is empty and so matches
    // whatever was printed.
    EXPECT_NE(run.out.find(test.out), std::string::npos) << test.name << ": " << run.out;
  }
  // The refused render named p.png as its output, and it must not leave even an empty file behind.
  EXPECT_FALSE(fs::exists(folder / "p.png"));
}

}  // namespace
