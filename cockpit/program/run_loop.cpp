// The loop of `tarnwick run`, declared in cockpit/program/run_loop.h.
#include "cockpit/program/run_loop.h"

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

#include "cockpit/program/checklist_watch.h"
#include "cockpit/program/commands.h"
#include "cockpit/program/load_diagnosis.h"
#include "cockpit/program/pilot_place.h"
#include "cockpit/program/preview_checklist.h"
#include "cockpit/program/render_options.h"
#include "cockpit/program/session_options.h"
#include "cockpit/program/status_lines.h"
#include "cockpit/program/terminal.h"
#include "cockpit/surfaces/cell_surface.h"
#include "cockpit/surfaces/cockpit_view.h"
#include "cockpit/surfaces/png_file.h"
#include "cockpit/surfaces/raster_surface.h"
#include "document/limits.h"
#include "standin/kernel/exit_codes.h"
#include "standin/kernel/host_constants.h"
#include "standin/kernel/key_names.h"
#include "standin/linux/actions.h"
#include "standin/linux/stand_in_host.h"
#include "tools/authoring/folder.h"
#include "tools/authoring/regular_file.h"
#include "tools/authoring/usage_error.h"

namespace {

// Runs the cockpit in the terminal: each turn redraws the module's display if that is due, shows
// it, waits for a key or a change of the watched file, and hands the key to the prompt, the module
// or the loop itself. One redraw feeds the character cells and the observed frame, and a raster
// too when there is a font; the status lines and labels are refreshed right after it. Faults that
// must end the loop are kept in pngError_ and restartError_, which run tests. The checklist and
// any watch are set before run is called.
constexpr size_t maxEntryLength = 255;
// The module's limit on a name typed at the load prompt.
constexpr size_t longestChecklistName = longestLoadEntry;
// The load diagnosis's word for a name the folder does not hold.
const std::string missingReason = "missing";

// How many sections a control moves the pilot, for the status lines.
int sectionStepOf(const PilotControl& control) {
  return control.action == PilotAction::nextSection       ? 1
         : control.action == PilotAction::previousSection ? -1
                                                          : 0;
}

}  // namespace

PilotLoop::PilotLoop(StandInHost& host, HostStyle style, int display, DisplaySize size,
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
  // Without a font there is no raster and no tee: drawFrame then draws on observed_ alone and
  // savePng returns at once.
  if (font_ != nullptr) {
    raster_ = std::make_unique<RasterSurface>(*font_, size.width, size.height);
    tee_ = std::make_unique<TeeSurface>(observed_, *raster_);
  }
}

// Starts the count of sections and items afresh. It must be given the file the module has just
// loaded, or the status lines would follow another checklist's outline.
void PilotLoop::learnChecklist(const std::string& path) {
  place_.restart(outlineOf(path));
}

// The watch is kept by pointer and must outlive the loop. The module's path and the settings are
// kept because each restart after a save starts the module with them again.
void PilotLoop::watchChecklist(ChecklistWatch& watch, std::string modulePath,
                               std::string settings) {
  settings_ = std::move(settings);
  watch_ = &watch;
  modulePath_ = std::move(modulePath);
  const std::string name = std::filesystem::path(watch.checklist()).filename().string();
  // The two paths are compared after normalising the checklist's, so that a "./" inside it is not
  // told to the pilot as a link.
  const std::string watched = watch.watchedFile();
  // A link is followed to the file an editor saves, and the pilot is told which that is.
  say("watching " + name +
          (watched == std::filesystem::path(watch.checklist()).lexically_normal().string()
               ? std::string()
               : ", a link: the saves heard are those of " + watched),
      promptFolderLine(promptFolder()));
}

