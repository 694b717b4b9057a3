// `tarnwick check` on what is not a small regular file: standard input and pipes, a FIFO and
// devices named directly, and files far larger than any checklist, with the peak memory taken.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/program_run.h"

namespace {

const std::string program = TARNWICK_PROGRAM;
const std::string fixtureDir = TARNWICK_CHECK_FIXTURES;

std::string scratchPath(const std::string& name) {
  return (freshScratchFolder("bounded") / name).string();
}

// Runs a shell command line, `P` standing for the program and `@/` for the fixture folder: the
// shell makes the pipes and redirections the cases are about.
ProgramRun runShell(std::string command) {
  for (size_t at; (at = command.find("@/")) != std::string::npos;) {
    command.replace(at, 1, fixtureDir);
  }
  for (size_t at; (at = command.find("P ")) != std::string::npos;) {
    command.replace(at, 1, program);
  }
  return runProgram({"/bin/sh", "-c", command});
}

struct InputCase {
  const char* command;
  int status;
  const char* inOut;  // a text the standard output holds, or "" for nothing
  const char* inErr;  // a text the standard error holds, or "" for nothing
};

std::ostream& operator<<(std::ostream& out, const InputCase& inputCase) {
  return out << inputCase.command;
}

const InputCase inputCases[] = {
    {"cat @/clean.txt | P check -", 0, "-: 9 lines after the heading block", ""},
    {"cat @/clean.txt | P check /dev/stdin", 0, "/dev/stdin: 9 lines after the heading block", ""},
    {"P check - < @/no_marker.txt", 1, "-:7: error: no marker line", ""},
    // Read once: a pipe gives its bytes only once, and the check still sees the whole file.
    {"cat @/swallowed.txt | P check --strict -", 1, "-: 16 lines after the heading block", ""},
    // A device named directly could block or never end: refused at once.
    {"timeout 10 P check /dev/zero", 2, "",
     "tarnwick check: will not read /dev/zero: it is a character device, not a regular file"},
    // Standard input is read whatever it is; here it is a file, and /dev/null is not it.
    {"timeout 10 P check /dev/null @/clean.txt < @/clean.txt", 2,
     "clean.txt: 9 lines after the heading block",
     "tarnwick check: will not read /dev/null: it is a character device"},
};

class InputTest : public testing::TestWithParam<InputCase> {};

TEST_P(InputTest, ReadsStandardInputAndRefusesDevices) {
  const InputCase& inputCase = GetParam();
  const ProgramRun result = runShell(inputCase.command);
  EXPECT_EQ(result.exitCode, inputCase.status) << result.err;
  if (*inputCase.inOut == '\0') {
    EXPECT_EQ(result.out, "");
  } else {
    EXPECT_NE(result.out.find(inputCase.inOut), std::string::npos) << result.out;
  }
  if (*inputCase.inErr == '\0') {
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_NE(result.err.find(inputCase.inErr), std::string::npos) << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputTest, testing::ValuesIn(inputCases));

TEST(BoundedInput, AFifoWithoutAWriterIsRefusedAtOnce) {
  const std::string fifo = scratchPath("fifo.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened the ordinary way, the FIFO would wait for a writer and `timeout` would give 124.
  const ProgramRun result = runShell("timeout 10 P check " + fifo);
  std::remove(fifo.c_str());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "tarnwick check: will not read " + fifo +
                            ": it is a FIFO (named pipe), not a regular file; give it on standard "
                            "input as - if it is meant\n");
}

// The peak resident memory of the largest child waited for so far, in KiB.
long childPeakKilobytes() {
  struct rusage usage;
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

class LargeFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The peak of the program on a small checklist: what any run takes.
    runShell("P check @/clean.txt");
    smallPeak_ = childPeakKilobytes();
  }

  void TearDown() override { std::remove(path_.c_str()); }

  // A checklist's start, then `size` bytes in all: the rest a hole that reads as NUL bytes, or
  // line feeds.
  void write(off_t size, bool lineFeeds) {
    path_ = scratchPath(lineFeeds ? "line_feeds.txt" : "sparse.txt");
    std::ofstream file(path_, std::ios::binary);
    file << "h1\nh2\nh3\nh4\nh5\nh6\n" << std::string(36, '_') << "\nHEADING\n\n";
    if (lineFeeds) {
      const std::string block(1 << 20, '\n');
      while (file.tellp() < size) {
        file << block;
      }
    }
    file.close();
    ASSERT_EQ(truncate(path_.c_str(), size), 0);
  }

  long smallPeak_ = 0;
  std::string path_;
};

// Far past every capacity the module has, reading stops: the run takes the memory of a small
// one, tells each pitfall a few times, and says the figures are those of what was read.
TEST_F(LargeFileTest, ASparseGigabyteCostsNoMoreMemoryThanAChecklist) {
  write(off_t{1} << 30, false);
  const ProgramRun result = runShell("P check " + path_);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_LT(result.out.size(), 4096u) << result.out;
  EXPECT_NE(result.out.find(": error: at least "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("reading stopped after 131072 bytes"), std::string::npos) << result.out;
  EXPECT_LT(childPeakKilobytes(), smallPeak_ + 4096);
}

TEST_F(LargeFileTest, SixtyFourMegabytesOfLineFeedsCostNoMoreMemoryThanAChecklist) {
  write(off_t{64} << 20, true);
  const ProgramRun result = runShell("P check " + path_);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_LT(result.out.size(), 4096u) << result.out;
  EXPECT_NE(result.out.find(": error: at least "), std::string::npos) << result.out;
  EXPECT_LT(childPeakKilobytes(), smallPeak_ + 4096);
}

}  // namespace
