// The module's entry points: the three exports the host calls by name, the mode's message
// procedure, and the handler the platform's module entry calls.
#pragma once

#include "boundary/host_api.h"

// Reason codes of the system's module entry.
constexpr uint32_t moduleProcessDetach = 0;
constexpr uint32_t moduleProcessAttach = 1;
constexpr uint32_t moduleThreadAttach = 2;
constexpr uint32_t moduleThreadDetach = 3;

// Called by the platform's entry point, after its runtime has started on attach and before it
// shuts down on detach. Gives true in every case.
bool onModuleEvent(HINSTANCE module, uint32_t reason, void* reserved);

// Registers the mode, creates the document storage and loads the default checklist.
MODULE_EXPORT void opcDLLInit(HINSTANCE module);
// Unregisters the mode and releases the document storage. Runs at process detach.
MODULE_EXPORT void opcDLLExit(HINSTANCE module);
MODULE_EXPORT int GetModuleVersion();

// Message 1 makes a display object; every other message gives 0.
MODE_RESULT onModeMessage(UINT message, UINT unused, WPARAM wordParameter, LPARAM longParameter);
