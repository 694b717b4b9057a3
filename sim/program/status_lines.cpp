// The status lines' words and the nearest names to a missing one.
#include "sim/program/status_lines.h"

#include <algorithm>

#include "boundary/pilot_controls.h"

namespace {

// Builds the text of the status lines as plain strings, without touching the terminal or keeping
// state between calls. A failed load goes through missingLoadHint, which has closestNames rank the
// folder's names by an edit distance that ignores ASCII case, then joins the best few.
// terminalLine fits any finished text to a width and depends on none of the others.
constexpr size_t namesAfterMissingLoad = 5;

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Insertions, deletions and substitutions that make one name the other.
size_t editDistance(const std::string& a, const std::string& b) {
  // Two rows of the distance table suffice: previous[j] is the cost of turning the first i - 1
  // letters of a into the first j of b, current[j] the same for i letters. `cat` and `Cart` give
  // 1, for the inserted r.
  std::vector<size_t> previous(b.size() + 1);
  std::vector<size_t> current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) {
    previous[j] = j;
  }
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t substitution = previous[j - 1] + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
    }
    std::swap(previous, current);
  }
  // The swap after each row leaves the newest one in previous; with an empty a it is still the
  // starting row, which gives b.size().
  return previous[b.size()];
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    out += (out.empty() ? "" : ", ") + name;
  }
  return out;
}

}  // namespace

std::string terminalLine(const std::string& text, int width) {
  width = std::max(width, 0);
  std::string out;
  int columns = 0;
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // A character is at most as long as its first byte says.
    const size_t longest = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    size_t length = 1;
    // Stopping at the first byte that is no continuation keeps a cut-off character from swallowing
    // its neighbour: after 0xE2, an `A` is still looked at by itself.
    while (length < longest && at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
      ++length;
    }
    // U+0080 to U+009F, the C1 controls, are 0xC2 then 0x80 to 0x9F.
    const bool c1 = byte == 0xC2 && length == 2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
    if (columns == width) {
      break;
    }
    // A byte that continues no character (0x9B among them, an 8-bit control introducer) is no
    // text either.
    const bool stray = (byte & 0xC0) == 0x80;
    if (byte < 0x20 || byte == 0x7F || c1 || stray) {
      out += '?';
    } else {
      out.append(text, at, length);
    }
    // A character counts as one column whatever its byte length, also when shown as `?`: `a`, an
    // escape byte and `[` at width 5 give `a?[` and two spaces.
    ++columns;
    at += length;
  }
  if (columns < width) {
    out.append(static_cast<size_t>(width - columns), ' ');
  }
  return out;
}

std::string placeLine(const PilotPlace& place, bool hasChecklist) {
  if (!hasChecklist) {
    return "no checklist loaded: L loads one";
  }
  if (!place.known) {
    return "the display shows no place in the file as it was loaded";
  }
  std::string line = "section " + std::to_string(place.section) + " of " +
                     std::to_string(place.sections) + ", page " + std::to_string(place.page) +
                     " of " + std::to_string(place.pages) + ", " + std::to_string(place.checked) +
                     " of " + std::to_string(place.items) + " items checked";
  if (place.complete) {
    return line + "; checklist complete";
  }
  // A section done: the key that goes on, which the pilot might not think of.
  if (place.checked == place.items && place.section < place.sections) {
    return line + "; " + controlFor(PilotAction::nextSection).keyCharacter + " goes to section " +
           std::to_string(place.section + 1);
  }
  return line;
}

namespace {

bool continuesCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The columns of UTF-8 text: one for each character, as terminalLine counts them.
size_t columnsOf(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char byte) { return !continuesCharacter(byte); }));
}

// The bytes of the first `columns` characters.
size_t bytesOfColumns(const std::string& text, size_t columns) {
  size_t at = 0;
  for (size_t seen = 0; at < text.size(); ++at) {
    if (!continuesCharacter(text[at]) && seen++ == columns) {
      break;
    }
  }
  return at;
}

