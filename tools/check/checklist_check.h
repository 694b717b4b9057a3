// What the module will make of one checklist file: its verdict, its figures, its sections and what
// an author should know about the file's lines.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "document/checklist_document.h"
#include "document/limits.h"
#include "document/pilot_settings.h"

enum class Severity { error, warning, note };

const char* severityName(Severity severity);

struct Diagnostic {
  int32_t line;  // line of the file, counted from 1
  Severity severity;
  std::string message;  // UTF-8: the file's bytes are quoted as the cockpit draws them
  std::string kind;     // a few words naming the pitfall, the same for every copy of it
  int32_t more = 0;     // above 0: this line stands for that many further copies of `kind`
  // Above 0: the character of the line it points at (the line's first is 1), told as
  // FILE:LINE:COLUMN, where fix tells the same finding.
  int32_t column = 0;
  // The words that fix uses too for a finding it acts on (in `message` as well).
  std::string finding;
  // What fix writes at the column in place of as many bytes, where the fix has one right answer.
  std::string fixedText;
};

// "12" or "12:4": where a diagnostic stands, as both tools print it after FILE:.
std::string placeOf(int32_t line, int32_t column);

// "a NUL byte, which no text holds": what check warns of and fix refuses, in the same words.
std::string noTextByteFinding(uint8_t byte);

// The kind of the warning for the empty last item that a final line end makes, which
// `tarnwick fix` removes.
constexpr const char* finalLineEndKind = "final line end";
// A colour code that draws black; with `fixedText`, one that fix makes upper-case.
constexpr const char* unknownColourCodeKind = "unknown colour code";
// The kinds of the findings that make fix refuse a file.
constexpr const char* noMarkerLineKind = "no marker line";

struct SectionSummary {
  int32_t number;       // counted from 1, as the author reads the file
  int32_t fileLine;     // of the marker line
  std::string heading;  // the file's own bytes
  int32_t items;
  int32_t pages;
};

struct FileCheck {
  std::string file;
  bool opened = false;
  std::string failure;  // when it was not opened: "cannot open FILE: reason" and the like
  bool cut = false;     // reading stopped at the limit: the figures count only what was read
  LoadOutcome outcome = LoadOutcome::cannotOpen;
  // The whole file's figures, also past a capacity that makes the module refuse it.
  int64_t storedLines = 0;
  int64_t storedCharacters = 0;
  int64_t markerLines = 0;
  std::vector<SectionSummary> sections;  // only for a file the module loads
  std::vector<Diagnostic> diagnostics;   // in file line order
  std::vector<Diagnostic> repairs;       // every one with a fixedText, also those collapsed
  int hiddenNotes = 0;                   // notes left out of `diagnostics` for the output
  // A settings file (tools/check/settings_check.h) rather than a checklist: the settings the
  // module applies from it; the checklist's figures above stay empty.
  bool settingsFile = false;
  PilotSettings settings{false, false, false, false};

  // Every copy, also those that a collapsed line stands for.
  int count(Severity severity) const;
};

struct CheckSettings {
  int32_t displayWidth = layoutDisplayWidth;  // pixels
};

// Reading stops a little past the most that the module reads of any file before it accepts or
// refuses it: six heading pieces and one more stored piece than the line table holds, each at most
// a piece and a CR LF. What the module makes of the bytes read is thus what it makes of the whole
// file, and a file of any size costs the same.
constexpr size_t checkReadLimit = 128 * 1024;
static_assert(checkReadLimit > (headingPieces + lineTableCapacity) * (pieceLength + 2),
              "the bytes read decide the module's verdict");
// The longest line of a file that stays one line: a line of a whole piece leaves its line end to
// a piece of its own, an empty line after it.
constexpr int32_t longestFileLine = pieceLength - 1;
// Copies of one pitfall told per file before one line says how many more there are.
constexpr int32_t copiesPerKind = 5;

// The module's document storage must exist (createDocumentStorage). Reads the file once (standard
// input for "-"), at most checkReadLimit bytes, and loads those bytes as the module does, so the
// shown checklist is replaced when the file loads.
FileCheck checkChecklistFile(const std::string& path, const CheckSettings& settings);

// The same for bytes already read; `cut` tells that the file went on past them.
FileCheck checkChecklistBytes(const std::string& name, const std::string& bytes, bool cut,
                              const CheckSettings& settings);

// The module's name for a load's outcome, for programs (JSON); loadOutcomeWords has it in words.
const char* outcomeName(LoadOutcome outcome);

// The file's own 8-bit text between double quotes as the cockpit draws it (Windows-1252, written
// in UTF-8), with control bytes, quotes and backslashes written as \xNN so that they show.
std::string quotedFileText(const char* text, int32_t length);
