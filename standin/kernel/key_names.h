// The pilot's keys as the stand-in hosts let a user give them: by the key's name in an action
// (`next`), or by the character on it (`=`), as in an action or typed in a terminal.
#pragma once

#include <stddef.h>

#include "boundary/pilot_controls.h"

// The control whose key is named or shown by these bytes, or null.
const PilotControl* controlNamed(const char* bytes, size_t length);
