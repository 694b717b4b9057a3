// The screen of `tarnwick run`: the display as character cells in its frame with the button labels
// beside it, the key help, the load prompt or where the pilot stands, what the last key did, and
// the findings of a watched file, composed as one write to the terminal.
#pragma once

#include <string>
#include <vector>

#include "cockpit/surfaces/cell_surface.h"
#include "cockpit/surfaces/cockpit_view.h"
#include "standin/linux/stand_in_host.h"

// The columns on each side of the display that hold the button labels.
constexpr int gutterWidth = 5;

// The buttons the module gives labels for: the plain four, and those a setting gives while the
// module labels them (UND with Undo = on).
int shownButtons(const ButtonLabels& labels);

// Learns when the module opens an input box, so that the prompt can appear.
class PromptListener : public HostCallListener {
 public:
  void openInputBox(const char* boxTitle, const char* initialText, int length) override {
    open = true;
    title = boxTitle != nullptr ? boxTitle : "";
    entry = initialText != nullptr ? initialText : "";
    visibleLength = std::max(length, 1);
  }

  bool open = false;
  std::string title;
  std::string entry;
  int visibleLength = 20;
};

// What the status lines say: where the pilot stands (under the key help while no prompt is
// open), what the last key did, and a second line for what to do about it.
struct RunStatus {
  std::string place;
  std::string said = "ready";
  std::string hint;
};

// The watched file's findings as the panel shows them (scrolled, findingsWindow), and where they
// go: under the status lines when there is room for the summary and a finding, else beside the
// display.
struct WatchLines {
  std::vector<std::string> lines;
  bool beside = false;
};

class PilotScreen {
 public:
  // `watch`: the watched file's findings, as many as fit, or none when null.
  PilotScreen(const CellSurface& cells, const ButtonLabels& labels, const PromptListener& prompt,
              const RunStatus& status, const WatchLines* watch = nullptr);

  // The display in its frame, the key help, the prompt and the two status lines.
  int neededColumns() const;
  int neededRows() const;

  // Whether the findings of a watched file go beside the display in a terminal of this size.
  bool findingsBeside(int columns, int rows) const;
  int sidePanelColumns(int columns) const;
  // The rows the findings have: beside the display, from its top border to its bottom one; else
  // what the screen leaves under the status lines (and under the words of a terminal too small).
  int findingsRows(int columns, int rows) const;

  std::string compose(int columns, int rows) const;

 private:
  // As wide as a display row, so that what stands beside the display lines up.
  std::string border(bool top) const;

  // The findings beside the display, a line for each screen line from its top border to its
  // bottom one.
  std::vector<std::string> sideLines() const;

  // The button whose label stands beside this display row on one side, or -1.
  int buttonAt(int row, bool left) const;

  std::string label(int row, bool left) const;

  std::string displayRow(int row) const;

  // The findings under the status lines, as many as fit the rows left.
  template <typename Emit>
  void emitBelow(Emit& emit) const;

  std::string promptLine() const;

  const CellSurface& cells_;
  const ButtonLabels& labels_;
  const PromptListener& prompt_;
  const RunStatus& status_;
  const WatchLines* watch_;
};
