// The pilot's place from the drawn frame and the file's outline.
#include "cockpit/program/pilot_place.h"

#include <stdlib.h>

#include <algorithm>

#include "display/layout.h"
#include "document/checklist_document.h"
#include "document/limits.h"

namespace {

// The length is given to the constructor, so the copy needs no terminator. Being a copy, it stays
// valid when a later load changes checklistDocument.
std::string storedLine(int32_t line) {
  return std::string(lineText(checklistDocument, line),
                     static_cast<size_t>(lineLength(checklistDocument, line)));
}

std::string shownText(int32_t line) {
  const std::string text = storedLine(line);
  const bool coded = !text.empty() && text[0] == colourCodedMark;
  // A coded line no longer than its prefix shows as empty text. The size test also keeps substr
  // from throwing on a start past the end.
  return coded ? (text.size() > codedTextStart ? text.substr(codedTextStart) : "") : text;
}

// A place's distance from the one expected: another section weighs more than another page.
long distance(size_t section, int32_t page, size_t lastSection, int32_t lastPage) {
  // Casting before subtracting keeps the difference signed. One section and two pages away gives
  // 1000 + 2 = 1002, while two pages away in the same section gives 2.
  return 1000L * labs(static_cast<long>(section) - static_cast<long>(lastSection)) +
         labs(static_cast<long>(page) - lastPage);
}

}  // namespace

int32_t OutlineSection::pages() const {
  const auto count = static_cast<int32_t>(items.size());
  // Rounds up, and an empty section still has one page. Were itemsPerPage 10, 11 items would give
  // (11 + 9) / 10 = 2 pages.
  return count == 0 ? 1 : (count + itemsPerPage - 1) / itemsPerPage;
}

ChecklistOutline outlineOf(const std::string& path) {
  ChecklistOutline outline;
  // Loading replaces what this program's global checklistDocument held. On failure the outline has
  // no sections, so observe finds no match and reports the place as unknown.
  if (!createDocumentStorage() || loadChecklistWithOutcome(path.c_str()) != LoadOutcome::loaded) {
    return outline;
  }
  const int32_t lines = storedLineCount(checklistDocument);
  for (int32_t section = 0; section <= checklistDocument.lastSection; ++section) {
    const int32_t marker = checklistDocument.sectionFirstLine[section];
    OutlineSection entry;
    entry.marker = storedLine(marker);
    // A marker on the last stored line leaves the heading unset, and showsPage then skips the
    // heading comparison.
    if (marker + headingLineOffset < lines) {
      entry.heading = storedLine(marker + headingLineOffset);
    }
    for (int32_t item = 0; item < checklistDocument.sectionItemCount[section]; ++item) {
      entry.items.push_back(shownText(marker + firstItemOffset + item));
    }
    outline.sections.push_back(std::move(entry));
  }
  return outline;
}

void FrameRecorder::beginFrame() {
  // Without this reset, rows and marks would pile up from frame to frame and showsPage would see
  // the wrong row count.
  headingRows_[0].reset();
  headingRows_[1].reset();
  itemRows_.clear();
  doneMarks_ = 0;
}

void FrameRecorder::textOut(int x, int y, const char* text, int count) {
  // A negative count becomes zero; cast directly to size_t it would turn into a huge length.
  const std::string drawn(text, static_cast<size_t>(count > 0 ? count : 0));
  if (x == doneMarkLeft && drawn == doneMark) {
    ++doneMarks_;
    return;
  }
  if (x != textLeft) {
    return;
  }
  if (y == 0 || y == headingRowPitch) {
    // Only the two heading positions get here, so the division gives index 0 or 1. A second text
    // at the same position replaces the first.
    headingRows_[y / headingRowPitch] = drawn;
  } else if (y >= firstItemRowY && (y - firstItemRowY) % itemRowPitch == 0) {
    itemRows_.push_back(drawn);  // rows are drawn top to bottom; strike-throughs lie between them
  }
}

bool FrameRecorder::showsNoChecklist() const {
  return !headingRows_[0] && headingRows_[1] == std::string(noChecklistNotice) && itemRows_.empty();
}

