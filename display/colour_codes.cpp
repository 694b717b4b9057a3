// The two-letter colour codes of checklist items. Kept apart from the drawing calls so that the
// checking tool can tell authors the colour of a code without a host behind it.
#include "display/colours.h"

namespace {

// The intensity letter gives the byte value of every component its hue letter names.
uint32_t intensityOf(char letter) {
  switch (letter) {
    case 'L':
      return 0x80;
    case 'N':
      return 0xC0;
    case 'B':
      return 0xFF;
    default:
      return 0;
  }
}

constexpr uint32_t red = 0x000001;
constexpr uint32_t green = 0x000100;
constexpr uint32_t blue = 0x010000;

uint32_t componentsOf(char hue) {
  switch (hue) {
    case 'B':
      return blue;
    case 'C':
      return blue | green;
    case 'G':
      return green;
    case 'M':
      return blue | red;
    case 'R':
      return red;
    case 'W':
      return blue | green | red;
    case 'Y':
      return green | red;
    default:
      return 0;
  }
}

}  // namespace

COLORREF colourOfCode(const char* code) {
  const uint32_t intensity = intensityOf(code[0]);
  if (intensity == 0) {
    return unknownCodeColour;
  }
  return componentsOf(code[1]) * intensity;
}
