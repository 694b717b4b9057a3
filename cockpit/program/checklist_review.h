// What `tarnwick check` finds in one checklist file, in the form the previewing commands show it:
// the sections with their pages for `render --all-pages`, the findings for `run --watch`. The
// rules are check's own (tools/check/); nothing here judges a file.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct ReviewedSection {
  int32_t number;  // counted from 1, as check counts them
  std::string heading;
  int32_t pages;  // at least 1: a section without items still shows its heading rows
};

struct ChecklistReview {
  bool checked = false;  // false: `problem` says why the file could not be checked
  std::string problem;
  bool loads = false;   // the module loads the file
  std::string refusal;  // when it does not: check's reason
  std::vector<ReviewedSection> sections;
  // Errors and warnings as "LINE: severity: message", in file line order, in UTF-8.
  std::vector<std::string> findings;
  int errors = 0;
  int warnings = 0;
  int notes = 0;
};

// Checks the file as `tarnwick check --width displayWidth` would. Uses the program's own copy of
// the document code, never the loaded module's.
ChecklistReview reviewChecklist(const std::string& path, int32_t displayWidth);

// "0 errors, 2 warnings, 1 note", for a status line.
std::string findingCounts(const ChecklistReview& review);
