// The host's drawing target: a memory device context with a 256 x 256 32-bit DIB section and a
// fixed-pitch font selected in, as a display of the real host has. Frames can be written as BMP.
#pragma once

#include <stdint.h>

#include "boundary/host_api.h"

constexpr int frameSize = 256;

struct Frame {
  HDC dc;
  void* bitmap;
  void* font;
  void* previousBitmap;
  void* previousFont;
  uint32_t* pixels;  // frameSize rows from the top, 0x00RRGGBB
};

// Gives false, with a message on standard error, when GDI refuses.
bool createFrame(Frame* frame);
void destroyFrame(Frame* frame);
// The host paints the display's background black before the module draws.
void clearFrame(Frame* frame);
// A 32-bit top-down BMP file. Gives false, with a message on standard error, on failure.
bool writeFrame(const Frame& frame, const char* path);
