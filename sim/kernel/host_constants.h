// What every stand-in host hands the module the same way: the scan codes of the pilot's keys,
// the press bit of a button event and the vessel every display is opened for.
#pragma once

#include <stdint.h>

#include "boundary/host_api.h"

// PC keyboard scan codes of the keys the pilot types, as the host hands them to the display.
constexpr DWORD scanMinus = 12;         // "-": the previous section
constexpr DWORD scanEquals = 13;        // "=": the next section
constexpr DWORD scanRightBracket = 27;  // "]": check the next item
constexpr DWORD scanL = 38;             // "L": load a checklist

// Bit 0 of a button event: the press.
constexpr int buttonPressed = 1;

// The vessel every display is opened for: a fixed value that is never dereferenced.
constexpr uintptr_t vesselStandIn = 0x7E550000;
