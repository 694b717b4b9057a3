// The cockpit picture: a frame in its bezel with the button labels beside it.
#include "sim/surfaces/cockpit_view.h"

#include <string.h>

#include <algorithm>

namespace {

// Composes a larger picture around a rendered screen and enlarges frames by whole factors.
// composeCockpit takes its margins from cockpitGeometry, fills everything with the bezel colour,
// copies the screen in and then lets drawButton add each button with its label. The margins and
// drawButton share the constants below, so a change to one moves both. The greys have equal
// channels, so their byte order does not matter.
constexpr COLORREF bezelColour = 0x303030;
constexpr COLORREF buttonColour = 0x707070;
constexpr COLORREF labelColour = 0xE0E0E0;
constexpr int labelCharacters = 3;
constexpr int buttonWidth = 10;
constexpr int buttonHeight = 18;
constexpr int gap = 3;

// The centre of the slot's sixth, as an odd number of twelfths. Multiplying before dividing keeps
// the rounding below one pixel: for height 256, slot 0 gives 21 and slot 5 gives 234, plus
// topHeight.
int buttonCentreY(const CockpitGeometry& geometry, int screenHeight, int slot) {
  return geometry.topHeight + screenHeight * (2 * slot + 1) / (2 * cockpitButtonsPerSide);
}

void drawButton(RgbFrame& picture, const GlyphFont& font, const CockpitGeometry& geometry,
                int screenWidth, int screenHeight, int button, const std::string& label) {
  const bool left = button < cockpitButtonsPerSide;
  const int slot = left ? button : button - cockpitButtonsPerSide;
  const int centre = buttonCentreY(geometry, screenHeight, slot);
  const int screenRight = geometry.sideWidth + screenWidth;
  const int buttonLeft = left ? gap : picture.width - gap - buttonWidth;
  picture.fillRect(buttonLeft, centre - buttonHeight / 2, buttonWidth, buttonHeight, buttonColour);
  const int shown = std::min(static_cast<int>(label.size()), labelCharacters);
  const int textWidth = shown * font.cellWidth();
  // Left labels end a gap before the screen and right ones start a gap after it, so short labels
  // hug the screen on both sides.
  const int labelLeft = left ? geometry.sideWidth - gap - textWidth : screenRight + gap;
  font.drawText(picture, labelLeft, centre - font.cellHeight() / 2, label.data(), shown,
                labelColour, nullptr);
}

}  // namespace

CockpitGeometry cockpitGeometry(const GlyphFont& font) {
  // With cells 8 wide the side is 3 + 10 + 3 + 24 + 3 = 43 pixels, and the top is 12.
  return {gap + buttonWidth + gap + labelCharacters * font.cellWidth() + gap, 2 * gap + 6};
}

RgbFrame composeCockpit(const RgbFrame& screen, const ButtonLabels& labels, const GlyphFont& font) {
  const CockpitGeometry geometry = cockpitGeometry(font);
  RgbFrame picture(screen.width + 2 * geometry.sideWidth, screen.height + 2 * geometry.topHeight);
  picture.fill(bezelColour);
  const size_t stride = static_cast<size_t>(screen.width) * 3;
  for (int row = 0; row < screen.height; ++row) {
    // Byte offset of the row's first screen pixel, at three bytes a pixel; the cast makes the
    // product size_t before it can overflow int.
    const size_t target =
        (static_cast<size_t>(row + geometry.topHeight) * picture.width + geometry.sideWidth) * 3;
    memcpy(&picture.pixels[target], &screen.pixels[stride * static_cast<size_t>(row)], stride);
  }
  for (int button = 0; button < cockpitButtonCount; ++button) {
    drawButton(picture, font, geometry, screen.width, screen.height, button, labels[button]);
  }
  return picture;
}

RgbFrame scaleFrame(const RgbFrame& frame, int factor) {
  // A factor of 0 would divide by zero below.
  factor = std::max(factor, 1);
  RgbFrame scaled(frame.width * factor, frame.height * factor);
  for (int y = 0; y < scaled.height; ++y) {
    for (int x = 0; x < scaled.width; ++x) {
      // Integer division picks the source pixel: at factor 3, columns 3 to 5 all read column 1.
      const uint8_t* source =
          &frame.pixels[(static_cast<size_t>(y / factor) * frame.width + x / factor) * 3];
      uint8_t* target = &scaled.pixels[(static_cast<size_t>(y) * scaled.width + x) * 3];
      memcpy(target, source, 3);
    }
  }
  return scaled;
}
