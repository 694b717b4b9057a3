// The checks of one checklist file: what its bytes make in the module, and each pitfall at its
// line.
#include "tools/check/checklist_check.h"

#include <stdio.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "display/colours.h"
#include "display/layout.h"
#include "document/input_stream.h"
#include "document/limits.h"
#include "tools/authoring/character_verdict.h"
#include "tools/authoring/likeness.h"
#include "tools/authoring/source_file.h"
#include "tools/authoring/text_encoding.h"
#include "tools/authoring/tool_name.h"
#include "tools/authoring/utf16_text.h"
#include "tools/check/colour_contrast.h"
#include "tools/check/file_walk.h"
#include "tools/check/load_verdict.h"
#include "tools/check/message_texts.h"
#include "tools/check/settings_check.h"

namespace {

constexpr char tab = '\t';

// Figures in words, "199, 199 and 51"; past a handful, the first ones and how many more.
std::string joinedFigures(const std::vector<int32_t>& figures) {
  constexpr size_t named = 4;
  const bool cut = figures.size() > named + 1;
  const size_t shown = cut ? named : figures.size();
  std::string out;
  for (size_t k = 0; k < shown; ++k) {
    if (k > 0) {
      out += k + 1 == shown && !cut ? " and " : ", ";
    }
    out += std::to_string(figures[k]);
  }
  if (cut) {
    out += " and " + std::to_string(figures.size() - named) + " more";
  }
  return out;
}

bool isLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isBlank(const char* text, int32_t length) {
  return std::all_of(text, text + length, [](char c) { return c == ' ' || c == tab; });
}

bool isColourCode(const char* code) {
  return colourOfCode(code) != unknownCodeColour;
}

// A marker line that reads like an item: colour-coded, or with every underscore inside a word
// ("FUEL_PUMP_2"). A line meant as a marker has underscores on their own ("_____", "__ ORBIT __").
bool looksLikeItem(const std::string& line) {
  if (!line.empty() && line[0] == colourCodedMark) {
    return true;
  }
  for (size_t k = 0; k < line.size(); ++k) {
    if (line[k] == '_' && (k == 0 || k + 1 == line.size() || !isLetterOrDigit(line[k - 1]) ||
                           !isLetterOrDigit(line[k + 1]))) {
      return false;
    }
  }
  return true;
}

// The code an author most likely meant by an unknown one: the same letters in upper case, or the
// two letters the other way round. Empty when nothing plain fits.
std::string upperCase(std::string text) {
  for (char& c : text) {
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return text;
}

std::string meantCode(const char* code) {
  const std::string upper = upperCase(std::string(code, colourCodeLength));
  if (isColourCode(upper.c_str())) {
    return upper;
  }
  const char swapped[2] = {upper[1], upper[0]};
  if (isColourCode(swapped)) {
    return std::string(swapped, colourCodeLength);
  }
  return "";
}

// The pieces that one line of the file gave, by their place among all pieces (heading first).
// More than one piece means that the module split the line.
struct FileLineSpan {
  int32_t fileLine;
  int32_t firstPiece;
  int32_t pieceCount;
  int32_t characters;
};

class FileChecker {
 public:
  FileChecker(const FileWalk& walk, const std::string& bytes, const CheckSettings& settings,
              FileCheck& check)
      : walk_(walk), bytes_(bytes), settings_(settings), check_(check), coding_(fileCoding(bytes)) {
    collectSpans();
  }

  void checkWalk() {
    checkCapacities();
    checkMarkerPresence();
    checkHeadingBlock();
    checkLongLines();
    checkNulBytes();
    checkControlBytes();
    checkByteOrderMark();
    checkLackingCharacters();
    checkLoneCarriageReturns();
    checkEndMark();
  }

  void checkDocument() {
    checkLinesBeforeFirstMarker();
    checkStrikeThroughPattern();
    for (int32_t section = 0; section <= checklistDocument.lastSection; ++section) {
      checkSection(section);
    }
  }

 private:
  const WalkedPiece& piece(int32_t index) const {
    return index < headingPieces ? walk_.heading[index] : walk_.stored[index - headingPieces];
  }
  int32_t pieceTotal() const { return headingPieces + static_cast<int32_t>(walk_.stored.size()); }
  // Stored lines whose details the walk kept; a loaded document has all of them.
  int32_t storedCount() const { return static_cast<int32_t>(walk_.stored.size()); }
  int32_t fileLineOf(int32_t storedLine) const { return walk_.stored[storedLine].fileLine; }
  const WalkedPiece& lastPiece() const { return piece(pieceTotal() - 1); }

  void add(int32_t line, Severity severity, const char* kind, std::string message,
           int32_t column = 0, std::string finding = std::string()) {
    check_.diagnostics.push_back(
        {line, severity, std::move(message), kind, 0, column, std::move(finding), std::string()});
  }

  // Whether the stored line begins its line of the file (a long line's rest, or a long heading
  // line's, begins further on).
  bool beginsFileLine(int32_t storedLine) const {
    const int32_t index = headingPieces + storedLine;
    return index == 0 || piece(index - 1).end != PieceEnd::fullPiece;
  }

  void collectSpans() {
    for (int32_t index = 0; index < pieceTotal(); ++index) {
      const WalkedPiece& walked = piece(index);
      // Only a full piece continues its line; the empty pieces read after the input ended (when
      // the file is shorter than the heading block) are lines of their own.
      if (index == 0 || piece(index - 1).end != PieceEnd::fullPiece) {
        spans_.push_back({walked.fileLine, index, 0, 0});
      }
      ++spans_.back().pieceCount;
      spans_.back().characters += walked.taken;
    }
  }

  // The loader refuses a file at the first capacity it exceeds; the author learns of each.
  void checkCapacities() {
    const CapacityCrossings& crossings = walk_.crossings;
    const std::string atLeast = check_.cut ? "at least " : "";
    if (crossings.lineOverLine >= 0) {
      add(crossings.lineOverLine, Severity::error, "too many lines",
          words(Text::tooManyLines,
                {atLeast, std::to_string(walk_.storedLines), std::to_string(maxStoredLines)}));
    }
    if (crossings.textOverLine >= 0) {
      add(crossings.textOverLine, Severity::error, "too much text",
          words(Text::tooMuchText, {atLeast, std::to_string(walk_.storedCharacters),
                                    std::to_string(maxStoredCharacters)}));
    }
    if (crossings.sectionOverLine >= 0) {
      add(crossings.sectionOverLine, Severity::error, "too many sections",
          words(Text::tooManySections,
                {atLeast, std::to_string(walk_.markerLines), std::to_string(sectionCapacity)}));
    }
    check_.storedLines = walk_.storedLines;
    check_.storedCharacters = walk_.storedCharacters;
    check_.markerLines = walk_.markerLines;
  }

  // The file lines of the heading block that hold an underscore.
  std::vector<int32_t> headingLinesWithUnderscores() const {
    std::vector<int32_t> lines;
    for (const WalkedPiece& walked : walk_.heading) {
      if (walked.hasUnderscore && (lines.empty() || lines.back() != walked.fileLine)) {
        lines.push_back(walked.fileLine);
      }
    }
    return lines;
  }

  void checkMarkerPresence() {
    if (check_.markerLines > 0) {
      return;
    }
    const int32_t lastHeadingLine = walk_.heading.back().fileLine;
    const std::string headingBlock =
        lastHeadingLine == 1 ? words(Text::headingBlockIsLine1)
                             : words(Text::headingBlockIsLines, {std::to_string(lastHeadingLine)});
    const std::vector<int32_t> underscored = headingLinesWithUnderscores();
    std::string detail;
    if (!underscored.empty()) {
      detail = words(Text::noMarkerUnderscoresInHeading,
                     {headingBlock,
                      (underscored.size() == 1 ? "line " : "lines ") + joinedFigures(underscored)});
    } else if (storedCount() == 0) {
      detail = words(Text::noMarkerHeadingTakesFile, {headingBlock});
    }
    const std::string finding = words(Text::noMarkerFinding);
    add(storedCount() == 0 ? lastPiece().fileLine : fileLineOf(0), Severity::error,
        noMarkerLineKind, words(Text::noMarkerLine, {finding, detail}), 0, finding);
  }

  // Six pieces are skipped, not six lines: a long heading line eats into the count.
  void checkHeadingBlock() {
    for (const FileLineSpan& span : spans_) {
      if (span.firstPiece >= headingPieces || span.pieceCount < 2) {
        continue;
      }
      const int32_t headingCount = std::min(span.pieceCount, headingPieces - span.firstPiece);
      const int32_t storedPart = span.pieceCount - headingCount;
      // A line that runs on past what was read, or past the pieces the walk kept, has no known
      // end.
      const bool endless = span.firstPiece + span.pieceCount == pieceTotal() &&
                           (check_.cut || walk_.storedLines > storedCount());
      std::string consequence = headingCount > 1 ? words(Text::longHeadingFewerSkipped) : "";
      if (endless && storedPart > 0) {
        consequence += words(Text::longHeadingRestFromStart);
      } else if (storedPart == 1) {
        consequence += words(Text::longHeadingRestFirstLine);
      } else if (storedPart > 1) {
        consequence += words(Text::longHeadingRestLines, {std::to_string(storedPart)});
      } else if (storedCount() > 0) {
        consequence += words(Text::longHeadingChecklistBegins, {std::to_string(fileLineOf(0))});
      }
      add(span.fileLine, Severity::warning, "long heading line",
          words(Text::longHeading, {endless ? "at least " : "", std::to_string(span.characters),
                                    std::to_string(headingCount), consequence}));
    }
  }

  void checkLongLines() {
    for (const FileLineSpan& span : spans_) {
      if (span.firstPiece < headingPieces || span.pieceCount < 2) {
        continue;
      }
      std::vector<int32_t> lengths;
      for (int32_t index = span.firstPiece; index < span.firstPiece + span.pieceCount; ++index) {
        lengths.push_back(piece(index).taken);
      }
      splitLines_.push_back(span.fileLine);
      add(span.fileLine, Severity::warning, "long line",
          words(Text::longLine,
                {std::to_string(span.characters), std::to_string(span.pieceCount),
                 joinedFigures(lengths),
                 span.pieceCount == 2 ? std::string("row")
                                      : std::to_string(span.pieceCount - 1) + " rows",
                 std::to_string(longestFileLine)}));
    }
  }

  void checkNulBytes() {
    for (const FileLineSpan& span : spans_) {
      int32_t offset = 0;
      for (int32_t index = span.firstPiece; index < span.firstPiece + span.pieceCount; ++index) {
        const WalkedPiece& walked = piece(index);
        if (index >= headingPieces && walked.taken > walked.length) {
          add(span.fileLine, Severity::warning, "NUL byte",
              words(Text::nulByte,
                    {noTextByteFinding(0), std::to_string(walked.taken - walked.length),
                     commandName("fix")}),
              offset + walked.length + 1);
        }
        offset += walked.taken;
      }
    }
  }

  // The control bytes that fix takes for a sign of no text, anywhere in the file, the heading
  // block and what follows an end mark included: the first of each line. A NUL in a line the
  // module keeps has its own finding already.
  void checkControlBytes() {
    std::set<int32_t> toldNul;
    for (const Diagnostic& diagnostic : check_.diagnostics) {
      if (diagnostic.kind == "NUL byte") {
        toldNul.insert(diagnostic.line);
      }
    }
    int32_t line = 1;
    size_t lineStart = 0;
    bool told = false;
    for (size_t at = 0; at < bytes_.size(); ++at) {
      const auto byte = static_cast<uint8_t>(bytes_[at]);
      if (byte == '\n') {
        ++line;
        lineStart = at + 1;
        told = false;
      } else if (!told && (byte == 0 ? toldNul.count(line) == 0 : isControlByte(byte))) {
        add(line, Severity::warning, "control byte",
            words(Text::controlByte, {noTextByteFinding(byte), commandName("fix")}),
            static_cast<int32_t>(at - lineStart + 1));
        told = true;
      }
    }
  }

  // Each character of a UTF-8 file that Windows-1252 lacks, wherever it stands, at its line and
  // column (in characters, after a byte order mark, which fix removes first): the one that fix
  // refuses there, in the same words, with the likeness fix --translit writes.
  void checkLackingCharacters() {
    if (coding_ != FileCoding::utf8) {
      return;
    }
    int32_t line = 1;
    size_t lineStart = startsWithByteOrderMark(bytes_) ? 3 : 0;
    size_t scanned = 0;
    for (const CharacterAbove7F& character : charactersAbove7F(bytes_, coding_)) {
      for (; scanned < character.offset; ++scanned) {
        if (bytes_[scanned] == '\n') {
          ++line;
          lineStart = scanned + 1;
        }
      }
      if (character.verdict != CharacterVerdict::noWindows1252 || character.offset < lineStart) {
        continue;  // the byte order mark has its own finding
      }
      const auto column =
          static_cast<int32_t>(utf8Characters(bytes_, lineStart, character.offset)) + 1;
      add(line, Severity::warning, "character Windows-1252 lacks",
          words(Text::lackingCharacter,
                {printableUtf8(bytes_.substr(character.offset, character.length)),
                 codePointName(character.codePoint), commandName("fix") + " --translit",
                 printableUtf8(likenessOf(character.codePoint))}),
          column);
    }
  }

  void checkByteOrderMark() {
    if (startsWithByteOrderMark(bytes_)) {
      const std::string finding = words(Text::byteOrderMarkFinding);
      add(1, Severity::note, "byte order mark",
          words(Text::byteOrderMark, {finding, commandName("fix")}), 0, finding);
    }
  }

  void checkLoneCarriageReturns() {
    for (const FileLineSpan& span : spans_) {
      // Reported in the heading block too: there it tells of CR line ends.
      for (int32_t index = span.firstPiece; index < span.firstPiece + span.pieceCount; ++index) {
        if (piece(index).hasLoneCr) {
          add(span.fileLine, Severity::warning, "lone carriage return",
              words(Text::loneCarriageReturn,
                    {words(Text::loneCarriageReturnFinding), commandName("fix")}));
          break;
        }
      }
    }
  }

  void checkEndMark() {
    const int64_t after = walk_.bytesAfterEndMark;
    if (walk_.endMarkMet && after > 0) {
      add(lastPiece().fileLine, Severity::warning, "end mark",
          words(Text::endMark, {check_.cut ? "at least " : "",
                                std::to_string(after) + (after == 1 ? " byte" : " bytes")}));
    }
  }

  std::string storedText(int32_t line) const {
    return std::string(lineText(checklistDocument, line),
                       static_cast<size_t>(lineLength(checklistDocument, line)));
  }

  void checkLinesBeforeFirstMarker() {
    const int32_t firstMarker = checklistDocument.sectionFirstLine[0];
    if (firstMarker == 0) {
      return;
    }
    const std::string message =
        firstMarker == 1
            ? words(Text::linesBeforeMarkerOne, {std::to_string(fileLineOf(0))})
            : words(Text::linesBeforeMarkerMany,
                    {std::to_string(fileLineOf(0)), std::to_string(fileLineOf(firstMarker - 1))});
    add(fileLineOf(0), Severity::note, "lines before the first marker", message);
  }

  int32_t longestShownItem() const {
    int32_t longest = 0;
    for (int32_t section = 0; section <= checklistDocument.lastSection; ++section) {
      const int32_t first = checklistDocument.sectionFirstLine[section] + firstItemOffset;
      for (int32_t item = 0; item < checklistDocument.sectionItemCount[section]; ++item) {
        longest = std::max(longest, shownLength(first + item));
      }
    }
    return longest;
  }

  // A checked item is crossed out with the start of the text store, whatever it holds.
  void checkStrikeThroughPattern() {
    const int32_t length = lineLength(checklistDocument, 0);
    const char* text = lineText(checklistDocument, 0);
    const int32_t longest = longestShownItem();
    if (longest == 0 || std::all_of(text, text + length, [](char c) { return c == '_'; })) {
      return;
    }
    add(fileLineOf(0), Severity::warning, "strike-through pattern",
        words(Text::strikeThroughPattern,
              {std::to_string(fileLineOf(0)),
               quotedFileText(checklistDocument.text,
                              std::min(longest, checklistDocument.lineStart[storedCount()])),
               std::to_string(longest)}));
  }

  void checkSection(int32_t section) {
    const int32_t marker = checklistDocument.sectionFirstLine[section];
    const int32_t items = checklistDocument.sectionItemCount[section];
    if (section > 0) {
      checkUnderscoreStartedSection(section);
    }
    checkSectionLength(section);
    checkHeadingRows(marker);
    if (items >= 0) {
      checkThirdLine(section, marker + firstItemOffset - 1);
    }
    for (int32_t item = 0; item < items; ++item) {
      checkItem(section, marker + firstItemOffset + item);
    }
    summarise(section);
  }

  void checkSectionLength(int32_t section) {
    const int32_t marker = checklistDocument.sectionFirstLine[section];
    const int32_t items = checklistDocument.sectionItemCount[section];
    const std::string name = "section " + std::to_string(section + 1);
    // A short section before another one is told at the marker line that cut it short.
    if (section == checklistDocument.lastSection && items < 0) {
      add(fileLineOf(marker), Severity::warning, "short last section",
          words(items == -2 ? Text::shortLastSectionMarkerOnly : Text::shortLastSectionNoItems,
                {name}));
    }
    if (items == 0) {
      add(fileLineOf(marker), Severity::note, "section without items",
          words(Text::sectionWithoutItems, {name}));
    }
  }

  // The heading rows are drawn whole, whatever their first character.
  void checkHeadingRows(int32_t marker) {
    checkShownText(marker, 0, lineLength(checklistDocument, marker), "marker line");
    const int32_t heading = marker + headingLineOffset;
    if (heading < storedCount()) {
      checkShownText(heading, 0, lineLength(checklistDocument, heading), "heading line");
    }
  }

  // What every drawn text is checked for: its width, bytes the cockpit draws otherwise than an
  // editor shows them.
  void checkShownText(int32_t line, int32_t from, int32_t length, const char* what,
                      bool item = false) {
    const char* text = lineText(checklistDocument, line) + from;
    checkRowLength(line, what, length, item);
    checkTab(line, text, length, from);
    checkBytesAbove7F(line, text, length, from);
  }

  void checkTab(int32_t line, const char* text, int32_t length, int32_t from) {
    const char* found = std::find(text, text + length, tab);
    if (found != text + length) {
      add(fileLineOf(line), Severity::warning, "tab",
          words(Text::tab, {std::to_string(from + (found - text) + 1)}));
    }
  }

  // One diagnostic a line, by the gravest verdict among its characters; its advice is what fix
  // does with them.
  void checkBytesAbove7F(int32_t line, const char* text, int32_t length, int32_t from) {
    const std::string shown(text, static_cast<size_t>(length));
    const std::vector<CharacterAbove7F> characters = charactersAbove7F(shown, coding_);
    if (characters.empty()) {
      return;
    }
    const std::string cockpit = quotedFileText(text, length);
    std::string lacking;
    const CharacterAbove7F* undefined = nullptr;
    for (const CharacterAbove7F& character : characters) {
      if (character.verdict == CharacterVerdict::noWindows1252) {
        lacking += (lacking.empty() ? "\"" : ", \"") +
                   printableUtf8(shown.substr(character.offset, character.length)) + "\" (" +
                   codePointName(character.codePoint) + ")";
      } else if (character.verdict == CharacterVerdict::undefinedByte && undefined == nullptr) {
        undefined = &character;
      }
    }
    const int32_t fileLine = fileLineOf(line);
    if (coding_ == FileCoding::utf8) {
      add(fileLine, Severity::warning, "UTF-8 text",
          lacking.empty()
              ? words(Text::utf8Converted,
                      {cockpit, printableUtf8(shown), words(Text::utf8Finding), commandName("fix")})
              : words(Text::utf8LacksWindows1252,
                      {cockpit, printableUtf8(shown), words(Text::utf8Finding), lacking,
                       commandName("fix") + " --translit"}));
    } else if (undefined != nullptr) {
      add(fileLine, Severity::warning, "byte undefined in Windows-1252",
          words(Text::undefinedByte,
                {cockpit, "byte " + byteName(static_cast<uint8_t>(shown[undefined->offset])),
                 std::to_string(from + static_cast<int32_t>(undefined->offset) + 1),
                 commandName("fix")}));
    } else {
      add(fileLine, Severity::note, "bytes above 0x7F", words(Text::codePageByte, {cockpit}));
    }
  }

  // The third line is never shown. An author may write a subtitle there, or leave it empty; a line
  // that reads like an item, or that stands where the file's other sections leave it empty, is
  // more likely an item that a forgotten third line swallowed.
  void checkThirdLine(int32_t section, int32_t thirdLine) {
    const int32_t length = lineLength(checklistDocument, thirdLine);
    if (length == 0) {
      return;
    }
    const char* text = lineText(checklistDocument, thirdLine);
    const std::string quoted = quotedFileText(text, length);
    const std::string name = "section " + std::to_string(section + 1);
    const bool colourCoded = length > codedTextStart && text[0] == colourCodedMark &&
                             isColourCode(text + textCodeStart) &&
                             isColourCode(text + backgroundCodeStart);
    if (colourCoded || mostOtherThirdLinesAreEmpty(section)) {
      add(fileLineOf(thirdLine), Severity::warning, "swallowed item",
          words(Text::swallowedItem, {name, quoted,
                                      words(colourCoded ? Text::swallowedItemColourCoded
                                                        : Text::swallowedItemWhereOthersEmpty)}));
      return;
    }
    add(fileLineOf(thirdLine), Severity::note, "third line",
        words(Text::thirdLine, {name, quoted}));
  }

  bool mostOtherThirdLinesAreEmpty(int32_t section) const {
    int32_t others = 0;
    int32_t empty = 0;
    for (int32_t other = 0; other <= checklistDocument.lastSection; ++other) {
      // A section without items is no example of how the file writes its sections.
      if (other == section || checklistDocument.sectionItemCount[other] <= 0) {
        continue;
      }
      ++others;
      empty += lineLength(checklistDocument,
                          checklistDocument.sectionFirstLine[other] + firstItemOffset - 1) == 0;
    }
    return others > 0 && 2 * empty > others;
  }

  // Any underscore makes a marker line, so a heading, third line or item that holds one begins a
  // section of its own.
  void checkUnderscoreStartedSection(int32_t section) {
    const int32_t marker = checklistDocument.sectionFirstLine[section];
    const int32_t previousMarker = checklistDocument.sectionFirstLine[section - 1];
    const int32_t previousItems = checklistDocument.sectionItemCount[section - 1];
    std::string role;
    if (previousItems < 0) {
      role = previousItems == -2 ? "the heading line" : "the third line";
    } else if (looksLikeItem(storedText(marker))) {
      role = "an item";
    } else {
      return;
    }
    add(fileLineOf(marker), Severity::warning, "underscore",
        words(Text::underscoreStartsSection,
              {std::to_string(section + 1), role, std::to_string(section),
               std::to_string(fileLineOf(previousMarker))}));
  }

  // Whether the stored line is a piece of a file line that checkLongLines found split.
  bool isPartOfLongLine(int32_t line) const {
    return std::find(splitLines_.begin(), splitLines_.end(), fileLineOf(line)) != splitLines_.end();
  }

  int32_t fittingCharacters() const {
    return std::max(0, (settings_.displayWidth - textLeft) / displayCellWidth);
  }

  int64_t pixelsFor(int32_t characters) const {
    return textLeft + int64_t{displayCellWidth} * characters;
  }

  // A row wider than the display; for an item also a strike-through that runs past the row of
  // underscores it is drawn from, where the pilot can see it. One warning says both.
  void checkRowLength(int32_t line, const char* what, int32_t characters, bool item) {
    if (isPartOfLongLine(line)) {
      return;  // the long line's own warning tells what the pilot sees
    }
    const int32_t fitting = fittingCharacters();
    const int32_t pattern = lineLength(checklistDocument, 0);
    const bool tooWide = characters > fitting;
    const bool strikeRunsOn = item && pattern < std::min(characters, fitting);
    const std::string pixels = std::to_string(pixelsFor(characters));
    const std::string width = std::to_string(settings_.displayWidth);
    const std::string patternLine = std::to_string(fileLineOf(0));
    if (tooWide && strikeRunsOn) {
      add(fileLineOf(line), Severity::warning, "too wide",
          words(Text::tooWideAndLongerThanStrikeThrough,
                {std::to_string(characters), pixels, width, std::to_string(fitting),
                 std::to_string(pattern), patternLine}));
    } else if (tooWide) {
      add(fileLineOf(line), Severity::warning, "too wide",
          words(Text::tooWide,
                {what, std::to_string(characters), pixels, width, std::to_string(fitting)}));
    } else if (strikeRunsOn) {
      add(fileLineOf(line), Severity::warning, "longer than the strike-through",
          words(Text::longerThanStrikeThrough,
                {std::to_string(characters), patternLine, std::to_string(pattern),
                 std::to_string(std::min(longestShownItem(), fitting))}));
    }
  }

  static bool isColourCoded(int32_t line) {
    return lineLength(checklistDocument, line) > 0 &&
           lineText(checklistDocument, line)[0] == colourCodedMark;
  }

  static int32_t shownLength(int32_t line) {
    const int32_t length = lineLength(checklistDocument, line);
    return isColourCoded(line) ? length - codedTextStart : length;
  }

  void checkItem(int32_t section, int32_t line) {
    if (isColourCoded(line) && !checkColourCodes(line)) {
      return;
    }
    const int32_t shown = shownLength(line);
    if (!isColourCoded(line) && !isPartOfLongLine(line) &&
        isBlank(lineText(checklistDocument, line), shown)) {
      checkEmptyItem(section, line);
    }
    checkShownText(line, isColourCoded(line) ? codedTextStart : 0, shown, "item", true);
  }

  void checkEmptyItem(int32_t section, int32_t line) {
    const int32_t lastLine = storedCount() - 1;
    const bool madeByFinalLineEnd = line == lastLine && walk_.stored[lastLine].taken == 0 &&
                                    piece(pieceTotal() - 2).end == PieceEnd::lineFeed;
    if (madeByFinalLineEnd) {
      // Told at the line the line end ends, where the author deletes it.
      const std::string finding =
          words(Text::finalLineEndFinding, {"section " + std::to_string(section + 1)});
      add(piece(pieceTotal() - 2).fileLine, Severity::warning, finalLineEndKind,
          words(Text::finalLineEnd, {finding, commandName("fix")}), 0, finding);
      return;
    }
    add(fileLineOf(line), Severity::warning, "empty item", words(Text::emptyItem));
  }

  // `start` is the code's place in the line. A code in capitals but for its case has one right
  // answer, which fix writes where it knows the code's place in the file.
  void checkColourCode(int32_t line, const char* which, int32_t start) {
    const char* code = lineText(checklistDocument, line) + start;
    if (isColourCode(code)) {
      return;
    }
    const std::string meant = meantCode(code);
    const int32_t column = beginsFileLine(line) ? start + 1 : 0;
    const bool onlyItsCase =
        !meant.empty() && upperCase(std::string(code, colourCodeLength)) == meant;
    const bool fixed = onlyItsCase && column > 0;
    const std::string finding =
        words(Text::unknownColourCodeFinding, {which, quotedFileText(code, colourCodeLength)});
    add(fileLineOf(line), Severity::warning, unknownColourCodeKind,
        words(Text::unknownColourCode,
              {finding, meant.empty() ? words(Text::unknownColourCodeRule)
                        : fixed ? words(Text::unknownColourCodeFixed, {meant, commandName("fix")})
                                : words(Text::unknownColourCodeMeant, {meant})}),
        column, finding);
    if (fixed) {
      check_.diagnostics.back().fixedText = meant;
    }
  }

  // Gives false when the item draws nothing at all, so that nothing more is said of it.
  bool checkColourCodes(int32_t line) {
    const int32_t length = lineLength(checklistDocument, line);
    const char* text = lineText(checklistDocument, line);
    if (length <= codedTextStart) {
      add(fileLineOf(line), Severity::warning, "colour-coded item without text",
          words(Text::colourCodedWithoutText,
                {std::to_string(length), std::to_string(codedTextStart + 1)}));
      return false;
    }
    checkColourCode(line, "text", textCodeStart);
    checkColourCode(line, "background", backgroundCodeStart);
    if (isColourCode(text + textCodeStart) && isColourCode(text + backgroundCodeStart)) {
      checkContrast(line, text + textCodeStart, text + backgroundCodeStart);
    }
    return true;
  }

  // Text the pilot cannot read at a glance: too little contrast between its two colours.
  void checkContrast(int32_t line, const char* textCode, const char* backgroundCode) {
    const COLORREF textColour = colourOfCode(textCode);
    const COLORREF background = colourOfCode(backgroundCode);
    const double ratio = contrastRatio(textColour, background);
    if (ratio >= leastReadableContrast) {
      return;
    }
    const std::string quotedText = quotedFileText(textCode, colourCodeLength);
    const std::string quotedBackground = quotedFileText(backgroundCode, colourCodeLength);
    const std::string readable = readableTextCode(textCode, backgroundCode);
    if (textColour == background) {
      add(fileLineOf(line), Severity::warning, "same colours",
          words(Text::sameColours, {quotedText, quotedBackground, readable}));
      return;
    }
    char shownRatio[16];
    snprintf(shownRatio, sizeof shownRatio, "%.1f", ratio);
    add(fileLineOf(line), Severity::warning, "low contrast",
        words(Text::lowContrast, {quotedText, quotedBackground, shownRatio, readable}));
  }

  void summarise(int32_t section) {
    const int32_t marker = checklistDocument.sectionFirstLine[section];
    const int32_t items = std::max(0, checklistDocument.sectionItemCount[section]);
    const std::string heading =
        marker + headingLineOffset < storedCount() ? storedText(marker + headingLineOffset) : "";
    // A section without items still shows one page: its two heading rows.
    const int32_t pages = items == 0 ? 1 : (items + itemsPerPage - 1) / itemsPerPage;
    check_.sections.push_back({section + 1, fileLineOf(marker), heading, items, pages});
  }

  const FileWalk& walk_;
  const std::string& bytes_;
  const CheckSettings& settings_;
  FileCheck& check_;
  const FileCoding coding_;
  std::vector<FileLineSpan> spans_;
  std::vector<int32_t> splitLines_;  // file lines the module cut into more than one line
};

// The walk and the module read the same bytes with the same code; should their figures differ,
// the tool has drifted from the module and nothing it says could be trusted.
void requireSameDocument(const FileCheck& check) {
  const bool walkRefuses = check.count(Severity::error) > 0;
  const bool moduleRefuses = check.outcome != LoadOutcome::loaded;
  bool same = walkRefuses == moduleRefuses;
  if (same && !moduleRefuses) {
    const int32_t lines = storedLineCount(checklistDocument);
    same = lines == check.storedLines &&
           checklistDocument.lineStart[lines] == check.storedCharacters &&
           checklistDocument.lastSection + 1 == check.markerLines;
  }
  if (!same) {
    throw std::logic_error("the check and the module's loader disagree on " + check.file);
  }
}

// After copiesPerKind copies of one pitfall, one line tells how many more there are (when that
// line would stand for only one, the copy itself is as short).
void collapseRepeats(std::vector<Diagnostic>* diagnostics) {
  using Key = std::pair<Severity, std::string>;
  std::map<Key, int32_t> total;
  for (const Diagnostic& diagnostic : *diagnostics) {
    ++total[{diagnostic.severity, diagnostic.kind}];
  }
  std::map<Key, int32_t> seen;
  std::vector<Diagnostic> kept;
  for (Diagnostic& diagnostic : *diagnostics) {
    const Key key = {diagnostic.severity, diagnostic.kind};
    const int32_t copy = ++seen[key];
    if (copy <= copiesPerKind || total[key] <= copiesPerKind + 1) {
      kept.push_back(std::move(diagnostic));
      continue;
    }
    if (copy == copiesPerKind + 1) {
      const int32_t more = total[key] - copiesPerKind;
      kept.push_back(
          {diagnostic.line, diagnostic.severity,
           words(Text::moreOfThisKind,
                 {std::to_string(more), severityName(diagnostic.severity), diagnostic.kind}),
           diagnostic.kind, more, 0, std::string(), std::string()});
    }
  }
  *diagnostics = std::move(kept);
}

}  // namespace

std::string placeOf(int32_t line, int32_t column) {
  return std::to_string(line) + (column > 0 ? ":" + std::to_string(column) : std::string());
}

std::string noTextByteFinding(uint8_t byte) {
  return words(Text::noTextByteFinding,
               {byte == 0 ? std::string("a NUL byte") : "the control byte " + byteName(byte)});
}

std::string quotedFileText(const char* text, int32_t length) {
  static const char hexDigits[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (int32_t k = 0; k < length; ++k) {
    const auto byte = static_cast<uint8_t>(text[k]);
    if (byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\') {
      out += "\\x";
      out += hexDigits[byte >> 4];
      out += hexDigits[byte & 0xF];
    } else {
      out += windows1252AsUtf8(text + k, 1);
    }
  }
  return out + "\"";
}

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::error:
      return "error";
    case Severity::warning:
      return "warning";
    case Severity::note:
      return "note";
  }
  return "note";
}