// The most of `text` that fits `width` columns, ended at a space where one lets it fill two thirds
// of the line at least; within a word otherwise, since a long word (a path) shows more of itself
// so than on a line of its own. What follows, without that space, goes in `rest`.
std::string firstLine(const std::string& text, size_t width, std::string* rest) {
  if (columnsOf(text) <= width) {
    rest->clear();
    return text;
  }
  const size_t fits = bytesOfColumns(text, width);
  const size_t space = text.rfind(' ', fits);
  const bool atSpace =
      space != std::string::npos && 3 * columnsOf(text.substr(0, space)) >= 2 * width;
  const size_t end = atSpace ? space : fits;
  const size_t next = text.find_first_not_of(' ', end);
  *rest = next == std::string::npos ? std::string() : text.substr(next);
  return text.substr(0, end);
}

// One line of `width` columns: the text, or as much of it as fits before a space and "…".
std::string lastLine(const std::string& text, size_t width) {
  if (columnsOf(text) <= width || width == 0) {
    return text;
  }
  std::string rest;
  return firstLine(text, width - 1, &rest) + "\u2026";
}

}  // namespace

std::string statusLine(const std::string& text, int width) {
  return lastLine(text, static_cast<size_t>(std::max(width, 0)));
}

std::vector<std::string> saidLines(const std::string& said, const std::string& hint, int width) {
  const size_t columns = static_cast<size_t>(std::max(width, 0));
  if (!hint.empty() || columnsOf(said) <= columns) {
    return {lastLine(said, columns), lastLine(hint, columns)};
  }
  std::string rest;
  const std::string first = firstLine(said, columns, &rest);
  return {first, lastLine(rest, columns)};
}

std::vector<std::string> closestNames(const std::string& wanted,
                                      const std::vector<std::string>& names, size_t most) {
  std::vector<std::pair<size_t, std::string>> ranked;
  for (const std::string& name : names) {
    ranked.emplace_back(editDistance(wanted, name), name);
  }
  std::sort(ranked.begin(), ranked.end());
  std::vector<std::string> closest;
  for (size_t k = 0; k < ranked.size() && k < most; ++k) {
    closest.push_back(ranked[k].second);
  }
  return closest;
}

std::string missingLoadHint(const std::string& entry, const std::vector<std::string>& names,
                            const std::string& folder) {
  if (names.empty()) {
    return folder + " holds no checklist (.txt file)";
  }
  // This match is exact in case, unlike the ranking: `Taxi` brings the advice only if `Taxi.txt`
  // is there, though `taxi.txt` can still appear among the closest names.
  const std::string meant = entry + ".txt";
  const bool lacksExtension = std::find(names.begin(), names.end(), meant) != names.end();
  const std::string holds =
      folder + " holds " + joined(closestNames(entry, names, namesAfterMissingLoad));
  return lacksExtension ? "type " + meant + " (with .txt); " + holds : holds;
}

std::string promptFolderLine(const std::string& folder) {
  return "the load prompt (L) reads " + folder;
}

std::vector<std::string> findingsWindow(const std::vector<std::string>& lines, size_t* first,
                                        size_t room) {
  if (lines.size() <= room) {
    *first = 0;
    return lines;
  }
  if (room < 2) {
    *first = 0;
    return room == 0 ? std::vector<std::string>()
                     : std::vector<std::string>{"(" + std::to_string(lines.size()) +
                                                " lines: a taller terminal shows them)"};
  }
  // From the last page's first line on, one row says what stands above and the rest hold lines.
  *first = std::min(*first, lines.size() - (room - 1));
  std::vector<std::string> shown;
  if (*first > 0) {
    shown.push_back("(" + std::to_string(*first) + " lines above: PgUp)");
  }
  const size_t rowsLeft = room - shown.size();
  const bool moreBelow = *first + rowsLeft < lines.size();
  const size_t count = moreBelow ? rowsLeft - 1 : rowsLeft;
  shown.insert(shown.end(), lines.begin() + static_cast<std::ptrdiff_t>(*first),
               lines.begin() + static_cast<std::ptrdiff_t>(*first + count));
  if (moreBelow) {
    shown.push_back("(" + std::to_string(lines.size() - *first - count) + " more lines: PgDn)");
  }
  return shown;
}
