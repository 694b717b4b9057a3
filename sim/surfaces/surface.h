// What stands behind a device context in the stand-in host.
//
// The module draws through the four text calls and the host's title, or through the same calls on
// a Sketchpad; the stand-in's device context and Sketchpad keep the settings (background mode,
// text and background colour) and hand every call, settings included, to their surface. A recording
// surface prints the calls; a raster surface draws real glyphs into a frame.
#pragma once

#include "boundary/host_api.h"
#include "sim/kernel/pad_reading.h"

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
  //
  // A Sketchpad frame starts, after beginFrame, as today's host leaves its pad before Update:
  // transparent, the display's main colour (green) on black.
  virtual void beginSketchpadFrame() {}
  virtual void sketchpadTitle(const char* text) { title(text); }
  virtual void sketchpadBackgroundMode(int mode) {
    setBackgroundMode(mode == oapi::Sketchpad::BK_OPAQUE ? OPAQUE : TRANSPARENT);
  }
  virtual void sketchpadTextColour(COLORREF colour) { setTextColour(colour); }
  virtual void sketchpadBackgroundColour(COLORREF colour) { setBackgroundColour(colour); }
  // The call as the module made it, and what the pad read of it (sim/kernel/pad_reading.h): the
  // `reading.codes` ANSI codes at `codes` are what it draws.
  virtual void sketchpadText(int x, int y, const char* text, int count, const PadReading& reading,
                             const char* codes) {
    static_cast<void>(text);
    static_cast<void>(count);
    textOut(x, y, codes, reading.codes);
  }
  // GetTextWidth, which draws nothing (the version query among its uses).
  virtual void sketchpadTextWidth(const char* /*text*/, int /*length*/) {}
};

// The text settings of a device context, as a fresh one of GDI's has them: opaque, black on white.
struct TextSettings {
  int backgroundMode = OPAQUE;
  COLORREF textColour = 0x000000;
  COLORREF backgroundColour = 0xFFFFFF;
};

// Today's host's pad before Update: transparent, the main colour on a black background.
constexpr COLORREF displayMainColour = 0x00FF00;
constexpr TextSettings sketchpadStartSettings = {TRANSPARENT, displayMainColour, 0x000000};
// MFD2::Title writes in (224, 224, 224) at half a character's width from the left, on the top row,
// and leaves that colour set.
constexpr COLORREF sketchpadTitleColour = 0xE0E0E0;

// A surface that draws the text itself and so keeps the settings the calls before it made; every
// frame starts with a fresh device context's.
class PaintingSurface : public Surface {
 public:
  void beginFrame() override { settings_ = TextSettings(); }
  void beginSketchpadFrame() override { settings_ = sketchpadStartSettings; }
  void setBackgroundMode(int mode) override { settings_.backgroundMode = mode; }
  void setTextColour(COLORREF colour) override { settings_.textColour = colour; }
  void setBackgroundColour(COLORREF colour) override { settings_.backgroundColour = colour; }

 protected:
  const TextSettings& settings() const { return settings_; }
  TextSettings& changeSettings() { return settings_; }

 private:
  TextSettings settings_;
};
