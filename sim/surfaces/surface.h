// What stands behind a device context in the stand-in host.
//
// The module draws through the four text calls and the host's title; the stand-in's device
// context keeps the settings (background mode, text and background colour) and hands every call,
// settings included, to its surface. A recording surface prints the calls; a raster surface draws
// real glyphs into a frame.
#pragma once

#include "boundary/host_api.h"

class Surface {
 public:
  virtual ~Surface() = default;

  // A frame begins before the host calls Redraw and ends after it returns.
  virtual void beginFrame() {}
  virtual void endFrame() {}

  // The host's MFD::Title.
  virtual void title(const char* text) = 0;

  virtual void setBackgroundMode(int mode) = 0;
  virtual void setTextColour(COLORREF colour) = 0;
  virtual void setBackgroundColour(COLORREF colour) = 0;
  // `count` may be 0 or less, in which case nothing is drawn; `text` need not be terminated.
  virtual void textOut(int x, int y, const char* text, int count) = 0;
};
