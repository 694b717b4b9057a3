// The legacy trace translated into today's host's (sketchpad_trace.h).
#include "tests/support/sketchpad_trace.h"

#include <sstream>
#include <utility>
#include <vector>

namespace {

// Rewrites a trace line by line, renaming the leading call and moving the first line equal to this
// one up behind an opening "InitLib". The line is inserted there even when the input held none.
const std::string versionLine = "Date2Int \"Feb  6 2005\"";

// The line with its first words replaced when it starts with `from`.
bool replacePrefix(std::string& line, const std::string& from, const std::string& to) {
  // Searching backwards from position 0 can match only at the start of the line.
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
      // At most one rename applies to a line; the rest of it is kept, so "TextOutA 5 7" becomes
      // "Sketchpad::Text 5 7".
      break;
    }
  }
  return line;
}

}  // namespace

std::string asSketchpadTrace(const std::string& legacyTrace) {
  std::vector<std::string> lines;
  std::istringstream in(legacyTrace);
  bool versionMoved = false;
  for (std::string line; std::getline(in, line);) {
    // Only the first match is dropped; later ones stay in place.
    if (!versionMoved && line == versionLine) {
      versionMoved = true;
      continue;
    }
    lines.push_back(translated(line));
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
