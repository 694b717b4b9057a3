// The legacy trace translated into today's host's (sketchpad_trace.h).
#include "tests/support/sketchpad_trace.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

namespace {

const std::string versionLine = "Date2Int \"Feb  6 2005\"";

// The line with its first words replaced when it starts with `from`.
bool replacePrefix(std::string& line, const std::string& from, const std::string& to) {
  if (line.rfind(from, 0) != 0) {
    return false;
  }
  line = to + line.substr(from.size());
  return true;
}

std::string translated(std::string line) {
  const std::pair<const char*, const char*> renamed[] = {
      {"MFD::Title ", "MFD2::Title "},
      {"SetBkMode 1", "Sketchpad::SetBackgroundMode 0"},
      {"SetBkMode 2", "Sketchpad::SetBackgroundMode 1"},
      {"SetTextColor ", "Sketchpad::SetTextColor "},
      {"SetBkColor ", "Sketchpad::SetBackgroundColor "},
      {"TextOutA ", "Sketchpad::Text "},
  };
  for (const auto& [from, to] : renamed) {
    if (replacePrefix(line, from, to)) {
      break;
    }
  }
  return line;
}

// Today's host has the registration with a context, which the module then prefers.
std::string registeredToday(const std::string& line) {
  const std::string legacy = "oapiRegisterMFDMode ";
  return line.rfind(legacy, 0) == 0
             ? "oapiRegisterMFDMode MFDMODESPECEX " + line.substr(legacy.size()) + " context null"
             : line;
}

// The open displays and the action under way, read from the echo and result lines, for the
// redraws a display asks today's host for: after a key or a button it consumed, and on every open
// display after the load prompt's callback.
class RedrawRequests {
 public:
  // The lines of requests that come before `line`.
  std::vector<std::string> before(const std::string& line) {
    std::vector<std::string> requests;
    std::string name;
    int display = -1;
    std::istringstream(line.rfind("> ", 0) == 0 ? line.substr(2) : action_) >> name >> display;
    if (line.rfind("> ", 0) == 0) {
      action_ = line.substr(2);
      if (name == "close") {
        open_.erase(std::remove(open_.begin(), open_.end(), display), open_.end());
      }
      return requests;
    }
    if (line.rfind("= ", 0) != 0) {
      return requests;
    }
    if ((name == "key" || name == "button") && line == "= true") {
      requests.push_back(request(display));
    } else if (name == "input") {
      for (const int open : open_) {
        requests.push_back(request(open));
      }
    } else if ((name == "open" || name == "message") && line != "= null") {
      open_.push_back(std::stoi(line.substr(2)));
    }
    return requests;
  }

 private:
  static std::string request(int display) {
    return "MFD::InvalidateDisplay " + std::to_string(display);
  }

  std::string action_;
  std::vector<int> open_;
};

}  // namespace

std::string asSketchpadTrace(const std::string& legacyTrace) {
  std::vector<std::string> lines;
  std::istringstream in(legacyTrace);
  bool versionMoved = false;
  RedrawRequests requests;
  for (std::string line; std::getline(in, line);) {
    if (!versionMoved && line == versionLine) {
      versionMoved = true;
      continue;
    }
    for (const std::string& request : requests.before(line)) {
      lines.push_back(request);
    }
    lines.push_back(registeredToday(translated(line)));
    if (lines.size() == 1 && line == "InitLib") {
      lines.push_back(versionLine);
    }
  }
  std::string out;
  for (const std::string& line : lines) {
    out += line + '\n';
  }
  return out;
}
