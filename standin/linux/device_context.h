// The stand-in's device context: what the module's HDC points at.
//
// It keeps the three settings of the text calls, as the system's device context does, so that each
// setter can give the previous value, and hands every call on to its surface. A device context
// lives for one frame and starts from the system's defaults (opaque, black on white).
#pragma once

#include "boundary/host_api.h"
#include "cockpit/surfaces/surface.h"

struct HDC__ {
  explicit HDC__(Surface& target) : surface(target) {}

  void title(const char* text) const { surface.title(text); }

  int setBackgroundMode(int mode) {
    const int previous = backgroundMode;
    backgroundMode = mode;
    surface.setBackgroundMode(mode);
    return previous;
  }

  COLORREF setTextColour(COLORREF colour) {
    const COLORREF previous = textColour;
    textColour = colour;
    surface.setTextColour(colour);
    return previous;
  }

  COLORREF setBackgroundColour(COLORREF colour) {
    const COLORREF previous = backgroundColour;
    backgroundColour = colour;
    surface.setBackgroundColour(colour);
    return previous;
  }

  void textOut(int x, int y, const char* text, int count) const {
    surface.textOut(x, y, text, count);
  }

  Surface& surface;
  int backgroundMode = OPAQUE;
  COLORREF textColour = 0x000000;
  COLORREF backgroundColour = 0xFFFFFF;
};

using DeviceContext = HDC__;