int PilotLoop::run(RawTerminal& terminal) {
  // With the watch's descriptor among those that wake the terminal, a save is taken up without
  // waiting for a key or for the next redraw.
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
    // In a long paste each key can still cause a redraw by the module, but the screen is written
    // only once nextShow_ has passed or no more input waits.
    const bool backlog = terminal.inputPending() && Clock::now() < nextShow_;
    if (!backlog) {
      show(terminal);
    }
    if (!pngError_.empty() || !restartError_.empty()) {
      return exitFailure;
    }
    // A backlog is read without waiting; otherwise the wait ends by the time of the next redraw,
    // so the timer runs on while no key is pressed.
    const TerminalKey key = terminal.readKey(backlog ? 0 : millisecondsToNextRedraw());
    // Saves come before the key just read: if one restarts the module, the key goes to the new
    // display and not to one that has been unloaded.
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

// The reason comes from the load diagnosis, not from the module. When it finds none, the status
// lines keep what they said before.
void PilotLoop::explainStartOn(const std::string& checklist) {
  const std::string reason = whyNotLoaded(checklist);
  if (!reason.empty()) {
    say(std::filesystem::path(checklist).filename().string() + " not loaded: " + reason,
        "tarnwick check '" + checklist + "' tells more");
  }
}

const std::string& PilotLoop::pngError() const {
  return pngError_;
}

const std::string& PilotLoop::restartError() const {
  return restartError_;
}

// Gives the exit status that ends the loop, or nothing to go on.
std::optional<int> PilotLoop::handle(const TerminalKey& key) {
  switch (key.kind) {
    case TerminalKey::Kind::none:
      return std::nullopt;
    case TerminalKey::Kind::stopSignal:
      // For this kind the key's number is the signal's: SIGINT, signal 2, gives exitSignalBase +
      // 2.
      return exitSignalBase + key.number;
    case TerminalKey::Kind::ended:
      return exitSuccess;
    default:
      break;
  }
  // Paging is tested before the prompt, so the findings can be scrolled while a name is being
  // typed.
  if (key.kind == TerminalKey::Kind::pageUp || key.kind == TerminalKey::Kind::pageDown) {
    scrollFindings(key.kind == TerminalKey::Kind::pageDown);
  } else if (prompt_.open) {
    // An open prompt takes the key before the test for q, since a name may hold that letter.
    handlePromptKey(key);
  } else if (key.kind == TerminalKey::Kind::character &&
             (key.character == 'q' || key.character == 'Q')) {
    return exitSuccess;
  } else {
    handlePilotKey(key);
    // The key may have made the module open its load prompt. Only the hint is replaced then; the
    // line about the key stays.
    if (prompt_.open && watch_ != nullptr) {
      status_.hint = promptFolderLine(promptFolder());
    }
  }
  return std::nullopt;
}

void PilotLoop::scrollFindings(bool down) {
  if (watch_ == nullptr) {
    say(std::string(down ? "PgDn" : "PgUp") + " does nothing here",
        "it scrolls the findings of run --checklist FILE --watch");
    return;
  }
  const size_t step = findingsPage_;
  // The step up is cut to what is left, because an unsigned count would wrap below zero: from 3
  // with a page of 8 it goes to 0. The step down has no bound here; show hands findingsFirst_ by
  // address to findingsWindow.
  findingsFirst_ = down ? findingsFirst_ + step : findingsFirst_ - std::min(findingsFirst_, step);
}

void PilotLoop::handlePilotKey(const TerminalKey& key) {
  const int shown = shownButtons(labels_);
  // Function keys count from 1 and buttons from 0, so F1 presses button 0. A function key beyond
  // the shown buttons is dropped without a word.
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
  // A control whose button is not shown is not sent. Its character falls through to the digits,
  // where with four buttons shown '4' presses button 3 and '5' is said to do nothing.
  if (control != nullptr && buttonOf(*control) < shown) {
    sendKey(*control);
  } else if (key.character >= '1' && key.character < '1' + shown) {
    pressButton(key.character - '1');
  } else {
    say(std::string("key '") + key.character + "' does nothing here");
  }
}

void PilotLoop::sendKey(const PilotControl& control) {
  const bool consumed = host_.key(display_, control.keyCode);
  // The pilot's place follows only keys the module consumed; a refused one must not move the
  // section count.
  if (consumed) {
    place_.pilotMoved(sectionStepOf(control));
  }
  say(std::string("key ") + control.keyCharacter + " (" + std::to_string(control.keyCode) + ")" +
      (consumed ? "" : ", not consumed"));
}

void PilotLoop::pressButton(int button) {
  const bool consumed = host_.button(display_, button, buttonPressed);
  if (consumed) {
    // The controls' table is indexed by button number, so its order has to match the buttons'.
    place_.pilotMoved(sectionStepOf(pilotControls[button]));
  }
  const std::string& label = labels_[button];
  say("button " + std::to_string(button) + (label.empty() ? "" : " " + label) +
      (consumed ? "" : ", not consumed"));
}

void PilotLoop::takeSaves() {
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
    // The file is opened only to learn its fault and reason. Both are read after the close, which
    // must therefore leave them as they are.
    closeRegularFile(&file);
    if (file.fault != FileFault::none) {
      say(name + " is not shown: " + file.reason, "it is shown again once it is saved as a file");
      return;
    }
    restartModule();
    // A failed restart passes through here too, but run tests restartError_ straight after and
    // ends before this message could be shown.
    const std::string refusal = whyNotLoaded(watch_->checklist());
    if (refusal.empty()) {
      say("reloaded " + name + " as saved", promptFolderLine(promptFolder()));
    } else {
      say(name + " saved, not loaded: " + refusal, "the lines below say why and where");
    }
  }
}

void PilotLoop::restartModule() {
  // The same host object is used again, so the old module is unloaded before the new one starts.
  host_.unload();
  prompt_.open = false;  // the old module's box went with it
  std::string error;
  std::optional<int> display;
  // On failure startModuleOn's own error stands. On success the text is set to the missing
  // display's in advance, and is used only if no display was opened.
  if (startModuleOn(host_, modulePath_, folder_, watch_->checklist(), &error, settings_)) {
    display = host_.hasMode() ? host_.openDisplay(size_.width, size_.height) : std::nullopt;
    error = "the module made no display";
  }
  if (!display) {
    restartError_ = error;
    return;
  }
  // The new display may have another number, and redraws, keys, buttons and labels all go by
  // display_.
  display_ = *display;
  frameDue_ = true;  // a new display is drawn at once by every host
  learnChecklist(watch_->checklist());
}

