// The Wine test host's Sketchpad: trace lines, then the real GDI calls.
#include "sim/wine/sketchpad.h"

#include "sim/kernel/host_constants.h"
#include "sim/kernel/trace_lines.h"
#include "sim/wine/output.h"
#include "sim/wine/system.h"
#include "sim/wine/wine_host.h"

oapi::Font* WineSketchpad::SetFont(oapi::Font* font) {
  oapi::Font* const previous = font_;
  font_ = font;
  return previous;
}

oapi::Pen* WineSketchpad::SetPen(oapi::Pen* /*pen*/) {
  return nullptr;
}

oapi::Brush* WineSketchpad::SetBrush(oapi::Brush* /*brush*/) {
  return nullptr;
}

void WineSketchpad::SetTextAlign(TAlign_horizontal /*across*/, TAlign_vertical /*up*/) {}

DWORD WineSketchpad::SetTextColor(DWORD colour) {
  if (wineHost::recording()) {
    traceLine::sketchpadTextColour(traceOut, colour);
  }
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
  SetBkMode(hdc, mode == BK_OPAQUE ? OPAQUE : TRANSPARENT);
}

// The cell height in the low 16 bits, its width in the high ones.
DWORD WineSketchpad::GetCharSize() {
  return fontCellWidth << 16 | fontCellHeight;
}

DWORD WineSketchpad::GetTextWidth(const char* text, int length) {
  return sketchpadTextWidth(text, length);
}

void WineSketchpad::SetOrigin(int /*x*/, int /*y*/) {}

void WineSketchpad::GetOrigin(int* x, int* y) const {
  *x = 0;
  *y = 0;
}

bool WineSketchpad::Text(int x, int y, const char* text, int length) {
  if (wineHost::recording()) {
    traceLine::sketchpadText(traceOut, x, y, text, length);
  }
  return TextOutA(hdc, x, y, text, length) != 0;
}
