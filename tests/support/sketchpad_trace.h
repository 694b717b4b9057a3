// What the trace of a run under today's host (`--host current`) must be, made mechanically from the
// trace of the same actions under the legacy host: the frame is the same, call for call, through
// the Sketchpad instead of the device context.
#pragma once

#include <string>

// Line by line: "MFD::Title" becomes "MFD2::Title"; "SetBkMode 1" (TRANSPARENT) and "SetBkMode 2"
// (OPAQUE) become "Sketchpad::SetBackgroundMode 0" and "... 1"; "SetTextColor", "SetBkColor" and
// "TextOutA" become "Sketchpad::SetTextColor", "Sketchpad::SetBackgroundColor" and
// "Sketchpad::Text" with the same values. And since today's host asks the module's version inside
// InitLib, the module's one Date2Int call moves there, right after the "InitLib" line. Today's host
// has the registration with a context, which the module takes instead, and MFD::InvalidateDisplay,
// which the module calls after each key and button it consumed (before the action's "= true") and,
// after the load prompt's callback, for every open display in opening order.
std::string asSketchpadTrace(const std::string& legacyTrace);
