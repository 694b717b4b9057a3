// The module's four text calls, recorded on their way to the real gdi32: after the module is
// loaded, its import-table entries for SetBkMode, SetTextColor, SetBkColor and TextOutA are
// pointed at recording wrappers that print the trace line and pass the call on unchanged.
#pragma once

#include "boundary/host_api.h"

// Gives false, with a message on standard error, when the module does not import all four from
// gdi32.dll or an entry cannot be written.
bool redirectDrawingImports(HINSTANCE module);
