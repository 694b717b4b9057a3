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

#include "sim/kernel/exit_codes.h"
#include "tools/authoring/end_of_options.h"
#include "tools/authoring/replace_file.h"
#include "tools/authoring/standard_streams.h"
#include "tools/authoring/tool_name.h"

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

// "check, render and run" with `last` " and ", the subcommands' names as a program lists them.
inline std::string joinedSubcommandNames(CLI::App& app, const char* last) {
  const std::vector<std::string> names = subcommandNames(app);
  std::string list;
  for (size_t k = 0; k < names.size(); ++k) {
    list += (k == 0 ? "" : k + 1 == names.size() ? last : ", ") + names[k];
  }
  return list;
}

// The parse and the subcommand's run, for runSubcommands.
template <size_t count>
int parseAndRunSubcommand(CLI::App& app, const AddSubcommand (&commands)[count], int argc,
                          char** argv,
                          void (*tellUnknown)(CLI::App& app, const std::string& word)) {
  app.require_subcommand(1);
  int exitCode = exitSuccess;
  for (AddSubcommand add : commands) {
    add(app, exitCode);
  }
  if (argc >= 2 && argv[1][0] != '-') {
    const std::vector<std::string> names = subcommandNames(app);
    if (std::find(names.begin(), names.end(), argv[1]) == names.end()) {
      tellUnknown(app, argv[1]);
      return exitUsage;
    }
  }
  try {
    // Every word after "--" is an operand, whatever it looks like
    // (tools/authoring/end_of_options.h).
    SplitCommandLine split = splitAtEndOfOptions(argc, argv);
    setOperandsAfterEndOfOptions(std::move(split.operands));
    app.parse(static_cast<int>(split.arguments.size()), split.arguments.data());
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? exitSuccess : exitUsage;
  }
  return exitCode;
}

// Registers `commands` on `app` in order, then runs the command line. A first word that is
// neither an option nor a subcommand is handed to `tellUnknown`, which says so on standard error,
// and ends the program with exitUsage; so does every other parse error. --help gives exitSuccess.
// A report (or a help) that cannot be written to standard output fails the program, said on
// standard error.
template <size_t count>
int runSubcommands(CLI::App& app, const AddSubcommand (&commands)[count], int argc, char** argv,
                   void (*tellUnknown)(CLI::App& app, const std::string& word)) {
  holdStandardStreams();
  int status = exitUsage;
  try {
    status = parseAndRunSubcommand(app, commands, argc, argv, tellUnknown);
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
