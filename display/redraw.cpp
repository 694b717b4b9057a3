// One frame of the display: TarnwickMFD::Redraw, declared with the class (boundary/tarnwick_mfd.h).
// The title, the section's heading rows, a page of its items, then the page turn a check asked for.
#include "boundary/tarnwick_mfd.h"
#include "display/colours.h"
#include "display/layout.h"
#include "document/assert.h"
#include "document/checklist_document.h"
#include "document/checklist_progress.h"

namespace {

// Two characters that name no colour, read in place of a code that runs past its line.
const char noCode[2] = {'\0', '\0'};

// How a frame draws a stored line as an item, worked out once per document rather than in every
// frame: a frame then only looks its rows up.
struct ItemLook {
  int32_t shownStart;   // offset in the text store of the text the row shows
  int32_t shownLength;  // 0 or less: the row shows no text
  COLORREF text;        // a colour-coded item's own colours, drawn while it is unchecked
  COLORREF background;
  bool coded;
};

// One entry per stored line, for the document whose version they were worked out from.
ItemLook itemLooks[lineTableCapacity];
uint64_t itemLooksVersion = 0;
bool itemLooksValid = false;

const char* codeAt(const char* line, int32_t length, int start) {
  return start + colourCodeLength <= length ? line + start : noCode;
}

ItemLook lookOf(const TarnwickMFD& display, int32_t line) {
  const int32_t start = checklistDocument.lineStart[line];
  const int32_t length = lineLength(checklistDocument, line);
  const char* text = checklistDocument.text + start;
  if (length == 0 || text[0] != colourCodedMark) {
    return ItemLook{start, length, itemColour, itemColour, false};
  }
  const int32_t shownLength = length - codedTextStart;
  // Short lines have no shown text; the start stays inside the line and nothing is drawn.
  return ItemLook{start + (shownLength > 0 ? codedTextStart : 0), shownLength,
                  display.colourFromCode(codeAt(text, length, textCodeStart)),
                  display.colourFromCode(codeAt(text, length, backgroundCodeStart)), true};
}

void refreshItemLooks(const TarnwickMFD& display, int32_t lines) {
  if (itemLooksValid && itemLooksVersion == checklistDocumentVersion) {
    return;
  }
  for (int32_t line = 0; line < lines; ++line) {
    itemLooks[line] = lookOf(display, line);
  }
  itemLooksVersion = checklistDocumentVersion;
  itemLooksValid = true;
}

// A checked row: its shown text in the item colour, the strike-through (the start of the text
// store) and the white mark over its start.
void drawCheckedItem(HDC hdc, const ItemLook& look, int y) {
  setTextColour(hdc, itemColour);
  TextOutA(hdc, textLeft, y, checklistDocument.text + look.shownStart, look.shownLength);
  TextOutA(hdc, textLeft, y - strikeThroughRise, checklistDocument.text, look.shownLength);
  setTextColour(hdc, doneMarkColour);
  TextOutA(hdc, doneMarkLeft, y, doneMark, doneMarkLength);
}

void drawUncheckedItem(HDC hdc, const ItemLook& look, int y) {
  if (look.coded) {
    setTextColours(hdc, look.text, look.background);
  } else {
    setTextColour(hdc, itemColour);
  }
  TextOutA(hdc, textLeft, y, checklistDocument.text + look.shownStart, look.shownLength);
}

void drawHeadingRows(HDC hdc, int32_t markerLine, int32_t lines) {
  for (int32_t line = markerLine; line <= markerLine + headingLineOffset; ++line) {
    setTextColour(hdc, headingColour);
    // A marker line that is the last stored line has no heading line after it: that row draws
    // nothing, and nothing is read past the line table's end entry.
    if (line < lines) {
      TextOutA(hdc, textLeft, headingRowPitch * (line - markerLine),
               lineText(checklistDocument, line), lineLength(checklistDocument, line));
    } else {
      TextOutA(hdc, textLeft, headingRowPitch * (line - markerLine),
               checklistDocument.text + checklistDocument.lineStart[lines], 0);
    }
    setTextColour(hdc, itemColour);
  }
}

void drawItemRows(HDC hdc, int32_t markerLine, int32_t lines) {
  const int32_t items = checklistDocument.sectionItemCount[checklistProgress.section];
  const int32_t firstItem = itemsPerPage * checklistProgress.page;
  for (int32_t row = 0; row < itemsPerPage && firstItem + row < items; ++row) {
    const int32_t line = markerLine + firstItemOffset + firstItem + row;
    TARNWICK_ASSERT(line < lines);
    const int y = firstItemRowY + itemRowPitch * row;
    if (line < checklistProgress.currentLine) {
      drawCheckedItem(hdc, itemLooks[line], y);
    } else {
      drawUncheckedItem(hdc, itemLooks[line], y);
    }
  }
}

void drawNoChecklist(HDC hdc) {
  setTextColour(hdc, headingColour);
  TextOutA(hdc, textLeft, headingRowPitch * headingLineOffset, noChecklistNotice,
           noChecklistNoticeLength);
}

}  // namespace

void setTextColour(HDC hdc, COLORREF text) {
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, text);
}

void setTextColours(HDC hdc, COLORREF text, COLORREF background) {
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, background);
  SetTextColor(hdc, text);
}

void TarnwickMFD::Redraw(HDC hdc) {
  // A stopped module draws nothing at all, not even its title.
  if (!progressIsDrawable()) {
    return;
  }
  Title(hdc, frameTitle);
  if (checklistDocument.lastSection < 0) {
    drawNoChecklist(hdc);
    return;
  }
  const int32_t lines = storedLineCount(checklistDocument);
  refreshItemLooks(*this, lines);
  const int32_t markerLine = checklistDocument.sectionFirstLine[checklistProgress.section];
  drawHeadingRows(hdc, markerLine, lines);
  drawItemRows(hdc, markerLine, lines);
  // The turn comes only after drawing, so this frame still shows the page just completed.
  applyPendingPageTurn();
}
