// The introduction of `tarnwick.exe` run without arguments.
#include "tools/win32/introduction.h"

#include <windows.h>

#include <iostream>
#include <string>

#include "sim/kernel/exit_codes.h"
#include "tools/authoring/tool_name.h"

namespace {

// Explorer starts a console program in a console of its own, whose list of processes holds it
// alone; started from a Command Prompt it shares that console with cmd.exe (or PowerShell).
// Without a console at all (output to a pipe) the count is 0.
bool aloneOnConsole() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace

int introduceWithoutArguments() {
  const bool alone = aloneOnConsole();
  // From Explorer the author stands in no folder yet: the commands are those typed in the
  // simulator's folder, where the zip puts this program in Tools\.
  const std::string name = alone ? std::string("Tools\\tarnwick.exe") : toolName();
  std::cerr
      << "tarnwick.exe: the checklist authors' tools of the Tarnwick display module. It tells\n"
         "what the module will make of a checklist file, and repairs what can be repaired\n"
         "mechanically.\n\n"
         "It runs in a Command Prompt. Open one in the simulator's folder (in Explorer, type cmd\n"
         "in the folder's address bar and press Enter), then type, for example:\n\n"
         "  "
      << name << " check Checklist\\mylist.txt\n  " << name << " fix Checklist\\mylist.txt\n  "
      << name
      << " --help\n\n"
         "check tells each pitfall of the file with its line; fix rewrites the file into the form\n"
         "the cockpit wants (Windows-1252, CR LF line ends); --help lists both, and check --help\n"
         "and fix --help their options.\n";
  if (alone) {
    std::cerr << "\nPress Enter to close this window.\n";
    std::string line;
    std::getline(std::cin, line);
  }
  return exitUsage;
}
