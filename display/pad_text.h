// What a Sketchpad frame hands the pad for a text, so that the pad draws the glyphs GDI draws for
// the same bytes.
//
// A pad that draws bytes (one on a device context) gets them as they are. The standard 3D client's
// pad reads its text as UTF-8 and draws each code from 0 to 255 as the Windows ANSI glyph of that
// number; given bytes that are no valid UTF-8 it reads on to the next NUL, which the text store
// does not have between its lines. So for a pad that reads UTF-8 a text with a byte above 0x7F is
// written, each such byte as the UTF-8 of the code point of the same number, into a buffer of its
// own with a NUL after it; a text of bytes up to 0x7F already is that UTF-8, and goes in place.
#pragma once

#include <stdint.h>

#include "boundary/host_api.h"
#include "document/limits.h"

// The texts of one frame that may need a buffer: the two heading rows, and each item row with its
// strike-through. (The "OK!" mark and the notices are constant ASCII texts.)
constexpr int32_t headingRows = 2;
constexpr int32_t padTextsPerFrame = headingRows + 2 * itemsPerPage;
// The longest text a frame draws is a stored line, at most one piece long; written as UTF-8 a byte
// takes at most two, then the NUL.
constexpr int32_t longestFrameText = pieceLength;
constexpr int32_t padTextCapacity = 2 * longestFrameText + 1;

// The standard 3D client's pads answer the query GetTextWidth("_SkpVerInfo", 0) with their version,
// 1 or 2, and read UTF-8; a pad that does not know it measures the string instead.
bool padReadsUtf8(oapi::Sketchpad* skp);

// Whether the shown document's text holds a byte above 0x7F: worked out once for each document,
// so that a frame of a document without one hands every text over in place without looking at it
// (the frame's own texts are ASCII).
bool shownTextHoldsByteAbove7F();

struct PadText {
  const char* text;
  int32_t length;
};

// `count` bytes (1 to longestFrameText) as the pad is to get them: in place, or for a pad that
// reads UTF-8 and a text with a byte above 0x7F, converted into the buffer numbered `slot` (0 to
// padTextsPerFrame - 1), which stays as it is until a later frame writes that slot again.
PadText padTextFor(const char* bytes, int32_t count, bool readsUtf8, int32_t slot);
