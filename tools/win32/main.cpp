// The program `tarnwick.exe`: the checklist authors' tools on Windows, reading files through the
// module's own loader and Windows file layer.
#include <windows.h>

#include <string.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/win32/heap.h"
#include "tools/authoring/tool_name.h"
#include "tools/check/check_command.h"
#include "tools/fix/fix_command.h"
#include "tools/subcommands.h"
#include "tools/win32/introduction.h"

namespace {

// The messages are UTF-8 (they quote a file's bytes as the cockpit draws them), which a console
// shows as such only in its UTF-8 code page. Output to a file or a pipe is bytes either way.
class Utf8Console {
 public:
  Utf8Console() : previous_(GetConsoleOutputCP()) {
    if (previous_ != 0) {  // 0: no console
      SetConsoleOutputCP(CP_UTF8);
    }
  }
  ~Utf8Console() {
    if (previous_ != 0) {
      SetConsoleOutputCP(previous_);
    }
  }
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  UINT previous_;
};

// The subcommands, in the order of the help. A new one adds its add function here.
const AddSubcommand subcommands[] = {addCheckCommand, addFixCommand};

// The exit statuses, as `tarnwick --help` tells them, for the two subcommands this program has.
std::string exitStatusFooter() {
  return "Each subcommand has --help (or /?), which gives its own. Exit status, in short: " +
         std::to_string(exitSuccess) + " success;\n" + std::to_string(exitFailure) +
         " a checked file with an error, a file that cannot be fixed (it is left as it is); " +
         std::to_string(exitUsage) +
         " a usage\n"
         "error (an unknown subcommand or option), a file or folder that cannot be opened.";
}

int runCommandLine(int argc, char** argv) {
  CLI::App app{"Checklist tools of the Tarnwick display module, for authors on Windows",
               toolName()};
  // An argument that begins with "/" is a path here (Z:\ is / under Wine, and /path is the root of
  // the current drive), never an option: only "/?", which no path can be, asks for the help.
  app.allow_windows_style_options(false);
  app.footer(exitStatusFooter());
  return runSubcommands(app, subcommands, argc, argv);
}

// "/?" as the usual Windows way to "--help".
void readSlashQuestionAsHelp(int argc, char** argv) {
  static char help[] = "--help";
  for (int k = 1; k < argc; ++k) {
    if (strcmp(argv[k], "--") == 0) {
      return;
    }
    if (strcmp(argv[k], "/?") == 0) {
      argv[k] = help;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  readSlashQuestionAsHelp(argc, argv);
  // Messages and advice name the program as the author ran it, so that a suggested command can be
  // typed as it stands: "Tools\tarnwick.exe fix", not a name the shell does not know.
  if (argc > 0 && argv[0] != nullptr) {
    setToolName(argv[0]);
  }
  // The module's allocator takes its memory from this heap, as in the DLL.
  if (!createModuleHeap()) {
    std::cerr << toolName() << ": cannot create the module's heap\n";
    return exitUsage;
  }
  int exitCode = exitUsage;
  {
    const Utf8Console console;
    // Nothing to do, as from a double-click: say what the program is and how to use it.
    exitCode = argc <= 1 ? introduceWithoutArguments() : runCommandLine(argc, argv);
  }
  destroyModuleHeap();
  return exitCode;
}
