// The subcommands of the program `tarnwick`. Each adds itself to the app and, when it runs, sets
// `exitCode` to the code the program ends with. To add a command: declare its add function here
// and call it from main.cpp.
#pragma once

#include <CLI/CLI.hpp>

// `tarnwick trace [--dir DIR] [--module PATH] ACTION...`: performs the actions and prints the
// trace.
void addTraceCommand(CLI::App& app, int& exitCode);
// `tarnwick render [--dir DIR] [--size WxH] [-o FILE.png] [--frames DIR] [--scale N] ACTION...`:
// performs the actions and writes the last frame, in the cockpit, as a PNG.
void addRenderCommand(CLI::App& app, int& exitCode);
// `tarnwick run [--dir DIR] [--png-dir DIR]`: the pilot's loop in a terminal.
void addRunCommand(CLI::App& app, int& exitCode);
// `tarnwick check [--json] [--width PIXELS] FILE...`: what the module will make of checklist
// files (tools/check/).
void addCheckCommand(CLI::App& app, int& exitCode);
