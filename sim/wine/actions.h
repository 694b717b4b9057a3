// The actions of `orbiter trace`, the same as those of the Linux stand-in's `tarnwick trace`, with
// the same echo and result lines (see sim/actions.h):
//
//   open | open:W:H   message:M:WPARAM   close:D   redraw:D   key:D:CODE   button:D:B:EVENT
//   label:D:B   menu:D   input:TEXT   version
//
// One difference comes from the host's width: WPARAM is 32 bits here, so a word parameter above
// 0xFFFFFFFF is malformed.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "boundary/host_api.h"

struct Action {
  enum class Kind { open, message, close, redraw, key, button, label, menu, input, version };
  Kind kind;
  int display;           // close, redraw, key, button, label, menu
  uint32_t width;        // open
  uint32_t height;       // open
  UINT message;          // message
  WPARAM wordParameter;  // message
  const char* wordText;  // message: the word parameter as written, for the echo
  DWORD code;            // key
  int button;            // button, label
  int event;             // button
  const char* text;      // input
};

// Parses one action. On failure says why on standard error and gives false.
bool parseAction(const char* written, Action* action);

struct Frame;

// Performs the actions as the trace command does; frames of `redraw` go into `frame` and, when
// `frameFolder` is not null, to frame-K.bmp files there (K counting redraws from 0). Stops at the
// first action that cannot be performed, with a message on standard error. Gives the exit code.
int runActions(const Action* actions, int count, Frame* frame, const char* frameFolder);