const char* outcomeName(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::loaded:
      return "loaded";
    case LoadOutcome::noStorage:
      return "noStorage";
    case LoadOutcome::cannotOpen:
      return "cannotOpen";
    case LoadOutcome::readError:
      return "readError";
    case LoadOutcome::tooManyLines:
      return "tooManyLines";
    case LoadOutcome::tooMuchText:
      return "tooMuchText";
    case LoadOutcome::tooManySections:
      return "tooManySections";
    case LoadOutcome::noMarkerLine:
      return "noMarkerLine";
    case LoadOutcome::stopped:
      return "stopped";
  }
  return "unknown";
}

int FileCheck::count(Severity severity) const {
  int total = 0;
  for (const Diagnostic& diagnostic : diagnostics) {
    if (diagnostic.severity == severity) {
      total += diagnostic.more > 0 ? diagnostic.more : 1;
    }
  }
  return total;
}

namespace {

// UTF-16 text is named as such, with what to do: its zero bytes are no NULs or control bytes to
// delete one by one, and what else its bytes seem to hold (lone carriage returns, a long line)
// goes with the conversion; only the module's refusal stays beside it.
void nameUtf16(const std::string& bytes, FileCheck* check) {
  const Utf16Form form = utf16FormOf(bytes);
  if (form.order == Utf16Order::none) {
    return;
  }
  auto& diagnostics = check->diagnostics;
  diagnostics.erase(std::remove_if(diagnostics.begin(), diagnostics.end(),
                                   [](const Diagnostic& d) {
                                     return d.severity != Severity::error || d.kind == "NUL byte" ||
                                            d.kind == "control byte";
                                   }),
                    diagnostics.end());
  const std::string finding =
      words(Text::utf16Finding, {utf16FormName(form), utf16NotepadName(form)});
  Diagnostic utf16;
  utf16.line = 1;
  utf16.severity = Severity::error;
  utf16.message = words(Text::utf16Text, {finding, commandName("fix")});
  utf16.kind = "UTF-16";
  utf16.finding = finding;
  diagnostics.push_back(utf16);
}

}  // namespace

