// The `check` subcommand of the `tarnwick` program: what the module will make of checklist files.
#pragma once

#include <stdint.h>

#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// Exit statuses of a check run.
constexpr int checkClean = 0;        // no file has an error
constexpr int checkFoundErrors = 1;  // some file would be refused by the module
constexpr int checkUsageError = 2;   // bad arguments, or a file that cannot be opened or checked

struct CheckRequest {
  std::vector<std::string> files;
  bool json = false;
  int32_t displayWidth = 256;  // pixels
};

// Checks every file in turn, writes the result to `out` and every failure to `err`, and gives the
// exit status. Replaces the module's loaded checklist with each file that loads.
int runCheck(const CheckRequest& request, std::ostream& out, std::ostream& err);

// Registers `check [--json] [--width PIXELS] FILE...` on `app`. Its callback runs the check and
// puts its exit status in `exitCode`, also for bad arguments of its own, so that the program's
// status does not depend on how it handles parse errors; only --help is left to the program.
void addCheckCommand(CLI::App& app, int& exitCode);
