// The screen of `tarnwick run`, composed from the display's cells and the status lines.
#include "cockpit/program/run_screen.h"

#include <stdio.h>

#include <algorithm>

#include "boundary/pilot_controls.h"
#include "cockpit/program/status_lines.h"
#include "cockpit/program/terminal.h"

namespace {

// Columns beside the display below which its findings are not put there.
constexpr int narrowestSidePanel = 20;

// "= NXT  - PRV  ] OK!  L LOD  F1-F4/1-4 buttons 0-3  q quit": each key on its button's label,
// for the first `shown` controls. The terminal's F keys stop at F4: a fifth button has its digit.
// With a watched file, also the page keys of its findings, which no control of the module takes.
std::string keyHelpLine(int shown, bool watching) {
  std::string line;
  for (int k = 0; k < shown; ++k) {
    line += std::string(1, pilotControls[k].keyCharacter) + " " + pilotControls[k].label + "  ";
  }
  const std::string lastF = std::to_string(plainButtonCount);
  const std::string last = std::to_string(shown);
  return line + "F1-F" + lastF + "/1-" + last + " buttons 0-" + std::to_string(shown - 1) +
         "  q quit" + (watching ? "  PgUp/PgDn findings" : "");
}

// A COLORREF keeps red in its lowest byte, then green, then blue, so the shifts of 0, 8 and 16
// give the red;green;blue order the terminal expects: 0x0000FF becomes 255;0;0. The longest code
// has 19 characters, well inside the buffer.
std::string colourCode(bool background, COLORREF colour) {
  char code[32];
  snprintf(code, sizeof code, "\x1b[%d;2;%u;%u;%um", background ? 48 : 38, colour & 0xFF,
           (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return code;
}

std::string fitted(const std::string& text, int width) {
  return terminalLine(text, width);
}

}  // namespace

// Counting stops at the first empty label after the plain buttons, so a label that follows a gap
// is not counted.
int shownButtons(const ButtonLabels& labels) {
  int shown = plainButtonCount;
  while (shown < buttonCount && !labels[static_cast<size_t>(shown)].empty()) {
    ++shown;
  }
  return shown;
}

// The screen keeps references and the watch pointer, not copies: what is passed must outlive it,
// and a later compose shows its current state.
PilotScreen::PilotScreen(const CellSurface& cells, const ButtonLabels& labels,
                         const PromptListener& prompt, const RunStatus& status,
                         const WatchLines* watch)
    : cells_(cells), labels_(labels), prompt_(prompt), status_(status), watch_(watch) {}

// Two gutters, the two frame columns and the display: a display of 24 columns needs 2 * 5 + 2 + 24
// = 36.
int PilotScreen::neededColumns() const {
  return 2 * gutterWidth + 2 + cells_.columns();
}

// The 2 is for the borders, the 4 for the key help, the prompt or place line and the two status
// lines. A line added to compose must be counted here too.
int PilotScreen::neededRows() const {
  return cells_.rows() + 2 + 4;
}

// Room below is preferred: the side is taken only when fewer than two rows are left there. With a
// display of 24 x 14, a terminal of 80 x 21 leaves one row below and 80 - 36 - 1 = 43 columns
// beside, so the findings go beside.
bool PilotScreen::findingsBeside(int columns, int rows) const {
  return rows - neededRows() < 2 && columns - neededColumns() - 1 >= narrowestSidePanel;
}

// The 1 is the space compose puts before each finding. The result is negative in a terminal
// narrower than the screen, so ask findingsBeside first.
int PilotScreen::sidePanelColumns(int columns) const {
  return columns - neededColumns() - 1;
}

int PilotScreen::findingsRows(int columns, int rows) const {
  if (findingsBeside(columns, rows)) {
    return cells_.rows() + 2;
  }
  if (columns < neededColumns() || rows < neededRows()) {
    // Mirrors the branch of compose for a small terminal, and must change with it: up to three
    // lines of words, then up to three for the prompt and status. Ten rows leave 10 - 3 - 3 = 4;
    // five rows leave 5 - 2 - 3 = 0.
    const int words = std::min(3, std::max(0, rows - 3));
    return std::max(0, rows - words - std::min(3, rows - words));
  }
  return rows - neededRows();
}

std::string PilotScreen::compose(int columns, int rows) const {
  std::string out = "\x1b[H\x1b[0m";
  int line = 0;
  // Lines past the last row are dropped, and the last row gets no line break, which would scroll
  // the screen up. Each line erases its own remainder, so the old frame is overwritten without
  // clearing the screen first.
  auto emit = [&](const std::string& text) {
    if (line < rows) {
      out += text + "\x1b[0m\x1b[K";
      ++line;
      if (line < rows) {
        out += "\r\n";
      }
    }
  };
  if (columns < neededColumns() || rows < neededRows()) {
    // Too small for the display: say so, and keep the lines the pilot needs to act.
    const std::string need = std::to_string(neededColumns()) + " x " + std::to_string(neededRows());
    const std::string have = std::to_string(columns) + " x " + std::to_string(rows);
    const std::string words[] = {"The terminal is " + have + ";", "the display needs " + need + ".",
                                 "Enlarge it; q quits."};
    for (const std::string& text : words) {
      // Keeps three rows free for the prompt or place line and the status lines: with four rows
      // only the first sentence appears.
      if (line + 3 < rows) {
        emit(fitted(text, columns));
      }
    }
  } else {
    const std::vector<std::string> side = sideLines();
    // Index 0 is the top border, so display row r takes finding r + 1. The findings are not cut
    // here; they must already fit sidePanelColumns.
    const auto withSide = [&](std::string text, size_t row) {
      return row < side.size() ? text + "\x1b[0m " + side[row] : text;
    };
    emit(withSide(border(true), 0));
    for (int row = 0; row < cells_.rows(); ++row) {
      emit(withSide(displayRow(row), static_cast<size_t>(row) + 1));
    }
    emit(withSide(border(false), static_cast<size_t>(cells_.rows()) + 1));
    emit(fitted(keyHelpLine(shownButtons(labels_), watch_ != nullptr), columns));
  }
  emit(fitted(prompt_.open ? promptLine() : statusLine(status_.place, columns), columns));
  for (const std::string& said : saidLines(status_.said, status_.hint, columns)) {
    emit(fitted(said, columns));
  }
  if (watch_ != nullptr && !watch_->beside) {
    emitBelow(emit);
  }
  out += "\x1b[J";
  return out;
}

std::string PilotScreen::border(bool top) const {
  const int width = cells_.columns();
  std::string title = top && !cells_.titleText().empty() ? " " + cells_.titleText() + " " : "";
  title = title.substr(0, static_cast<size_t>(std::max(width, 0)));
  std::string line(gutterWidth, ' ');
  line += top ? "\u250c" : "\u2514";
  line += title;
  // The title counts one column per byte: at width 24, a title of 5 with its spaces leaves 19
  // dashes.
  for (int column = static_cast<int>(title.size()); column < width; ++column) {
    line += "\u2500";
  }
  line += top ? "\u2510" : "\u2518";
  return line + std::string(gutterWidth, ' ');
}

std::vector<std::string> PilotScreen::sideLines() const {
  return watch_ != nullptr && watch_->beside ? watch_->lines : std::vector<std::string>();
}

int PilotScreen::buttonAt(int row, bool left) const {
  for (int slot = 0; slot < cockpitButtonsPerSide; ++slot) {
    // Puts each label at the middle of its equal share of the rows: 16 rows and four slots would
    // give rows 2, 6, 10 and 14. The right side continues the numbering after the left.
    if (row == cells_.rows() * (2 * slot + 1) / (2 * cockpitButtonsPerSide)) {
      return left ? slot : slot + cockpitButtonsPerSide;
    }
  }
  return -1;
}

std::string PilotScreen::label(int row, bool left) const {
  const int button = buttonAt(row, left);
  // Cutting the label to four characters keeps the padding length below from wrapping under zero.
  // The fifth column is the space next to the frame.
  const std::string text = button >= 0 ? labels_[button].substr(0, gutterWidth - 1) : "";
  const std::string padding(gutterWidth - 1 - text.size(), ' ');
  return left ? padding + text + " " : " " + text + padding;
}

std::string PilotScreen::displayRow(int row) const {
  std::string line = label(row, true) + "\u2502";
  for (int column = 0; column < cells_.columns(); ++column) {
    const Cell& cell = cells_.cell(column, row);
    // Colours and strike-through are set anew for each cell, so nothing carries over from the cell
    // before; the reset after the loop keeps the last cell's look off the frame and label.
    line += colourCode(false, cell.text) + colourCode(true, cell.background);
    line += cell.struck ? "\x1b[9m" : "\x1b[29m";
    line += cellCharacter(cell.byte);
  }
  line += "\x1b[0m\u2502" + label(row, false);
  return line;
}

template <typename Emit>
void PilotScreen::emitBelow(Emit& emit) const {
  // Needs a watch that is not null, which compose checks; emit drops the lines that do not fit.
  for (const std::string& line : watch_->lines) {
    emit(line);
  }
}

std::string PilotScreen::promptLine() const {
  if (!prompt_.open) {
    return "";
  }
  const size_t shown = static_cast<size_t>(prompt_.visibleLength);
  const std::string& entry = prompt_.entry;
  // Shows the end of a long entry, where typing goes on: 25 characters with 20 visible start at
  // the sixth.
  const std::string tail = entry.size() > shown ? entry.substr(entry.size() - shown) : entry;
  return prompt_.title + " [" + fitted(tail, prompt_.visibleLength) + "]  Enter: load  Esc: cancel";
}
