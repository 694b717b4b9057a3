// The recording wrappers of the module's four text calls and the walk of its import table.
#include "standin/wine/drawing_imports.h"

#include "standin/kernel/trace_lines.h"
#include "standin/wine/import_table.h"
#include "standin/wine/output.h"
#include "standin/wine/system.h"
#include "standin/wine/wine_host.h"

namespace {

// Stands between the module and gdi32 for four text calls. Each wrapper prints its trace line
// first, if wineHost::recording() is true, then makes the real call with the same arguments and
// returns its result. The wrappers call through this program's own imports, not the module's
// rewritten entries, so they do not call themselves.
int DRAWING_CALL recordSetBkMode(HDC hdc, int mode) {
  if (wineHost::recording()) {
    traceLine::setBackgroundMode(traceOut, mode);
  }
  return SetBkMode(hdc, mode);
}

COLORREF DRAWING_CALL recordSetTextColor(HDC hdc, COLORREF colour) {
  if (wineHost::recording()) {
    traceLine::setTextColour(traceOut, colour);
  }
  return SetTextColor(hdc, colour);
}

COLORREF DRAWING_CALL recordSetBkColor(HDC hdc, COLORREF colour) {
  if (wineHost::recording()) {
    traceLine::setBackgroundColour(traceOut, colour);
  }
  return SetBkColor(hdc, colour);
}

int DRAWING_CALL recordTextOutA(HDC hdc, int x, int y, const char* text, int count) {
  if (wineHost::recording()) {
    traceLine::textOut(traceOut, x, y, text, count);
  }
  return TextOutA(hdc, x, y, text, count);
}

}  // namespace

bool redirectDrawingImports(HINSTANCE module) {
  // Dropped on return with the original addresses in it, so the entries cannot be restored from
  // here later.
  ImportRedirection table[drawingCallCount];
  return redirectDrawingCalls(
      module, {&recordSetBkMode, &recordSetTextColor, &recordSetBkColor, &recordTextOutA}, table);
}
