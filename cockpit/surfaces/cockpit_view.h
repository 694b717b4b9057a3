// The display as it sits in a cockpit: the screen in a bezel, with the display buttons down both
// sides and each button's label beside it, as the host lays them out: buttons 0 to 5 down the
// left edge, 6 to 11 down the right, each at the height of its sixth of the screen.
#pragma once

#include <array>
#include <string>

#include "cockpit/surfaces/picture.h"

constexpr int cockpitButtonsPerSide = 6;
constexpr int cockpitButtonCount = 2 * cockpitButtonsPerSide;

// A label for each button; an empty one draws no label.
using ButtonLabels = std::array<std::string, cockpitButtonCount>;

struct CockpitGeometry {
  int sideWidth;  // bezel left and right of the screen, room for a button and its label
  int topHeight;  // bezel above and below the screen
};

CockpitGeometry cockpitGeometry(const GlyphFont& font);

// The screen in its bezel: the screen's place in the picture and the button positions follow
// from the screen's size.
class CockpitPicture : public Picture {
 public:
  // The screen, the labels and the font must outlive the picture.
  CockpitPicture(const Picture& screen, const ButtonLabels& labels, const GlyphFont& font);
  int width() const override;
  int height() const override;
  void paintRows(RgbFrame& band) const override;

 private:
  const Picture& screen_;
  const ButtonLabels& labels_;
  const GlyphFont& font_;
  CockpitGeometry geometry_;
};
