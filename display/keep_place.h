// The pilot's place kept in a saved flight (KeepPlace = on): each display's WriteStatus writes the
// loaded checklist's name, a checksum of it and the place into the scenario, and ReadStatus gives
// that place back when the same checklist is the one loaded. The overrides themselves are the
// display class's (boundary/tarnwick_mfd.h).
#pragma once

#include <stdint.h>

// Called after each successful load with the path it loaded: the name a saved place is tied to.
void rememberLoadedChecklist(const char* path);

// The display objects that exist: a scenario's load restores the place once, at its first display,
// and the next load's displays come only after every display of the last session has closed.
void countDisplayOpened();
void countDisplayClosed();

// A checksum of the loaded checklist as the module holds it: every stored line and the line and
// section tables. FNV-1a, 32 bits.
uint32_t checklistChecksum();
