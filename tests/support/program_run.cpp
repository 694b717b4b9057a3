// Running programs for the tests.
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

// Runs a program with posix_spawn, its output and error streams each on a pipe, and gathers both
// until that program itself ends. The parent first gives up its write ends, then alternates
// between waiting on the pipes, asking whether the child has exited and emptying what has arrived.
// Failures before the start are reported in `err`, with the exit code left at -1.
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
    // A count of 0 is the end of the stream, and errors other than EAGAIN are treated as the end
    // too.
    return count < 0 && errno == EAGAIN;
  }
}

void readUntilEnd(pid_t child, Pipe* outPipe, Pipe* errPipe, ProgramRun* run) {
  int* ends[2] = {&outPipe->read, &errPipe->read};
  std::string* sinks[2] = {&run->out, &run->err};
  for (int* end : ends) {
    // Without O_NONBLOCK, drain would block in read while a helper process still held the write
    // end.
    fcntl(*end, F_SETFL, fcntl(*end, F_GETFL) | O_NONBLOCK);
  }
  int status = 0;
  bool exited = false;
  while (!exited) {
    // A stream that has ended has descriptor -1, which poll skips.
    pollfd streams[2] = {{*ends[0], POLLIN, 0}, {*ends[1], POLLIN, 0}};
    poll(streams, 2, pollInterval);
    // Asked before draining, so the pass that sees the exit still collects what the child wrote
    // just before it.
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
  // A child killed by signal 9 gives 128 + 9 = 137.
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
  // The pipe ends are close-on-exec, but the dup2 copies are not, so the child keeps only the
  // copies.
  posix_spawn_file_actions_adddup2(&files, outPipe.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&files, errPipe.write, STDERR_FILENO);
  if (!workingFolder.empty()) {
    // File actions run in order: a relative `standardInput` has already been opened from the
    // caller's folder.
    posix_spawn_file_actions_addchdir_np(&files, workingFolder.c_str());
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  // posix_spawn returns the error number itself, hence `failure` and not errno in the message
  // below.
  const int failure = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // While the parent held a write end, its own reads could never see the end of the stream.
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
  // Wine reads and names the host's files in the code page of the locale: a UTF-8 one, whatever
  // the caller's, so that names beyond ASCII map the same for every user.
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("DISPLAY");
}

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
