// The program `tarnwick`: the stand-in host of the Tarnwick display module.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "sim/kernel/exit_codes.h"
#include "sim/program/commands.h"
#include "tools/check/check_command.h"
#include "tools/fix/fix_command.h"
#include "tools/print/print_command.h"
#include "tools/subcommands.h"

namespace {

// The subcommands, in the order of the help. A new one adds its add function here.
const AddSubcommand subcommands[] = {addTraceCommand, addRenderCommand, addRunCommand,
                                     addCheckCommand, addFixCommand,    addPrintCommand};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Stand-in host of the Tarnwick checklist display module", "tarnwick"};
  app.footer("Each subcommand has --help, which gives its own. Exit status, in short: " +
             std::to_string(exitSuccess) + " success; " + std::to_string(exitFailure) +
             " a checked\n"
             "file with an error, a file that cannot be fixed or printed, a picture or PDF that "
             "cannot\n"
             "be written or a font that cannot be read; " +
             std::to_string(exitUsage) +
             " a usage error (an unknown subcommand,\n"
             "option or action), a file, folder or module that cannot be opened, or run without "
             "a\n"
             "terminal; run ends with " +
             std::to_string(exitSignalBase) + " + N after signal N.");
  return runSubcommands(app, subcommands, argc, argv);
}
