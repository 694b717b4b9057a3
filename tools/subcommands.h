// How both programs, `tarnwick` and `tarnwick.exe`, take their subcommands: each program lists
// its subcommands' add functions in one array in its main.cpp, and runSubcommands registers them
// in that order, parses the command line and gives the exit status.
#pragma once

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "display/layout.h"
#include "sim/kernel/exit_codes.h"
#include "tools/authoring/end_of_options.h"
#include "tools/authoring/replace_file.h"
#include "tools/authoring/standard_streams.h"
#include "tools/authoring/tool_name.h"
#include "tools/authoring/usage_error.h"

// Adds a subcommand to `app`; when it runs, its callback puts its exit status in `exitCode`, also
// for bad arguments of its own, so that the program's status does not depend on how CLI11
// reports them. Only --help is left to the program.
using AddSubcommand = void (*)(CLI::App& app, int& exitCode);

// The subcommands' names as registered.
inline std::vector<std::string> subcommandNames(CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands({})) {
    names.push_back(command->get_name());
  }
  return names;
}

// "2.0": the version the display's title shows, which also names the pilots' zips, so that
// neither program can tell another.
inline std::string programVersion() {
  const std::string title = frameTitle;
  return title.substr(title.rfind(" V") + 2);
}

// The subcommand the command line names first, or empty when its first word names none.
inline std::string namedSubcommand(CLI::App& app, int argc, char** argv) {
  const std::vector<std::string> names = subcommandNames(app);
  if (argc >= 2 && std::find(names.begin(), names.end(), argv[1]) != names.end()) {
    return argv[1];
  }
  return std::string();
}

// A first word that is an option the program itself does not know ("tarnwick --frob"), which
// the argument library would report as a missing subcommand.
inline bool startsWithUnknownOption(CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] != '-' || std::string(argv[1]) == "--") {
    return false;
  }
  const std::string word = argv[1];
  return app.get_option_no_throw(word.substr(0, word.find('='))) == nullptr;
}

// Registers `commands` on `app` in order, then runs the command line. Every usage error, a first
// word that names no subcommand, one the argument library finds and each command's own, is told
// on one line as "PROGRAM SUB: what is wrong (see PROGRAM SUB --help)" and ends the program with
// exitUsage. --help and --version give exitSuccess.
template <size_t count>
int parseAndRunSubcommand(CLI::App& app, const AddSubcommand (&commands)[count], int argc,
                          char** argv) {
  app.require_subcommand(1);
  app.set_version_flag("--version", toolName() + " " + programVersion(),
                       "Print the program's version and exit");
  int exitCode = exitSuccess;
  for (AddSubcommand add : commands) {
    add(app, exitCode);
  }
  const std::string subcommand = namedSubcommand(app, argc, argv);
  if (subcommand.empty() && argc >= 2 && argv[1][0] != '-') {
    return tellUsageError("", "unknown subcommand '" + std::string(argv[1]) +
                                  "'; the subcommands are " + subcommandList(app));
  }
  if (subcommand.empty() && startsWithUnknownOption(app, argc, argv)) {
    return tellUsageError("", unexpectedArgumentWords(argv[1], nullptr));
  }
  try {
    // Every word after "--" is an operand, whatever it looks like
    // (tools/authoring/end_of_options.h).
    SplitCommandLine split = splitAtEndOfOptions(argc, argv);
    setOperandsAfterEndOfOptions(std::move(split.operands));
    app.parse(static_cast<int>(split.arguments.size()), split.arguments.data());
  } catch (const CLI::Success& done) {
    return app.exit(done) == 0 ? exitSuccess : exitUsage;
  } catch (const CLI::ParseError& error) {
    return tellUsageError(subcommand, parseErrorWords(error, app, subcommand));
  }
  return exitCode;
}

// Runs the command line as parseAndRunSubcommand does. A report (or a help) that cannot be
// written to standard output fails the program, said on standard error, and memory exhausted
// anywhere ends it with a message, any temporary file removed.
template <size_t count>
int runSubcommands(CLI::App& app, const AddSubcommand (&commands)[count], int argc, char** argv) {
  holdStandardStreams();
  int status = exitUsage;
  try {
    status = parseAndRunSubcommand(app, commands, argc, argv);
  } catch (const std::bad_alloc&) {
    // Whatever was being written is abandoned: no temporary file stays behind.
    removePendingTemporary();
    std::cout.flush();
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    std::cerr << (chosen.empty() ? toolName() : commandName(chosen.front()->get_name().c_str()))
              << ": out of memory: the system gave no more; nothing more was written\n";
    return exitFailure;
  }
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  return statusAfterReport(chosen.empty() ? "" : chosen.front()->get_name(), status);
}
