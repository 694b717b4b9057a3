// The check subcommand on a program of its own, as the tests run it from the command line.
#include <CLI/CLI.hpp>

#include "tools/check/check_command.h"

int main(int argc, char** argv) {
  CLI::App app{"Checks checklist files", "tarnwick"};
  app.require_subcommand(1);
  int exitCode = 0;
  addCheckCommand(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : checkUsageError;
  }
  return exitCode;
}
