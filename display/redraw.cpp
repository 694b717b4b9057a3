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

struct ItemRow {
  const char* line;
  int length;
  int y;
  bool checked;
};

const char* codeAt(const ItemRow& row, int start) {
  return start + colourCodeLength <= row.length ? row.line + start : noCode;
}

// The strike-through repeats the start of the text store, then the white mark over the text.
void drawDoneMarks(HDC hdc, const ItemRow& row, int shownLength) {
  TextOutA(hdc, textLeft, row.y - strikeThroughRise, checklistDocument.text, shownLength);
  setTextColour(hdc, doneMarkColour);
  TextOutA(hdc, doneMarkLeft, row.y, doneMark, doneMarkLength);
}

void drawPlainItem(HDC hdc, const ItemRow& row) {
  setTextColour(hdc, itemColour);
  TextOutA(hdc, textLeft, row.y, row.line, row.length);
  if (row.checked) {
    drawDoneMarks(hdc, row, row.length);
  }
}

void drawColourCodedItem(const TarnwickMFD& display, HDC hdc, const ItemRow& row) {
  const int shownLength = row.length - codedTextStart;
  // Short lines have no shown text; the pointer stays inside the line and nothing is drawn.
  const char* shown = row.line + (shownLength > 0 ? codedTextStart : 0);
  if (row.checked) {
    setTextColour(hdc, itemColour);
    TextOutA(hdc, textLeft, row.y, shown, shownLength);
    drawDoneMarks(hdc, row, shownLength);
    return;
  }
  const COLORREF text = display.colourFromCode(codeAt(row, textCodeStart));
  const COLORREF background = display.colourFromCode(codeAt(row, backgroundCodeStart));
  setTextColours(hdc, text, background);
  TextOutA(hdc, textLeft, row.y, shown, shownLength);
}

void drawHeadingRows(HDC hdc, int32_t markerLine) {
  const int32_t lines = storedLineCount(checklistDocument);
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

void drawItemRows(const TarnwickMFD& display, HDC hdc, int32_t markerLine) {
  const int32_t items = checklistDocument.sectionItemCount[checklistProgress.section];
  for (int32_t row = 0; row < itemsPerPage; ++row) {
    const int32_t item = itemsPerPage * checklistProgress.page + row;
    if (item >= items) {
      continue;
    }
    const int32_t line = markerLine + firstItemOffset + item;
    TARNWICK_ASSERT(line < storedLineCount(checklistDocument));
    const ItemRow itemRow = {lineText(checklistDocument, line), lineLength(checklistDocument, line),
                             firstItemRowY + itemRowPitch * row,
                             line < checklistProgress.currentLine};
    if (itemRow.length > 0 && itemRow.line[0] == colourCodedMark) {
      drawColourCodedItem(display, hdc, itemRow);
    } else {
      drawPlainItem(hdc, itemRow);
    }
  }
}

void drawNoChecklist(HDC hdc) {
  setTextColour(hdc, headingColour);
  TextOutA(hdc, textLeft, headingRowPitch * headingLineOffset, noChecklistNotice,
           noChecklistNoticeLength);
}

}  // namespace

void TarnwickMFD::Redraw(HDC hdc) {
  Title(hdc, frameTitle);
  if (checklistDocument.lastSection < 0) {
    drawNoChecklist(hdc);
    return;
  }
  const int32_t markerLine = checklistDocument.sectionFirstLine[checklistProgress.section];
  drawHeadingRows(hdc, markerLine);
  drawItemRows(*this, hdc, markerLine);
  // The turn comes only after drawing, so this frame still shows the page just completed.
  applyPendingPageTurn();
}
