// The drawing calls of one frame of the module, recorded once on their way to the real gdi32 and
// then made again straight from the list: the floor that a frame of the module is measured against.
#pragma once

#include <stdint.h>

#include "boundary/host_api.h"

enum class DrawingCallKind : uint8_t { setBkMode, setTextColor, setBkColor, textOut };

struct DrawingCall {
  DrawingCallKind kind;
  int x;
  int y;
  uint32_t value;  // the mode, the colour or the count
  const char* text;
};

// A frame makes at most 44 text calls and their settings, well within this.
constexpr int frameCallCapacity = 256;

struct FrameCalls {
  DrawingCall calls[frameCallCapacity];
  int count;
  bool overflowed;
};

// Draws one frame of `display` into `hdc` with the module's four gdi32 imports pointed at
// recorders, then points them back. Gives false, with a message on standard error, when the
// module's import table cannot be rewritten or the frame made more calls than the list holds.
bool recordFrameCalls(HINSTANCE module, MFD* display, HDC hdc, FrameCalls* recorded);

// Makes the recorded calls again, in order, with the same arguments, into `hdc`.
void replayFrameCalls(HDC hdc, const FrameCalls& recorded);
