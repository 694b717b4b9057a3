// The Wine test host's side of the module boundary: it loads Tarnwick.dll with LoadLibraryA,
// keeps the mode the module registers, its displays and the one input box it may open, and drives
// the displays as the real host does. There is one module and so one host: plain functions over
// one state.
#pragma once

#include "boundary/host_api.h"
#include "sim/kernel/host_constants.h"

namespace wineHost {

// How the host drives the module (sim/kernel/host_constants.h); set before the module is loaded.
void setStyle(HostStyle style);

// Whether the host functions and the module's four drawing calls print their trace lines.
void setRecording(bool recording);
bool recording();

// Loads the module (its process attach runs); as the legacy host, having first withdrawn what only
// today's host exports. It points its drawing imports at the recording
// wrappers, finds its three entry points and calls opcDLLInit; today's host has called
// GetModuleVersion and opcDLLInit already, from inside InitLib. On failure says why on standard
// error, gives false and leaves nothing loaded.
bool loadModule(const char* path);
// Destroys the displays still open, in opening order, forgets the input box and frees the module
// (its process detach runs).
void unloadModule();
int moduleVersion();

bool hasMode();
// Sends a message to the mode's message procedure, the long parameter the vessel. Gives the new
// display's index, or -1 when the procedure made none. Needs a mode. Today's host then asks the
// display's type, writes its own fields into the base and calls RecallStatus.
int sendModeMessage(UINT message, WPARAM wordParameter);
// Message 1 with the size; today's host sends message 4 first and message 1 only if that made
// nothing.
int openDisplay(uint32_t width, uint32_t height);
// The same as a scenario's load opens a display: today's host then calls no RecallStatus.
int openDisplayFromScenario(uint32_t width, uint32_t height);
// The registered mode's name, or "" without a mode.
const char* modeName();
// Room is left for this many displays in one run; a run that wants more fails.
constexpr int displayCapacity = 8192;
int displaysOpened();

bool isOpen(int display);
MFD& display(int display);
// Through the virtual destructor; today's host calls StoreStatus first.
void closeDisplay(int display);
// Draws one frame of the display into the host's device context: Redraw with it, or for today's
// host Update with a Sketchpad on it when the display is an MFD2, and nothing otherwise.
// It answers the display's request for a redraw, if any.
void redraw(int display, HDC hdc);
// Whether the open display asked for a redraw (MFD::InvalidateDisplay) since its last frame.
bool redrawAskedFor(int display);

HostStyle style();
// The display's size as its base was constructed.
void displaySize(int display, uint32_t* width, uint32_t* height);

bool inputBoxOpen();
// Closes the open input box and calls its callback with `entry`. Needs a box.
bool answerInputBox(const char* entry);

}  // namespace wineHost
