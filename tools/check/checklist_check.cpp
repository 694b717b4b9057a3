// The checks of `tarnwick check`: what the module will make of a checklist file.
#include "tools/check/checklist_check.h"

#include <algorithm>
#include <stdexcept>

#include "display/colours.h"
#include "display/layout.h"
#include "document/limits.h"
#include "platform/file.h"
#include "tools/check/file_walk.h"

namespace {

// The bytes of the file after its first 0x1A, which the input stream never looks at. Read through
// the module's own file layer, so the path means what it means to the module.
int64_t bytesAfterEndMark(const std::string& path) {
  PlatformFile file;
  if (!platformOpenFile(path.c_str(), &file)) {
    return 0;
  }
  uint8_t block[16384];
  bool markSeen = false;
  int64_t after = 0;
  for (int32_t count; (count = platformReadFile(&file, block, sizeof block)) > 0;) {
    for (int32_t k = 0; k < count; ++k) {
      if (markSeen) {
        after += count - k;
        break;
      }
      markSeen = block[k] == endOfFileMark;
    }
  }
  platformCloseFile(&file);
  return after;
}

std::string joinedFigures(const std::vector<int32_t>& figures) {
  std::string out;
  for (size_t k = 0; k < figures.size(); ++k) {
    if (k > 0) {
      out += k + 1 == figures.size() ? " and " : ", ";
    }
    out += std::to_string(figures[k]);
  }
  return out;
}

bool isLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A marker line that reads like an item: colour-coded, or with every underscore inside a word
// ("FUEL_PUMP_2"). A line meant as a marker has underscores on their own ("_____", "__ ORBIT __").
bool looksLikeItem(const std::string& line) {
  if (!line.empty() && line[0] == '*') {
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
  FileChecker(const FileWalk& walk, const CheckSettings& settings, FileCheck& check)
      : walk_(walk), settings_(settings), check_(check) {
    collectSpans();
  }

  void checkWalk(int64_t bytesAfterMark) {
    checkCapacities();
    checkMarkerPresence();
    checkReadError();
    checkHeadingBlock();
    checkLongLines();
    checkNulBytes();
    checkLoneCarriageReturns();
    checkEndMark(bytesAfterMark);
  }

  void checkDocument() {
    checkLinesBeforeFirstMarker();
    for (int32_t section = 0; section <= checklistDocument.lastSection; ++section) {
      checkSection(section);
    }
    checkFinalLineFeed();
  }

 private:
  const WalkedPiece& piece(int32_t index) const {
    return index < headingPieces ? walk_.heading[index] : walk_.stored[index - headingPieces];
  }
  int32_t pieceTotal() const { return headingPieces + static_cast<int32_t>(walk_.stored.size()); }
  int32_t storedCount() const { return static_cast<int32_t>(walk_.stored.size()); }
  int32_t fileLineOf(int32_t storedLine) const { return walk_.stored[storedLine].fileLine; }
  const WalkedPiece& lastPiece() const { return piece(pieceTotal() - 1); }

  void add(int32_t line, Severity severity, std::string message) {
    check_.diagnostics.push_back({line, severity, std::move(message)});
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
    const int32_t lines = storedCount();
    if (lines > maxStoredLines) {
      add(fileLineOf(maxStoredLines), Severity::error,
          std::to_string(lines) + " stored lines: the module holds at most " +
              std::to_string(maxStoredLines) + " and refuses the file");
    }
    int64_t characters = 0;
    int32_t firstLineOver = -1;
    int32_t markers = 0;
    int32_t firstMarkerOver = -1;
    for (int32_t line = 0; line < lines; ++line) {
      characters += walk_.stored[line].length;
      if (characters > maxStoredCharacters && firstLineOver < 0) {
        firstLineOver = line;
      }
      if (walk_.stored[line].hasUnderscore && ++markers > sectionCapacity && firstMarkerOver < 0) {
        firstMarkerOver = line;
      }
    }
    if (firstLineOver >= 0) {
      add(fileLineOf(firstLineOver), Severity::error,
          std::to_string(characters) + " characters of stored text: the module holds at most " +
              std::to_string(maxStoredCharacters) + " and refuses the file");
    }
    if (firstMarkerOver >= 0) {
      add(fileLineOf(firstMarkerOver), Severity::error,
          std::to_string(markers) + " marker lines: the module holds at most " +
              std::to_string(sectionCapacity) + " sections and refuses the file");
    }
    check_.storedLines = lines;
    check_.storedCharacters = characters;
    check_.markerLines = markers;
  }

  void checkMarkerPresence() {
    if (check_.markerLines > 0) {
      return;
    }
    if (storedCount() == 0) {
      add(lastPiece().fileLine, Severity::error,
          "no marker line: the heading block takes the whole file, so the module refuses it");
      return;
    }
    add(fileLineOf(0), Severity::error,
        "no marker line: no line after the heading block holds an underscore, so the module "
        "refuses the file");
  }

  void checkReadError() {
    if (walk_.readFailed) {
      add(lastPiece().fileLine, Severity::error,
          "the file cannot be read to its end, so the module refuses it");
    }
  }

  // Six pieces are skipped, not six lines: a long heading line eats into the count.
  void checkHeadingBlock() {
    for (const FileLineSpan& span : spans_) {
      if (span.firstPiece >= headingPieces || span.pieceCount < 2) {
        continue;
      }
      const int32_t headingCount = std::min(span.pieceCount, headingPieces - span.firstPiece);
      const int32_t storedPart = span.pieceCount - headingCount;
      std::string message = "heading line of " + std::to_string(span.characters) +
                            " characters fills " + std::to_string(headingCount) + " of the " +
                            std::to_string(headingPieces) + " heading pieces";
      if (headingCount > 1) {
        message += ", so fewer than six lines are skipped";
      }
      if (storedPart > 0) {
        message += storedPart == 1 ? ", and the rest of it becomes stored line 0"
                                   : ", and the rest of it becomes stored lines 0 to " +
                                         std::to_string(storedPart - 1);
      } else if (storedCount() > 0) {
        message += ": the stored lines begin at line " + std::to_string(fileLineOf(0));
      }
      add(span.fileLine, Severity::warning, message);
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
      add(span.fileLine, Severity::warning,
          "line of " + std::to_string(span.characters) + " characters is split into " +
              std::to_string(span.pieceCount) + " stored lines (" + joinedFigures(lengths) +
              " characters): every later line's role shifts by " +
              std::to_string(span.pieceCount - 1));
    }
  }

  void checkNulBytes() {
    for (const FileLineSpan& span : spans_) {
      int32_t offset = 0;
      for (int32_t index = span.firstPiece; index < span.firstPiece + span.pieceCount; ++index) {
        const WalkedPiece& walked = piece(index);
        if (index >= headingPieces && walked.taken > walked.length) {
          add(span.fileLine, Severity::warning,
              "NUL byte at character " + std::to_string(offset + walked.length + 1) +
                  ": the module drops the " + std::to_string(walked.taken - walked.length) +
                  " characters of this stored line from the NUL on");
        }
        offset += walked.taken;
      }
    }
  }

  void checkLoneCarriageReturns() {
    for (const FileLineSpan& span : spans_) {
      // Reported in the heading block too: there it tells of CR line ends.
      for (int32_t index = span.firstPiece; index < span.firstPiece + span.pieceCount; ++index) {
        if (piece(index).hasLoneCr) {
          add(span.fileLine, Severity::warning,
              "carriage return without a line feed after it stays in the line as a character (a "
              "file with CR line ends reads as one long line)");
          break;
        }
      }
    }
  }

  void checkEndMark(int64_t bytesAfterMark) {
    if (walk_.endMarkMet && bytesAfterMark > 0) {
      add(lastPiece().fileLine, Severity::warning,
          "0x1A byte ends the input: the " + std::to_string(bytesAfterMark) +
              (bytesAfterMark == 1 ? " byte" : " bytes") + " after it are ignored");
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
            ? "stored line 0 (line " + std::to_string(fileLineOf(0)) +
                  ") comes before the first marker line: it belongs to no section and is never "
                  "shown"
            : std::to_string(firstMarker) + " stored lines (lines " +
                  std::to_string(fileLineOf(0)) + " to " +
                  std::to_string(fileLineOf(firstMarker - 1)) +
                  ") come before the first marker line: they belong to no section and are never "
                  "shown";
    add(fileLineOf(0), Severity::note, message);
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
      checkItem(marker + firstItemOffset + item);
    }
    summarise(section);
  }

  void checkSectionLength(int32_t section) {
    const int32_t marker = checklistDocument.sectionFirstLine[section];
    const int32_t items = checklistDocument.sectionItemCount[section];
    const std::string name = "section " + std::to_string(section + 1);
    // A short section before another one is told at the marker line that cut it short.
    if (section == checklistDocument.lastSection && items < 0) {
      add(fileLineOf(marker), Severity::warning,
          name + (items == -2 ? " has only its marker line before the end of the file: no "
                                "heading line, no items"
                              : " has only its marker line and heading line before the end of "
                                "the file: no items"));
    }
    if (items == 0) {
      add(fileLineOf(marker), Severity::note, name + " has no items");
    }
  }

  // The heading rows are drawn whole, whatever their first character.
  void checkHeadingRows(int32_t marker) {
    checkRowWidth(marker, "marker line", lineLength(checklistDocument, marker));
    const int32_t heading = marker + headingLineOffset;
    if (heading < storedCount()) {
      checkRowWidth(heading, "heading line", lineLength(checklistDocument, heading));
    }
  }

  void checkThirdLine(int32_t section, int32_t thirdLine) {
    const int32_t length = lineLength(checklistDocument, thirdLine);
    if (length > 0) {
      add(fileLineOf(thirdLine), Severity::note,
          "the third line of section " + std::to_string(section + 1) +
              " is never shown: " + quotedFileText(lineText(checklistDocument, thirdLine), length));
    }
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
    add(fileLineOf(marker), Severity::warning,
        "line holds an underscore, so it begins section " + std::to_string(section + 1) +
            " instead of being " + role + " of section " + std::to_string(section) + " (line " +
            std::to_string(fileLineOf(previousMarker)) + ")");
  }

  void checkRowWidth(int32_t line, const char* what, int32_t characters) {
    const int64_t pixels = textLeft + int64_t{displayCellWidth} * characters;
    if (pixels <= settings_.displayWidth) {
      return;
    }
    const int32_t fitting = std::max(0, (settings_.displayWidth - textLeft) / displayCellWidth);
    add(fileLineOf(line), Severity::warning,
        std::string(what) + " of " + std::to_string(characters) + " characters needs " +
            std::to_string(pixels) + " pixels from the left edge: the display is " +
            std::to_string(settings_.displayWidth) + " pixels wide and shows " +
            std::to_string(fitting) + " characters");
  }

  static bool isColourCoded(int32_t line) {
    return lineLength(checklistDocument, line) > 0 &&
           lineText(checklistDocument, line)[0] == colourCodedMark;
  }

  static int32_t shownLength(int32_t line) {
    const int32_t length = lineLength(checklistDocument, line);
    return isColourCoded(line) ? length - codedTextStart : length;
  }

  void checkItem(int32_t line) {
    if (isColourCoded(line) && !checkColourCodes(line)) {
      return;
    }
    const int32_t shown = shownLength(line);
    const int32_t pattern = lineLength(checklistDocument, 0);
    if (shown > pattern) {
      add(fileLineOf(line), Severity::warning,
          "shown text of " + std::to_string(shown) + " characters is longer than stored line 0 (" +
              std::to_string(pattern) + " characters, line " + std::to_string(fileLineOf(0)) +
              "): its strike-through is drawn from the text of later lines");
    }
    checkRowWidth(line, "shown text", shown);
  }

  // Gives false when the item draws nothing at all, so that nothing more is said of it.
  bool checkColourCodes(int32_t line) {
    const int32_t length = lineLength(checklistDocument, line);
    const char* text = lineText(checklistDocument, line);
    if (length <= codedTextStart) {
      add(fileLineOf(line), Severity::warning,
          "colour-coded item of " + std::to_string(length) +
              " characters: nothing is drawn (its text starts at character 6)");
      return false;
    }
    const COLORREF textColour = colourOfCode(text + textCodeStart);
    const COLORREF backgroundColour = colourOfCode(text + backgroundCodeStart);
    const std::string textCode = quotedFileText(text + textCodeStart, colourCodeLength);
    const std::string backgroundCode = quotedFileText(text + backgroundCodeStart, colourCodeLength);
    if (textColour == unknownCodeColour) {
      add(fileLineOf(line), Severity::warning,
          "text colour code " + textCode + " is not in the colour table: drawn black");
    }
    if (backgroundColour == unknownCodeColour) {
      add(fileLineOf(line), Severity::warning,
          "background colour code " + backgroundCode + " is not in the colour table: drawn black");
    }
    if (textColour == backgroundColour) {
      add(fileLineOf(line), Severity::warning,
          "text colour code " + textCode + " and background colour code " + backgroundCode +
              " give the same colour: the text cannot be seen");
    }
    return true;
  }

  void checkFinalLineFeed() {
    const int32_t lastLine = storedCount() - 1;
    const int32_t lastMarker = checklistDocument.sectionFirstLine[checklistDocument.lastSection];
    const bool madeByLineFeed = piece(pieceTotal() - 2).end == PieceEnd::lineFeed;
    if (walk_.stored[lastLine].taken == 0 && madeByLineFeed &&
        lastLine >= lastMarker + firstItemOffset) {
      add(fileLineOf(lastLine), Severity::note,
          "the file's final line feed makes an empty last item of section " +
              std::to_string(checklistDocument.lastSection + 1));
    }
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
  const CheckSettings& settings_;
  FileCheck& check_;
  std::vector<FileLineSpan> spans_;
};

// The walk and the module read the same bytes with the same code; if their figures differ, the
// file changed between the two reads and nothing said about it could be trusted.
void requireSameDocument(const FileCheck& check, const std::string& path) {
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
    throw std::runtime_error(path + " changed while it was being checked");
  }
}

}  // namespace

// The file's own text between quotes, with control bytes written out so that they show.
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
      out += static_cast<char>(byte);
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
  }
  return "unknown";
}

int FileCheck::count(Severity severity) const {
  return static_cast<int>(std::count_if(
      diagnostics.begin(), diagnostics.end(),
      [severity](const Diagnostic& diagnostic) { return diagnostic.severity == severity; }));
}

FileCheck checkChecklistFile(const std::string& path, const CheckSettings& settings) {
  FileCheck check;
  check.file = path;
  const std::optional<FileWalk> walk = walkFile(path);
  if (!walk) {
    return check;
  }
  check.opened = true;
  check.outcome = loadChecklistWithOutcome(path.c_str());
  if (check.outcome == LoadOutcome::noStorage) {
    throw std::runtime_error("the module could not create its document storage");
  }
  if (check.outcome == LoadOutcome::cannotOpen) {
    throw std::runtime_error(path + " could be opened once but not a second time");
  }
  FileChecker checker(*walk, settings, check);
  checker.checkWalk(walk->endMarkMet ? bytesAfterEndMark(path) : 0);
  requireSameDocument(check, path);
  if (check.outcome == LoadOutcome::loaded) {
    checker.checkDocument();
  }
  std::stable_sort(check.diagnostics.begin(), check.diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  return check;
}
