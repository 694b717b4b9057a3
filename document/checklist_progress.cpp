// The operations on the pilot's place: load reset, section changes, item check and page turn.
#include "document/checklist_progress.h"

#include "document/assert.h"
#include "document/checklist_document.h"
#include "document/limits.h"

// Until a load succeeds these values stand; 3 is where the first item is when the first section's
// marker is stored line 0.
ChecklistProgress checklistProgress = {0, firstItemOffset, 0, false};

namespace {

bool checklistLoaded() {
  return checklistDocument.lastSection >= 0;
}

// Shows a section from its first item. A turn still pending belongs to the section that was left:
// applied to the new one it would turn away from its first unchecked item.
void showSection(int32_t section) {
  checklistProgress.section = section;
  checklistProgress.page = 0;
  checklistProgress.currentLine = checklistDocument.sectionFirstLine[section] + firstItemOffset;
  checklistProgress.pageTurnPending = false;
}

}  // namespace

void resetProgress() {
  TARNWICK_ASSERT(checklistLoaded());
  showSection(0);
}

void previousSection() {
  if (!checklistLoaded() || checklistProgress.section <= 0) {
    return;
  }
  showSection(checklistProgress.section - 1);
}

void nextSection() {
  if (!checklistLoaded() || checklistProgress.section >= checklistDocument.lastSection) {
    return;
  }
  showSection(checklistProgress.section + 1);
}

void checkItem() {
  if (!checklistLoaded()) {
    return;
  }
  const int32_t first = checklistDocument.sectionFirstLine[checklistProgress.section];
  const int32_t items = checklistDocument.sectionItemCount[checklistProgress.section];
  const int32_t line = checklistProgress.currentLine;
  const int32_t page = checklistProgress.page;
  if (line - first - firstItemOffset >= items) {
    return;
  }
  checklistProgress.currentLine = line + 1;
  const int32_t lastLineOfPage = first + itemsPerPage * page + firstItemOffset + itemsPerPage - 1;
  if (line + 1 > lastLineOfPage && itemsPerPage * (page + 1) < items) {
    checklistProgress.pageTurnPending = true;
  }
}

void applyPendingPageTurn() {
  if (!checklistProgress.pageTurnPending) {
    return;
  }
  checklistProgress.pageTurnPending = false;
  checklistProgress.page = checklistProgress.page + 1;
}
