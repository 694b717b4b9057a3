// What both stand-in hosts' Sketchpads give for the operations that draw nothing: what the host's
// base class gives (nothing, 0 or null), the font kept so that SetFont gives the previous one, and
// the cell of the stand-ins' font, and the answer to the version query of today's standard 3D
// client's pad, whose reading of text both hosts' Sketchpads follow (sim/kernel/pad_reading.h).
// Each host's Sketchpad adds the text calls and their settings.
#pragma once

#include "boundary/host_api.h"
#include "sim/kernel/host_constants.h"
#include "sim/kernel/pad_reading.h"

class SketchpadBase : public oapi::Sketchpad {
 public:
  oapi::Font* SetFont(oapi::Font* font) override {
    oapi::Font* const previous = font_;
    font_ = font;
    return previous;
  }
  oapi::Pen* SetPen(oapi::Pen* /*pen*/) override { return nullptr; }
  oapi::Brush* SetBrush(oapi::Brush* /*brush*/) override { return nullptr; }
  void SetTextAlign(TAlign_horizontal /*across*/, TAlign_vertical /*up*/) override {}

  // The cell height in the low 16 bits, its width in the high ones.
  DWORD GetCharSize() override { return fontCellWidth << 16 | fontCellHeight; }
  // The version query of today's standard 3D client's pad gets its answer; any other text is
  // measured.
  DWORD GetTextWidth(const char* text, int length) override {
    const uint32_t version = padVersionAnswer(text);
    return version != 0 ? version : sketchpadTextWidth(text, length);
  }
  void SetOrigin(int /*x*/, int /*y*/) override {}
  void GetOrigin(int* x, int* y) const override {
    *x = 0;
    *y = 0;
  }

 protected:
  SketchpadBase() : Sketchpad(nullptr) {}

 private:
  oapi::Font* font_ = nullptr;
};
