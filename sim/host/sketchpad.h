// The stand-in's Sketchpad: what today's host hands an MFD2 display for each frame.
//
// Like the device context, it keeps the settings of the text calls so that each setter can give
// the previous value, and hands every call the module makes on it to its surface, under the
// Sketchpad's own names (Surface::sketchpad...). Its other operations are the stand-ins' shared
// ones (sim/kernel/sketchpad_base.h).
#pragma once

#include <vector>

#include "sim/kernel/pad_reading.h"
#include "sim/kernel/sketchpad_base.h"
#include "sim/surfaces/surface.h"

class StandInSketchpad final : public SketchpadBase {
 public:
  explicit StandInSketchpad(Surface& target) : surface(target) {}

  // MFD2::Title on this Sketchpad.
  // MFD2::Title on this Sketchpad; the host's title colour stays set after it.
  void title(const char* text) {
    textColour_ = sketchpadTitleColour;
    surface.sketchpadTitle(text);
  }

  DWORD SetTextColor(DWORD colour) override {
    const DWORD previous = textColour_;
    textColour_ = colour;
    surface.sketchpadTextColour(colour);
    return previous;
  }

  DWORD SetBackgroundColor(DWORD colour) override {
    const DWORD previous = backgroundColour_;
    backgroundColour_ = colour;
    surface.sketchpadBackgroundColour(colour);
    return previous;
  }

  void SetBackgroundMode(BkgMode mode) override { surface.sketchpadBackgroundMode(mode); }

  // Read as today's standard 3D client's pad reads it: UTF-8, or on to the next NUL.
  bool Text(int x, int y, const char* text, int length) override {
    codes_.resize(padReadLimit);
    const PadReading reading = readPadText(text, length, codes_.data(), padReadLimit);
    surface.sketchpadText(x, y, text, length, reading, codes_.data());
    return true;
  }

  DWORD GetTextWidth(const char* text, int length) override {
    surface.sketchpadTextWidth(text, length);
    return SketchpadBase::GetTextWidth(text, length);
  }

  Surface& surface;

 private:
  DWORD textColour_ = displayMainColour;
  DWORD backgroundColour_ = 0x000000;
  std::vector<char> codes_;  // what the pad read of the last text
};
