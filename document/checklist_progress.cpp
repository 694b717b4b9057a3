// The operations on the pilot's place: load reset, section changes, item check and page turn.
#include "document/checklist_progress.h"

#include "document/assert.h"
#include "document/checklist_document.h"
#include "document/limits.h"

// Until a load succeeds these values stand; 3 is where the first item is when the first section's
// marker is stored line 0.
ChecklistProgress checklistProgress = {0, firstItemOffset, 0, false};

namespace {

// Per section: all its items were checked since the load (and not unchecked since).
bool sectionCompleted[sectionCapacity];

bool checklistLoaded() {
  return checklistDocument.lastSection >= 0;
}

// Where the pilot stands must lie in the loaded document: the section within the section table,
// the first unchecked item between the section's first item and one past its last, and the page
// one that holds items (the first page always does).
bool progressInRange() {
  const int32_t section = checklistProgress.section;
  if (section < 0 || section > checklistDocument.lastSection) {
    return false;
  }
  const int32_t firstItem = checklistDocument.sectionFirstLine[section] + firstItemOffset;
  const int32_t items = checklistDocument.sectionItemCount[section];
  const int32_t checked = checklistProgress.currentLine - firstItem;
  const int32_t page = checklistProgress.page;
  // A restored page may be any number a scenario holds: counted wide, it cannot overflow.
  return checked >= 0 && checked <= (items > 0 ? items : 0) && page >= 0 &&
         (page == 0 || itemsPerPage * static_cast<int64_t>(page) < items);
}

// Shows a section from its first item. A turn still pending belongs to the section that was left:
// applied to the new one it would turn away from its first unchecked item.
void showSection(int32_t section) {
  TARNWICK_ASSERT(section >= 0 && section <= checklistDocument.lastSection);
  checklistProgress.section = section;
  checklistProgress.page = 0;
  checklistProgress.currentLine = checklistDocument.sectionFirstLine[section] + firstItemOffset;
  checklistProgress.pageTurnPending = false;
}

// Whether an operation may change the progress: a checklist is loaded, the module runs, and
// where the pilot stands is in range.
bool progressMayChange() {
  if (moduleStopped() || !checklistLoaded()) {
    return false;
  }
  TARNWICK_ASSERT_OR_GIVE(progressInRange(), false);
  return true;
}

// The shown section's completion as it stands now.
void noteCompletion() {
  sectionCompleted[checklistProgress.section] = shownSectionComplete();
}

void forgetCompletions() {
  for (bool& completed : sectionCompleted) {
    completed = false;
  }
}

}  // namespace

void resetProgress() {
  TARNWICK_ASSERT(checklistLoaded());
  forgetCompletions();
  showSection(0);
}

bool shownSectionComplete() {
  if (!checklistLoaded() || moduleStopped()) {
    return false;
  }
  const int32_t section = checklistProgress.section;
  const int32_t items = checklistDocument.sectionItemCount[section];
  const int32_t checked =
      checklistProgress.currentLine - checklistDocument.sectionFirstLine[section] - firstItemOffset;
  return items > 0 && checked >= items;
}

bool everySectionComplete() {
  if (!checklistLoaded() || moduleStopped()) {
    return false;
  }
  bool anyItems = false;
  for (int32_t section = 0; section <= checklistDocument.lastSection; ++section) {
    if (checklistDocument.sectionItemCount[section] > 0) {
      anyItems = true;
      if (!sectionCompleted[section]) {
        return false;
      }
    }
  }
  return anyItems;
}

void previousSection() {
  if (!progressMayChange() || checklistProgress.section <= 0) {
    return;
  }
  showSection(checklistProgress.section - 1);
}

void nextSection() {
  if (!progressMayChange() || checklistProgress.section >= checklistDocument.lastSection) {
    return;
  }
  showSection(checklistProgress.section + 1);
}

void checkItem() {
  if (!progressMayChange()) {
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
  noteCompletion();
  const int32_t lastLineOfPage = first + itemsPerPage * page + firstItemOffset + itemsPerPage - 1;
  if (line + 1 > lastLineOfPage && itemsPerPage * (page + 1) < items) {
    checklistProgress.pageTurnPending = true;
  }
  TARNWICK_ASSERT(progressInRange());
}

void uncheckItem() {
  if (!progressMayChange()) {
    return;
  }
  const int32_t firstItem =
      checklistDocument.sectionFirstLine[checklistProgress.section] + firstItemOffset;
  if (checklistProgress.currentLine <= firstItem) {
    return;
  }
  checklistProgress.currentLine = checklistProgress.currentLine - 1;
  noteCompletion();
  const int32_t current = checklistProgress.currentLine - firstItem;
  if (current < itemsPerPage * (checklistProgress.page + 1)) {
    checklistProgress.pageTurnPending = false;
  }
  if (current < itemsPerPage * checklistProgress.page) {
    checklistProgress.page = current / itemsPerPage;
  }
  TARNWICK_ASSERT(progressInRange());
}

bool restoreProgress(int32_t section, int32_t currentLine, int32_t page) {
  if (!progressMayChange() || section < 0 || section > checklistDocument.lastSection) {
    return false;
  }
  const ChecklistProgress before = checklistProgress;
  checklistProgress = ChecklistProgress{section, currentLine, page, false};
  const int32_t current =
      currentLine - checklistDocument.sectionFirstLine[section] - firstItemOffset;
  // The page shows the first unchecked item, or it is the page whose last item was just checked.
  const bool pageShowsIt = current >= itemsPerPage * static_cast<int64_t>(page) &&
                           current <= itemsPerPage * static_cast<int64_t>(page) + itemsPerPage;
  if (!progressInRange() || !pageShowsIt) {
    checklistProgress = before;
    return false;
  }
  // The page whose last item was just checked, with a page after it: its turn is still to come,
  // as the check left it, so that "OK!" never checks an item of a page not yet shown.
  const int64_t nextPageFirst = itemsPerPage * (static_cast<int64_t>(page) + 1);
  checklistProgress.pageTurnPending =
      current == nextPageFirst && nextPageFirst < checklistDocument.sectionItemCount[section];
  // Only the restored section's checks are known again.
  forgetCompletions();
  noteCompletion();
  return true;
}

void applyPendingPageTurn() {
  if (!checklistProgress.pageTurnPending || !progressMayChange()) {
    return;
  }
  checklistProgress.pageTurnPending = false;
  checklistProgress.page = checklistProgress.page + 1;
  TARNWICK_ASSERT(progressInRange());
}

bool progressIsDrawable() {
  if (moduleStopped()) {
    return false;
  }
  TARNWICK_ASSERT_OR_GIVE(!checklistLoaded() || progressInRange(), false);
  return true;
}
