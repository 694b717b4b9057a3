// The Wine test host's side of the shared actions (standin/kernel/actions.h): performing them on
// the module it loaded, with the frames of `redraw` drawn into its memory device context.
#pragma once

#include "standin/kernel/actions.h"

struct Frame;

// Performs the actions as `tarnwick trace` does; frames of `redraw` go into `frame` and, when
// `frameFolder` is not null, to frame-K.bmp files there (K counting redraws from 0). Stops at the
// first action that cannot be performed, with a message on standard error. Gives the exit code.
int runWineActions(const Action* actions, int count, Frame* frame, const char* frameFolder);
