// How today's standard 3D client's pad reads the text of a Text call, which both stand-in hosts'
// Sketchpads do the same way under `--host current`, so that a module that hands it a text the
// real pad would misread shows the fault in the trace and the picture.
//
// The pad reads the call's `length` bytes as UTF-8 and draws each code point from 0 to 255 as the
// Windows ANSI glyph of that number, any other as "?". When those bytes are no valid UTF-8, or the
// length is 0 or less, it ignores the length and reads on to the next NUL; valid UTF-8 read so is
// drawn as such, anything else as the bytes stand.
#pragma once

#include <stdint.h>

// The stand-ins read no further than this in search of a NUL (the real pad has no bound).
constexpr int32_t padReadLimit = 65536;

struct PadReading {
  int32_t bytesRead;  // of the text: the call's length, or up to the NUL
  bool pastLength;    // it read to the next NUL instead of `length` bytes
  int32_t codes;      // the ANSI codes to draw, written to the caller's buffer
};

// Reads `text` as the pad does, writing at most `capacity` codes (capacity at least
// padReadLimit draws every code the pad can read). `text` may be null: nothing is read.
PadReading readPadText(const char* text, int length, char* codes, int32_t capacity);

// The answer to the pad's version query, GetTextWidth("_SkpVerInfo", 0) (the length is not looked
// at), or 0 when `text` is not the query. The standard 3D client's pad for a display gives 2.
uint32_t padVersionAnswer(const char* text);
