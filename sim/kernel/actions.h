// The actions both stand-in hosts perform (`tarnwick trace`, the Wine test host, and every command
// that drives the module the same way): their grammar, their echo lines and a runner that performs
// them on a host, printing the echo line, then the host's call lines (the host prints those), then
// the result line of each. Each action is one row of the table in actions.cpp: its form, its
// needs, its help and its echo, with the two functions that parse it and perform it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "boundary/host_api.h"
#include "sim/kernel/exit_codes.h"
#include "sim/kernel/scenario.h"
#include "sim/kernel/text_writer.h"

// The commands that run actions end with exitUsage for a malformed action, an unknown display or
// `input:` with no box open.

// Every number of an action is at most this wide, the word parameter too: the Windows host's
// WPARAM is 32 bits, so a wider one would give the two hosts different traces.
constexpr int actionNumberBits = 32;

struct Action {
  enum class Kind {
    open,
    message,
    close,
    redraw,
    frame,
    key,
    button,
    label,
    menu,
    input,
    version,
    save,
    restore
  };
  Kind kind = Kind::version;
  int display = 0;            // close, redraw, key, button, label, menu
  uint16_t width = 256;       // open
  uint16_t height = 256;      // open
  UINT message = 0;           // message
  WPARAM wordParameter = 0;   // message
  const char* wordText = "";  // message: the word parameter as written, for the echo
  DWORD code = 0;             // key
  int button = 0;             // button, label
  int event = 0;              // button
  const char* text = "";      // input, save, restore: the rest of the written text
  const char* written = "";   // the whole action as the user wrote it; "" for one a host added
};

// Why an action could not be read: `usage` is null for an unknown action name, else the form the
// action's name wants; `wideNumber` is the field, if any, that holds a number wider than 32 bits.
struct ActionError {
  const char* usage = nullptr;
  const char* wideNumber = nullptr;
  size_t wideNumberLength = 0;
};

// Parses one action. The action points into `written`, which must outlive it. On failure gives
// false and says why in `error`.
bool parseAction(const char* written, Action* action, ActionError* error);
// `unknown action 'WRITTEN'` or `malformed action 'WRITTEN': expected USAGE`, without a line end.
void writeActionError(TextWriter& out, const char* written, const ActionError& error);
// The echo line's words after "> ", e.g. `key 0 27`, without a line end.
void writeEchoWords(TextWriter& out, const Action& action);

// The actions' part of a host's help text, a line or more each, ending with a line end.
void writeActionHelp(TextWriter& out);
// Whether the action sends the mode's message procedure a message that may open a display.
bool actionOpensDisplay(Action::Kind kind);

// What a host offers the runner. Display indices count from 0 in opening order, never reused.
class ActionHost {
 public:
  virtual bool hasMode() const = 0;
  virtual int displaysOpened() const = 0;
  // How many displays one run may open.
  virtual int displayCapacity() const { return 2147483647; }
  virtual bool isOpen(int display) const = 0;
  virtual bool inputBoxOpen() const = 0;
  virtual MFD& display(int display) = 0;  // must be open
  // The mode's message procedure, the long parameter the vessel: the new display's index, or -1
  // when the procedure made none. Needs a mode.
  virtual int sendModeMessage(UINT message, WPARAM wordParameter) = 0;
  // Message 1 with the width in the low and the height in the high 16 bits.
  virtual int openDisplay(uint16_t width, uint16_t height) = 0;
  virtual void closeDisplay(int display) = 0;
  // Draws one frame; false stops the run (the host has said why on its error output). It answers
  // any redraw the display asked for.
  virtual bool redraw(int display) = 0;
  // Whether the open display asked for a redraw (MFD::InvalidateDisplay) since its last frame.
  virtual bool redrawAskedFor(int display) const = 0;
  // Closes the open input box and calls its callback with `entry`. Needs a box.
  virtual bool answerInputBox(const char* entry) = 0;
  virtual int moduleVersion() = 0;

  // The registered mode's name, the one a scenario's display block names.
  virtual const char* modeName() const = 0;
  // Opens a display as a scenario's load does: as openDisplay, but today's host then calls no
  // RecallStatus (the mode's ReadStatus comes instead). Needs a mode.
  virtual int openDisplayFromScenario(uint16_t width, uint16_t height) = 0;
  // Writes the scenario's bytes to `path` whole, or says why not on the host's error output and
  // gives false; reads a scenario file the same way, at most scenarioCapacity bytes.
  virtual bool writeScenarioFile(const char* path, const Scenario& scenario) = 0;
  virtual bool readScenarioFile(const char* path, Scenario* scenario) = 0;

 protected:
  ~ActionHost() = default;
};

struct ActionOutput {
  TextWriter* trace = nullptr;   // echo and result lines, or none
  TextWriter* errors = nullptr;  // why an action cannot run
  const char* program = "";      // the messages' first word, before ": "
};

// Performs the actions in order. An action that cannot be performed (an unknown display, no input
// box, no registered mode, no room for a display) prints nothing but its message and stops the
// run. Gives the exit code.
int runActions(ActionHost& host, const Action* actions, size_t count, const ActionOutput& output);
