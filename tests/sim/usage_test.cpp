// Every usage error of `tarnwick` in one voice, whichever part of the program finds it: one line
// on standard error, "tarnwick SUB: what is wrong (see tarnwick SUB --help)", nothing on standard
// output, exit status 2. And --version, the display title's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/layout.h"
#include "tests/support/program_run.h"

namespace {

// Runs the built program as a separate process and holds the exact wording of its usage errors and
// its version line. Each row of the table pairs arguments with the one error line they must give.
// A parameterized test runs once for each row, adds the arguments to the program's path and
// compares exit status and both output streams. A message and its row therefore have to change
// together. The version line is checked against the display title's constant instead of a second
// copy of the number.
struct UsageCase {
  std::vector<std::string> arguments;  // after the program
  std::string line;                    // all of standard error, without its line end
};

// googletest finds this overload through the argument's namespace and prints a failing row with it
// instead of the struct's raw bytes. Arguments are joined by blanks without quoting, so {"fix",
// "-o"} shows as "tarnwick fix -o".
std::ostream& operator<<(std::ostream& out, const UsageCase& usage) {
  out << "tarnwick";
  for (const std::string& argument : usage.arguments) {
    out << ' ' << argument;
  }
  return out;
}

// Adjacent literals join into one string, so each piece must carry its own blank at the break.
// Some rows also fix which message wins: {"--frob", "check", "x"} gets the program's own error,
// not one from check. The message for {"fix", "-o"} uses the long name, --output.
const UsageCase usageCases[] = {
    {{},
     "tarnwick: no subcommand given; the subcommands are trace, render, run, check, fix and print "
     "(see tarnwick --help)"},
    {{"frob"},
     "tarnwick: unknown subcommand 'frob'; the subcommands are trace, render, run, check, fix and "
     "print "
     "(see tarnwick --help)"},
    {{"--frob"}, "tarnwick: unknown option --frob (see tarnwick --help)"},
    {{"--frob", "check", "x"}, "tarnwick: unknown option --frob (see tarnwick --help)"},
    {{"trace", "--frobnicate"},
     "tarnwick trace: unknown option --frobnicate (see tarnwick trace --help)"},
    {{"trace", "--host"},
     "tarnwick trace: --host needs a value after it (see tarnwick trace --help)"},
    {{"trace", "--host", "today"},
     "tarnwick trace: --host takes legacy or current, not 'today' (see tarnwick trace --help)"},
    {{"trace", "--dir", "/no/such/folder"},
     "tarnwick trace: --dir takes a folder that exists, not '/no/such/folder': No such file or "
     "directory "
     "(see tarnwick trace --help)"},
    {{"trace", "key:0"},
     "tarnwick trace: malformed action 'key:0': expected key:D:CODE (see tarnwick trace --help)"},
    {{"render", "--scale"},
     "tarnwick render: --scale needs a value after it (see tarnwick render --help)"},
    {{"render", "--scale", "17"},
     "tarnwick render: --scale takes a whole number from 1 to 16, not '17' (see tarnwick render "
     "--help)"},
    {{"render", "--scale", "2.5"},
     "tarnwick render: --scale takes a whole number from 1 to 16, not '2.5' (see tarnwick render "
     "--help)"},
    {{"render", "--size", "0x5"},
     "tarnwick render: --size wants WxH or N with W, H and N from 1 to 4096, not '0x5' (see "
     "tarnwick render --help)"},
    {{"render", "--all-pages", "--frames", "f"},
     "tarnwick render: --frames and --all-pages cannot be given together (see tarnwick render "
     "--help)"},
    {{"render", "--all-pages", "open"},
     "tarnwick render: --all-pages takes no actions, not 'open' (see tarnwick render --help)"},
    {{"run", "--watch"}, "tarnwick run: --watch needs --checklist (see tarnwick run --help)"},
    {{"run", "--checklist", "x.txt", "--watch=maybe"},
     "tarnwick run: --watch cannot take the value 'maybe' (see tarnwick run --help)"},
    {{"run", "--refresh", "0"},
     "tarnwick run: --refresh takes a number of seconds from 0.05 to 10, not '0' (see tarnwick "
     "run --help)"},
    {{"run", "x"}, "tarnwick run: run takes no operands, not 'x' (see tarnwick run --help)"},
    {{"run", "--", "x"}, "tarnwick run: run takes no operands, not 'x' (see tarnwick run --help)"},
    {{"run", "--size", "80x"},
     "tarnwick run: --size wants WxH or N with W, H and N from 1 to 4096, not '80x' (see tarnwick "
     "run --help)"},
    {{"check"}, "tarnwick check: no FILE given (see tarnwick check --help)"},
    {{"check", "--width"},
     "tarnwick check: --width needs a value after it (see tarnwick check --help)"},
    {{"check", "--bogus", "x.txt"},
     "tarnwick check: unknown option --bogus (see tarnwick check --help)"},
    {{"print"}, "tarnwick print: no FILE given (see tarnwick print --help)"},
    {{"print", "--paper", "a3", "x.txt"},
     "tarnwick print: --paper takes a5, a4 or letter, not 'a3' (see tarnwick print --help)"},
    {{"print", "--frob", "x.txt"},
     "tarnwick print: unknown option --frob (see tarnwick print --help)"},
    {{"fix"}, "tarnwick fix: no FILE given (see tarnwick fix --help)"},
    {{"fix", "-o"}, "tarnwick fix: --output needs a value after it (see tarnwick fix --help)"},
    {{"fix", "--frob", "x.txt"}, "tarnwick fix: unknown option --frob (see tarnwick fix --help)"},
    {{"fix", "-o", "out.txt", "a.txt", "b.txt"},
     "tarnwick fix: -o takes the result of one FILE, not of 2 (see tarnwick fix --help)"},
};

class UsageErrorTest : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, OneLineInTheProgramsVoiceAndExitTwo) {
  const UsageCase& usage = GetParam();
  // Arguments that are wrongly accepted could start a command that keeps running, such as run. The
  // limit of 20 seconds then ends it with timeout's own status 124, which fails the check for 2
  // instead of hanging the suite. Otherwise timeout passes on the program's status.
  std::vector<std::string> command = {"/usr/bin/timeout", "20", TARNWICK_PROGRAM};
  command.insert(command.end(), usage.arguments.begin(), usage.arguments.end());
  const ProgramRun run = runProgram(command, scratchFolder());
  EXPECT_EQ(run.exitCode, 2);
  // Compares the whole stream, so a second line or a missing line end fails too.
  EXPECT_EQ(run.err, usage.line + "\n");
  EXPECT_EQ(run.out, "");
}

// Without a name generator the tests are numbered from 0 in table order, so a row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(EveryCommand, UsageErrorTest, testing::ValuesIn(usageCases));

TEST(Version, IsTheDisplayTitlesVersion) {
  const std::string title = frameTitle;
  const ProgramRun run = runProgram({TARNWICK_PROGRAM, "--version"});
  EXPECT_EQ(run.exitCode, 0);
  // The version is what follows the first " V" of the title, without the V: in a title "Name V1.2"
  // the match is at 4, and the text from 6 is "1.2". The title must keep that form.
  EXPECT_EQ(run.out, "tarnwick " + title.substr(title.find(" V") + 2) + "\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
