// The stand-in host: loads the module with the dynamic loader, keeps its display mode, its displays
// and the one input box it may open, and drives the displays as the real host does.
//
// The host's side of the boundary (boundary/host_api.h: InitLib, oapiRegisterMFDMode, ..., the MFD
// members and the four drawing calls) is defined in this program and exported to the module; each
// of those functions hands its call to the one StandInHost that exists, which reports it to its
// listener. So only one StandInHost may exist at a time: the module, too, exists once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boundary/host_api.h"
#include "sim/kernel/host_constants.h"
#include "sim/kernel/host_date.h"
#include "sim/surfaces/surface.h"

// Hears of every call the module makes into the host, as the module makes it. Every method does
// nothing unless overridden. Drawing calls do not come here: they go to the frame's surface.
class HostCallListener {
 public:
  virtual ~HostCallListener() = default;

  virtual void initLib(HINSTANCE /*module*/) {}
  // `id` is the mode id the host gives back.
  virtual void registerMode(const char* /*name*/, int /*key*/, int /*id*/) {}
  // Today's registration; `contextSet` tells whether its record's context was not null.
  virtual void registerModeToday(const char* /*name*/, DWORD /*key*/, bool /*contextSet*/,
                                 int /*id*/) {}
  virtual void unregisterMode(int /*id*/) {}
  virtual void date2Int(const char* /*date*/) {}
  // `initialText` may be null.
  virtual void openInputBox(const char* /*title*/, const char* /*initialText*/,
                            int /*visibleLength*/) {}
  // The base constructor and destructor of a display object.
  virtual void displayConstructed(DWORD /*width*/, DWORD /*height*/) {}
  virtual void displayDestroyed() {}
  // The scenario calls of a display's WriteStatus and ReadStatus; `line` may be null.
  virtual void writeScenarioString(const char* /*item*/, const char* /*value*/) {}
  virtual void writeScenarioInt(const char* /*item*/, int /*value*/) {}
  virtual void readScenarioLine(bool /*more*/, const char* /*line*/) {}
  // A display asked for a redraw on the next frame: its number, -1 for an object not adopted.
  virtual void invalidateDisplay(int /*display*/) {}
};

// The input box the module opened last and nobody has answered yet.
struct InputBox {
  std::string title;
  std::optional<std::string> initialText;  // none when the module passed null
  int visibleLength = 0;
  InputBoxCallback callback = nullptr;
  void* userData = nullptr;
};

// Where the program looks for the module: Tarnwick.so beside the executable, else the installed
// ../lib/tarnwick/Tarnwick.so relative to it. Gives the first path when neither exists, so that
// the message about it names the place a build puts it.
std::string defaultModulePath();

// What today's host offers besides what every host does (its registration with a context and
// MFD::InvalidateDisplay) is exported by a library of its own, which today's stand-in makes known
// to the module before loading it; so the legacy host lacks them, as the module sees it. Found as
// the module is: beside the executable, else installed in ../lib/tarnwick/.
std::string todaysHostLibraryPath();

class StandInHost {
 public:
  // `listener` may be null; it must outlive the host. `style` is the way the host drives the
  // module (sim/kernel/host_constants.h).
  explicit StandInHost(HostCallListener* listener = nullptr, HostStyle style = HostStyle::legacy);
  // Unloads the module if it is still loaded.
  ~StandInHost();
  StandInHost(const StandInHost&) = delete;
  StandInHost& operator=(const StandInHost&) = delete;

  // The host that the exported host functions report to, or null.
  static StandInHost* active();

  // Opens the module (its process attach runs) and finds its three entry points. The legacy host
  // then calls opcDLLInit; today's host has done so already, from inside InitLib, after asking
  // GetModuleVersion. On failure gives false with the reason in `error`, and nothing stays loaded.
  bool load(const std::string& modulePath, std::string* error);
  // Destroys the displays still open, in opening order, forgets the input box and closes the
  // module (its process detach runs).
  void unload();
  bool loaded() const { return library_ != nullptr; }

  int moduleVersion();

