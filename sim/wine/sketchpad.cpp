// The Wine test host's Sketchpad: trace lines, then the real GDI calls.
#include "sim/wine/sketchpad.h"

#include "sim/kernel/pad_reading.h"
#include "sim/kernel/trace_lines.h"
#include "sim/wine/output.h"
#include "sim/wine/system.h"
#include "sim/wine/wine_host.h"

DWORD WineSketchpad::SetTextColor(DWORD colour) {
  if (wineHost::recording()) {
    traceLine::sketchpadTextColour(traceOut, colour);
  }
  // Without the `::` this would call the member itself again.
  return ::SetTextColor(hdc, colour);
}

DWORD WineSketchpad::SetBackgroundColor(DWORD colour) {
  if (wineHost::recording()) {
    traceLine::sketchpadBackgroundColour(traceOut, colour);
  }
  return SetBkColor(hdc, colour);
}

void WineSketchpad::SetBackgroundMode(BkgMode mode) {
  if (wineHost::recording()) {
    traceLine::sketchpadBackgroundMode(traceOut, mode);
  }
  // GDI gets TRANSPARENT for any mode but BK_OPAQUE, while the trace receives the mode as given.
  SetBkMode(hdc, mode == BK_OPAQUE ? OPAQUE : TRANSPARENT);
}

namespace {

// What the pad read of the last text: the host's, not the module's.
char padCodes[padReadLimit];

}  // namespace

bool WineSketchpad::Text(int x, int y, const char* text, int length) {
  // The text is read even when nothing is recorded, since the drawing uses the codes it leaves in
  // padCodes. The next call overwrites that buffer, so it is traced and drawn at once. With no
  // codes nothing is drawn, and the result is still true.
  const PadReading reading = readPadText(text, length, padCodes, padReadLimit);
  if (wineHost::recording()) {
    traceLine::sketchpadText(traceOut, x, y, text, length, reading);
  }
  if (reading.codes > 0) {
    TextOutA(hdc, x, y, padCodes, reading.codes);
  }
  return true;
}

DWORD WineSketchpad::GetTextWidth(const char* text, int length) {
  if (wineHost::recording()) {
    traceLine::sketchpadTextWidth(traceOut, text, length);
  }
  // The width comes from the shared base class, not from a GDI call here.
  return SketchpadBase::GetTextWidth(text, length);
}
