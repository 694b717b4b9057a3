// The actions of `tarnwick trace` (and of every command that drives the module the same way): their
// parsing, and a runner that performs them on a stand-in host and prints the echo line, then the
// host's call lines (through the host's listener), then the result line of each.
//
//   open | open:W:H        message 1, W and H 0 to 65535 (default 256 x 256)   = D | = null
//   message:M:WPARAM       message M, WPARAM decimal or 0x hex                 = D | = null
//   close:D  redraw:D      destroy display D; draw one frame of it
//   key:D:CODE             ConsumeKeyBuffered(CODE)                            = true | = false
//   button:D:B:EVENT       ConsumeButton(B, EVENT)                             = true | = false
//   label:D:B              ButtonLabel(B)                                      = "TEXT" | = null
//   menu:D                 ButtonMenu(place)                                   = N, N entry lines
//   input:TEXT             answer the open input box with TEXT (the rest)      = true | = false
//   version                GetModuleVersion                                    = N
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/host/stand_in_host.h"
#include "sim/surfaces/surface.h"

// Exit codes of the commands that run actions.
constexpr int exitSuccess = 0;
// A malformed command line or action, an unknown display, `input:` with no box open.
constexpr int exitUsage = 2;
// The module cannot be loaded or the working folder cannot be entered.
constexpr int exitModuleUnavailable = 2;

struct Action {
  enum class Kind { open, message, close, redraw, key, button, label, menu, input, version };
  Kind kind = Kind::version;
  int display = 0;           // close, redraw, key, button, label, menu
  uint16_t width = 256;      // open
  uint16_t height = 256;     // open
  UINT message = 0;          // message
  WPARAM wordParameter = 0;  // message
  std::string wordText;      // message: the word parameter as written, for the echo
  DWORD code = 0;            // key
  int button = 0;            // button, label
  int event = 0;             // button
  std::string text;          // input
};

// Parses one action; on failure gives none and says why in `error`.
std::optional<Action> parseAction(const std::string& written, std::string* error);
// The echo line without its line end, e.g. `> key 0 27`.
std::string echoLine(const Action& action);

// Gives each display the surface its frames are drawn on.
class SurfaceFactory {
 public:
  virtual ~SurfaceFactory() = default;
  // Called once for each display as it opens, with its width and height; the surface must live
  // until the run ends.
  virtual Surface& surfaceFor(int display, DWORD width, DWORD height) = 0;
};

// Every display draws on the same surface (the trace).
class SharedSurface : public SurfaceFactory {
 public:
  explicit SharedSurface(Surface& surface) : surface_(surface) {}
  Surface& surfaceFor(int, DWORD, DWORD) override { return surface_; }

 private:
  Surface& surface_;
};

class ActionRunner {
 public:
  // `trace` receives the echo and result lines, or nothing when null.
  ActionRunner(StandInHost& host, SurfaceFactory& surfaces, std::ostream* trace);

  // Performs one action. An action that cannot be performed (an unknown display, no input box,
  // no registered mode) prints nothing, gives false and says why in `error`.
  bool run(const Action& action, std::string* error);

 private:
  bool check(const Action& action, std::string* error) const;
  void perform(const Action& action);
  void opened(std::optional<int> display, DWORD width, DWORD height);
  void printMenu(int display);
  template <typename Value>
  void result(const Value& value);

  StandInHost& host_;
  SurfaceFactory& surfaces_;
  std::ostream* trace_;
  std::vector<Surface*> displaySurfaces_;
};

// What a command that runs actions needs besides the actions.
struct ActionSession {
  std::string modulePath;     // made absolute before the working folder is changed
  std::string workingFolder;  // empty: stay in the current one
  // When set, the module starts in this folder and the host enters the working folder after the
  // start (see sim/program/preview_checklist.h).
  std::string startFolder;
  HostCallListener* listener = nullptr;
  SurfaceFactory* surfaces = nullptr;
  std::ostream* trace = nullptr;   // echo and result lines, or none
  std::ostream* errors = nullptr;  // diagnostics
};

// Enters the working folder (or the start folder, then the working folder once the module has
// started), loads the module, runs the actions in order, destroys the displays
// still open in opening order and unloads the module. An action that cannot run stops the run (the
// displays are still destroyed and the module unloaded). Gives the exit code.
int runActions(const ActionSession& session, const std::vector<Action>& actions);
