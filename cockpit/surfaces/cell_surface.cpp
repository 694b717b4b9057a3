// The terminal's character-cell surface and the surface that feeds two.
#include "cockpit/surfaces/cell_surface.h"

#include <string.h>

#include <algorithm>

#include "display/layout.h"
#include "document/limits.h"

namespace {

constexpr int cellWidth = displayCellWidth;
constexpr int cellHeight = displayCellHeight;
// Columns start at the module's left text edge; rows are 14-pixel bands from y = 3, so that each
// item row, the strike-through 7 above it and each heading row fall into bands of their own.
constexpr int gridLeft = textLeft;
constexpr int gridTop = 3;

// The Windows ANSI code page's printable bytes 0x80 to 0x9F; 0 marks an unused byte.
constexpr uint32_t windowsExtras[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
constexpr uint32_t placeholder = 0x00B7;

std::string utf8(uint32_t codePoint) {
  std::string out;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

// Floor division, so that text starting left of or above the grid lands in negative cells.
int floorDivide(int64_t value, int divisor) {
  const int64_t quotient = value / divisor;
  const int64_t floored = (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
  return static_cast<int>(std::clamp<int64_t>(floored, -(int64_t{1} << 30), int64_t{1} << 30));
}

}  // namespace

std::string cellCharacter(uint8_t byte) {
  if (byte < 0x20 || byte == 0x7F) {
    return utf8(placeholder);
  }
  if (byte >= 0x80 && byte < 0xA0) {
    const uint32_t extra = windowsExtras[byte - 0x80];
    return utf8(extra != 0 ? extra : placeholder);
  }
  return utf8(byte);
}

CellSurface::CellSurface(int width, int height)
    : columns_(std::max(width - gridLeft, 0) / cellWidth),
      rows_(std::max(height - gridTop, 0) / cellHeight),
      cells_(static_cast<size_t>(columns_) * rows_) {}

const Cell& CellSurface::cell(int column, int row) const {
  return cells_[static_cast<size_t>(row) * columns_ + column];
}

std::string CellSurface::rowText(int row) const {
  std::string out;
  for (int column = 0; column < columns_; ++column) {
    out += cellCharacter(cell(column, row).byte);
  }
  return out;
}

void CellSurface::beginFrame() {
  std::fill(cells_.begin(), cells_.end(), Cell());
  title_.clear();
  PaintingSurface::beginFrame();
}

void CellSurface::title(const char* text) {
  title_ = text != nullptr ? text : "";
}

void CellSurface::textOut(int x, int y, const char* text, int count) {
  if (text == nullptr || count <= 0) {
    return;
  }
  const int row = floorDivide(int64_t{y} + cellHeight / 2 - gridTop, cellHeight);
  const int firstColumn = floorDivide(int64_t{x} - gridLeft + cellWidth / 2, cellWidth);
  if (row < 0 || row >= rows_) {
    return;
  }
  // Characters left of the grid are skipped without a look, however many there are.
  const int64_t skipped = std::max<int64_t>(-int64_t{firstColumn}, 0);
  for (int64_t index = skipped; index < count; ++index) {
    const int64_t column = firstColumn + index;
    if (column >= columns_) {
      break;
    }
    Cell& target = cells_[static_cast<size_t>(row) * columns_ + static_cast<size_t>(column)];
    const uint8_t byte = static_cast<uint8_t>(text[index]);
    if (settings().backgroundMode == OPAQUE) {
      target.background = settings().backgroundColour;
    }
    if (byte == '_' && target.written && target.byte != '_') {
      target.struck = true;
      continue;
    }
    target.byte = byte;
    target.text = settings().textColour;
    target.written = true;
  }
}
