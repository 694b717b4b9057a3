// The subcommands of the program `tarnwick` that are its own (cockpit/program/); `check` and `fix`
// come from tools/. Each is an AddSubcommand (tools/subcommands.h): it adds itself to the app and,
// when it runs, sets `exitCode` to the code the program ends with. A new command of the program:
// declare its add function here, define it in its own NAME_command.cpp, and list it in the
// subcommands of main.cpp.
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