FileCheck checkChecklistBytes(const std::string& name, const std::string& bytes, bool cut,
                              const CheckSettings& settings) {
  FileCheck check;
  check.file = name;
  check.opened = true;
  check.cut = cut;
  const FileWalk walk = walkBytes(bytes);
  InputStream stream;
  openInputStreamOnBytes(&stream, reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<int32_t>(bytes.size()));
  check.outcome = loadChecklistFromStream(&stream);
  if (check.outcome == LoadOutcome::noStorage) {
    throw std::runtime_error("the module could not create its document storage");
  }
  FileChecker checker(walk, bytes, settings, check);
  checker.checkWalk();
  requireSameDocument(check);
  if (check.outcome == LoadOutcome::loaded) {
    checker.checkDocument();
  }
  nameUtf16(bytes, &check);
  // A line's own findings before those that point into it.
  std::stable_sort(check.diagnostics.begin(), check.diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     return a.line < b.line || (a.line == b.line && a.column < b.column);
                   });
  std::copy_if(check.diagnostics.begin(), check.diagnostics.end(),
               std::back_inserter(check.repairs),
               [](const Diagnostic& d) { return !d.fixedText.empty(); });
  collapseRepeats(&check.diagnostics);
  return check;
}

FileCheck checkChecklistFile(const std::string& path, const CheckSettings& settings) {
  const SourceFile source = readSourceFile(path, checkReadLimit);
  if (source.status != SourceStatus::read) {
    FileCheck check;
    check.file = path;
    const char* verb = source.status == SourceStatus::notRegular   ? "will not read "
                       : source.status == SourceStatus::readFailed ? "cannot read "
                                                                   : "cannot open ";
    // check reads standard input whatever it is, so a FIFO or device meant as input can go there.
    const char* advice = source.status == SourceStatus::notRegular
                             ? "; give it on standard input as - if it is meant"
                             : "";
    check.failure = verb + path + ": " + source.reason + advice;
    return check;
  }
  if (isSettingsFilePath(path)) {
    return checkSettingsBytes(path, source.bytes, source.cut);
  }
  return checkChecklistBytes(path, source.bytes, source.cut, settings);
}
