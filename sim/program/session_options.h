// What the commands that load the module share on their command line: the host's working folder
// (--dir) and the module (--module).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

// Which folder --dir names when it is not given.
enum class FolderDefault { current, shippedChecklists };

// Adds --dir (an existing folder) and --module to `command`.
void addSessionOptions(CLI::App& command, std::string& folder, std::string& modulePath,
                       FolderDefault folderDefault);
