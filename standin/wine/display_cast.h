// Today's host's question of a display object: is it an MFD2?
#pragma once

#include "boundary/host_api.h"

// dynamic_cast<MFD2*>, through the C runtime's __RTDynamicCast (msvcrt.dll), inside
// try/catch(...): the runtime throws for an object whose virtual table carries no type records,
// and the host then takes it for a plain MFD. Gives null for a plain MFD.
MFD2* asSketchpadDisplay(MFD* display);
