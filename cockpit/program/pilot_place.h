// Where the pilot stands, as the stand-in host can tell it for the lines under the display: the
// section, the page and the items checked, and whether every section has been completed.
//
// The module keeps its progress to itself. The host knows two things: the file the module loaded,
// which it reads again with the module's own loader in this program to learn its sections and
// items, and the frame the module draws, in which the heading rows name the section, the item rows
// the page and the "OK!" marks the items checked. Neither is the module's state, so a place that
// the frame does not show unambiguously is told as it was last known.
#pragma once

#include <stdint.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cockpit/surfaces/surface.h"

struct OutlineSection {
  std::string marker;
  std::optional<std::string> heading;  // none when the marker line is the file's last line
  std::vector<std::string> items;      // each item's shown text
  int32_t pages() const;
};

// The sections of a checklist file as the module reads it; empty when it does not load.
struct ChecklistOutline {
  std::vector<OutlineSection> sections;
};

// `path` is a native path. Uses this program's own copy of the module's loader, never the loaded
// module's document.
ChecklistOutline outlineOf(const std::string& path);

// Keeps the text calls of the last frame: where each row's text was drawn and the "OK!" marks.
class FrameRecorder : public Surface {
 public:
  void beginFrame() override;
  void title(const char* /*text*/) override {}
  void setBackgroundMode(int /*mode*/) override {}
  void setTextColour(COLORREF /*colour*/) override {}
  void setBackgroundColour(COLORREF /*colour*/) override {}
  void textOut(int x, int y, const char* text, int count) override;

  const std::optional<std::string>& headingRow(int row) const { return headingRows_[row]; }
  const std::vector<std::string>& itemRows() const { return itemRows_; }
  int doneMarks() const { return doneMarks_; }
  // The module's own notice that it holds no checklist, alone on the frame.
  bool showsNoChecklist() const;

 private:
  std::optional<std::string> headingRows_[2];
  std::vector<std::string> itemRows_;
  int doneMarks_ = 0;
};

struct PilotPlace {
  bool known = false;   // false: no checklist loaded, or the frame matches no place in the file
  int32_t section = 0;  // counted from 1
  int32_t sections = 0;
  int32_t page = 0;  // counted from 1
  int32_t pages = 0;
  int32_t checked = 0;
  int32_t items = 0;
  bool complete = false;  // every section has had all its items checked since the load
};

class PlaceTracker {
 public:
  // A new load: nothing is done yet.
  void restart(ChecklistOutline outline);
  // The host handed the module a key or button that moves `step` sections (NXT 1, PRV -1): where
  // sections look alike, the one that far from the last is taken.
  void pilotMoved(int step);
  // The place the frame shows; where several fit, the one nearest the place expected.
  PilotPlace observe(const FrameRecorder& frame);

 private:
  bool showsPage(const FrameRecorder& frame, size_t section, int32_t page) const;

  ChecklistOutline outline_;
  std::set<size_t> done_;
  // Where the pilot is expected: the place last seen, moved by the moves since.
  size_t expectedSection_ = 0;
  int32_t expectedPage_ = 0;
};
