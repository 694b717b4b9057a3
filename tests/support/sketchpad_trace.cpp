// The legacy trace translated into today's host's (sketchpad_trace.h).
#include "tests/support/sketchpad_trace.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

const std::string versionLine = "Date2Int \"Feb  6 2005\"";
const std::string padVersionQueryLine = "Sketchpad::GetTextWidth \"_SkpVerInfo\" 0";

// The line with its first words replaced when it starts with `from`.
bool replacePrefix(std::string& line, const std::string& from, const std::string& to) {
  // Searching backwards from position 0 can match only at the start of the line.
  if (line.rfind(from, 0) != 0) {
    return false;
  }
  line = to + line.substr(from.size());
  return true;
}

// The bytes of a trace's quoted text, its \xHH escapes undone.
std::string unquoted(const std::string& quoted) {
  std::string bytes;
  for (size_t k = 1; k + 1 < quoted.size(); ++k) {
    if (quoted[k] == '\\' && k + 3 < quoted.size()) {
      bytes += static_cast<char>(std::stoi(quoted.substr(k + 2, 2), nullptr, 16));
      k += 3;
    } else {
      bytes += quoted[k];
    }
  }
  return bytes;
}

std::string quotedAsTraced(const std::string& bytes) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\') {
      out += c;
    } else {
      out += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
    }
  }
  return out + "\"";
}

// Each byte above 0x7F as the UTF-8 of the code point of its number.
std::string asUtf8(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte <= 0x7F) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

struct DisplaySize {
  long width = 256;
  long height = 256;
};

// A position of the 256 x 256 layout on a display side: in proportion, to the nearest pixel, halves
// up; a side above 65,535 counts as 65,535.
long scaled(long position, long side) {
  return (position * std::min(side, 65535L) + 128) / 256;
}

// "TextOutA X Y N "TEXT"" as the pad is handed it: nothing for N of 0 or less, else at the place
// in proportion to the display and TEXT in UTF-8.
std::optional<std::string> textForThePad(const std::string& line, const DisplaySize& size) {
  std::istringstream fields(line.substr(std::string("TextOutA ").size()));
  int x = 0;
  int y = 0;
  int count = 0;
  fields >> x >> y >> count;
  if (count <= 0) {
    return std::nullopt;
  }
  const size_t quote = line.find('"');
  const std::string text = asUtf8(unquoted(line.substr(quote)));
  return "Sketchpad::Text " + std::to_string(scaled(x, size.width)) + " " +
         std::to_string(scaled(y, size.height)) + " " + std::to_string(text.size()) + " " +
         quotedAsTraced(text);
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
  std::map<int, DisplaySize> sizes;  // by display index
  std::optional<DisplaySize> made;   // by the last MFD::MFD line, until its result gives the index
  DisplaySize drawn;                 // the display the frame being read is drawn on
  RedrawRequests requests;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "MFD::MFD") {
      DisplaySize size;
      words >> size.width >> size.height;
      made = size;
    } else if (word == "=" && made) {
      int index = 0;
      if (words >> index) {
        sizes[index] = *made;
      }
      made.reset();
    } else if (word == ">" && (words >> word) && word == "redraw") {
      int index = 0;
      words >> index;
      drawn = sizes[index];
    }
    if (!versionMoved && line == versionLine) {
      versionMoved = true;
      continue;
    }
    for (const std::string& request : requests.before(line)) {
      lines.push_back(request);
    }
    if (line.rfind("TextOutA ", 0) == 0) {
      if (std::optional<std::string> text = textForThePad(line, drawn)) {
        lines.push_back(*text);
      }
      continue;
    }
    lines.push_back(registeredToday(translated(line)));
    if (line.rfind("MFD::Title ", 0) == 0) {
      lines.push_back(padVersionQueryLine);
    }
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

std::string withoutLoadRefusalRows(const std::string& currentTrace) {
  std::vector<std::string> lines;
  std::istringstream in(currentTrace);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  std::string out;
  for (size_t k = 0; k < lines.size(); ++k) {
    const bool refusalRow = k + 2 < lines.size() && lines[k] == "Sketchpad::SetBackgroundMode 0" &&
                            lines[k + 1] == "Sketchpad::SetTextColor 0x00FFFF" &&
                            lines[k + 2].rfind("Sketchpad::Text ", 0) == 0 &&
                            lines[k + 2].find(" \"Not loaded: ") != std::string::npos;
    if (refusalRow) {
      k += 2;
      continue;
    }
    out += lines[k] + '\n';
  }
  return out;
}
