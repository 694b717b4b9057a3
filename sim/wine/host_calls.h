// What the exported host functions report: each prints its trace line while the host records, and
// the host keeps what the module handed over. Plain types only, so that every set of host
// declarations can export through it: host_exports.cpp (boundary/host_api.h) and the variants in
// variants/, which declare the host interface in their own ways.
#pragma once

#include <stdint.h>

namespace hostCalls {

// Calls the module's input-box callback, which the exporting side knows the type of.
typedef bool (*BoxAnswer)(void* callback, void* box, char* entry, void* userData);

// Today's host starts the module from here, inside its attach: `module` is its handle.
void initLib(void* module);
// `procedure` is the mode's message procedure.
int registerMode(const char* name, int key, void* procedure);
// Today's registration: its record's fields, the context null or not.
int registerModeToday(const char* name, uint32_t key, bool contextSet, void* procedure);
// The display object `object` asked for a redraw on the next frame.
void invalidateDisplay(const void* object);
bool unregisterMode(int id);
void date2Int(const char* date);
void openInputBox(const char* title, BoxAnswer answer, void* callback, const char* initialText,
                  int visibleLength, void* userData);
// The scenario calls: `scenario` is the host's Scenario (sim/kernel/scenario.h).
void writeScenarioString(void* scenario, const char* item, const char* value);
void writeScenarioInt(void* scenario, const char* item, int value);
bool readScenarioLine(void* scenario, char** line);
void displayConstructed(uint32_t width, uint32_t height);
void displayDestroyed();
// Traces the title and draws it in the host's style on `hdc` (may be null), a display of `height`.
void title(void* hdc, const char* text, uint32_t height);
// The same on the host's own Sketchpad `skp` (may be null), as MFD2::Title.
void sketchpadTitle(void* skp, const char* text, uint32_t height);
// The host's exports that only today's host has (none for a host that lacks them), which it
// withdraws before it loads the module as the legacy host.
struct TodaysExports {
  const void* functions[2];
  int count;
};
TodaysExports todaysHostOnlyExports();
// Says what went wrong on standard error and ends the run with exitBrokenHost: the module broke the
// host's assumptions.
[[noreturn]] void fail(const char* what);

}  // namespace hostCalls
