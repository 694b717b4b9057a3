// The Wine test host's Sketchpad, as today's host hands one to an MFD2 display for each frame: it
// prints each call's trace line while the host records, and draws with the real GDI on the frame's
// device context, the Sketchpad's background modes turned into GDI's.
#pragma once

#include "sim/kernel/sketchpad_base.h"

// Its other operations are the stand-ins' shared ones.
class WineSketchpad final : public SketchpadBase {
 public:
  explicit WineSketchpad(HDC target) : hdc(target) {}

  DWORD SetTextColor(DWORD colour) override;
  DWORD SetBackgroundColor(DWORD colour) override;
  void SetBackgroundMode(BkgMode mode) override;
  // Read as today's standard 3D client's pad reads it (sim/kernel/pad_reading.h), drawn as ANSI.
  bool Text(int x, int y, const char* text, int length) override;
  DWORD GetTextWidth(const char* text, int length) override;

  const HDC hdc;
};
