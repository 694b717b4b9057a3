// The trace's host-call and drawing-call lines, shared by both stand-in hosts.
#include "sim/kernel/trace_lines.h"

namespace traceLine {

// Each call becomes one line on the writer: the call's name, then its arguments, with strings
// quoted and numbers signed or unsigned as their type asks, then the line end. Nothing is kept
// between calls, so the order of the trace is the order in which the host calls these functions.
// The text-drawing calls share textCall, which leaves its line open so that a caller can add to it
// before ending it.
void initLib(TextWriter& out) {
  out.text("InitLib").line();
}

void registerMode(TextWriter& out, const char* name, int key) {
  out.text("oapiRegisterMFDMode ").quotedText(name).character(' ').number(key).line();
}

// The key is a DWORD here, so it is written unsigned, unlike registerMode's int. Of the context
// only null or set is shown: a pointer's value can differ from run to run, and traces are compared
// byte for byte.
void registerModeToday(TextWriter& out, const char* name, DWORD key, bool contextSet) {
  out.text("oapiRegisterMFDMode MFDMODESPECEX ")
      .quotedText(name)
      .character(' ')
      .unsignedNumber(key)
      .text(contextSet ? " context set" : " context null")
      .line();
}

void unregisterMode(TextWriter& out, int id) {
  out.text("oapiUnregisterMFDMode ").number(id).line();
}

void date2Int(TextWriter& out, const char* date) {
  out.text("Date2Int ").quotedText(date).line();
}

void openInputBox(TextWriter& out, const char* title, const char* initialText, int visibleLength) {
  out.text("oapiOpenInputBox ")
      .quotedText(title)
      .character(' ')
      .quotedText(initialText)
      .character(' ')
      .number(visibleLength)
      .line();
}

void writeScenarioString(TextWriter& out, const char* item, const char* value) {
  out.text("oapiWriteScenario_string ").quotedText(item).character(' ').quotedText(value).line();
}

void writeScenarioInt(TextWriter& out, const char* item, int value) {
  out.text("oapiWriteScenario_int ").quotedText(item).character(' ').number(value).line();
}

// The line is written with a false too, since a read that stops at "END" still hands that text
// over.
void readScenarioLine(TextWriter& out, bool more, const char* line) {
  out.text("oapiReadScenario_nextline ").text(more ? "true " : "false ").quotedText(line).line();
}

void displayConstructed(TextWriter& out, DWORD width, DWORD height) {
  out.text("MFD::MFD ").unsignedNumber(width).character(' ').unsignedNumber(height).line();
}

void displayDestroyed(TextWriter& out) {
  out.text("MFD::~MFD").line();
}

void title(TextWriter& out, const char* text) {
  out.text("MFD::Title ").quotedText(text).line();
}

// Written signed, so that the -1 of an object without a number shows as -1.
void invalidateDisplay(TextWriter& out, int display) {
  out.text("MFD::InvalidateDisplay ").number(display).line();
}

void setBackgroundMode(TextWriter& out, int mode) {
  out.text("SetBkMode ").number(mode).line();
}

void setTextColour(TextWriter& out, COLORREF colour) {
  out.text("SetTextColor ").colour(colour).line();
}

void setBackgroundColour(TextWriter& out, COLORREF colour) {
  out.text("SetBkColor ").colour(colour).line();
}

namespace {

// A text call's line up to its end: the name, the position, the count and the text drawn.
TextWriter& textCall(TextWriter& out, const char* name, int x, int y, const char* text, int count) {
  // A negative count would become a huge size_t, so it shows no bytes; the line still gives the
  // count as the module passed it, e.g. -3.
  const size_t shown = count > 0 ? static_cast<size_t>(count) : 0;
  out.text(name).number(x).character(' ').number(y).character(' ').number(count).character(' ');
  // A null text with a positive count has no bytes to quote, so the bare word null stands in its
  // place, distinct from a quoted text that reads "null".
  if (text != nullptr || shown == 0) {
    out.quoted(text, shown);
  } else {
    out.text("null");
  }
  return out;
}

}  // namespace

void textOut(TextWriter& out, int x, int y, const char* text, int count) {
  textCall(out, "TextOutA ", x, y, text, count).line();
}

void sketchpadTitle(TextWriter& out, const char* text) {
  out.text("MFD2::Title ").quotedText(text).line();
}

void sketchpadBackgroundMode(TextWriter& out, int mode) {
  out.text("Sketchpad::SetBackgroundMode ").number(mode).line();
}

void sketchpadTextColour(TextWriter& out, COLORREF colour) {
  out.text("Sketchpad::SetTextColor ").colour(colour).line();
}

void sketchpadBackgroundColour(TextWriter& out, COLORREF colour) {
  out.text("Sketchpad::SetBackgroundColor ").colour(colour).line();
}

void sketchpadText(TextWriter& out, int x, int y, const char* text, int count,
                   const PadReading& reading) {
  // The quoted part holds only the bytes the module's own count covers. With a count of 0 and a
  // reading of 3 bytes, the line shows 0 and no text, then the tail says 3 bytes.
  textCall(out, "Sketchpad::Text ", x, y, text, count);
  if (reading.pastLength) {
    out.text(" read past its length to the next NUL: ").number(reading.bytesRead).text(" bytes");
  }
  out.line();
}

// The length is only printed and does not bound the quoting, so `text` must end with a NUL, unlike
// the text given to sketchpadText.
void sketchpadTextWidth(TextWriter& out, const char* text, int length) {
  out.text("Sketchpad::GetTextWidth ").quotedText(text).character(' ').number(length).line();
}

}  // namespace traceLine
