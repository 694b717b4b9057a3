// `check` over many files: each file's report is written as soon as it is checked, JSON too, and
// the run's memory does not grow with the number of files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::string program = TARNWICK_PROGRAM;
const std::string checklist = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n____\r\nHeading\r\nx\r\nitem";

// Starts `arguments` with standard input and output on pipes of its own.
struct Child {
  pid_t pid = -1;
  int input = -1;   // the child's standard input, written here
  int output = -1;  // its standard output, read here
};

Child start(const std::vector<std::string>& arguments, const fs::path& folder) {
  int in[2];
  int out[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  Child child;
  child.pid = fork();
  if (child.pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[1]);
    close(out[0]);
    if (chdir(folder.c_str()) != 0) {
      _exit(127);
    }
    std::vector<char*> argv;
    for (const std::string& word : arguments) {
      argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  child.input = in[1];
  child.output = out[0];
  return child;
}

// Reads until `text` has come or the output ends (or 20 s pass: a hung child is a failure too).
std::string readUntil(int descriptor, const std::string& text) {
  std::string got;
  char buffer[4096];
  while (got.find(text) == std::string::npos) {
    pollfd ready = {descriptor, POLLIN, 0};
    if (poll(&ready, 1, 20000) <= 0) {
      break;
    }
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count <= 0) {
      break;
    }
    got.append(buffer, static_cast<size_t>(count));
  }
  return got;
}

// The first files' reports are out while the run still waits for standard input, its last file.
TEST(CheckStream, EachFilesReportIsWrittenAsSoonAsItIsChecked) {
  for (const bool json : {false, true}) {
    const fs::path folder = freshScratchFolder("stream");
    std::ofstream(folder / "first.txt", std::ios::binary) << checklist;
    std::vector<std::string> arguments = {program, "check", "first.txt", "-"};
    if (json) {
      arguments.insert(arguments.begin() + 2, "--json");
    }
    Child child = start(arguments, folder);
    const std::string early = readUntil(child.output, json ? "\"opened\": true" : "1 section");
    EXPECT_NE(early.find("first.txt"), std::string::npos) << json << ": " << early;
    EXPECT_EQ(early.find("<stdin>"), std::string::npos) << early;
    const std::string input = checklist;
    EXPECT_EQ(write(child.input, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(child.input);
    const std::string rest = readUntil(child.output, json ? "\"exitStatus\": 0\n}\n" : "\n  ");
    close(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << json << ": " << rest;
  }
}

// The largest memory a `check --json` over `count` checklists in one folder takes, in KiB.
[[maybe_unused]] long peakKibibytes(int count) {
  const fs::path folder = freshScratchFolder("many");
  for (int k = 0; k < count; ++k) {
    std::ofstream(folder / ("list" + std::to_string(k) + ".txt"), std::ios::binary) << checklist;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execl(program.c_str(), program.c_str(), "check", "--json", folder.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return usage.ru_maxrss;
}

TEST(CheckStream, MemoryDoesNotGrowWithTheNumberOfFiles) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine, so the peak says nothing";
#else
  const long few = peakKibibytes(300);
  const long many = peakKibibytes(3000);
  // Each file's report once took some 9 KiB that the run kept: 2700 more files, 24 MiB more.
  EXPECT_LT(many - few, 4096) << few << " KiB for 300 files, " << many << " KiB for 3000";
#endif
}

}  // namespace
