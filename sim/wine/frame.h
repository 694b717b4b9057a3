// The host's drawing target: a memory device context with a 32-bit DIB section and a fixed-pitch
// font selected in, as a display of the real host has. The legacy host's is 256 x 256 with a
// Courier New of a 14-pixel character height; today's host's is the display's own size with its
// font 0, a face metric-compatible with Courier New of (height x 9) / 200 pixels. Frames can be
// written as BMP.
#pragma once

#include <stdint.h>

#include "boundary/host_api.h"

constexpr int frameSize = 256;
// Today's host's frames are as large as their display, but no side larger than this.
constexpr int largestFrameSide = 4096;

struct Frame {
  HDC dc;
  void* bitmap;
  void* font;
  void* previousBitmap;
  void* previousFont;
  uint32_t* pixels;  // `height` rows from the top, 0x00RRGGBB
  int width;
  int height;
  bool fontZero;  // today's host's frame
};

// The legacy host's frame. Gives false, with a message on standard error, when GDI refuses.
bool createFrame(Frame* frame);
// Today's host's frame for a display of `width` x `height` (each side at most largestFrameSide,
// at least 1), with its font 0.
bool createFontZeroFrame(Frame* frame, int width, int height);
// Whether `frame` is today's host's frame for a display of `width` x `height`.
bool isFontZeroFrameFor(const Frame& frame, uint32_t width, uint32_t height);
void destroyFrame(Frame* frame);
// The host paints the display's background black before the module draws.
void clearFrame(Frame* frame);
// A 32-bit top-down BMP file. Gives false, with a message on standard error, on failure.
bool writeFrame(const Frame& frame, const char* path);
