// The `check` subcommand of the `tarnwick` program: what the module will make of checklist files.
#pragma once

#include <stdint.h>

#include <ostream>
#include <string>
#include <vector>

#include "document/limits.h"
#include "standin/kernel/exit_codes.h"

namespace CLI {
class App;
}

struct CheckRequest {
  std::vector<std::string> files;  // a folder stands for each of its *.txt files
  bool json = false;
  int32_t displayWidth = layoutDisplayWidth;  // pixels
  bool notes = false;                         // tell the notes too
  bool strict = false;                        // a warning fails the run like an error
};

// Checks every file in turn, writes the result to `out` and every failure to `err`, and gives the
// exit status. Replaces the module's loaded checklist with each file that loads.
int runCheck(const CheckRequest& request, std::ostream& out, std::ostream& err);

// Registers `check [--json] [--notes] [--strict] [--width PIXELS] FILE...` on `app`. Its
// callback runs the check and puts its exit status in `exitCode`, also for bad arguments of its
// own, so that the program's status does not depend on how it handles parse errors; only --help
// is left to the program.
void addCheckCommand(CLI::App& app, int& exitCode);

// Makes the usage line of `command` show its positionals without brackets, for a command that
// requires them but checks for them itself (CLI11 brackets what it does not require).
void showPositionalsAsRequired(CLI::App& command);

// Tells a bad argument of `subcommand` on standard error, with where its usage is explained, and
// gives exitUsage.
int usageError(const char* subcommand, const std::string& message);

// The usual conventions for FILE operands, for the commands that report their own bad arguments:
// what follows `--` are files too (tools/authoring/end_of_options.h), "-", standard input, can be
// read once only, and at least one FILE is given. Gives the message for the first bad argument, or
// empty, and adds the files after `--` to `files`.
std::string takeFileOperands(const std::vector<std::string>& extras,
                             std::vector<std::string>* files);
