// How readable a colour-coded item is: the contrast of its text colour on its background colour,
// by the relative luminance of sRGB colours.
#pragma once

#include <string>

#include "boundary/host_api.h"

// Below this ratio text is hard to read at a glance.
constexpr double leastReadableContrast = 3.0;

// From 1 (the same colour) to 21 (white on black).
double contrastRatio(COLORREF first, COLORREF second);

// A text colour code that reads well on `backgroundCode`: the same hue at another intensity when
// one does, else the code of most contrast.
std::string readableTextCode(const char* textCode, const char* backgroundCode);
