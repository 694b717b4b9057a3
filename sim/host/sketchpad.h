// The stand-in's Sketchpad: what today's host hands an MFD2 display for each frame.
//
// Like the device context, it keeps the settings of the text calls so that each setter can give
// the previous value, and hands every call the module makes on it to its surface, under the
// Sketchpad's own names (Surface::sketchpad...). Its other operations draw nothing and give what
// the host's base class gives: nothing, 0, or the cell of the stand-in's font.
#pragma once

#include "boundary/host_api.h"
#include "sim/kernel/host_constants.h"
#include "sim/surfaces/surface.h"

class StandInSketchpad final : public oapi::Sketchpad {
 public:
  explicit StandInSketchpad(Surface& target) : Sketchpad(nullptr), surface(target) {}

  // MFD2::Title on this Sketchpad.
  void title(const char* text) const { surface.sketchpadTitle(text); }

  oapi::Font* SetFont(oapi::Font* font) override {
    oapi::Font* const previous = font_;
    font_ = font;
    return previous;
  }
  oapi::Pen* SetPen(oapi::Pen* /*pen*/) override { return nullptr; }
  oapi::Brush* SetBrush(oapi::Brush* /*brush*/) override { return nullptr; }
  void SetTextAlign(TAlign_horizontal /*across*/, TAlign_vertical /*up*/) override {}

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

  // The cell height in the low 16 bits, its width in the high ones.
  DWORD GetCharSize() override { return fontCellWidth << 16 | fontCellHeight; }
  DWORD GetTextWidth(const char* text, int length) override {
    return sketchpadTextWidth(text, length);
  }
  void SetOrigin(int /*x*/, int /*y*/) override {}
  void GetOrigin(int* x, int* y) const override {
    *x = 0;
    *y = 0;
  }

  bool Text(int x, int y, const char* text, int length) override {
    surface.sketchpadText(x, y, text, length);
    return true;
  }

  Surface& surface;

 private:
  oapi::Font* font_ = nullptr;
  DWORD textColour_ = 0x000000;
  DWORD backgroundColour_ = 0x000000;
};
