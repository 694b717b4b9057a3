// Running programs for the tests, and their scratch folders.
#include "tests/support/program_run.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include <gtest/gtest.h>

extern char** environ;

namespace {

constexpr int pollInterval = 20;  // milliseconds between looks at whether the program ended

struct Pipe {
  int read = -1;
  int write = -1;
};

bool makePipe(Pipe* pipeEnds) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    return false;
  }
  pipeEnds->read = ends[0];
  pipeEnds->write = ends[1];
  return true;
}

// Reads what is there now; false once the stream has ended.
bool drain(int descriptor, std::string* sink) {
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count > 0) {
      sink->append(buffer, static_cast<size_t>(count));
      continue;
    }
    return count < 0 && errno == EAGAIN;
  }
}

void readUntilEnd(pid_t child, Pipe* outPipe, Pipe* errPipe, ProgramRun* run) {
  int* ends[2] = {&outPipe->read, &errPipe->read};
  std::string* sinks[2] = {&run->out, &run->err};
  for (int* end : ends) {
    fcntl(*end, F_SETFL, fcntl(*end, F_GETFL) | O_NONBLOCK);
  }
  int status = 0;
  bool exited = false;
  while (!exited) {
    pollfd streams[2] = {{*ends[0], POLLIN, 0}, {*ends[1], POLLIN, 0}};
    poll(streams, 2, pollInterval);
    exited = waitpid(child, &status, WNOHANG) == child;
    for (int k = 0; k < 2; ++k) {
      if (*ends[k] >= 0 && !drain(*ends[k], sinks[k])) {
        close(*ends[k]);
        *ends[k] = -1;
      }
    }
  }
  for (int* end : ends) {
    if (*end >= 0) {
      close(*end);
    }
  }
  run->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingFolder,
                      const std::filesystem::path& standardInput) {
  ProgramRun run;
  Pipe outPipe;
  Pipe errPipe;
  if (!makePipe(&outPipe) || !makePipe(&errPipe)) {
    run.err = "cannot make pipes: " + std::generic_category().message(errno);
    return run;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, standardInput.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files, outPipe.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&files, errPipe.write, STDERR_FILENO);
  if (!workingFolder.empty()) {
    posix_spawn_file_actions_addchdir_np(&files, workingFolder.c_str());
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  const int failure = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  close(outPipe.write);
  close(errPipe.write);
  if (failure != 0) {
    close(outPipe.read);
    close(errPipe.read);
    run.err = "cannot start " + arguments[0] + ": " + std::generic_category().message(failure);
    return run;
  }
  readUntilEnd(child, &outPipe, &errPipe, &run);
  return run;
}

void useWinePrefix(const std::string& prefix, const std::string& architecture) {
  setenv("WINEPREFIX", prefix.c_str(), 1);
  setenv("WINEARCH", architecture.c_str(), 1);
  setenv("WINEDEBUG", "-all", 1);
  setenv("WINEDLLOVERRIDES", "mscoree=d;mshtml=d", 1);
  unsetenv("DISPLAY");
}

std::filesystem::path scratchFolder(const std::string& tag) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                     : std::string("outside-a-test");
  for (char& c : name) {
    c = c == '/' ? '_' : c;  // parameterised tests' names hold slashes
  }
  return freshScratchFolder(name + tag);
}

std::filesystem::path processScratchRoot() {
  return std::filesystem::path(testing::TempDir()) / ("tarnwick-" + std::to_string(getpid()));
}

std::filesystem::path freshScratchFolder(const std::string& name) {
  const std::filesystem::path folder = processScratchRoot() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
