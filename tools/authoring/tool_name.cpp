// The tools' own name, set once by the program's entry.
#include "tools/authoring/tool_name.h"

namespace {

std::string& storedName() {
  static std::string name = "tarnwick";
  return name;
}

}  // namespace

const std::string& toolName() {
  return storedName();
}

void setToolName(std::string name) {
  if (!name.empty()) {
    storedName() = std::move(name);
  }
}

std::string commandName(const char* subcommand) {
  return toolName() + " " + subcommand;
}
