// Where `tarnwick render --all-pages` puts each page on its sheet: tiles in reading order, each a
// caption of two text rows (section and heading; page k of n) above the display's frame.
#pragma once

#include <stdint.h>

#include <algorithm>

constexpr int sheetMargin = 8;       // around the whole sheet
constexpr int sheetGap = 8;          // between neighbouring tiles
constexpr int sheetMostColumns = 8;  // a wide sheet is still read row by row
constexpr int captionTextRows = 2;
constexpr int captionPadding = 4;  // between the caption and its display
constexpr uint32_t sheetBackground = 0x404040;
constexpr uint32_t captionColour = 0xE0E0E0;

struct SheetPoint {
  int x;
  int y;
};

struct SheetLayout {
  int pages = 0;
  int columns = 1;
  int rows = 1;
  int displayWidth = 0;
  int displayHeight = 0;
  int captionHeight = 0;
  int64_t width = 0;  // wide enough for any count of pages; checked against largestPicturePixels
  int64_t height = 0;

  int tileWidth() const { return displayWidth; }
  int tileHeight() const { return captionHeight + displayHeight; }
  SheetPoint captionAt(int page) const {
    return {sheetMargin + (page % columns) * (tileWidth() + sheetGap),
            sheetMargin + (page / columns) * (tileHeight() + sheetGap)};
  }
  SheetPoint displayAt(int page) const {
    const SheetPoint caption = captionAt(page);
    return {caption.x, caption.y + captionHeight};
  }
};

// Near square, a column for each page up to sheetMostColumns.
inline int sheetColumns(int pages) {
  int columns = 1;
  while (columns * columns < pages && columns < sheetMostColumns) {
    ++columns;
  }
  return std::max(1, std::min(columns, pages));
}

inline SheetLayout sheetLayout(int pages, int displayWidth, int displayHeight, int cellHeight) {
  SheetLayout layout;
  layout.pages = pages;
  layout.columns = sheetColumns(pages);
  layout.rows = std::max(1, (pages + layout.columns - 1) / layout.columns);
  layout.displayWidth = displayWidth;
  layout.displayHeight = displayHeight;
  layout.captionHeight = captionTextRows * cellHeight + captionPadding;
  layout.width = 2 * sheetMargin + int64_t{layout.columns} * layout.tileWidth() +
                 int64_t{layout.columns - 1} * sheetGap;
  layout.height = 2 * sheetMargin + int64_t{layout.rows} * layout.tileHeight() +
                  int64_t{layout.rows - 1} * sheetGap;
  return layout;
}
