// What the module will make of one checklist file: its verdict, its figures, its sections and what
// an author should know about the file's lines.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "document/checklist_document.h"
#include "document/limits.h"

enum class Severity { error, warning, note };

const char* severityName(Severity severity);

struct Diagnostic {
  int32_t line;  // line of the file, counted from 1
  Severity severity;
  std::string message;  // may quote the file's own 8-bit text
};

struct SectionSummary {
  int32_t number;    // counted from 1, as the author reads the file
  int32_t fileLine;  // of the marker line
  std::string heading;
  int32_t items;
  int32_t pages;
};

struct FileCheck {
  std::string file;
  bool opened = false;
  LoadOutcome outcome = LoadOutcome::cannotOpen;
  // The whole file's figures, also past a capacity that makes the module refuse it.
  int64_t storedLines = 0;
  int64_t storedCharacters = 0;
  int64_t markerLines = 0;
  std::vector<SectionSummary> sections;  // only for a file the module loads
  std::vector<Diagnostic> diagnostics;   // in file line order

  int count(Severity severity) const;
};

struct CheckSettings {
  int32_t displayWidth = layoutDisplayWidth;  // pixels
};

// The module's document storage must exist (createDocumentStorage). Loads the file as the module
// does, so the shown checklist is replaced when the file loads. Throws std::runtime_error when the
// file changes while it is checked, so that the walk and the module's load disagree.
FileCheck checkChecklistFile(const std::string& path, const CheckSettings& settings);

const char* outcomeName(LoadOutcome outcome);

// The file's own 8-bit text between double quotes, with control bytes, quotes and backslashes
// written as \xNN so that they show.
std::string quotedFileText(const char* text, int32_t length);
