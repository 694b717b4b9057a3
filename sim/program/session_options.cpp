// The --dir and --module options of `trace`, `render` and `run`.
#include "sim/program/session_options.h"

void addSessionOptions(CLI::App& command, std::string& folder, std::string& modulePath,
                       FolderDefault folderDefault) {
  const char* folderHelp =
      folderDefault == FolderDefault::current
          ? "The host's working folder, under which Checklist\\ lies (default: the current folder)"
          : "The host's working folder, under which Checklist\\ lies (default: the folder of the "
            "shipped checklists: the build folder, or <prefix>/share/tarnwick when installed)";
  command.add_option("--dir", folder, folderHelp)->check(CLI::ExistingDirectory);
  command.add_option("--module", modulePath,
                     "The module to load (default: Tarnwick.so beside this program)");
}
