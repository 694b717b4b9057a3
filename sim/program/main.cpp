// The program `tarnwick`: the stand-in host of the Tarnwick display module.
#include <CLI/CLI.hpp>

#include "sim/host/actions.h"
#include "sim/program/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Stand-in host of the Tarnwick checklist display module", "tarnwick"};
  app.require_subcommand(1);
  int exitCode = exitSuccess;

  // The subcommands, one call each (declared in sim/program/commands.h).
  addTraceCommand(app, exitCode);
  addRenderCommand(app, exitCode);
  addRunCommand(app, exitCode);
  addCheckCommand(app, exitCode);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help gives 0; every other parse error is a usage error.
    return app.exit(error) == 0 ? exitSuccess : exitUsage;
  }
  return exitCode;
}
