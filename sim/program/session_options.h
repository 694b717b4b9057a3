// What the commands that load the module share on their command line: the host's working folder
// (--dir), by default the folder of the shipped checklists, and the module (--module).
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

// Adds --dir (an existing folder) and --module to `command`.
void addSessionOptions(CLI::App& command, std::string& folder, std::string& modulePath);

// The working folder a command enters: `folder` as given, else the folder of the shipped
// checklists, else the current one.
std::string workingFolderOr(const std::string& folder);

// Appends the operands given after `--` (tools/authoring/end_of_options.h) to `operands`.
void takeOperandsAfterEndOfOptions(std::vector<std::string>* operands);
