// The cockpit picture: a frame in its bezel with the button labels beside it.
#include "cockpit/surfaces/cockpit_view.h"

#include <algorithm>

namespace {

// Paints the screen inside a bezel with a column of buttons and labels down each side. The bezel's
// size is worked out from the font's cell once, at construction; the picture's size, the screen's
// offset and the button positions follow from it. A band is painted back to front: bezel, screen,
// buttons.
constexpr COLORREF bezelColour = 0x303030;
constexpr COLORREF buttonColour = 0x707070;
constexpr COLORREF labelColour = 0xE0E0E0;
constexpr int labelCharacters = 3;
constexpr int buttonWidth = 10;
constexpr int buttonHeight = 18;
constexpr int gap = 3;

int buttonCentreY(const CockpitGeometry& geometry, int screenHeight, int slot) {
  // The middle of the slot's sixth of the screen: for a 240-pixel screen under a 12-pixel bezel,
  // slot 0 gives 12 + 240 * 1 / 12 = 32 and slot 5 gives 12 + 240 * 11 / 12 = 232.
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
  // Left labels end one gap before the screen and right ones start one gap after it, so short
  // labels stay beside the screen.
  const int labelLeft = left ? geometry.sideWidth - gap - textWidth : screenRight + gap;
  font.drawText(picture, labelLeft, centre - font.cellHeight() / 2, label.data(), shown,
                labelColour, nullptr);
}

}  // namespace

CockpitGeometry cockpitGeometry(const GlyphFont& font) {
  return {gap + buttonWidth + gap + labelCharacters * font.cellWidth() + gap, 2 * gap + 6};
}

CockpitPicture::CockpitPicture(const Picture& screen, const ButtonLabels& labels,
                               const GlyphFont& font)
    : screen_(screen), labels_(labels), font_(font), geometry_(cockpitGeometry(font)) {}

int CockpitPicture::width() const {
  return screen_.width() + 2 * geometry_.sideWidth;
}

int CockpitPicture::height() const {
  return screen_.height() + 2 * geometry_.topHeight;
}

void CockpitPicture::paintRows(RgbFrame& band) const {
  band.fill(bezelColour);
  paintPlaced(screen_, geometry_.sideWidth, geometry_.topHeight, band);
  for (int button = 0; button < cockpitButtonCount; ++button) {
    drawButton(band, font_, geometry_, screen_.width(), screen_.height(), button, labels_[button]);
  }
}
