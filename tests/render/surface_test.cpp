// The raster surface on its own: the drawing rules a frame is made with.
#include <gtest/gtest.h>

#include <string>

#include "cockpit/surfaces/raster_surface.h"
#include "tests/support/program_run.h"

namespace {

// Opens the font on the first call and keeps it in a function static, so every surface in these
// tests borrows the same object by reference and it outlives them all. The lambda lets the EXPECT
// run once, as part of the initialisation.
const GlyphFont& font() {
  static std::unique_ptr<GlyphFont> opened = [] {
    std::string error;
    std::unique_ptr<GlyphFont> loaded = GlyphFont::open({TARNWICK_TEST_FONT}, &error);
    EXPECT_TRUE(loaded) << error << " (the tests need the 7x14 font of xfonts-base)";
    return loaded;
  }();
  return *opened;
}

// Counts the pixels that are not pure black. A frame begins black, so zero means nothing was
// drawn, provided the test draws in a colour other than 0.
int lit(const RgbFrame& frame) {
  int count = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      count += frame.at(x, y) != 0 ? 1 : 0;
    }
  }
  return count;
}

TEST(GlyphFont, EveryDefaultFontHasTheCellTheLayoutWasMadeFor) {
  for (const std::string& path : GlyphFont::defaultCandidates()) {
    std::string error;
    const std::unique_ptr<GlyphFont> candidate = GlyphFont::open({path}, &error);
    ASSERT_TRUE(candidate) << error;
    EXPECT_EQ(candidate->cellWidth(), 7) << path;
    EXPECT_EQ(candidate->cellHeight(), 14) << path;
  }
}

TEST(GlyphFont, AMissingFontIsAnErrorThatNamesIt) {
  const std::string missing = (scratchFolder() / "missing").string();
  std::string error;
  // Both names must turn up in the one message, so a failed first candidate may not be forgotten
  // when the second fails too.
  EXPECT_EQ(GlyphFont::open({missing + "/a.pcf", missing + "/b.ttf"}, &error), nullptr);
  EXPECT_NE(error.find(missing + "/a.pcf"), std::string::npos);
  EXPECT_NE(error.find(missing + "/b.ttf"), std::string::npos);
  EXPECT_EQ(GlyphFont::open({}, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(RasterSurface, CountOfZeroOrLessDrawsNothingEvenWhenOpaque) {
  RasterSurface surface(font(), 64, 32);
  surface.beginFrame();
  surface.setBackgroundMode(OPAQUE);
  surface.setBackgroundColour(0xFFFFFF);
  // White on an opaque background would light whole cells, so even one cell filled for a count of
  // 0 or -5, or for a null pointer, would show in the total.
  surface.textOut(0, 0, "abc", 0);
  surface.textOut(0, 0, "abc", -5);
  surface.textOut(0, 0, nullptr, 3);
  EXPECT_EQ(lit(surface.frame()), 0);
}

TEST(RasterSurface, SettingsHoldUntilChangedAndEachFrameStartsBlack) {
  RasterSurface surface(font(), 64, 32);
  surface.beginFrame();
  surface.setBackgroundMode(OPAQUE);
  surface.setBackgroundColour(0x0000C0);
  surface.setTextColour(0xFFFFFF);
  surface.textOut(0, 0, "A", 1);
  // x = 7 is one cell width along, so the pixel at (8, 0) belongs to B's cell, in a corner that
  // the glyph leaves to the background.
  surface.textOut(7, 0, "B", 1);  // the same settings still apply
  EXPECT_EQ(surface.frame().at(8, 0), 0x0000C0u);
  surface.setBackgroundMode(TRANSPARENT);
  // y = 16 lies below the first row of 14-pixel cells, so no earlier opaque fill can have coloured
  // the pixel checked next.
  surface.textOut(0, 16, "C", 1);
  EXPECT_EQ(surface.frame().at(0, 16), 0u);
  surface.endFrame();
  surface.beginFrame();
  EXPECT_EQ(lit(surface.frame()), 0);
}

TEST(RasterSurface, TextIsClippedToTheFrame) {
  RasterSurface surface(font(), 20, 10);
  surface.beginFrame();
  surface.setBackgroundMode(OPAQUE);
  surface.setBackgroundColour(0x00FF00);
  // With text and background in the same green, each pixel of a cell has one known colour whatever
  // the glyph's shape.
  surface.setTextColour(0x00FF00);
  surface.textOut(-10, -5, "WWWWWWWWWW", 10);
  // The count is far larger than the string. The first cell spans x 15 to 21 and the next would
  // start at 22, past the 20-pixel frame, so clipping has to end the loop before the bytes run
  // out.
  surface.textOut(15, 8, "WWWWWWWWWW", 1 << 30);
  surface.textOut(-2000000000, 2000000000, "W", 1);
  EXPECT_EQ(surface.frame().at(19, 9), 0x00FF00u);
  EXPECT_EQ(surface.frame().at(0, 0), 0x00FF00u);
}

TEST(RasterSurface, BytesAboveAsciiAndControlBytesAreDrawnVisibly) {
  for (const char byte : {'\xe9', '\x80', '\x81', '\xff', '\x01', '\t'}) {
    RasterSurface surface(font(), 16, 16);
    surface.beginFrame();
    surface.setBackgroundMode(TRANSPARENT);
    surface.setTextColour(0xFFFFFF);
    surface.textOut(0, 0, &byte, 1);
    EXPECT_GT(lit(surface.frame()), 4) << "byte " << static_cast<int>(byte & 0xFF);
  }
}

}  // namespace
