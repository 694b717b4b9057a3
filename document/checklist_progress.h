// Where the pilot stands in the loaded checklist. One record shared by every display.
#pragma once

#include <stdint.h>

struct ChecklistProgress {
  int32_t section;       // shown section, 0 to lastSection
  int32_t currentLine;   // stored line of the shown section's first unchecked item
  int32_t page;          // shown page of itemsPerPage items
  bool pageTurnPending;  // a turn asked for by checkItem, applied after the next frame is drawn
};

extern ChecklistProgress checklistProgress;

// First section, first page, every item unchecked. Performed by every successful load.
void resetProgress();
// The previous or next section from its first item; nothing at either end.
void previousSection();
void nextSection();
// Checks the first unchecked item of the shown section and asks for a page turn when that
// completes the shown page and more items follow.
void checkItem();
// Unchecks the last checked item of the shown section; nothing at its first item. The page follows
// the first unchecked item back, and a turn still pending is dropped once that item is on the
// shown page again.
void uncheckItem();
// Puts the pilot at a place kept from before (a saved flight), with no turn pending, when it lies
// in the loaded checklist and its page shows the first unchecked item; gives false, changing
// nothing, otherwise.
bool restoreProgress(int32_t section, int32_t currentLine, int32_t page);
// Whether every item of the shown section is checked (a section without items never is), and
// whether every section with items has had all its items checked since the load. A section left
// for another one keeps its completion; an uncheck in it takes it back.
bool shownSectionComplete();
bool everySectionComplete();
// Whether a frame may be drawn: the module runs and, with a checklist loaded, where the pilot
// stands lies in it. Stops the module when it does not.
bool progressIsDrawable();
// Turns to the next page when checkItem asked for it, and clears the request; nothing otherwise.
// The display performs it once a frame is drawn, so that frame still shows the completed page.
void applyPendingPageTurn();