void PlaceTracker::restart(ChecklistOutline outline) {
  outline_ = std::move(outline);
  // The old indexes belong to the previous outline, so they must go before the loop below adds the
  // new ones.
  done_.clear();
  // A section without items has nothing to check.
  for (size_t section = 0; section < outline_.sections.size(); ++section) {
    if (outline_.sections[section].items.empty()) {
      done_.insert(section);
    }
  }
  expectedSection_ = 0;
  expectedPage_ = 0;
}

void PlaceTracker::pilotMoved(int step) {
  // The module moves no further than the first or the last section.
  const long last = static_cast<long>(outline_.sections.size()) - 1;
  // Signed arithmetic lets a step back from section 0 give -1, which the clamp turns into 0. With
  // an empty outline last is -1, and the result is still 0.
  const long moved = static_cast<long>(expectedSection_) + step;
  expectedSection_ = static_cast<size_t>(std::max(0L, std::min(last, moved)));
  if (step != 0) {
    expectedPage_ = 0;
  }
}

bool PlaceTracker::showsPage(const FrameRecorder& frame, size_t section, int32_t page) const {
  const OutlineSection& shown = outline_.sections[section];
  if (frame.headingRow(0) != shown.marker ||
      (shown.heading && frame.headingRow(1) != shown.heading)) {
    return false;
  }
  const size_t first = static_cast<size_t>(page) * itemsPerPage;
  // The inner min keeps the unsigned subtraction from wrapping when the page starts past the end.
  // With 13 items and 10 to a page, page index 1 gives min(13 - 10, 10) = 3 rows.
  const size_t rows = std::min(shown.items.size() - std::min(first, shown.items.size()),
                               static_cast<size_t>(itemsPerPage));
  // Equal counts keep the loop below within both lists and stop a page from matching one that
  // merely begins with the same rows.
  if (frame.itemRows().size() != rows) {
    return false;
  }
  for (size_t row = 0; row < rows; ++row) {
    if (frame.itemRows()[row] != shown.items[first + row]) {
      return false;
    }
  }
  return true;
}

PilotPlace PlaceTracker::observe(const FrameRecorder& frame) {
  PilotPlace place;
  bool found = false;
  size_t bestSection = 0;
  int32_t bestPage = 0;
  // Looks through all pages of the outline. The comparison is strict, so of two matches equally
  // far from the expected place the earlier one is kept.
  for (size_t section = 0; section < outline_.sections.size(); ++section) {
    for (int32_t page = 0; page < outline_.sections[section].pages(); ++page) {
      if (showsPage(frame, section, page) &&
          (!found || distance(section, page, expectedSection_, expectedPage_) <
                         distance(bestSection, bestPage, expectedSection_, expectedPage_))) {
        found = true;
        bestSection = section;
        bestPage = page;
      }
    }
  }
  // The expected place stays as it was, so a frame that matches nothing does not lose the position
  // for the next one.
  if (!found) {
    return place;
  }
  expectedSection_ = bestSection;
  expectedPage_ = bestPage;
  const OutlineSection& shown = outline_.sections[bestSection];
  place.known = true;
  place.section = static_cast<int32_t>(bestSection) + 1;
  place.sections = static_cast<int32_t>(outline_.sections.size());
  place.page = bestPage + 1;
  place.pages = shown.pages();
  place.items = static_cast<int32_t>(shown.items.size());
  // Pages turn only once every item on them is checked, so the pages before are checked whole.
  place.checked = std::min(place.items, bestPage * itemsPerPage + frame.doneMarks());
  if (place.checked == place.items) {
    // The section stays in the set until restart, even if a later frame shows it with fewer marks.
    done_.insert(bestSection);
  }
  // The frame that shows a page's last item checked applies the turn to the next page, if any:
  // the frames after it show that page, however much it looks like this one.
  if (frame.doneMarks() == itemsPerPage && (bestPage + 1) * itemsPerPage < place.items) {
    expectedPage_ = bestPage + 1;
  }
  // The set holds only valid section indexes, without duplicates, so equal sizes mean that no
  // section is left out.
  place.complete = done_.size() == outline_.sections.size();
  return place;
}
