// The program `tarnwick`: the stand-in host of the Tarnwick display module.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "sim/host/actions.h"
#include "sim/program/commands.h"
#include "tools/authoring/end_of_options.h"
#include "tools/fix/fix_command.h"

namespace {

// The first word when it is neither an option nor one of the subcommands, or empty.
std::string unknownSubcommand(CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    return std::string();
  }
  for (const CLI::App* command : app.get_subcommands({})) {
    if (command->get_name() == argv[1]) {
      return std::string();
    }
  }
  return argv[1];
}

// "trace, render, run and check".
std::string subcommandNames(CLI::App& app) {
  const std::vector<CLI::App*> commands = app.get_subcommands({});
  std::string names;
  for (size_t k = 0; k < commands.size(); ++k) {
    names += (k == 0 ? "" : k + 1 == commands.size() ? " and " : ", ") + commands[k]->get_name();
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Stand-in host of the Tarnwick checklist display module", "tarnwick"};
  app.require_subcommand(1);
  app.footer(
      "Each subcommand has --help, which gives its own. Exit status, in short: 0 success; 1 a "
      "checked\n"
      "file with an error, a file that cannot be fixed, a picture that cannot be written or a\n"
      "font that cannot be read; 2 a usage error (an unknown subcommand, option or action), a\n"
      "file, folder or module that cannot be opened, or run without a terminal; run ends with\n"
      "128 + N after signal N.");
  int exitCode = exitSuccess;

  // The subcommands, one call each (declared in sim/program/commands.h).
  addTraceCommand(app, exitCode);
  addRenderCommand(app, exitCode);
  addRunCommand(app, exitCode);
  addCheckCommand(app, exitCode);
  addFixCommand(app, exitCode);

  const std::string unknown = unknownSubcommand(app, argc, argv);
  if (!unknown.empty()) {
    std::cerr << "tarnwick: unknown subcommand '" << unknown << "'; the subcommands are "
              << subcommandNames(app) << " (see tarnwick --help)\n";
    return exitUsage;
  }
  try {
    SplitCommandLine split = splitAtEndOfOptions(argc, argv);
    setOperandsAfterEndOfOptions(std::move(split.operands));
    app.parse(static_cast<int>(split.arguments.size()), split.arguments.data());
  } catch (const CLI::ParseError& error) {
    // Help gives 0; every other parse error is a usage error.
    return app.exit(error) == 0 ? exitSuccess : exitUsage;
  }
  return exitCode;
}
