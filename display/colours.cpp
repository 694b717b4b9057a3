// The display class's colour lookup. The two colour settings every frame draws with live with the
// frame (redraw.cpp), where they cost no call of their own.
#include "display/colours.h"

#include "boundary/tarnwick_mfd.h"

COLORREF TarnwickMFD::colourFromCode(const char* code) const {
  return colourOfCode(code);
}
