// Splitting a command line at its first `--`.
#include "tools/authoring/end_of_options.h"

#include <string.h>

namespace {

std::vector<std::string> afterEndOfOptions;

}  // namespace

SplitCommandLine splitAtEndOfOptions(int argc, char** argv) {
  SplitCommandLine split;
  bool ended = false;
  for (int k = 0; k < argc; ++k) {
    // argv[1] is the subcommand's name; a `--` before it is the parser's to refuse.
    if (!ended && k >= 2 && strcmp(argv[k], "--") == 0) {
      ended = true;
    } else if (ended) {
      split.operands.emplace_back(argv[k]);
    } else {
      split.arguments.push_back(argv[k]);
    }
  }
  return split;
}

void setOperandsAfterEndOfOptions(std::vector<std::string> operands) {
  afterEndOfOptions = std::move(operands);
}

const std::vector<std::string>& operandsAfterEndOfOptions() {
  return afterEndOfOptions;
}
