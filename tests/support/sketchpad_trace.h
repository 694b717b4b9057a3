// What the trace of a run under today's host (`--host current`) must be, made mechanically from the
// trace of the same actions under the legacy host: the frame is the same, call for call, through
// the Sketchpad instead of the device context.
#pragma once

#include <string>

// Line by line: "MFD::Title" becomes "MFD2::Title"; "SetBkMode 1" (TRANSPARENT) and "SetBkMode 2"
// (OPAQUE) become "Sketchpad::SetBackgroundMode 0" and "... 1"; "SetTextColor", "SetBkColor" and
// "TextOutA" become "Sketchpad::SetTextColor", "Sketchpad::SetBackgroundColor" and
// "Sketchpad::Text" with the same values, except that each text's place is the 256 x 256 layout's
// in proportion to its display's size (the one its MFD::MFD line gave, to the nearest pixel,
// halves up), that a text of 0 or fewer characters is not handed to the pad at all and one with
// bytes above 0x7F goes as UTF-8 (each such byte the UTF-8 of the code point of its number, the
// count the UTF-8's), as the stand-in's pad reads UTF-8; the frame asks the pad's version
// ("Sketchpad::GetTextWidth "_SkpVerInfo" 0") right after its title. And since today's host asks
// the module's version inside InitLib, the module's one Date2Int call moves there, right after
// the "InitLib" line. Today's host has the registration with a context, which the module takes
// instead, and MFD::InvalidateDisplay, which the module calls after each key and button it
// consumed (before the action's "= true") and, after the load prompt's callback, for every open
// display in opening order.
std::string asSketchpadTrace(const std::string& legacyTrace);

// The trace of today's host with the rows that say why the load prompt refused a name taken out
// (the device-context frame draws none, as its host keeps the box open instead): each such row is
// three lines, transparent, the refusal's colour, and a text beginning "Not loaded: ".
std::string withoutLoadRefusalRows(const std::string& currentTrace);
