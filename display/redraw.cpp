// One frame of the display, drawn through either of the host's two drawing targets: the device
// context of TarnwickMFD::Redraw and the Sketchpad of TarnwickMFD::Update
// (boundary/tarnwick_mfd.h). The title, the section's heading rows, a page of its items, then the
// page turn a check asked for.
//
// The frame is written once, over a small text target (the title, transparent and opaque colours,
// a stored text, a constant notice, and the row that says why a load was refused, which only the
// Sketchpad's target draws); each host object has its own target, which makes that object's calls
// in the same order. Being a template parameter, a target costs no indirect call.
#include "boundary/tarnwick_mfd.h"
#include "display/colours.h"
#include "display/layout.h"
#include "display/load_refusal.h"
#include "display/pad_text.h"
#include "document/assert.h"
#include "document/checklist_document.h"
#include "document/checklist_progress.h"
#include "document/pilot_settings.h"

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

// The device context's text target: the title through MFD::Title, the colours through
// setTextColour and setTextColours, the texts through TextOutA.
struct DeviceContextText {
  const TarnwickMFD& display;
  HDC hdc;

  void title() const { display.MFD::Title(hdc, frameTitle); }
  void transparent(COLORREF text) const { setTextColour(hdc, text); }
  void opaque(COLORREF text, COLORREF background) const { setTextColours(hdc, text, background); }
  void text(int x, int y, const char* characters, int count) const {
    TextOutA(hdc, x, y, characters, count);
  }
  void notice(int x, int y, const char* words, int length) const { text(x, y, words, length); }
  // Its host keeps the input box open on a refused name: the frame says nothing of it.
  void loadRefusal() const {}
};

// The Sketchpad frame is worked out into a list of the pad's calls, and each frame makes the calls
// of that list. The list is worked out again only when something it depends on has changed (the
// key below): most frames show what the previous one showed, and then a frame costs no more than
// its calls. One list serves every display: displays of different sizes each work theirs out.
struct PadCall {
  enum class Kind : uint8_t { mode, textColour, backgroundColour, text };
  Kind kind;
  oapi::Sketchpad::BkgMode mode;
  DWORD colour;
  int x;
  int y;
  const char* text;
  int length;
};

// The most calls a frame makes: two heading rows (a colour, the row, a colour), a page of checked
// items (a colour, the row, its strike-through, a colour, the mark), then the completion notice
// and the refused load, each with its colour. A frame without a checklist makes fewer.
constexpr int32_t colourCalls = 2;
constexpr int32_t padCallsPerFrame = headingRows * (2 * colourCalls + 1) +
                                     itemsPerPage * (2 * colourCalls + 3) + 2 * (colourCalls + 1);

// All a frame's calls depend on: the document, where the pilot stands, the settings that draw,
// the refused load, the display's size and whether the pad is handed converted texts.
struct PadFrameKey {
  uint64_t documentVersion;
  ChecklistProgress progress;
  bool nextItemMarked;
  bool completeShown;
  bool sectionComplete;
  bool everySectionComplete;
  LoadRefusal refusal;
  DWORD width;
  DWORD height;
  bool readsUtf8;
};

struct PadFramePlan {
  bool valid;
  PadFrameKey key;
  int32_t calls;
  int32_t texts;  // conversion buffers used, one per text that may need one
  PadCall call[padCallsPerFrame];
};
PadFramePlan padFramePlan;

PadFrameKey padFrameKeyOf(const TarnwickMFD& display, bool readsUtf8) {
  const bool completeShown = pilotSettings.completeShown;
  return PadFrameKey{checklistDocumentVersion,
                     checklistProgress,
                     pilotSettings.nextItemMarked,
                     completeShown,
                     completeShown && shownSectionComplete(),
                     completeShown && everySectionComplete(),
                     pendingLoadRefusal(),
                     display.GetWidth(),
                     display.GetHeight(),
                     readsUtf8};
}

bool samePadFrameKey(const PadFrameKey& a, const PadFrameKey& b) {
  return a.documentVersion == b.documentVersion && a.progress.section == b.progress.section &&
         a.progress.currentLine == b.progress.currentLine && a.progress.page == b.progress.page &&
         a.progress.pageTurnPending == b.progress.pageTurnPending &&
         a.nextItemMarked == b.nextItemMarked && a.completeShown == b.completeShown &&
         a.sectionComplete == b.sectionComplete &&
         a.everySectionComplete == b.everySectionComplete && a.refusal == b.refusal &&
         a.width == b.width && a.height == b.height && a.readsUtf8 == b.readsUtf8;
}

void addPadCall(const PadCall& call) {
  TARNWICK_ASSERT(padFramePlan.calls < padCallsPerFrame);
  if (padFramePlan.calls < padCallsPerFrame) {
    padFramePlan.call[padFramePlan.calls++] = call;
  }
}

