// Fixing a checklist's bytes: UTF-8 to Windows-1252, CR LF line ends, no final empty item.
#include "tools/fix/checklist_fix.h"

#include <stdio.h>

#include <algorithm>

#include "tools/authoring/code_page.h"
#include "tools/authoring/text_encoding.h"
#include "tools/check/checklist_check.h"

namespace {

constexpr char lineFeed = '\n';
constexpr char carriageReturn = '\r';
const std::string byteOrderMark = "\xEF\xBB\xBF";
const std::string lineEnd = "\r\n";
// Lines named one by one before the rest are counted.
constexpr size_t linesNamed = 5;

// Line numbers as an editor counts them: CR LF, a lone LF and a lone CR each end a line.
class LineCounter {
 public:
  explicit LineCounter(const std::string& text) {
    for (size_t at = 0; at < text.size(); ++at) {
      const bool crBeforeLf =
          text[at] == carriageReturn && at + 1 < text.size() && text[at + 1] == lineFeed;
      if ((text[at] == lineFeed || text[at] == carriageReturn) && !crBeforeLf) {
        lineStarts_.push_back(at + 1);
      }
    }
  }

  int32_t lineOf(size_t offset) const {
    return static_cast<int32_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
                                lineStarts_.begin());
  }
  size_t startOf(int32_t line) const { return lineStarts_[static_cast<size_t>(line - 1)]; }

 private:
  std::vector<size_t> lineStarts_{0};
};

std::string codePointName(uint32_t codePoint) {
  char name[16];
  snprintf(name, sizeof name, "U+%04X", codePoint);
  return name;
}

// " (lines 4, 9 and 12)", the first few then how many more; nothing for a single line, which the
// change's own FILE:LINE already names.
std::string lineList(const std::vector<int32_t>& lines) {
  if (lines.size() < 2) {
    return "";
  }
  std::string out = " (lines ";
  for (size_t k = 0; k < lines.size() && k < linesNamed; ++k) {
    const bool last = k + 1 == lines.size();
    out += (k == 0 ? "" : last ? " and " : ", ") + std::to_string(lines[k]);
  }
  if (lines.size() > linesNamed) {
    out += " and " + std::to_string(lines.size() - linesNamed) + " more";
  }
  return out + ")";
}

bool removeByteOrderMark(std::string* text, FixResult* result) {
  if (text->compare(0, byteOrderMark.size(), byteOrderMark) != 0) {
    return false;
  }
  text->erase(0, byteOrderMark.size());
  result->changes.push_back({1,
                             "removed the UTF-8 byte order mark, which the cockpit would "
                             "draw as \"ï»¿\""});
  return true;
}

// Gives false, with the result refused, when a character has no Windows-1252 form.
bool convertToWindows1252(std::string* text, bool transliterate, FixResult* result) {
  if (!hasBytesAbove7F(*text) || !isValidUtf8(*text)) {
    return true;  // already 8-bit text: the file is taken to be Windows-1252
  }
  const LineCounter lines(*text);
  std::vector<int32_t> converted;
  for (size_t at = 0; at < text->size(); ++at) {
    const int32_t line = lines.lineOf(at);
    if (static_cast<uint8_t>((*text)[at]) > 0x7F &&
        (converted.empty() || converted.back() != line)) {
      converted.push_back(line);
    }
  }
  CodePageConversion conversion = utf8ToWindows1252(*text, transliterate);
  if (!conversion.converted) {
    const int32_t line = lines.lineOf(conversion.failedAt);
    const Utf8Character character = utf8CharacterAt(*text, conversion.failedAt);
    result->refused = true;
    result->refusedLine = line;
    result->refusedColumn =
        static_cast<int32_t>(utf8Characters(*text, lines.startOf(line), conversion.failedAt)) + 1;
    result->reason = "\"" + text->substr(conversion.failedAt, character.length) + "\" (" +
                     codePointName(character.codePoint) + "): " + conversion.reason +
                     "; write it otherwise, or let --translit choose a likeness";
    return false;
  }
  *text = std::move(conversion.bytes);
  result->changes.push_back(
      {converted.front(), std::string("converted from UTF-8 to Windows-1252") +
                              (transliterate ? ", transliterating what it lacks" : "") +
                              lineList(converted)});
  return true;
}

// "3 line ends LF to CR LF (lines 1, 4 and 9)", "1 line end CR to CR LF".
std::string lineEndChange(const std::vector<int32_t>& lines, const char* written) {
  return std::to_string(lines.size()) + (lines.size() == 1 ? " line end " : " line ends ") +
         written + " to CR LF" + lineList(lines);
}

