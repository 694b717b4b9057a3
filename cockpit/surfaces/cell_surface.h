// A drawing surface for a text terminal: the display as a grid of character cells, one cell for
// each 7 x 14 pixels of the module's fixed layout, each with its own text and background colour.
//
// A terminal of 80 x 24 has no room for the display's pixels at a readable size, but the module
// only ever draws text on a grid of that cell size, so a grid of characters shows exactly what it
// says. A text call lands in the band of rows its vertical middle falls in. An underscore drawn
// over a cell already drawn on (a blank included) marks that cell struck through instead of
// replacing it: that is what the module's strike-through, drawn 7 pixels above a row, looks like
// in pixels.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "cockpit/surfaces/surface.h"

struct Cell {
  uint8_t byte = ' ';
  COLORREF text = 0xC0C0C0;
  COLORREF background = 0x000000;
  bool struck = false;
  bool written = false;  // drawn on in this frame, blank or not
};

class CellSurface : public PaintingSurface {
 public:
  // The grid of a display of width x height pixels.
  CellSurface(int width, int height);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  const Cell& cell(int column, int row) const;
  const std::string& titleText() const { return title_; }
  // The characters of one row, as UTF-8, without colours: for tests and plain output.
  std::string rowText(int row) const;

  void beginFrame() override;
  void title(const char* text) override;
  void textOut(int x, int y, const char* text, int count) override;

 private:
  int columns_;
  int rows_;
  std::vector<Cell> cells_;
  std::string title_;
};

// A byte of the display's text as the terminal shows it, in UTF-8: printable bytes as the
// Windows ANSI code page has them, anything else as a middle dot so that it stays visible.
std::string cellCharacter(uint8_t byte);

// Hands every call to two surfaces, in order.
class TeeSurface : public Surface {
 public:
  TeeSurface(Surface& first, Surface& second) : first_(first), second_(second) {}
  void beginFrame() override {
    first_.beginFrame();
    second_.beginFrame();
  }
  void endFrame() override {
    first_.endFrame();
    second_.endFrame();
  }
  void title(const char* text) override {
    first_.title(text);
    second_.title(text);
  }
  void setBackgroundMode(int mode) override {
    first_.setBackgroundMode(mode);
    second_.setBackgroundMode(mode);
  }
  void setTextColour(COLORREF colour) override {
    first_.setTextColour(colour);
    second_.setTextColour(colour);
  }
  void setBackgroundColour(COLORREF colour) override {
    first_.setBackgroundColour(colour);
    second_.setBackgroundColour(colour);
  }
  void textOut(int x, int y, const char* text, int count) override {
    first_.textOut(x, y, text, count);
    second_.textOut(x, y, text, count);
  }

 private:
  Surface& first_;
  Surface& second_;
};
