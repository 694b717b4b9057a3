// The kneeboard's layout: lines that fit the paper and pages broken between sections.
#include "tools/print/kneeboard_layout.h"

#include <ctype.h>

#include <algorithm>

#include "tools/authoring/text_encoding.h"

// Turns sections into pages by measuring text through the caller's TextWidth and moving one y
// position down the paper. layOutKneeboard feeds the sections in order to a KneeboardLayout, whose
// place wraps the texts with wrappedLines, decides on page breaks and records each heading and
// item with its top. contentTop and contentBottom bound that walk. The placed parts point into the
// caller's sections, which must outlive the pages.
const Paper papers[3] = {
    {"a5", 419.53, 595.28},
    {"a4", 595.28, 841.89},
    {"letter", 612, 792},
};

const Paper* paperNamed(const std::string& name) {
  // The names in papers are lower-case, so only the name asked for is folded. The cast to unsigned
  // char keeps tolower defined for bytes above 0x7F.
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(tolower(static_cast<unsigned char>(c))); });
  for (const Paper& paper : papers) {
    if (lower == paper.name) {
      return &paper;
    }
  }
  return nullptr;
}

std::string paperNames() {
  return std::string(papers[0].name) + ", " + papers[1].name + " or " + papers[2].name;
}

double contentTop(const PageStyle& style) {
  return style.margin;
}

double contentBottom(const Paper& paper, const PageStyle& style) {
  // With the default style, a5 gives 595.28 - 30 - 2 * 9 - 6 = 541.28.
  return paper.height - style.margin - style.footerLines * style.footerLeading - style.ruleGap;
}

namespace {

// The length in bytes of the UTF-8 character at `offset` (1 for a stray byte).
size_t characterLength(const std::string& text, size_t offset) {
  const Utf8Character character = utf8CharacterAt(text, offset);
  // At least 1, so that the loop in breakWord moves on whatever the bytes are.
  return std::max<size_t>(character.length, 1);
}

// Appends `word` (which may begin with spaces) to `lines`, a character at a time, for a word wider
// than a line.
void breakWord(const std::string& word, double width, double size, bool heading,
               const TextWidth& measure, std::vector<std::string>* lines) {
  std::string line;
  for (size_t at = 0; at < word.size();) {
    const size_t length = characterLength(word, at);
    const std::string next = line + word.substr(at, length);
    // A single character wider than the line still gets a line to itself; without the test for
    // empty, an empty line would be pushed before it.
    if (!line.empty() && measure(next, size, heading) > width) {
      lines->push_back(line);
      line = word.substr(at, length);
    } else {
      line = next;
    }
    at += length;
  }
  // Pushed even when short, so the caller finds at least one piece and can take the last as its
  // open line.
  lines->push_back(line);
}

// The words of a text, each with the spaces before it.
std::vector<std::string> spacedWords(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    // "a  b " gives "a", "  b" and " ": only the last word can be spaces alone.
    size_t end = text.find_first_not_of(' ', start);
    end = end == std::string::npos ? text.size() : text.find(' ', end);
    end = end == std::string::npos ? text.size() : end;
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

}  // namespace

std::vector<std::string> wrappedLines(const std::string& text, double width, double size,
                                      bool heading, const TextWidth& measure) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // `line` has begun, perhaps empty of all but leading spaces
  for (const std::string& word : spacedWords(text)) {
    if (!open || measure(line + word, size, heading) <= width) {
      line += word;
      open = true;
      if (measure(line, size, heading) <= width) {
        continue;
      }
      // A first word wider than the line itself.
      std::vector<std::string> pieces;
      breakWord(line, width, size, heading, measure, &pieces);
      // All pieces but the last are finished lines; the last stays open, so that the next word can
      // join it.
      lines.insert(lines.end(), pieces.begin(), pieces.end() - 1);
      line = pieces.back();
      continue;
    }
    // A new line does not begin with the spaces that separated the word from the last one, and
    // spaces that end the text are not carried onto a line of their own.
    const size_t first = word.find_first_not_of(' ');
    if (first == std::string::npos) {
      continue;
    }
    lines.push_back(line);
    line = word.substr(first);
    if (measure(line, size, heading) > width) {
      std::vector<std::string> pieces;
      breakWord(line, width, size, heading, measure, &pieces);
      lines.insert(lines.end(), pieces.begin(), pieces.end() - 1);
      line = pieces.back();
    }
  }
  // Also reached without a single word, so an item with no text still takes up one line's height.
  lines.push_back(line);
  return lines;
}