// The Sketchpad's text target, writing the frame's calls into the plan: the same calls as the
// device context's under the Sketchpad's names, and its own values for the background modes where
// GDI's TRANSPARENT (1) and OPAQUE (2) are 0 and 1. Today's host sizes its font to the display, so
// every position is the layout's in proportion to the display's size (display/layout.h); a text of
// no characters is not handed over at all (the standard client would read it to the next NUL),
// and the pad gets each text in the form it reads (display/pad_text.h). The title is no call of
// the plan: the frame draws it, and asks the pad its version, before the plan is looked at.
struct SketchpadPlanText {
  const TarnwickMFD& display;

  void mode(oapi::Sketchpad::BkgMode mode) const {
    addPadCall(PadCall{PadCall::Kind::mode, mode, 0, 0, 0, nullptr, 0});
  }
  void colour(PadCall::Kind kind, COLORREF colour) const {
    addPadCall(PadCall{kind, oapi::Sketchpad::BK_TRANSPARENT, colour, 0, 0, nullptr, 0});
  }
  void transparent(COLORREF text) const {
    mode(oapi::Sketchpad::BK_TRANSPARENT);
    colour(PadCall::Kind::textColour, text);
  }
  void opaque(COLORREF text, COLORREF background) const {
    mode(oapi::Sketchpad::BK_OPAQUE);
    colour(PadCall::Kind::backgroundColour, background);
    colour(PadCall::Kind::textColour, text);
  }
  void text(int x, int y, const char* characters, int count) const {
    if (count <= 0) {
      return;
    }
    TARNWICK_ASSERT(count <= longestFrameText && padFramePlan.texts < padTextsPerFrame);
    const PadText handed =
        padTextFor(characters, count, padFramePlan.key.readsUtf8, padFramePlan.texts++);
    notice(x, y, handed.text, handed.length);
  }
  // Constant ASCII texts of the module's own, NUL-terminated: no buffer.
  void notice(int x, int y, const char* words, int length) const {
    addPadCall(PadCall{PadCall::Kind::text, oapi::Sketchpad::BK_TRANSPARENT, 0,
                       scaledPosition(x, display.GetWidth()),
                       scaledPosition(y, display.GetHeight()), words, length});
  }
  // Why the load prompt refused a name, in a row the frame does not use otherwise.
  void loadRefusal() const {
    const RefusalWords words = loadRefusalWords(pendingLoadRefusal());
    if (words.length == 0) {
      return;
    }
    transparent(loadRefusalColour);
    notice(textLeft, loadRefusalRowY, words.text, words.length);
  }
};

void makePadCalls(oapi::Sketchpad* skp) {
  const int32_t calls = padFramePlan.calls;
  const PadCall* const call = padFramePlan.call;
  for (int32_t k = 0; k < calls; ++k) {
    switch (call[k].kind) {
      case PadCall::Kind::mode:
        skp->SetBackgroundMode(call[k].mode);
        break;
      case PadCall::Kind::textColour:
        skp->SetTextColor(call[k].colour);
        break;
      case PadCall::Kind::backgroundColour:
        skp->SetBackgroundColor(call[k].colour);
        break;
      case PadCall::Kind::text:
        skp->Text(call[k].x, call[k].y, call[k].text, call[k].length);
        break;
    }
  }
}

// A checked row: its shown text in the item colour, the strike-through (the start of the text
// store) and the white mark over its start.
template <typename Target>
void drawCheckedItem(const Target& target, const ItemLook& look, int y) {
  target.transparent(itemColour);
  target.text(textLeft, y, checklistDocument.text + look.shownStart, look.shownLength);
  target.text(textLeft, y - strikeThroughRise, checklistDocument.text, look.shownLength);
  target.transparent(doneMarkColour);
  target.notice(doneMarkLeft, y, doneMark, doneMarkLength);
}

template <typename Target>
void drawUncheckedItem(const Target& target, const ItemLook& look, int y) {
  if (look.coded) {
    target.opaque(look.text, look.background);
  } else {
    target.transparent(itemColour);
  }
  target.text(textLeft, y, checklistDocument.text + look.shownStart, look.shownLength);
}

// The item "OK!" checks next, with NextItem = marked: reversed, its colour the bar.
template <typename Target>
void drawNextItem(const Target& target, const ItemLook& look, int y) {
  if (look.coded) {
    target.opaque(look.background, look.text);
  } else {
    target.opaque(nextItemText, nextItemBar);
  }
  target.text(textLeft, y, checklistDocument.text + look.shownStart, look.shownLength);
}

