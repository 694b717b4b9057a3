// The name the authoring tools call themselves by in their messages and advice: "tarnwick" for
// the Linux program, and on Windows the program as it was run ("Tools\tarnwick.exe"), so that a
// command they suggest can be typed as it stands.
#pragma once

#include <string>

const std::string& toolName();
void setToolName(std::string name);

// "tarnwick fix", "Tools\tarnwick.exe check": the tool's name and a subcommand.
std::string commandName(const char* subcommand);
