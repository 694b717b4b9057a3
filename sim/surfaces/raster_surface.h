// A drawing surface that paints real glyphs into an RGB frame, the picture a pilot would see.
//
// The frame is the display's own size (256 x 256 unless the display is opened otherwise) and is
// black at the start of every frame, as the host clears a display before it asks for a redraw.
// Text is drawn with a monospaced font of about 7 x 14 pixels, the cell size the module's fixed
// layout was made for: the "OK!" mark at x = 25 lands over the start of the row's text and the
// strike-through, drawn 7 pixels higher, puts its underscores across the middle of the text.
#pragma once

#include <stdint.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/surfaces/surface.h"

// Width x height pixels, 3 bytes each (red, green, blue), rows from the top. A frame may be a band
// of a larger picture: it holds the picture's rows from `top` on, and every drawing call takes the
// picture's coordinates and touches only the rows the band holds.
struct RgbFrame {
  int width = 0;
  int height = 0;
  int top = 0;
  std::vector<uint8_t> pixels;

  RgbFrame() = default;
  RgbFrame(int frameWidth, int frameHeight);

  void fill(COLORREF colour);
  void fillRect(int left, int top, int rectWidth, int rectHeight, COLORREF colour);
  // Mixes `colour` into the pixel by `coverage` (0 none, 255 full); outside the frame: nothing.
  void blend(int x, int y, COLORREF colour, uint8_t coverage);
  COLORREF at(int x, int y) const;
};

// A text call of a frame, as it is to be drawn.
struct DrawnText {
  int x = 0;
  int y = 0;
  std::string text;  // only what can show within the frame's width
  COLORREF colour = 0;
  bool opaque = false;
  COLORREF background = 0;
};

// A frame as its drawing calls, painted into pixels only a band at a time (sim/surfaces/picture.h).
struct FrameRecording {
  int width = 0;
  int height = 0;
  std::vector<DrawnText> texts;
};

// One rendered glyph: coverage values, `width` x `height`, placed `left` pixels right of the
// cell's left edge and `top` pixels below the cell's top edge.
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;
};

// A monospaced font read through FreeType, with every one of the 256 byte values rendered once
// up front. Bytes are read as the Windows ANSI code page (Latin-1 with the printable extras in
// 0x80 to 0x9F); a byte that the font has no glyph for, control bytes included, is drawn as a
// hollow box so that it stays visible.
class GlyphFont {
 public:
  // The fonts tried when none is named: the fixed 7x14 bitmap font of the X11 misc fonts, then
  // DejaVu Sans Mono at a pixel size that gives the same cell.
  static std::vector<std::string> defaultCandidates();

  // Opens the first of `paths` that loads. On failure gives null and says why in `error`. A
  // scalable font is drawn `pixelSize` pixels to the em (0: the size that gives a 7-pixel cell);
  // a bitmap font keeps its own size.
  static std::unique_ptr<GlyphFont> open(const std::vector<std::string>& paths, std::string* error,
                                         int pixelSize = 0);

  // Today's host's font 0: a Courier New face of (display height x 9) / 200 pixels. The stand-in
  // draws it with a face metric-compatible with Courier New, taking the height as the em (the
  // larger of the two readings of the host's height).
  static std::vector<std::string> courierMetricCandidates();
  static int fontZeroHeight(int displayHeight) { return displayHeight * 9 / 200; }

  int cellWidth() const { return cellWidth_; }
  int cellHeight() const { return cellHeight_; }
  const std::string& path() const { return path_; }
  const Glyph& glyph(uint8_t byte) const { return glyphs_[byte]; }

  // Draws `count` bytes with the cell of the first at (x, y): with a background colour every cell
  // is filled first, as GDI's opaque mode does; without one the cells stay as they are.
  void drawText(RgbFrame& frame, int x, int y, const char* text, int count, COLORREF colour,
                const COLORREF* background) const;

 private:
  GlyphFont() = default;

  std::string path_;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  std::vector<Glyph> glyphs_;

  friend class GlyphFontLoader;
};

class RasterSurface : public PaintingSurface {
 public:
  // The font must outlive the surface.
  RasterSurface(const GlyphFont& font, int width, int height);

  // Called with the finished frame each time a frame ends.
  void setFrameEndListener(std::function<void(const FrameRecording&)> listener);
  const FrameRecording& recording() const { return recording_; }
  // The last frame in pixels, whole: for tests.
  RgbFrame frame() const;

  void beginFrame() override;
  void endFrame() override;
  void title(const char* text) override;
  void sketchpadTitle(const char* text) override;
  void textOut(int x, int y, const char* text, int count) override;

 private:
  void record(int x, int y, const char* text, int count, COLORREF colour,
              const COLORREF* background);

  const GlyphFont& font_;
  FrameRecording recording_;
  std::function<void(const FrameRecording&)> frameEndListener_;
};

// The title's look in the stand-in host: a dim grey, right-aligned in the top row. The module
// draws its first heading row at y = 0 as well, and draws it after the title, so the title sits
// where a checklist's heading rarely reaches and never hides the module's own text.
constexpr COLORREF titleColour = 0x808080;
constexpr int titleRightMargin = 2;
