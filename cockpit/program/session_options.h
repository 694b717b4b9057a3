// What the commands that load the module share on their command line: the host's working folder
// (--dir), by default the folder of the shipped checklists, the module (--module) and the way the
// host drives it (--host).
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "standin/kernel/host_constants.h"

// Adds --dir (an existing folder), --module and --host (legacy or current) to `command`.
void addSessionOptions(CLI::App& command, std::string& folder, std::string& modulePath,
                       HostStyle& hostStyle);

// The working folder a command enters: `folder` as given, else the folder of the shipped
// checklists, else the current one.
std::string workingFolderOr(const std::string& folder);

// Appends the operands given after `--` (tools/authoring/end_of_options.h) to `operands`.
void takeOperandsAfterEndOfOptions(std::vector<std::string>* operands);
