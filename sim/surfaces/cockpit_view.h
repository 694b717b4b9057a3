// The display as it sits in a cockpit: the screen in a bezel, with the display buttons down both
// sides and each button's label beside it, as the host lays them out: buttons 0 to 5 down the
// left edge, 6 to 11 down the right, each at the height of its sixth of the screen.
#pragma once

#include <array>
#include <string>

#include "sim/surfaces/raster_surface.h"

constexpr int cockpitButtonsPerSide = 6;
constexpr int cockpitButtonCount = 2 * cockpitButtonsPerSide;

// A label for each button; an empty one draws no label.
using ButtonLabels = std::array<std::string, cockpitButtonCount>;

struct CockpitGeometry {
  int sideWidth;  // bezel left and right of the screen, room for a button and its label
  int topHeight;  // bezel above and below the screen
};

CockpitGeometry cockpitGeometry(const GlyphFont& font);

// The screen's place in the picture and the button positions follow from the screen's size.
RgbFrame composeCockpit(const RgbFrame& screen, const ButtonLabels& labels, const GlyphFont& font);

// Each pixel becomes a `factor` x `factor` block: larger, never blurred. `factor` is at least 1.
RgbFrame scaleFrame(const RgbFrame& frame, int factor);
