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
constexpr int checkClean = 0;        // no file has an error (nor, with --strict, a warning)
constexpr int checkFoundErrors = 1;  // some file would be refused, or has a warning under --strict
constexpr int checkUsageError = 2;   // bad arguments, or a file that cannot be opened or read

struct CheckRequest {
  std::vector<std::string> files;  // a folder stands for each of its *.txt files
  bool json = false;
  int32_t displayWidth = 256;  // pixels
  bool notes = false;          // tell the notes too
  bool strict = false;         // a warning fails the run like an error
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

// The usual conventions for FILE operands, for the commands that report their own bad arguments:
// what follows `--` are files too (tools/authoring/end_of_options.h), and "-", standard input, can
// be read once only. Gives the message for the first bad argument, or empty, and adds the files
// after `--` to `files`.
std::string takeFileOperands(const std::vector<std::string>& extras,
                             std::vector<std::string>* files);
