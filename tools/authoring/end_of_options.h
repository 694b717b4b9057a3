// `--`, the usual end of options, for both programs' command lines. CLI11 takes `--` only before a
// subcommand's first operand (after one, it hands the rest back to the main command, which
// refuses them), so each program's main splits its command line at the first `--` itself: the
// parser sees what stands before it, and the subcommand takes what follows as operands, whatever
// they look like (a file named "-x.txt", say).
#pragma once

#include <string>
#include <vector>

struct SplitCommandLine {
  std::vector<char*> arguments;       // argv up to the first `--` after the subcommand's name
  std::vector<std::string> operands;  // what follows it
};

SplitCommandLine splitAtEndOfOptions(int argc, char** argv);

// The operands after `--` of this run, which the subcommand takes with its own.
void setOperandsAfterEndOfOptions(std::vector<std::string> operands);
const std::vector<std::string>& operandsAfterEndOfOptions();
