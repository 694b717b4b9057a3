// Where each part of the kneeboard lies on its pages: headings and items in lines that fit the
// paper's width, and page breaks at section boundaries wherever a section fits on the next page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/print/kneeboard.h"

// A paper size, in points (1/72 inch).
struct Paper {
  const char* name;
  double width;
  double height;
};

// The sizes `print --paper` takes; the first is the default, a kneeboard's.
extern const Paper papers[3];
// The paper named (in any case), or null.
const Paper* paperNamed(const std::string& name);
// "a5, a4 or letter".
std::string paperNames();

// The page's measures, in points.
struct PageStyle {
  double margin = 30;
  double bodySize = 10;  // the items' font size
  double bodyLeading = 13;
  double headingSize = 12;
  double headingLeading = 16;
  double markerSize = 8;
  double markerLeading = 11;
  double ruleGap = 6;      // under a heading's rule, before the first item
  double sectionGap = 14;  // between the last item of a section and the next heading
  double itemIndent = 15;  // from the margin to the item's text: the box to tick lies between
  double labelRoom = 90;   // right of a heading: its "section k of n"
  double footerSize = 7;
  double footerLeading = 9;
  double footerLines = 2;
};

// A heading as placed: the section's marker line and heading, each cut into lines that fit.
struct PlacedHeading {
  const KneeboardSection* section;
  std::vector<std::string> markerLines;
  std::vector<std::string> headingLines;
  bool continued;  // the section began on an earlier page
  double top;
};

struct PlacedItem {
  const KneeboardItem* item;
  std::vector<std::string> lines;
  double top;
};

struct KneeboardPage {
  std::vector<PlacedHeading> headings;
  std::vector<PlacedItem> items;
};

// The width in points of a text in the body font, or in the heading's font when `heading`; the
// marker's is that of the body font at markerSize.
using TextWidth = std::function<double(const std::string& text, double size, bool heading)>;

// Cuts the UTF-8 text into lines no wider than `width`, at spaces where it can, within a word
// only for a word wider than the line. An empty text is one empty line.
std::vector<std::string> wrappedLines(const std::string& text, double width, double size,
                                      bool heading, const TextWidth& measure);

// Lays the sections out on pages of `paper`: a section that does not fit below the one before
// starts a new page when it fits on a page of its own, and otherwise goes on where it is, its
// heading repeated, marked as continued, at the top of each further page.
std::vector<KneeboardPage> layOutKneeboard(const std::vector<KneeboardSection>& sections,
                                           const Paper& paper, const PageStyle& style,
                                           const TextWidth& measure);

// The space the items and headings may fill on a page, in points from the top edge.
double contentTop(const PageStyle& style);
double contentBottom(const Paper& paper, const PageStyle& style);