namespace {

// y_ is where the next part goes on the last page. The style and the measure are held by reference
// and must outlive the layout.
class KneeboardLayout {
 public:
  KneeboardLayout(const Paper& paper, const PageStyle& style, const TextWidth& measure)
      : style_(style),
        measure_(measure),
        top_(contentTop(style)),
        bottom_(contentBottom(paper, style)),
        textWidth_(paper.width - 2 * style.margin - style.itemIndent),
        headingWidth_(paper.width - 2 * style.margin),
        y_(top_) {
    // There is a page from the start, so pages_.back() is valid, and no sections at all still give
    // one page.
    pages_.emplace_back();
  }

  void place(const KneeboardSection& section) {
    PlacedHeading heading = headingOf(section);
    std::vector<PlacedItem> items;
    double itemsHeight = 0;
    for (const KneeboardItem& item : section.items) {
      items.push_back(
          {&item, wrappedLines(item.text, textWidth_, style_.bodySize, false, measure_), 0});
      itemsHeight += height(items.back());
    }
    const double headingHeight = height(heading);
    const double firstItem = items.empty() ? 0 : height(items.front());
    const bool pageEmpty = pages_.back().headings.empty();
    const double gap = pageEmpty ? 0 : style_.sectionGap;
    const bool fitsHere = y_ + gap + headingHeight + itemsHeight <= bottom_;
    const bool fitsAPage = headingHeight + itemsHeight <= bottom_ - top_;
    const bool startsHere = y_ + gap + headingHeight + firstItem <= bottom_;
    // On a5 the room is 30 to 541.28. At y_ 400, a one-line heading with 10 one-line items needs
    // 14 + 22 + 130 and ends at 566, so it moves to a new page. With 40 items it needs 542, more
    // than a page holds, so it starts here, since heading and first item end at 449. From y_ 500
    // they would end at 549, so it moves.
    if (!pageEmpty && !fitsHere && (fitsAPage || !startsHere)) {
      newPage();
    } else {
      y_ += gap;
    }
    placeHeading(heading);
    for (PlacedItem& item : items) {
      // A page without items takes the item whatever its height, since another page would offer no
      // more room.
      if (y_ + height(item) > bottom_ && !pages_.back().items.empty()) {
        newPage();
        heading.continued = true;
        placeHeading(heading);
      }
      item.top = y_;
      // Advanced before the move, which takes away the lines that height counts.
      y_ += height(item);
      pages_.back().items.push_back(std::move(item));
    }
  }

  std::vector<KneeboardPage> pages() { return std::move(pages_); }

 private:
  PlacedHeading headingOf(const KneeboardSection& section) const {
    PlacedHeading heading{&section, {}, {}, false, 0};
    if (!section.marker.empty()) {
      // Wrapping an empty marker would give one empty line and leave a gap above the heading.
      heading.markerLines =
          wrappedLines(section.marker, headingWidth_, style_.markerSize, false, measure_);
    }
    heading.headingLines = wrappedLines(section.heading, headingWidth_ - style_.labelRoom,
                                        style_.headingSize, true, measure_);
    return heading;
  }

  double height(const PlacedHeading& heading) const {
    // drawHeading steps down by the same leadings, so the two must change together.
    return static_cast<double>(heading.markerLines.size()) * style_.markerLeading +
           static_cast<double>(heading.headingLines.size()) * style_.headingLeading +
           style_.ruleGap;
  }

  double height(const PlacedItem& item) const {
    return static_cast<double>(item.lines.size()) * style_.bodyLeading;
  }

  // Taken by value, because place may need the same heading again for a further page.
  void placeHeading(PlacedHeading heading) {
    heading.top = y_;
    y_ += height(heading);
    pages_.back().headings.push_back(std::move(heading));
  }

  void newPage() {
    pages_.emplace_back();
    y_ = top_;
  }

  const PageStyle& style_;
  const TextWidth& measure_;
  double top_;
  double bottom_;
  double textWidth_;
  double headingWidth_;
  double y_;
  std::vector<KneeboardPage> pages_;
};

}  // namespace

std::vector<KneeboardPage> layOutKneeboard(const std::vector<KneeboardSection>& sections,
                                           const Paper& paper, const PageStyle& style,
                                           const TextWidth& measure) {
  KneeboardLayout layout(paper, style, measure);
  for (const KneeboardSection& section : sections) {
    layout.place(section);
  }
  return layout.pages();
}
