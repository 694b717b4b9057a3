// The display class's colour lookup and the two colour settings every frame draws with.
#include "display/colours.h"

#include "boundary/tarnwick_mfd.h"

COLORREF TarnwickMFD::colourFromCode(const char* code) const {
  return colourOfCode(code);
}

void setTextColour(HDC hdc, COLORREF text) {
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, text);
}

void setTextColours(HDC hdc, COLORREF text, COLORREF background) {
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, background);
  SetTextColor(hdc, text);
}