void PilotLoop::handlePromptKey(const TerminalKey& key) {
  switch (key.kind) {
    case TerminalKey::Kind::escape:
      prompt_.open = false;
      say("load cancelled");
      break;
    case TerminalKey::Kind::enter: {
      // Closed before the answer reaches the module, so that a prompt opened while it answers
      // would not be shut by this line.
      prompt_.open = false;
      const std::string entry = prompt_.entry;
      const bool loaded = host_.inputBox() && host_.answerInputBox(entry);
      if (loaded) {
        // The outline is read only after the module took the name, from the same entry with its
        // backslashes turned into slashes.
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
      // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
      // negative and be dropped as control characters.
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

// Both lines are replaced together, so an old hint does not stay beside a new message.
void PilotLoop::say(std::string said, std::string hint) {
  status_.said = std::move(said);
  status_.hint = std::move(hint);
}

void PilotLoop::explainFailedLoad(const std::string& entry) {
  const std::string path = checklistFolder + entry;
  // Length is tested first: the module opens nothing for such a name, so whatever the diagnosis
  // found on disk would not be the reason.
  if (entry.size() > longestChecklistName) {
    say("not loaded (name longer than " + std::to_string(longestChecklistName) +
            " characters): " + path,
        "the module opens nothing for a longer name");
    return;
  }
  const std::string native = nativePath(path);
  const std::string reason = whyNotLoaded(native);
  // An empty reason means the diagnosis found nothing wrong although the load failed, so the
  // refusal is put down to the module.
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

// Works on its own copy, so the caller's text keeps its backslashes for messages: a\b becomes a/b
// only in the result.
std::string PilotLoop::nativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string PilotLoop::promptFolder() const {
  return watch_ != nullptr ? folder_ + "/" + checklistFolder : std::string(checklistFolder);
}

std::vector<std::string> PilotLoop::checklistNames(std::string* reason) const {
  std::vector<std::string> files;
  std::vector<std::string> names;
  // If the folder cannot be listed, the names stay empty and the reason tells an unreadable folder
  // from one with no checklists.
  if (listChecklistsIn(folder_ + "/" + checklistFolder, &files, reason)) {
    for (const std::string& file : files) {
      names.push_back(std::filesystem::path(file).filename().string());
    }
  }
  return names;
}

int PilotLoop::millisecondsToNextRedraw() const {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(nextRedraw_ - Clock::now());
  // Once the redraw is overdue the difference is negative, and the wait becomes 0. Parts of a
  // millisecond are cut off, so the loop may wake slightly early, never late by rounding.
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void PilotLoop::drawFrame() {
  // Counted from now and not from the last due time, so refreshes missed during a slow turn are
  // not made up in a burst.
  nextRedraw_ = Clock::now() + refresh_;
  Surface& surface = tee_ ? static_cast<Surface&>(*tee_) : static_cast<Surface&>(observed_);
  host_.redraw(display_, surface);
  // The place is read after the redraw, because frame_ holds what the module has just drawn.
  status_.place = placeLine(place_.observe(frame_), !frame_.showsNoChecklist());
  for (int button = 0; button < cockpitButtonCount; ++button) {
    const char* label = host_.label(display_, button);
    // A null label becomes an empty string, since a std::string cannot be made from a null
    // pointer.
    labels_[button] = label != nullptr ? label : "";
  }
  savePng();
}

void PilotLoop::show(RawTerminal& terminal) {
  nextShow_ = Clock::now() + refresh_;
  int columns = 0;
  int rows = 0;
  terminal.size(&columns, &rows);
  WatchLines findings;
  // The screen gets the findings' address while they are still empty: how many fit depends on its
  // layout. They must be filled before compose.
  const PilotScreen screen(cells_, labels_, prompt_, status_, watch_ ? &findings : nullptr);
  if (watch_ != nullptr) {
    findings.beside = screen.findingsBeside(columns, rows);
    // A negative count is raised to 0 before it turns unsigned. With room for 10 rows a page is 8;
    // with 3 or fewer it is 1, so paging still moves.
    const auto room = static_cast<size_t>(std::max(0, screen.findingsRows(columns, rows)));
    findings.lines =
        findingsWindow(watch_->lines(findings.beside ? screen.sidePanelColumns(columns) : columns),
                       &findingsFirst_, room);
    // A page leaves out the rows that say what is above and below.
    findingsPage_ = room > 3 ? room - 2 : 1;
  }
  RawTerminal::write(screen.compose(columns, rows));
}

void PilotLoop::savePng() {
  if (!raster_ || pngFolder_.empty()) {
    return;
  }
  char name[32];
  // The count goes up before it is used, so the first file is frame-0001.png. Four digits are the
  // least, not the most: frame 10000 gets five.
  snprintf(name, sizeof name, "frame-%04d.png", ++framesSaved_);
  std::string error;
  if (!writePng((std::filesystem::path(pngFolder_) / name).string(),
                ScreenPicture(raster_->recording(), *font_), &error)) {
    // Only noted here; run ends the loop on it later in the same turn.
    pngError_ = error;
  }
}
