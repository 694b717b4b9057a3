// Runs a program with arguments and captures what it prints and how it ends, for tests that drive
// `tarnwick` as a user would. Header-only so that every test area can include it.
#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

struct ProgramRun {
  std::string out;
  std::string err;
  int exitCode = -1;  // -1 when the program did not exit normally (a signal)
};

inline ProgramRun runProgram(const std::vector<std::string>& arguments) {
  int outPipe[2];
  int errPipe[2];
  ProgramRun run;
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
    run.err = "cannot make pipes";
    return run;
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(outPipe[0]);
    close(errPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  pollfd streams[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    if (poll(streams, 2, -1) < 0) {
      break;
    }
    for (int k = 0; k < 2; ++k) {
      if (streams[k].fd < 0 || streams[k].revents == 0) {
        continue;
      }
      char buffer[4096];
      const ssize_t count = read(streams[k].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[k]->append(buffer, static_cast<size_t>(count));
      } else {
        close(streams[k].fd);
        streams[k].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
