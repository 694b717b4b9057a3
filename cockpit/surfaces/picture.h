// A picture painted a band of rows at a time: drawing, composing, scaling and encoding work on
// bands, so the memory a picture takes follows its width, never its area.
#pragma once

#include "cockpit/surfaces/raster_surface.h"

class Picture {
 public:
  virtual ~Picture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Paints the picture's rows band.top to band.top + band.height - 1 into `band`, which is exactly
  // as wide as the picture.
  virtual void paintRows(RgbFrame& band) const = 0;
};

// The most bytes of pixels a band holds; a band has at least one row, however wide.
constexpr size_t bandBytes = 1 << 20;

// The rows of a band of a picture `width` pixels wide.
int bandRows(int width);

// The whole picture in one frame: for tests and for pictures known to be small.
RgbFrame paintWhole(const Picture& picture);

// Paints `picture`'s rows that fall in `band` with its top-left corner at (left, top) of the
// band's picture: for a picture placed inside another.
void paintPlaced(const Picture& picture, int left, int top, RgbFrame& band);

// A recorded frame of a raster surface, painted with its font.
class ScreenPicture : public Picture {
 public:
  ScreenPicture(const FrameRecording& recording, const GlyphFont& font)
      : recording_(recording), font_(font) {}
  int width() const override { return recording_.width; }
  int height() const override { return recording_.height; }
  void paintRows(RgbFrame& band) const override;

 private:
  const FrameRecording& recording_;
  const GlyphFont& font_;
};

// Each pixel a `factor` x `factor` block: larger, never blurred. `factor` is at least 1.
class ScaledPicture : public Picture {
 public:
  ScaledPicture(const Picture& source, int factor);
  int width() const override { return source_.width() * factor_; }
  int height() const override { return source_.height() * factor_; }
  void paintRows(RgbFrame& band) const override;

 private:
  const Picture& source_;
  int factor_;
};
