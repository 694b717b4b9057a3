// The loop of `tarnwick run`: each key to the module as the host would hand it over, the prompt,
// the redraws on the host's schedule, the saves of a watched file and the frames saved as
// pictures, with the status lines that say what happened.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "boundary/pilot_controls.h"
#include "cockpit/program/checklist_watch.h"
#include "cockpit/program/pilot_place.h"
#include "cockpit/program/render_options.h"
#include "cockpit/program/run_screen.h"
#include "cockpit/program/terminal.h"
#include "cockpit/surfaces/raster_surface.h"
#include "standin/linux/stand_in_host.h"

// The folder under the host's working folder that the load prompt reads.
constexpr char checklistFolder[] = "Checklist/";

class PilotLoop {
  using Clock = std::chrono::steady_clock;

 public:
  // `folder`: the host's working folder (absolute), whose Checklist/ the load prompt reads.
  PilotLoop(StandInHost& host, HostStyle style, int display, DisplaySize size,
            const GlyphFont* font, std::string pngFolder, PromptListener& prompt,
            double refreshSeconds, std::string folder);

  // The module has just loaded the checklist at `path` (a native path): the status lines follow
  // the pilot through it from its start.
  void learnChecklist(const std::string& path);

  // Restarts the module on the watched file whenever it is saved, and shows check's findings for
  // it under the display. The module is started anew, as the host starts it, so the file is shown
  // as the pilot first sees it, whatever was loaded or checked before.
  void watchChecklist(ChecklistWatch& watch, std::string modulePath, std::string settings);

  // Gives the exit code: 0 when the pilot quits, 128 + N after stop signal N, 1 when a frame
  // cannot be saved (pngError() says why) or the module cannot be restarted on the watched file
  // (restartError()).
  int run(RawTerminal& terminal);

  // The module starts on a --checklist file with no word of whether it took it: when it did
  // not (an empty, sparse or binary file, say), the status line says why from the start.
  void explainStartOn(const std::string& checklist);

  const std::string& pngError() const;
  const std::string& restartError() const;

 private:
  // Gives the exit code when the key ends the loop. No key (the timer, a new terminal size) only
  // asks for the redraw that follows every wait.
  std::optional<int> handle(const TerminalKey& key);

  // A page of the findings on, or back; the panel keeps a line of the last page in sight.
  void scrollFindings(bool down);

  void handlePilotKey(const TerminalKey& key);

  void sendKey(const PilotControl& control);

  void pressButton(int button);

  void takeSaves();

  void restartModule();

  void handlePromptKey(const TerminalKey& key);

  void say(std::string said, std::string hint = "");

  // The module answers a load with false alone; the words come from loading the same file with
  // the module's loader in this program, as `tarnwick check` does.
  void explainFailedLoad(const std::string& entry);

  // The module reads "\" as the folder separator on this platform; so does the host.
  static std::string nativePath(std::string path);

  // The folder the load prompt reads, as the status lines name it: in the cockpit's own words,
  // or, while a file elsewhere is watched, in full.
  std::string promptFolder() const;

  // The checklists the load prompt's folder holds, by name; none, with `reason` said, when the
  // folder cannot be listed (it may be missing).
  std::vector<std::string> checklistNames(std::string* reason) const;

  int millisecondsToNextRedraw() const;

  void drawFrame();

  void show(RawTerminal& terminal);

  void savePng();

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
