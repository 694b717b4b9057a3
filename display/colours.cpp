#include "display/colours.h"

#include "host/tarnwick_mfd.h"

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

COLORREF TarnwickMFD::colourFromCode(const char* code) const {
  const uint32_t intensity = intensityOf(code[0]);
  if (intensity == 0) {
    return unknownCodeColour;
  }
  return componentsOf(code[1]) * intensity;
}

void setTextColour(HDC hdc, COLORREF text) {
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, text);
}

void setTextColours(HDC hdc, COLORREF text, COLORREF background) {
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, background);
  SetTextColor(hdc, text);
}
