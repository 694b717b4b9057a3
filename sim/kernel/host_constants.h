// What every stand-in host hands the module the same way: the pilot's keys and the press bit of
// a button event (boundary/pilot_controls.h) and the vessel every display is opened for.
#pragma once

#include <stdint.h>

#include "boundary/host_api.h"
#include "boundary/pilot_controls.h"

// The vessel every display is opened for: a fixed value that is never dereferenced.
constexpr uintptr_t vesselStandIn = 0x7E550000;
