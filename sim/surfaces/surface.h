// What stands behind a device context in the stand-in host.
//
// The module draws through the four text calls and the host's title, or through the same calls on
// a Sketchpad; the stand-in's device context and Sketchpad keep the settings (background mode,
// text and background colour) and hand every call, settings included, to their surface. A recording
// surface prints the calls; a raster surface draws real glyphs into a frame.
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

  // The same calls on today's host's Sketchpad (sim/host/sketchpad.h), and MFD2::Title. Unless a
  // surface tells them apart, each draws as the device-context call it stands for; the Sketchpad's
  // background modes are 0 (transparent) and 1 (opaque).
  virtual void sketchpadTitle(const char* text) { title(text); }
  virtual void sketchpadBackgroundMode(int mode) {
    setBackgroundMode(mode == oapi::Sketchpad::BK_OPAQUE ? OPAQUE : TRANSPARENT);
  }
  virtual void sketchpadTextColour(COLORREF colour) { setTextColour(colour); }
  virtual void sketchpadBackgroundColour(COLORREF colour) { setBackgroundColour(colour); }
  virtual void sketchpadText(int x, int y, const char* text, int count) {
    textOut(x, y, text, count);
  }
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
