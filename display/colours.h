// The fixed colours of a frame, the colour codes of items and the two colour settings of text.
#pragma once

#include "boundary/host_api.h"

constexpr COLORREF headingColour = 0x00FF00;      // the value of the code BG
constexpr COLORREF itemColour = 0x00C000;         // the value of the code NG
constexpr COLORREF doneMarkColour = 0xFFFFFF;     // the value of the code BW
constexpr COLORREF loadRefusalColour = 0x00FFFF;  // the value of the code BY
constexpr COLORREF unknownCodeColour = 0x000000;
// NextItem = marked: the item "OK!" checks next in reverse, as a bar of its own colour with the
// text in black (a colour-coded item: its text colour as the bar, its background as the text), so
// that the eye finds it at a glance, in plain and colour-coded items alike.
constexpr COLORREF nextItemText = 0x000000;
constexpr COLORREF nextItemBar = headingColour;  // a plain item's bar: the brighter green

// The colour of a two-letter code: an intensity letter (L, N, B), then a hue letter (B, C, G, M,
// R, W, Y). Any other pair is black. Reads the second character only after an intensity letter.
COLORREF colourOfCode(const char* code);

// Transparent text in `text` colour.
void setTextColour(HDC hdc, COLORREF text);
// Opaque text in `text` colour on `background`.
void setTextColours(HDC hdc, COLORREF text, COLORREF background);
