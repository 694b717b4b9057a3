// Fixing a checklist's bytes: UTF-8 to Windows-1252, CR LF line ends, no final empty item.
#include "tools/fix/checklist_fix.h"

#include <algorithm>

#include "tools/authoring/character_verdict.h"
#include "tools/authoring/code_page.h"
#include "tools/authoring/likeness.h"
#include "tools/authoring/text_encoding.h"
#include "tools/authoring/tool_name.h"
#include "tools/authoring/utf16_text.h"
#include "tools/check/checklist_check.h"
#include "tools/check/message_texts.h"

namespace {

constexpr char lineFeed = '\n';
constexpr char carriageReturn = '\r';
constexpr char endMark = '\x1A';
constexpr size_t byteOrderMarkLength = 3;
const std::string lineEnd = "\r\n";
// Lines named one by one before the rest are counted.
constexpr size_t linesNamed = 5;

// Line numbers as check counts them, as the module reads the file: a line ends at its LF (alone
// or after a CR); a lone CR stays in its line as a character.
class LineCounter {
 public:
  explicit LineCounter(const std::string& text) {
    for (size_t at = 0; at < text.size(); ++at) {
      if (text[at] == lineFeed) {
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
  if (!startsWithByteOrderMark(*text)) {
    return false;
  }
  text->erase(0, byteOrderMarkLength);
  result->changes.push_back(
      {1, words(Text::removedByteOrderMark, {words(Text::byteOrderMarkFinding)})});
  return true;
}

// Each character of a UTF-8 file that Windows-1252 lacks, by the verdict check gives it.
void refuseLackingCharacters(const std::string& text, const LineCounter& lines, FixResult* result) {
  for (const CharacterAbove7F& character : charactersAbove7F(text, FileCoding::utf8)) {
    if (character.verdict != CharacterVerdict::noWindows1252) {
      continue;
    }
    const int32_t line = lines.lineOf(character.offset);
    const auto column =
        static_cast<int32_t>(utf8Characters(text, lines.startOf(line), character.offset)) + 1;
    result->refusals.push_back(
        {line, column,
         words(Text::lackingCharacter,
               {printableUtf8(text.substr(character.offset, character.length)),
                codePointName(character.codePoint), commandName("fix") + " --translit",
                printableUtf8(likenessOf(character.codePoint))})});
  }
  result->refused = !result->refusals.empty();
}

// A UTF-8 file becomes Windows-1252; 8-bit text is taken to be Windows-1252 already. A character
// Windows-1252 lacks is refused unless `transliterate`; the rest of the fix still goes on, written
// with likenesses, so that every change it would make is told.
// `told`: the conversion is told already (read from UTF-16, the whole file is converted).
void convertToWindows1252(std::string* text, bool transliterate, bool told, FixResult* result) {
  if (fileCoding(*text) != FileCoding::utf8) {
    return;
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
  if (!transliterate) {
    refuseLackingCharacters(*text, lines, result);
  }
  // The likenesses come from our own table, so that every system writes the same bytes.
  CodePageConversion conversion =
      utf8ToWindows1252(transliterate || result->refused ? withLikenesses(*text) : *text);
  if (!conversion.converted) {
    // Valid UTF-8 converts, with likenesses where needed; only the system can fail it here.
    result->refused = true;
    result->refusals.push_back({lines.lineOf(conversion.failedAt), 1, conversion.reason});
    return;
  }
  *text = std::move(conversion.bytes);
  if (told) {
    return;
  }
  result->changes.push_back(
      {converted.front(),
       words(transliterate ? Text::convertedWithLikenesses : Text::convertedToWindows1252,
             {words(Text::utf8Finding), lineList(converted)})});
}

// "3 line ends LF to CR LF (lines 1, 4 and 9)", "1 line end CR to CR LF".
std::string lineEndChange(const std::vector<int32_t>& lines, const char* written) {
  return words(Text::lineEndsToCrLf,
               {std::to_string(lines.size()) + (lines.size() == 1 ? " line end" : " line ends"),
                written, lineList(lines)});
}

// Where each line of the fixed text begins in the text before its line ends were made CR LF: a
// lone CR made a line end splits a line of the file in two. Index 0 is line 1.
struct LineOrigin {
  int32_t line;    // of the file as it was
  int32_t column;  // the bytes of that line before this one's first
};
typedef std::vector<LineOrigin> LineOrigins;

// A finding check tells at LINE:COLUMN of the fixed text, where the file as it was has it.
FixChange changeAt(const LineOrigins& origins, int32_t line, int32_t column, std::string message) {
  if (line < 1 || static_cast<size_t>(line) > origins.size()) {
    return {line, std::move(message), column};
  }
  const LineOrigin& origin = origins[static_cast<size_t>(line - 1)];
  return {origin.line, std::move(message), column > 0 ? column + origin.column : column};
}

void noteOnce(std::vector<int32_t>* lines, int32_t line) {
  if (lines->empty() || lines->back() != line) {
    lines->push_back(line);
  }
}

LineOrigins makeLineEndsCrLf(std::string* text, FixResult* result) {
  std::string out;
  out.reserve(text->size() + text->size() / 8);
  std::vector<int32_t> lineFeeds;
  std::vector<int32_t> carriageReturns;
  size_t loneCarriageReturns = 0;
  LineOrigins origins = {{1, 0}};
  int32_t line = 1;
  size_t lineStart = 0;
  for (size_t at = 0; at < text->size(); ++at) {
    const char c = (*text)[at];
    if (c == carriageReturn && at + 1 < text->size() && (*text)[at + 1] == lineFeed) {
      out += lineEnd;
      ++at;
    } else if (c == lineFeed) {
      lineFeeds.push_back(line);
      out += lineEnd;
    } else if (c == carriageReturn) {
      noteOnce(&carriageReturns, line);
      ++loneCarriageReturns;
      out += lineEnd;
      origins.push_back({line, static_cast<int32_t>(at + 1 - lineStart)});
      continue;
    } else {
      out += c;
      continue;
    }
    lineStart = at + 1;
    origins.push_back({++line, 0});
  }
  if (!lineFeeds.empty()) {
    result->changes.push_back({lineFeeds.front(), lineEndChange(lineFeeds, "LF")});
  }
  if (!carriageReturns.empty()) {
    const size_t count = loneCarriageReturns;
    result->changes.push_back(
        {carriageReturns.front(),
         words(Text::carriageReturnsToCrLf,
               {words(Text::loneCarriageReturnFinding),
                std::to_string(count) + (count == 1 ? " line end" : " line ends"),
                lineList(carriageReturns)})});
  }
  *text = std::move(out);
  return origins;
}

// The module's own reading decides: only a final line end that makes an empty item goes. The
// module's input ends at the file's end or at a 0x1A byte, whichever comes first. `check` is the
// module's reading of `text`.
void removeFinalEmptyItem(const FileCheck& check, const LineOrigins& origins, std::string* text,
                          FixResult* result) {
  const size_t inputEnd = std::min(text->find(endMark), text->size());
  if (inputEnd < lineEnd.size() ||
      text->compare(inputEnd - lineEnd.size(), lineEnd.size(), lineEnd) != 0) {
    return;
  }
  const auto finalItem =
      std::find_if(check.diagnostics.begin(), check.diagnostics.end(),
                   [](const Diagnostic& d) { return d.kind == finalLineEndKind; });
  if (finalItem == check.diagnostics.end()) {
    return;
  }
  text->erase(inputEnd - lineEnd.size(), lineEnd.size());
  result->changes.push_back(changeAt(origins, finalItem->line, 0,
                                     words(Text::removedFinalLineEnd, {finalItem->finding})));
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
  const int32_t line = lines.lineOf(at);
  result->refused = true;
  result->refusals.push_back({line, static_cast<int32_t>(at - lines.startOf(line)) + 1,
                              words(Text::refusedNoText, {noTextByteFinding(byte)})});
  return false;
}

// Gives false, with the result refused, when the module finds no marker line in the fixed text:
// text without one is no checklist (a note, a script), whatever its line ends. `check` is the
// module's reading of that text.
bool isChecklist(const FileCheck& check, const LineOrigins& origins, FixResult* result) {
  if (check.outcome != LoadOutcome::noMarkerLine) {
    return true;
  }
  const auto noMarker =
      std::find_if(check.diagnostics.begin(), check.diagnostics.end(),
                   [](const Diagnostic& d) { return d.kind == noMarkerLineKind; });
  const int32_t line =
      noMarker == check.diagnostics.end() ? 1 : changeAt(origins, noMarker->line, 0, "").line;
  result->refused = true;
  result->refusals = {{line, 0, words(Text::refusedNoMarkerLine, {words(Text::noMarkerFinding)})}};
  return false;
}

// Gives false, with the result refused, for a script: its first line names the program that runs
// it, and CR LF line ends would keep it from running.
bool isNoScript(const std::string& text, FixResult* result) {
  if (text.compare(0, 2, "#!") != 0) {
    return true;
  }
  result->refused = true;
  result->refusals = {{1, 0, words(Text::refusedScript)}};
  return false;
}

// The colour codes that differ from one only in case: the module draws them black, and the
// author meant the code in capitals. `check` is the module's reading of `text`, whose lines
// (CR LF by now) it counts.
void makeColourCodesUpperCase(const FileCheck& check, const LineOrigins& origins, std::string* text,
                              FixResult* result) {
  const LineCounter lines(*text);
  for (const Diagnostic& repair : check.repairs) {
    if (repair.kind != unknownColourCodeKind) {
      continue;
    }
    const size_t at = lines.startOf(repair.line) + static_cast<size_t>(repair.column - 1);
    text->replace(at, repair.fixedText.size(), repair.fixedText);
    result->changes.push_back(
        changeAt(origins, repair.line, repair.column,
                 words(Text::madeColourCodeUpperCase, {repair.finding, repair.fixedText})));
  }
}

}  // namespace

FixResult fixChecklist(const std::string& bytes, bool transliterate) {
  FixResult result;
  // UTF-16 is read into UTF-8 first, which is then converted as any UTF-8 file.
  const Utf16Form utf16 = utf16FormOf(bytes);
  std::string text = utf16.order == Utf16Order::none ? bytes : utf16ToUtf8(bytes, utf16);
  if (utf16.order != Utf16Order::none) {
    const std::string finding =
        words(Text::utf16Finding, {utf16FormName(utf16), utf16NotepadName(utf16)});
    result.changes.push_back({1, words(Text::convertedFromUtf16, {finding})});
  }
  if (!isText(text, &result) || !isNoScript(text, &result)) {
    return result;
  }
  removeByteOrderMark(&text, &result);
  convertToWindows1252(&text, transliterate, utf16.order != Utf16Order::none, &result);
  const LineOrigins origins = makeLineEndsCrLf(&text, &result);
  const FileCheck check = checkChecklistBytes("", text, false, CheckSettings{});
  if (!isChecklist(check, origins, &result)) {
    result.changes.clear();
    return result;
  }
  makeColourCodesUpperCase(check, origins, &text, &result);
  removeFinalEmptyItem(check, origins, &text, &result);
  std::stable_sort(result.changes.begin(), result.changes.end(),
                   [](const FixChange& a, const FixChange& b) { return a.line < b.line; });
  if (!result.refused) {
    result.bytes = std::move(text);
  }
  return result;
}
