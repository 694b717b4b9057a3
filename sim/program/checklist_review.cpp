// The previewing commands' view of `tarnwick check`'s result for one file.
#include "sim/program/checklist_review.h"

#include <stdexcept>

#include "document/checklist_document.h"
#include "tools/check/checklist_check.h"
#include "tools/check/load_verdict.h"

namespace {

// Runs the check on one file and reshapes its result for display. reviewChecklist makes sure the
// shared document storage exists, runs the check and hands an opened file to takeCheck, which
// copies the sections, findings and counts. A check that could not be made leaves `problem` set
// instead, while a file that was checked but would not load gets a `refusal`.
std::string counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void takeCheck(const FileCheck& check, ChecklistReview* review) {
  review->checked = true;
  review->loads = check.outcome == LoadOutcome::loaded;
  // A refused file is not the end: its sections and findings are still copied below, so the
  // reasons can be shown.
  if (!review->loads) {
    review->refusal = "the module refuses this file: " + loadOutcomeWords(check.outcome);
  }
  for (const SectionSummary& section : check.sections) {
    review->sections.push_back({section.number, section.heading, section.pages});
  }
  for (const Diagnostic& diagnostic : check.diagnostics) {
    // Notes are left out of the findings but still counted below.
    if (diagnostic.severity == Severity::note) {
      continue;
    }
    review->findings.push_back(placeOf(diagnostic.line, diagnostic.column) + ": " +
                               severityName(diagnostic.severity) + ": " + diagnostic.message);
  }
  review->errors = check.count(Severity::error);
  review->warnings = check.count(Severity::warning);
  // With 2 notes listed and 3 hidden this gives 5.
  review->notes = check.count(Severity::note) + check.hiddenNotes;
}

}  // namespace

ChecklistReview reviewChecklist(const std::string& path, int32_t displayWidth) {
  ChecklistReview review;
  // Must be read before the storage is created, since afterwards the two cases look alike. Only
  // storage that this call made is released at the end.
  const bool storageWasThere = checklistDocument.text != nullptr;
  if (!createDocumentStorage()) {
    review.problem = "no memory to check the file";
    return review;
  }
  try {
    const FileCheck check = checkChecklistFile(path, CheckSettings{displayWidth});
    if (check.opened) {
      takeCheck(check, &review);
    } else {
      review.problem = check.failure.empty() ? "cannot open " + path : check.failure;
    }
  } catch (const std::runtime_error& failure) {
    review.problem = failure.what();
  }
  if (!storageWasThere) {
    releaseDocumentStorage();
  }
  return review;
}

// For example "1 error, 0 warnings, 2 notes".
std::string findingCounts(const ChecklistReview& review) {
  return counted(review.errors, "error", "errors") + ", " +
         counted(review.warnings, "warning", "warnings") + ", " +
         counted(review.notes, "note", "notes");
}