void makeLineEndsCrLf(std::string* text, FixResult* result) {
  const LineCounter lines(*text);
  std::string out;
  out.reserve(text->size() + text->size() / 8);
  std::vector<int32_t> lineFeeds;
  std::vector<int32_t> carriageReturns;
  for (size_t at = 0; at < text->size(); ++at) {
    const char c = (*text)[at];
    if (c == carriageReturn && at + 1 < text->size() && (*text)[at + 1] == lineFeed) {
      out += lineEnd;
      ++at;
    } else if (c == lineFeed || c == carriageReturn) {
      (c == lineFeed ? lineFeeds : carriageReturns).push_back(lines.lineOf(at));
      out += lineEnd;
    } else {
      out += c;
    }
  }
  if (!lineFeeds.empty()) {
    result->changes.push_back({lineFeeds.front(), lineEndChange(lineFeeds, "LF")});
  }
  if (!carriageReturns.empty()) {
    result->changes.push_back({carriageReturns.front(), lineEndChange(carriageReturns, "CR")});
  }
  *text = std::move(out);
}

// The module's own reading decides: only a final line end that makes an empty item goes.
void removeFinalEmptyItem(std::string* text, FixResult* result) {
  if (text->size() < lineEnd.size() ||
      text->compare(text->size() - lineEnd.size(), lineEnd.size(), lineEnd) != 0) {
    return;
  }
  const FileCheck check = checkChecklistBytes("", *text, false, CheckSettings{});
  const auto finalItem =
      std::find_if(check.diagnostics.begin(), check.diagnostics.end(),
                   [](const Diagnostic& d) { return d.kind == finalLineEndKind; });
  if (finalItem == check.diagnostics.end()) {
    return;
  }
  text->resize(text->size() - lineEnd.size());
  result->changes.push_back(
      {finalItem->line - 1, "removed the final line end, which made an empty last item"});
}

// A byte that no text file holds: the C0 controls but the tab, the line ends, the form feed and
// the end-of-file mark of old editors (0x1A), and DEL. An executable, an image or random bytes
// hold some within their first few hundred bytes.
bool isControlByte(uint8_t byte) {
  const bool textControl =
      byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' || byte == 0x1A;
  return (byte < 0x20 && !textControl) || byte == 0x7F;
}

std::string byteName(uint8_t byte) {
  char name[8];
  snprintf(name, sizeof name, "0x%02X", byte);
  return name;
}

// Gives false, with the result refused, when the bytes are no text: nothing is written then, so
// fix over a folder leaves whatever else lies there as it is.
bool isText(const std::string& text, FixResult* result) {
  const auto control = std::find_if(text.begin(), text.end(),
                                    [](char c) { return isControlByte(static_cast<uint8_t>(c)); });
  if (control == text.end()) {
    return true;
  }
  const size_t at = static_cast<size_t>(control - text.begin());
  const LineCounter lines(text);
  const uint8_t byte = static_cast<uint8_t>(*control);
  result->refused = true;
  result->refusedLine = lines.lineOf(at);
  result->refusedColumn = static_cast<int32_t>(at - lines.startOf(result->refusedLine)) + 1;
  result->reason = (byte == 0 ? std::string("a NUL byte") : "the control byte " + byteName(byte)) +
                   ": this is no text file, so no checklist";
  return false;
}

// Gives false, with the result refused, when the module finds no marker line in the fixed text:
// text without one is no checklist (a note, a script), whatever its line ends.
bool isChecklist(const std::string& text, FixResult* result) {
  const FileCheck check = checkChecklistBytes("", text, false, CheckSettings{});
  if (check.outcome != LoadOutcome::noMarkerLine) {
    return true;
  }
  result->refused = true;
  result->refusedLine = 1;
  result->refusedColumn = 1;
  result->reason = "no line after the heading holds an underscore, so this is no checklist";
  return false;
}

}  // namespace

FixResult fixChecklist(const std::string& bytes, bool transliterate) {
  FixResult result;
  std::string text = bytes;
  if (!isText(text, &result)) {
    return result;
  }
  removeByteOrderMark(&text, &result);
  if (!convertToWindows1252(&text, transliterate, &result)) {
    return result;
  }
  makeLineEndsCrLf(&text, &result);
  if (!isChecklist(text, &result)) {
    result.changes.clear();
    return result;
  }
  removeFinalEmptyItem(&text, &result);
  std::stable_sort(result.changes.begin(), result.changes.end(),
                   [](const FixChange& a, const FixChange& b) { return a.line < b.line; });
  result.bytes = std::move(text);
  return result;
}
