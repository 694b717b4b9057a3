// The program `tarnwick.exe`: the checklist authors' tools on Windows, reading files through the
// module's own loader and Windows file layer.
#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/win32/heap.h"
#include "tools/check/check_command.h"

int main(int argc, char** argv) {
  // The module's allocator takes its memory from this heap, as in the DLL.
  if (!createModuleHeap()) {
    std::cerr << "tarnwick: cannot create the module's heap\n";
    return checkUsageError;
  }
  CLI::App app{"Checklist tools of the Tarnwick display module, for authors on Windows",
               "tarnwick"};
  app.require_subcommand(1);
  int exitCode = checkClean;
  addCheckCommand(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help gives 0; every other parse error is a usage error.
    exitCode = app.exit(error) == 0 ? checkClean : checkUsageError;
  }
  destroyModuleHeap();
  return exitCode;
}
