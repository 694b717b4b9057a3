// Pictures in bands: the recorded screen, a picture placed in another, and the enlarged picture.
#include "cockpit/surfaces/picture.h"

#include <string.h>

#include <algorithm>

// Sizes bands to a byte budget and paints recorded, placed and enlarged pictures into them. The
// top of a band says which rows are wanted, so it is set before paintRows. Placing and enlarging
// translate those rows into the source's own, have the source paint just these into a temporary
// frame, and copy the pixels across.
int bandRows(int width) {
  const size_t rowBytes = static_cast<size_t>(std::max(width, 1)) * 3;
  // A picture 1000 pixels wide takes 3000 bytes a row, so 1048576 / 3000 gives 349 rows.
  return static_cast<int>(std::max<size_t>(1, bandBytes / rowBytes));
}

RgbFrame paintWhole(const Picture& picture) {
  RgbFrame frame(picture.width(), picture.height());
  picture.paintRows(frame);
  return frame;
}

void paintPlaced(const Picture& picture, int left, int top, RgbFrame& band) {
  const int first = std::max(band.top, top);
  const int end = std::min(band.top + band.height, top + picture.height());
  if (first >= end) {
    return;
  }
  RgbFrame part(picture.width(), end - first);
  // Rows are counted from the placed picture's own top here: placed at 12 and met by a band
  // starting at 100, it paints from its row 88.
  part.top = first - top;
  picture.paintRows(part);
  const int x0 = std::max(left, 0);
  const int x1 = std::min(left + picture.width(), band.width);
  if (x0 >= x1) {
    return;
  }
  for (int y = first; y < end; ++y) {
    const uint8_t* source = &part.pixels[(static_cast<size_t>(y - first) * part.width +
                                          static_cast<size_t>(x0 - left)) *
                                         3];
    uint8_t* target =
        &band.pixels[(static_cast<size_t>(y - band.top) * band.width + static_cast<size_t>(x0)) *
                     3];
    memcpy(target, source, static_cast<size_t>(x1 - x0) * 3);
  }
}

void ScreenPicture::paintRows(RgbFrame& band) const {
  band.fill(0x000000);
  // Texts are drawn in recorded order, so where two overlap the later one lands on top.
  for (const DrawnText& text : recording_.texts) {
    if (text.y + font_.cellHeight() <= band.top || text.y >= band.top + band.height) {
      continue;
    }
    font_.drawText(band, text.x, text.y, text.text.data(), static_cast<int>(text.text.size()),
                   text.colour, text.opaque ? &text.background : nullptr);
  }
}

// A factor below 1 counts as 1, which keeps the divisions in paintRows away from zero.
ScaledPicture::ScaledPicture(const Picture& source, int factor)
    : source_(source), factor_(std::max(factor, 1)) {}

void ScaledPicture::paintRows(RgbFrame& band) const {
  if (band.height <= 0) {
    return;
  }
  // With factor 3, a band of rows 10 to 14 needs source rows 3 and 4: rows 10 and 11 copy the
  // first, 12 to 14 the second.
  const int first = band.top / factor_;
  const int last = (band.top + band.height - 1) / factor_;
  RgbFrame source(source_.width(), last - first + 1);
  source.top = first;
  source_.paintRows(source);
  for (int y = 0; y < band.height; ++y) {
    const int sourceRow = (band.top + y) / factor_ - first;
    const uint8_t* from = &source.pixels[static_cast<size_t>(sourceRow) * source.width * 3];
    uint8_t* to = &band.pixels[static_cast<size_t>(y) * band.width * 3];
    for (int x = 0; x < band.width; ++x) {
      memcpy(to + static_cast<size_t>(x) * 3, from + static_cast<size_t>(x / factor_) * 3, 3);
    }
  }
}
