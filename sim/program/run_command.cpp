// `tarnwick run`: the pilot's loop in a terminal. One display is opened and shown as character
// cells in true colour, with the button labels beside it; each key goes to the module as the host
// would hand it over. As the host does, the display is redrawn on a timer, so that a page turn the
// module left pending shows without another key; the legacy host also redraws at once after each
// key, today's host on its next frame once the display has asked for it (MFD::InvalidateDisplay).
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "document/limits.h"
#include "sim/host/actions.h"
#include "sim/host/stand_in_host.h"
#include "sim/kernel/exit_codes.h"
#include "sim/kernel/host_constants.h"
#include "sim/kernel/key_names.h"
#include "sim/program/checklist_watch.h"
#include "sim/program/commands.h"
#include "sim/program/load_diagnosis.h"
#include "sim/program/pilot_place.h"
#include "sim/program/preview_checklist.h"
#include "sim/program/render_options.h"
#include "sim/program/session_options.h"
#include "sim/program/status_lines.h"
#include "sim/program/terminal.h"
#include "sim/surfaces/cell_surface.h"
#include "sim/surfaces/cockpit_view.h"
#include "sim/surfaces/png_file.h"
#include "sim/surfaces/raster_surface.h"
#include "tools/authoring/folder.h"
#include "tools/authoring/regular_file.h"
#include "tools/authoring/usage_error.h"

