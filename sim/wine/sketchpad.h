// The Wine test host's Sketchpad, as today's host hands one to an MFD2 display for each frame: it
// prints each call's trace line while the host records, and draws with the real GDI on the frame's
// device context, the Sketchpad's background modes turned into GDI's.
#pragma once

#include "boundary/host_api.h"

class WineSketchpad final : public oapi::Sketchpad {
 public:
  explicit WineSketchpad(HDC target) : Sketchpad(nullptr), hdc(target) {}

  oapi::Font* SetFont(oapi::Font* font) override;
  oapi::Pen* SetPen(oapi::Pen* pen) override;
  oapi::Brush* SetBrush(oapi::Brush* brush) override;
  void SetTextAlign(TAlign_horizontal across, TAlign_vertical up) override;
  DWORD SetTextColor(DWORD colour) override;
  DWORD SetBackgroundColor(DWORD colour) override;
  void SetBackgroundMode(BkgMode mode) override;
  DWORD GetCharSize() override;
  DWORD GetTextWidth(const char* text, int length) override;
  void SetOrigin(int x, int y) override;
  void GetOrigin(int* x, int* y) const override;
  bool Text(int x, int y, const char* text, int length) override;

  const HDC hdc;

 private:
  oapi::Font* font_ = nullptr;
};