  // True while a mode is registered; the mode registered first of those still registered is the
  // one that gets the messages.
  bool hasMode() const { return !modes_.empty(); }
  // Sends a message to the mode's message procedure, the long parameter the vessel. Gives the new
  // display's index when the procedure made one. Needs a mode. Today's host then asks the
  // display's type, writes its own fields into the base and calls RecallStatus.
  std::optional<int> sendModeMessage(UINT message, WPARAM wordParameter);
  // Message 1 with the width in the low and the height in the high 16 bits; today's host first
  // sends message 4 with the size and the mode's record, and message 1 only if that made nothing.
  std::optional<int> openDisplay(uint16_t width, uint16_t height);
  // The same as a scenario's load opens a display: today's host then calls no RecallStatus, the
  // mode's ReadStatus coming instead.
  std::optional<int> openDisplayFromScenario(uint16_t width, uint16_t height);
  // The registered mode's name, or "" without a mode.
  const char* modeName() const { return hasMode() ? modes_.front().name.c_str() : ""; }

  // Display indices count from 0 in opening order and are never reused.
  bool isOpen(int display) const;
  int displaysOpened() const { return static_cast<int>(displays_.size()); }
  MFD& display(int display) const;  // must be open
  // Through the virtual destructor; today's host calls StoreStatus first.
  void closeDisplay(int display);
  void closeAllDisplays();

  // One frame: the surface's beginFrame, Redraw with a fresh device context, endFrame. Today's
  // host calls Update with a fresh Sketchpad instead when the display is an MFD2, and draws
  // nothing of any other display: its Sketchpad has no device context to give. It answers the
  // display's request for a redraw, if any.
  void redraw(int display, Surface& surface);
  // Whether the open display asked for a redraw (MFD::InvalidateDisplay) since its last frame:
  // today's host then redraws it on its next frame.
  bool redrawAskedFor(int display) const;
  bool key(int display, DWORD code);
  bool button(int display, int button, int event);
  const char* label(int display, int button);
  int menu(int display, const MFDBUTTONMENU** place);

  const std::optional<InputBox>& inputBox() const { return inputBox_; }
  // Closes the open input box and calls its callback with `entry` and its user data. Needs a box.
  bool answerInputBox(const std::string& entry);

  // The vessel every display is opened for: a fixed value that is never dereferenced.
  static VESSEL* vessel();

  // The host side of the boundary; only the exported host functions call these.
  void handleInitLib(HINSTANCE module);
  int handleRegisterMode(const MFDMODESPEC& registration);
  int handleRegisterModeToday(const MFDMODESPECEX& registration);
  void handleInvalidateDisplay(const MFD* object);
  bool handleUnregisterMode(int id);
  int handleDate2Int(const char* date);
  void handleOpenInputBox(const char* title, InputBoxCallback callback, const char* initialText,
                          int visibleLength, void* userData);
  void handleDisplayConstructed(DWORD width, DWORD height) {
    listener().displayConstructed(width, height);
  }
  void handleDisplayDestroyed() { listener().displayDestroyed(); }
  // `scenario` is the Scenario (sim/kernel/scenario.h) the host handed to the display.
  void handleWriteScenarioString(void* scenario, const char* item, const char* value);
  void handleWriteScenarioInt(void* scenario, const char* item, int value);
  bool handleReadScenarioLine(void* scenario, char** line);

 private:
  struct Mode {
    int id;
    ModeMessageProcedure procedure;
    std::string name;
    int key;
  };
  struct Display {
    MFD* object;
    MFD2* drawnBySketchpad;  // today's host only: the display as an MFD2, or null
    bool redrawAskedFor;     // since its last frame
  };
  typedef void (*InitEntry)(HINSTANCE);
  typedef int (*VersionEntry)();

  HostCallListener& listener() { return *listener_; }
  std::optional<int> adopt(MODE_RESULT result, bool recall = true);
  std::optional<int> open(uint16_t width, uint16_t height, bool recall);
  int addMode(const char* name, int key, ModeMessageProcedure procedure);
  void closeTodaysHostLibrary();

  HostCallListener* listener_;
  HostStyle style_;
  // While today's host loads a module: its path, and whether InitLib started it.
  const std::string* loadingPath_ = nullptr;
  bool startedInInitLib_ = false;
  void* library_ = nullptr;
  void* todaysHostLibrary_ = nullptr;  // today's host only, while a module is loaded
  HINSTANCE moduleHandle_ = nullptr;
  VersionEntry versionEntry_ = nullptr;
  std::vector<Mode> modes_;
  int nextModeId_ = 1;
  std::vector<Display> displays_;  // objects null once closed
  std::optional<InputBox> inputBox_;
};