namespace {

constexpr size_t maxEntryLength = 255;
constexpr int gutterWidth = 5;
// The module's limit on a name typed at the load prompt.
constexpr size_t longestChecklistName = longestLoadEntry;
constexpr char checklistFolder[] = "Checklist/";
// The load diagnosis's word for a name the folder does not hold.
const std::string missingReason = "missing";

constexpr double defaultRefreshSeconds = 1.0;
// Today's host redraws a display every half second of simulated time unless set otherwise.
constexpr double todaysRefreshSeconds = 0.5;
constexpr double fastestRefreshSeconds = 0.05;
constexpr double slowestRefreshSeconds = 10.0;

// The buttons the module gives labels for: the plain four, and those a setting gives while the
// module labels them (UND with Undo = on).
int shownButtons(const ButtonLabels& labels) {
  int shown = plainButtonCount;
  while (shown < buttonCount && !labels[static_cast<size_t>(shown)].empty()) {
    ++shown;
  }
  return shown;
}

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

// "Keys: = next section (key 13), - previous section (12), ...; F1 to F4 or 1 to 4 press
// buttons 0 to 3; q quits.", with a line end after the third key.
std::string keysHelp() {
  std::string help = "Keys:";
  for (int k = 0; k < plainButtonCount; ++k) {
    const PilotControl& control = pilotControls[k];
    help += (k == 0   ? " "
             : k == 3 ? ",\n"
                      : ", ") +
            std::string(1, control.keyCharacter) + " " + control.description + " (" +
            (k == 0 ? "key " : "") + std::to_string(control.keyCode) + ")";
  }
  const std::string last = std::to_string(plainButtonCount);
  help += "; F1 to F" + last + " or 1 to " + last + " press buttons 0 to " +
          std::to_string(plainButtonCount - 1) + "; q quits.\n";
  // The controls a setting gives, each with its button's key.
  for (int k = plainButtonCount; k < buttonCount; ++k) {
    const PilotControl& control = pilotControls[k];
    help += "With " + std::string(control.setting) +
            " = on in Checklist\\Tarnwick.cfg: " + std::string(1, control.keyCharacter) + " " +
            control.description + " (" + std::to_string(control.keyCode) + "),\n" +
            std::to_string(k + 1) + " presses button " + std::to_string(k) + " " + control.label +
            ".\n";
  }
  return help;
}

// How many sections a control moves the pilot, for the status lines.
int sectionStepOf(const PilotControl& control) {
  return control.action == PilotAction::nextSection       ? 1
         : control.action == PilotAction::previousSection ? -1
                                                          : 0;
}

// 0.05, 10: the fewest digits that give the value back.
std::string shortestText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

struct RunOptions {
  std::string folder;
  std::string modulePath;
  HostStyle hostStyle = HostStyle::legacy;
  std::string size = "256x256";
  std::string pngFolder;
  std::string font;
  std::optional<double> refreshSeconds;  // by default the host's own
  std::string checklist;
  std::string settings;
  bool watch = false;
};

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

std::string colourCode(bool background, COLORREF colour) {
  char code[32];
  snprintf(code, sizeof code, "\x1b[%d;2;%u;%u;%um", background ? 48 : 38, colour & 0xFF,
           (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return code;
}

std::string fitted(const std::string& text, int width) {
  return terminalLine(text, width);
}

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

// Columns beside the display below which its findings are not put there.
constexpr int narrowestSidePanel = 20;

class PilotScreen {
 public:
  // `watch`: the watched file's findings, as many as fit, or none when null.
  PilotScreen(const CellSurface& cells, const ButtonLabels& labels, const PromptListener& prompt,
              const RunStatus& status, const WatchLines* watch = nullptr)
      : cells_(cells), labels_(labels), prompt_(prompt), status_(status), watch_(watch) {}

  // The display in its frame, the key help, the prompt and the two status lines.
  int neededColumns() const { return 2 * gutterWidth + 2 + cells_.columns(); }
  int neededRows() const { return cells_.rows() + 2 + 4; }

  // Whether the findings of a watched file go beside the display in a terminal of this size.
  bool findingsBeside(int columns, int rows) const {
    return rows - neededRows() < 2 && columns - neededColumns() - 1 >= narrowestSidePanel;
  }
  int sidePanelColumns(int columns) const { return columns - neededColumns() - 1; }
  // The rows the findings have: beside the display, from its top border to its bottom one; else
  // what the screen leaves under the status lines (and under the words of a terminal too small).
  int findingsRows(int columns, int rows) const {
    if (findingsBeside(columns, rows)) {
      return cells_.rows() + 2;
    }
    if (columns < neededColumns() || rows < neededRows()) {
      const int words = std::min(3, std::max(0, rows - 3));
      return std::max(0, rows - words - std::min(3, rows - words));
    }
    return rows - neededRows();
  }

  std::string compose(int columns, int rows) const {
    std::string out = "\x1b[H\x1b[0m";
    int line = 0;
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
      const std::string need =
          std::to_string(neededColumns()) + " x " + std::to_string(neededRows());
      const std::string have = std::to_string(columns) + " x " + std::to_string(rows);
      const std::string words[] = {"The terminal is " + have + ";",
                                   "the display needs " + need + ".", "Enlarge it; q quits."};
      for (const std::string& text : words) {
        if (line + 3 < rows) {
          emit(fitted(text, columns));
        }
      }
    } else {
      const std::vector<std::string> side = sideLines();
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

 private:
  // As wide as a display row, so that what stands beside the display lines up.
  std::string border(bool top) const {
    const int width = cells_.columns();
    std::string title = top && !cells_.titleText().empty() ? " " + cells_.titleText() + " " : "";
    title = title.substr(0, static_cast<size_t>(std::max(width, 0)));
    std::string line(gutterWidth, ' ');
    line += top ? "\u250c" : "\u2514";
    line += title;
    for (int column = static_cast<int>(title.size()); column < width; ++column) {
      line += "\u2500";
    }
    line += top ? "\u2510" : "\u2518";
    return line + std::string(gutterWidth, ' ');
  }

  // The findings beside the display, a line for each screen line from its top border to its
  // bottom one.
  std::vector<std::string> sideLines() const {
    return watch_ != nullptr && watch_->beside ? watch_->lines : std::vector<std::string>();
  }

  // The button whose label stands beside this display row on one side, or -1.
  int buttonAt(int row, bool left) const {
    for (int slot = 0; slot < cockpitButtonsPerSide; ++slot) {
      if (row == cells_.rows() * (2 * slot + 1) / (2 * cockpitButtonsPerSide)) {
        return left ? slot : slot + cockpitButtonsPerSide;
      }
    }
    return -1;
  }

  std::string label(int row, bool left) const {
    const int button = buttonAt(row, left);
    const std::string text = button >= 0 ? labels_[button].substr(0, gutterWidth - 1) : "";
    const std::string padding(gutterWidth - 1 - text.size(), ' ');
    return left ? padding + text + " " : " " + text + padding;
  }

  std::string displayRow(int row) const {
    std::string line = label(row, true) + "\u2502";
    for (int column = 0; column < cells_.columns(); ++column) {
      const Cell& cell = cells_.cell(column, row);
      line += colourCode(false, cell.text) + colourCode(true, cell.background);
      line += cell.struck ? "\x1b[9m" : "\x1b[29m";
      line += cellCharacter(cell.byte);
    }
    line += "\x1b[0m\u2502" + label(row, false);
    return line;
  }

  // The findings under the status lines, as many as fit the rows left.
  template <typename Emit>
  void emitBelow(Emit& emit) const {
    for (const std::string& line : watch_->lines) {
      emit(line);
    }
  }

  std::string promptLine() const {
    if (!prompt_.open) {
      return "";
    }
    const size_t shown = static_cast<size_t>(prompt_.visibleLength);
    const std::string& entry = prompt_.entry;
    const std::string tail = entry.size() > shown ? entry.substr(entry.size() - shown) : entry;
    return prompt_.title + " [" + fitted(tail, prompt_.visibleLength) +
           "]  Enter: load  Esc: cancel";
  }

  const CellSurface& cells_;
  const ButtonLabels& labels_;
  const PromptListener& prompt_;
  const RunStatus& status_;
  const WatchLines* watch_;
};

class PilotLoop {
  using Clock = std::chrono::steady_clock;

 public:
  // `folder`: the host's working folder (absolute), whose Checklist/ the load prompt reads.
  PilotLoop(StandInHost& host, HostStyle style, int display, DisplaySize size,
            const GlyphFont* font, std::string pngFolder, PromptListener& prompt,
            double refreshSeconds, std::string folder)
      : host_(host),
        redrawsAfterEveryKey_(style == HostStyle::legacy),
        display_(display),
        size_(size),
        cells_(size.width, size.height),
        observed_(cells_, frame_),
        font_(font),
        pngFolder_(std::move(pngFolder)),
        prompt_(prompt),
        refresh_(std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(refreshSeconds))),
        folder_(std::move(folder)) {
    if (font_ != nullptr) {
      raster_ = std::make_unique<RasterSurface>(*font_, size.width, size.height);
      tee_ = std::make_unique<TeeSurface>(observed_, *raster_);
    }
  }

  // The module has just loaded the checklist at `path` (a native path): the status lines follow
  // the pilot through it from its start.
  void learnChecklist(const std::string& path) { place_.restart(outlineOf(path)); }

  // Restarts the module on the watched file whenever it is saved, and shows check's findings for
  // it under the display. The module is started anew, as the host starts it, so the file is shown
  // as the pilot first sees it, whatever was loaded or checked before.
  void watchChecklist(ChecklistWatch& watch, std::string modulePath, std::string settings) {
    settings_ = std::move(settings);
    watch_ = &watch;
    modulePath_ = std::move(modulePath);
    const std::string name = std::filesystem::path(watch.checklist()).filename().string();
    const std::string watched = watch.watchedFile();
    // A link is followed to the file an editor saves, and the pilot is told which that is.
    say("watching " + name +
            (watched == std::filesystem::path(watch.checklist()).lexically_normal().string()
                 ? std::string()
                 : ", a link: the saves heard are those of " + watched),
        promptFolderLine(promptFolder()));
  }

  // Gives the exit code: 0 when the pilot quits, 128 + N after stop signal N, 1 when a frame
  // cannot be saved (pngError() says why) or the module cannot be restarted on the watched file
  // (restartError()).
  int run(RawTerminal& terminal) {
    if (watch_ != nullptr) {
      terminal.alsoWakeOn(watch_->descriptor());
    }
    frameDue_ = true;
    for (;;) {
      // The module draws a frame at every refresh, and after every key (the legacy host) or once
      // the display asked for it (today's host), as the host does; the screen shows it at once
      // unless more keys wait (a paste), and then at least once a refresh.
      if (frameDue_ || Clock::now() >= nextRedraw_ || host_.redrawAskedFor(display_)) {
        drawFrame();
      }
      const bool backlog = terminal.inputPending() && Clock::now() < nextShow_;
      if (!backlog) {
        show(terminal);
      }
      if (!pngError_.empty() || !restartError_.empty()) {
        return exitFailure;
      }
      const TerminalKey key = terminal.readKey(backlog ? 0 : millisecondsToNextRedraw());
      if (watch_ != nullptr) {
        takeSaves();
      }
      if (!restartError_.empty()) {
        return exitFailure;  // no display is left for the key
      }
      // Typing at the prompt changes only the host's line, not the module's frame.
      frameDue_ =
          redrawsAfterEveryKey_ && !(prompt_.open && (key.kind == TerminalKey::Kind::character ||
                                                      key.kind == TerminalKey::Kind::backspace));
      const std::optional<int> exitCode = handle(key);
      if (exitCode) {
        return *exitCode;
      }
    }
  }

  // The module starts on a --checklist file with no word of whether it took it: when it did
  // not (an empty, sparse or binary file, say), the status line says why from the start.
  void explainStartOn(const std::string& checklist) {
    const std::string reason = whyNotLoaded(checklist);
    if (!reason.empty()) {
      say(std::filesystem::path(checklist).filename().string() + " not loaded: " + reason,
          "tarnwick check '" + checklist + "' tells more");
    }
  }

  const std::string& pngError() const { return pngError_; }
  const std::string& restartError() const { return restartError_; }

 private:
  // Gives the exit code when the key ends the loop. No key (the timer, a new terminal size) only
  // asks for the redraw that follows every wait.
  std::optional<int> handle(const TerminalKey& key) {
    switch (key.kind) {
      case TerminalKey::Kind::none:
        return std::nullopt;
      case TerminalKey::Kind::stopSignal:
        return exitSignalBase + key.number;
      case TerminalKey::Kind::ended:
        return exitSuccess;
      default:
        break;
    }
    if (key.kind == TerminalKey::Kind::pageUp || key.kind == TerminalKey::Kind::pageDown) {
      scrollFindings(key.kind == TerminalKey::Kind::pageDown);
    } else if (prompt_.open) {
      handlePromptKey(key);
    } else if (key.kind == TerminalKey::Kind::character &&
               (key.character == 'q' || key.character == 'Q')) {
      return exitSuccess;
    } else {
      handlePilotKey(key);
      if (prompt_.open && watch_ != nullptr) {
        status_.hint = promptFolderLine(promptFolder());
      }
    }
    return std::nullopt;
  }

  // A page of the findings on, or back; the panel keeps a line of the last page in sight.
  void scrollFindings(bool down) {
    if (watch_ == nullptr) {
      say(std::string(down ? "PgDn" : "PgUp") + " does nothing here",
          "it scrolls the findings of run --checklist FILE --watch");
      return;
    }
    const size_t step = findingsPage_;
    findingsFirst_ = down ? findingsFirst_ + step : findingsFirst_ - std::min(findingsFirst_, step);
  }

  void handlePilotKey(const TerminalKey& key) {
    const int shown = shownButtons(labels_);
    if (key.kind == TerminalKey::Kind::function && key.number <= shown) {
      pressButton(key.number - 1);
      return;
    }
    if (key.kind != TerminalKey::Kind::character) {
      return;
    }
    // A letter key is the same key in either case.
    const char upper = key.character >= 'a' && key.character <= 'z'
                           ? static_cast<char>(key.character - 'a' + 'A')
                           : key.character;
    const PilotControl* control = controlNamed(&upper, 1);
    if (control != nullptr && buttonOf(*control) < shown) {
      sendKey(*control);
    } else if (key.character >= '1' && key.character < '1' + shown) {
      pressButton(key.character - '1');
    } else {
      say(std::string("key '") + key.character + "' does nothing here");
    }
  }

  void sendKey(const PilotControl& control) {
    const bool consumed = host_.key(display_, control.keyCode);
    if (consumed) {
      place_.pilotMoved(sectionStepOf(control));
    }
    say(std::string("key ") + control.keyCharacter + " (" + std::to_string(control.keyCode) + ")" +
        (consumed ? "" : ", not consumed"));
  }

  void pressButton(int button) {
    const bool consumed = host_.button(display_, button, buttonPressed);
    if (consumed) {
      place_.pilotMoved(sectionStepOf(pilotControls[button]));
    }
    const std::string& label = labels_[button];
    say("button " + std::to_string(button) + (label.empty() ? "" : " " + label) +
        (consumed ? "" : ", not consumed"));
  }

  void takeSaves() {
    const FileWatch::Change change = watch_->settle();
    const std::string name = std::filesystem::path(watch_->checklist()).filename().string();
    // The reason comes first and the file by its name alone, so that 80 columns hold it.
    if (change == FileWatch::Change::gone) {
      say(name + " is gone (or its folder is); still watching",
          "it is shown again once it is saved, also in a folder made again");
    } else if (change == FileWatch::Change::saved) {
      watch_->recheck();
      // What took the file's place may be no file to start on; the cockpit stays as it was.
      RegularFile file = openRegularFile(watch_->checklist());
      closeRegularFile(&file);
      if (file.fault != FileFault::none) {
        say(name + " is not shown: " + file.reason, "it is shown again once it is saved as a file");
        return;
      }
      restartModule();
      const std::string refusal = whyNotLoaded(watch_->checklist());
      if (refusal.empty()) {
        say("reloaded " + name + " as saved", promptFolderLine(promptFolder()));
      } else {
        say(name + " saved, not loaded: " + refusal, "the lines below say why and where");
      }
    }
  }

  void restartModule() {
    host_.unload();
    prompt_.open = false;  // the old module's box went with it
    std::string error;
    std::optional<int> display;
    if (startModuleOn(host_, modulePath_, folder_, watch_->checklist(), &error, settings_)) {
      display = host_.hasMode() ? host_.openDisplay(size_.width, size_.height) : std::nullopt;
      error = "the module made no display";
    }
    if (!display) {
      restartError_ = error;
      return;
    }
    display_ = *display;
    frameDue_ = true;  // a new display is drawn at once by every host
    learnChecklist(watch_->checklist());
  }

  void handlePromptKey(const TerminalKey& key) {
    switch (key.kind) {
      case TerminalKey::Kind::escape:
        prompt_.open = false;
        say("load cancelled");
        break;
      case TerminalKey::Kind::enter: {
        prompt_.open = false;
        const std::string entry = prompt_.entry;
        const bool loaded = host_.inputBox() && host_.answerInputBox(entry);
        if (loaded) {
          learnChecklist(folder_ + "/" + nativePath(checklistFolder + entry));
          say("loaded '" + entry + "'");
        } else {
          explainFailedLoad(entry);
        }
        break;
      }
      case TerminalKey::Kind::backspace:
        if (!prompt_.entry.empty()) {
          prompt_.entry.pop_back();
        }
        break;
      case TerminalKey::Kind::character:
        if (static_cast<unsigned char>(key.character) < 0x20) {
          break;
        }
        if (prompt_.entry.size() < maxEntryLength) {
          prompt_.entry += key.character;
        } else {
          // Far past the longest name the module takes, so a too-long name still reaches it and
          // is refused there; what goes on past this is refused here, and said.
          say("the prompt takes at most " + std::to_string(maxEntryLength) +
                  " characters: the rest is refused",
              "Enter tries the name (the module takes at most " +
                  std::to_string(longestChecklistName) + "), Escape cancels");
        }
        break;
      default:
        break;
    }
  }

  void say(std::string said, std::string hint = "") {
    status_.said = std::move(said);
    status_.hint = std::move(hint);
  }

  // The module answers a load with false alone; the words come from loading the same file with
  // the module's loader in this program, as `tarnwick check` does.
  void explainFailedLoad(const std::string& entry) {
    const std::string path = checklistFolder + entry;
    if (entry.size() > longestChecklistName) {
      say("not loaded (name longer than " + std::to_string(longestChecklistName) +
              " characters): " + path,
          "the module opens nothing for a longer name");
      return;
    }
    const std::string native = nativePath(path);
    const std::string reason = whyNotLoaded(native);
    const std::string said = "not loaded (" +
                             (reason.empty() ? std::string("refused by the module") : reason) +
                             "): " + path;
    if (reason == missingReason) {
      // While a file elsewhere is watched, the folder the prompt reads is named in full.
      std::string unlisted;
      const std::vector<std::string> names = checklistNames(&unlisted);
      say("not loaded (" + reason + "): " + promptFolder() + entry,
          unlisted.empty() ? missingLoadHint(entry, names, checklistFolder)
                           : std::string(checklistFolder) + " cannot be listed: " + unlisted);
      return;
    }
    say(said, "tarnwick check '" + std::filesystem::absolute(native).string() + "' tells more");
  }

  // The module reads "\" as the folder separator on this platform; so does the host.
  static std::string nativePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }

  // The folder the load prompt reads, as the status lines name it: in the cockpit's own words,
  // or, while a file elsewhere is watched, in full.
  std::string promptFolder() const {
    return watch_ != nullptr ? folder_ + "/" + checklistFolder : std::string(checklistFolder);
  }

  // The checklists the load prompt's folder holds, by name; none, with `reason` said, when the
  // folder cannot be listed (it may be missing).
  std::vector<std::string> checklistNames(std::string* reason) const {
    std::vector<std::string> files;
    std::vector<std::string> names;
    if (listChecklistsIn(folder_ + "/" + checklistFolder, &files, reason)) {
      for (const std::string& file : files) {
        names.push_back(std::filesystem::path(file).filename().string());
      }
    }
    return names;
  }

  int millisecondsToNextRedraw() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(nextRedraw_ - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
  }

  void drawFrame() {
    nextRedraw_ = Clock::now() + refresh_;
    Surface& surface = tee_ ? static_cast<Surface&>(*tee_) : static_cast<Surface&>(observed_);
    host_.redraw(display_, surface);
    status_.place = placeLine(place_.observe(frame_), !frame_.showsNoChecklist());
    for (int button = 0; button < cockpitButtonCount; ++button) {
      const char* label = host_.label(display_, button);
      labels_[button] = label != nullptr ? label : "";
    }
    savePng();
  }

  void show(RawTerminal& terminal) {
    nextShow_ = Clock::now() + refresh_;
    int columns = 0;
    int rows = 0;
    terminal.size(&columns, &rows);
    WatchLines findings;
    const PilotScreen screen(cells_, labels_, prompt_, status_, watch_ ? &findings : nullptr);
    if (watch_ != nullptr) {
      findings.beside = screen.findingsBeside(columns, rows);
      const auto room = static_cast<size_t>(std::max(0, screen.findingsRows(columns, rows)));
      findings.lines = findingsWindow(
          watch_->lines(findings.beside ? screen.sidePanelColumns(columns) : columns),
          &findingsFirst_, room);
      // A page leaves out the rows that say what is above and below.
      findingsPage_ = room > 3 ? room - 2 : 1;
    }
    RawTerminal::write(screen.compose(columns, rows));
  }

  void savePng() {
    if (!raster_ || pngFolder_.empty()) {
      return;
    }
    char name[32];
    snprintf(name, sizeof name, "frame-%04d.png", ++framesSaved_);
    std::string error;
    if (!writePng((std::filesystem::path(pngFolder_) / name).string(),
                  ScreenPicture(raster_->recording(), *font_), &error)) {
      pngError_ = error;
    }
  }

  StandInHost& host_;
  bool redrawsAfterEveryKey_;
  bool frameDue_ = true;
  int display_;
  DisplaySize size_;
  CellSurface cells_;
  FrameRecorder frame_;
  TeeSurface observed_;  // the cells and the recorder of the frame the place is read from
  PlaceTracker place_;
  const GlyphFont* font_;
  std::unique_ptr<RasterSurface> raster_;
  std::unique_ptr<TeeSurface> tee_;
  std::string pngFolder_;
  PromptListener& prompt_;
  ButtonLabels labels_;
  RunStatus status_;
  Clock::duration refresh_;
  Clock::time_point nextRedraw_;
  Clock::time_point nextShow_;
  int framesSaved_ = 0;
  std::string pngError_;
  ChecklistWatch* watch_ = nullptr;
  size_t findingsFirst_ = 0;  // the first line of the findings the panel shows
  size_t findingsPage_ = 1;   // the lines a page key moves it by
  std::string folder_;        // absolute
  std::string modulePath_;
  std::string settings_;  // --settings FILE, or empty
  std::string restartError_;
};

int runPilot(RunOptions options) {
  const std::optional<DisplaySize> size = parseDisplaySize(options.size);
  if (!size) {
    return tellUsageError("run", displaySizeError(options.size));
  }
  if (!options.font.empty() && options.pngFolder.empty()) {
    return tellUsageError("run",
                          "--font draws the frames that --png-dir saves; without --png-dir it "
                          "has nothing to draw");
  }
  std::unique_ptr<GlyphFont> font;
  if (!options.pngFolder.empty()) {
    std::string error;
    // Today's host draws its display with its font 0, which grows with the display's height.
    font = options.hostStyle == HostStyle::current
               ? openFontZero(options.font, size->height, &error)
               : openDisplayFont(options.font, &error);
    if (!font) {
      std::cerr << "tarnwick run: " << error << '\n';
      return exitFailure;
    }
    options.pngFolder = std::filesystem::absolute(options.pngFolder).lexically_normal().string();
    bool created = false;
    if (!makePictureFolder(options.pngFolder, &created, &error)) {
      std::cerr << "tarnwick run: " << error << '\n';
      return exitFailure;
    }
  }
  const std::string unusable = cockpitTerminalProblem();
  if (!unusable.empty()) {
    std::cerr << "tarnwick run: " << unusable << '\n';
    return exitUsage;
  }
  const std::string modulePath = std::filesystem::absolute(
      options.modulePath.empty() ? defaultModulePath() : options.modulePath);
  const std::string folder = std::filesystem::absolute(workingFolderOr(options.folder));
  std::string error;
  // Taken before the module starts, so that --checklist names the file it names now.
  std::unique_ptr<ChecklistWatch> watch;
  if (options.watch) {
    watch =
        ChecklistWatch::start(std::filesystem::absolute(options.checklist), size->width, &error);
    if (!watch) {
      std::cerr << "tarnwick run: " << error << '\n';
      return exitUsage;
    }
  }
  const double refreshSeconds = options.refreshSeconds.value_or(
      options.hostStyle == HostStyle::current ? todaysRefreshSeconds : defaultRefreshSeconds);
  PromptListener prompt;
  StandInHost host(&prompt, options.hostStyle);
  const std::string checklist = options.checklist.empty()
                                    ? std::string()
                                    : std::filesystem::absolute(options.checklist).string();
  const std::string settings = options.settings.empty()
                                   ? std::string()
                                   : std::filesystem::absolute(options.settings).string();
  if (!startModuleOn(host, modulePath, folder, checklist, &error, settings)) {
    std::cerr << "tarnwick run: " << error << '\n';
    return exitUsage;
  }
  const std::optional<int> display =
      host.hasMode() ? host.openDisplay(size->width, size->height) : std::optional<int>();
  if (!display) {
    std::cerr << "tarnwick run: the module made no display\n";
    host.unload();
    return exitFailure;
  }
  int exitCode = exitSuccess;
  std::string failure;
  {
    RawTerminal terminal;
    if (terminal.start(&error)) {
      try {
        PilotLoop loop(host, options.hostStyle, *display, *size, font.get(), options.pngFolder,
                       prompt, refreshSeconds, folder);
        loop.learnChecklist(checklist.empty() ? folder + "/" + checklistFolder + "spccheck.txt"
                                              : checklist);
        if (watch) {
          loop.watchChecklist(*watch, modulePath, settings);
        }
        if (!checklist.empty()) {
          loop.explainStartOn(checklist);
        }
        exitCode = loop.run(terminal);
        failure = loop.restartError().empty()
                      ? loop.pngError()
                      : "cannot restart the module on " + checklist + ": " + loop.restartError();
      } catch (const std::exception& fault) {
        // Caught here, inside the terminal's scope, so that its restore runs before the message.
        exitCode = exitFailure;
        failure = std::string("stopped: ") + fault.what();
      }
    } else {
      exitCode = exitUsage;
      failure = error;
    }
  }  // the terminal is itself again: a message written now stays on the pilot's screen
  host.unload();
  if (!failure.empty()) {
    std::cerr << "tarnwick run: " << failure << '\n';
  }
  return exitCode;
}

}  // namespace

void addRunCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* run = app.add_subcommand(
      "run", "Fly the checklist in this terminal: see the display and press its keys and buttons");
  addSessionOptions(*run, options->folder, options->modulePath, options->hostStyle);
  run->add_option("--size", options->size, displaySizeHelp("the display"))->capture_default_str();
  run->add_option("--png-dir", options->pngFolder,
                  "Also save every frame as DIR/frame-0001.png, ... (DIR is made if missing; the "
                  "folder it is in must exist)");
  run->add_option("--font", options->font, fontOptionHelp);
  CLI::Option* checklist =
      run->add_option("--checklist", options->checklist, checklistOptionHelp)->type_name("FILE");
  run->add_option("--settings", options->settings, settingsOptionHelp)->type_name("FILE");
  run->add_flag("--watch", options->watch,
                "Restart the module on the --checklist FILE whenever it is saved, and show what "
                "`tarnwick check` finds in it under the display")
      ->needs(checklist);
  run->add_option("--refresh", options->refreshSeconds,
                  "Seconds between the host's scheduled redraws, from " +
                      shortestText(fastestRefreshSeconds) + " to " +
                      shortestText(slowestRefreshSeconds) + " (default " +
                      shortestText(defaultRefreshSeconds) + ", under --host current " +
                      shortestText(todaysRefreshSeconds) +
                      " as today's host); the legacy host also redraws at once after a key, a "
                      "button or a load, today's host on its next frame once the display asks "
                      "for it")
      ->type_name("SECONDS")
      ->check(numberFrom(fastestRefreshSeconds, slowestRefreshSeconds, "seconds", false));
  run->footer(
      keysHelp() +
      R"(At the "Load Checklist:" prompt type a name under Checklist\, Enter loads it, Escape cancels.
The status lines say where you are (section k of n, page p of q, m of t items checked, and
checklist complete once every section is done). A checklist that does not load is named on the
status line with the reason, as `tarnwick check` words it; after a missing name, the next line
lists the closest names Checklist\ holds. SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE, and
Ctrl-C, give the terminal back as it was before they end the program. Ctrl-Z gives it back and
stops the whole job (a script or make that started run too); fg takes it again. Standard input
and output must be a terminal that can place text (not TERM=dumb).
--checklist FILE: the module starts on FILE (through a private folder whose Checklist\spccheck.txt
links to it); the prompt still loads from --dir's Checklist\. With --watch each save of FILE (in
place, or a new file renamed over it) starts the module afresh on it, at its first item, and the
status lines name the folder the prompt reads; check's summary and every error and warning for
FILE stand under them, or beside the display in a terminal with no rows to spare (the notes:
`tarnwick check --notes FILE`); PgDn and PgUp page through them when they do not all fit (the
module takes neither key); a removed FILE leaves the cockpit as it was until it is saved.
Exit status: )" +
      std::to_string(exitSuccess) + " quit; " + std::to_string(exitFailure) +
      R"( a frame cannot be saved, no font can be read, or the module cannot be
restarted on a saved file; )" +
      std::to_string(exitUsage) +
      R"( no terminal on standard input or output, TERM=dumb, a bad option, a --checklist file
that cannot be opened, or a module that cannot be loaded; )" +
      std::to_string(exitSignalBase) + " + N after signal N (" +
      std::to_string(exitSignalBase + SIGINT) + " for\nCtrl-C).");
  run->callback([options, &exitCode] {
    std::vector<std::string> operands;
    takeOperandsAfterEndOfOptions(&operands);
    if (!operands.empty()) {
      exitCode = tellUsageError("run", "run takes no operands, not '" + operands.front() + "'");
      return;
    }
    exitCode = runPilot(*options);
  });
}
