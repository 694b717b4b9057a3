// The `print` subcommand of the `tarnwick` program: a checklist as a kneeboard to print, a PDF.
#pragma once

#include <string>

namespace CLI {
class App;
}

struct PrintRequest {
  std::string file;
  std::string output;  // empty: FILE's name with .pdf, in the current folder
  std::string paper = "a5";
  std::string font;  // empty: the default print font
};

// The PDF a print of `file` writes when no -o is given: its name, extension replaced by .pdf.
std::string defaultPrintOutput(const std::string& file);

// Prints one checklist; messages go to standard error. Gives the exit status.
int runPrint(const PrintRequest& request);

// Registers `print [-o FILE.pdf] [--paper a5|a4|letter] [--font FILE] FILE` on `app`; its callback
// puts its exit status in `exitCode`, also for bad arguments of its own.
void addPrintCommand(CLI::App& app, int& exitCode);
