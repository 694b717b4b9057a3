// The `fix` subcommand of the `tarnwick` program: rewrites checklist files into the form the
// cockpit wants.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/kernel/exit_codes.h"

namespace CLI {
class App;
}

struct FixRequest {
  std::vector<std::string> files;
  std::string output;  // write the one file's result here instead of over it
  bool dryRun = false;
  bool transliterate = false;
  bool anyName = false;  // rewrite in place a file whose name does not end in .txt
};

// Fixes every file in turn, printing each change to `out` as FILE:LINE: fixed: ..., and every
// failure to `err`; gives the exit status.
int runFix(const FixRequest& request, std::ostream& out, std::ostream& err);

// Registers `fix [--dry-run] [-o OUT] [--translit] FILE...` on `app`; like `check`, its callback
// puts its exit status in `exitCode`, also for bad arguments of its own.
void addFixCommand(CLI::App& app, int& exitCode);