template <typename Target>
void drawHeadingRows(const Target& target, int32_t markerLine, int32_t lines) {
  for (int32_t line = markerLine; line <= markerLine + headingLineOffset; ++line) {
    target.transparent(headingColour);
    // A marker line that is the last stored line has no heading line after it: that row draws
    // nothing, and nothing is read past the line table's end entry.
    if (line < lines) {
      target.text(textLeft, headingRowPitch * (line - markerLine),
                  lineText(checklistDocument, line), lineLength(checklistDocument, line));
    } else {
      target.text(textLeft, headingRowPitch * (line - markerLine),
                  checklistDocument.text + checklistDocument.lineStart[lines], 0);
    }
    target.transparent(itemColour);
  }
}

template <typename Target>
void drawItemRows(const Target& target, int32_t markerLine, int32_t lines) {
  const int32_t items = checklistDocument.sectionItemCount[checklistProgress.section];
  const int32_t firstItem = itemsPerPage * checklistProgress.page;
  for (int32_t row = 0; row < itemsPerPage && firstItem + row < items; ++row) {
    const int32_t line = markerLine + firstItemOffset + firstItem + row;
    TARNWICK_ASSERT(line < lines);
    const int y = firstItemRowY + itemRowPitch * row;
    if (line < checklistProgress.currentLine) {
      drawCheckedItem(target, itemLooks[line], y);
    } else if (line == checklistProgress.currentLine && pilotSettings.nextItemMarked) {
      drawNextItem(target, itemLooks[line], y);
    } else {
      drawUncheckedItem(target, itemLooks[line], y);
    }
  }
}

// With Complete = shown: the whole checklist done, else the shown section, said in its own row.
template <typename Target>
void drawCompletion(const Target& target) {
  if (!pilotSettings.completeShown) {
    return;
  }
  if (everySectionComplete()) {
    target.transparent(doneMarkColour);
    target.notice(textLeft, completeRowY, checklistCompleteNotice, checklistCompleteNoticeLength);
  } else if (shownSectionComplete()) {
    target.transparent(doneMarkColour);
    target.notice(textLeft, completeRowY, sectionCompleteNotice, sectionCompleteNoticeLength);
  }
}

template <typename Target>
void drawNoChecklist(const Target& target) {
  target.transparent(headingColour);
  target.notice(textLeft, headingRowPitch * headingLineOffset, noChecklistNotice,
                noChecklistNoticeLength);
}

// What follows the title; gives whether a checklist is loaded, the frame then applying the turn.
template <typename Target>
bool drawPage(const TarnwickMFD& display, const Target& target) {
  if (checklistDocument.lastSection < 0) {
    drawNoChecklist(target);
    target.loadRefusal();
    return false;
  }
  const int32_t lines = storedLineCount(checklistDocument);
  refreshItemLooks(display, lines);
  const int32_t markerLine = checklistDocument.sectionFirstLine[checklistProgress.section];
  drawHeadingRows(target, markerLine, lines);
  drawItemRows(target, markerLine, lines);
  drawCompletion(target);
  target.loadRefusal();
  return true;
}

// Gives false when nothing was drawn: a stopped module draws nothing at all, not even its title.
template <typename Target>
bool drawFrame(const TarnwickMFD& display, const Target& target) {
  if (!progressIsDrawable()) {
    return false;
  }
  target.title();
  // The turn comes only after drawing, so this frame still shows the page just completed.
  if (drawPage(display, target)) {
    applyPendingPageTurn();
  }
  return true;
}

void refreshPadFramePlan(const TarnwickMFD& display, bool readsUtf8) {
  const PadFrameKey key = padFrameKeyOf(display, readsUtf8);
  if (padFramePlan.valid && samePadFrameKey(padFramePlan.key, key)) {
    return;
  }
  padFramePlan.key = key;
  padFramePlan.calls = 0;
  padFramePlan.texts = 0;
  drawPage(display, SketchpadPlanText{display});
  padFramePlan.valid = true;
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
  drawFrame(*this, DeviceContextText{*this, hdc});
}

// Without a Sketchpad nothing is drawn, and no pending turn is applied: no frame was shown.
bool TarnwickMFD::Update(oapi::Sketchpad* skp) {
  if (skp == nullptr || !progressIsDrawable()) {
    return false;
  }
  MFD2::Title(skp, frameTitle);
  // The pad may read UTF-8 only where the shown text holds a byte that it would read otherwise.
  refreshPadFramePlan(*this, padReadsUtf8(skp) && shownTextHoldsByteAbove7F());
  makePadCalls(skp);
  // The turn comes only after drawing, so this frame still shows the page just completed.
  if (checklistDocument.lastSection >= 0) {
    applyPendingPageTurn();
  }
  return true;
}
