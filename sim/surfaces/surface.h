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

// The text settings of a device context, as a fresh one of GDI's has them: opaque, black on white.
struct TextSettings {
  int backgroundMode = OPAQUE;
  COLORREF textColour = 0x000000;
  COLORREF backgroundColour = 0xFFFFFF;
};

// A surface that draws the text itself and so keeps the settings the calls before it made; every
// frame starts with a fresh device context's.
class PaintingSurface : public Surface {
 public:
  void beginFrame() override { settings_ = TextSettings(); }
  void setBackgroundMode(int mode) override { settings_.backgroundMode = mode; }
  void setTextColour(COLORREF colour) override { settings_.textColour = colour; }
  void setBackgroundColour(COLORREF colour) override { settings_.backgroundColour = colour; }

 protected:
  const TextSettings& settings() const { return settings_; }

 private:
  TextSettings settings_;
};
