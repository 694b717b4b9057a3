// The Linux stand-in's side of the shared actions (standin/kernel/actions.h): reading them from the
// command line and performing them on a StandInHost, each display drawing on the surface a
// factory gives it.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cockpit/surfaces/surface.h"
#include "standin/kernel/actions.h"
#include "standin/linux/stand_in_host.h"

// Parses one action; on failure gives none and says why in `error`. The action points into
// `written`, which must outlive it.
std::optional<Action> parseAction(const std::string& written, std::string* error);
std::optional<Action> parseAction(std::string&& written, std::string* error) = delete;

// The actions' part of a command's help (writeActionHelp).
std::string actionHelp();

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

// What a command that runs actions needs besides the actions.
struct ActionSession {
  std::string modulePath;     // made absolute before the working folder is changed
  std::string workingFolder;  // empty: stay in the current one
  // When set, the module starts in this folder and the host enters the working folder after the
  // start (see cockpit/program/preview_checklist.h).
  std::string startFolder;
  HostStyle hostStyle = HostStyle::legacy;
  HostCallListener* listener = nullptr;
  SurfaceFactory* surfaces = nullptr;
  std::ostream* trace = nullptr;   // echo and result lines, or none
  std::ostream* errors = nullptr;  // diagnostics
  // The diagnostics' first words, before ": ": the command's own, e.g. "tarnwick trace".
  std::string program = "tarnwick";
};

// Enters the working folder (or the start folder, then the working folder once the module has
// started), loads the module, runs the actions in order, destroys the displays
// still open in opening order and unloads the module. An action that cannot run stops the run (the
// displays are still destroyed and the module unloaded). Gives the exit code.
int runActions(const ActionSession& session, const std::vector<Action>& actions);
