// The trace's lines for the calls the module makes into a host, in the exact form that tests and
// the comparison of the Linux and Wine traces read byte for byte: one line a call.
#pragma once

#include "boundary/host_api.h"
#include "sim/kernel/pad_reading.h"
#include "sim/kernel/text_writer.h"

namespace traceLine {

// The host functions.
void initLib(TextWriter& out);
void registerMode(TextWriter& out, const char* name, int key);
// Today's registration, its record's context a pointer that is null or not.
void registerModeToday(TextWriter& out, const char* name, DWORD key, bool contextSet);
void unregisterMode(TextWriter& out, int id);
void date2Int(TextWriter& out, const char* date);
// `initialText` may be null.
void openInputBox(TextWriter& out, const char* title, const char* initialText, int visibleLength);
// The scenario calls: what a write hands over, and what a read gives (`line` may be null).
void writeScenarioString(TextWriter& out, const char* item, const char* value);
void writeScenarioInt(TextWriter& out, const char* item, int value);
void readScenarioLine(TextWriter& out, bool more, const char* line);
// The display base class: its constructor, destructor and the title it draws.
void displayConstructed(TextWriter& out, DWORD width, DWORD height);
void displayDestroyed(TextWriter& out);
void title(TextWriter& out, const char* text);
// A display's request for a redraw on the next frame; `display` is its number, -1 for an object
// the host has not adopted.
void invalidateDisplay(TextWriter& out, int display);

// The four drawing calls.
void setBackgroundMode(TextWriter& out, int mode);
void setTextColour(TextWriter& out, COLORREF colour);
void setBackgroundColour(TextWriter& out, COLORREF colour);
// `count` may be 0 or less (nothing is drawn); `text` need not be terminated.
void textOut(TextWriter& out, int x, int y, const char* text, int count);

// The same calls on today's host's Sketchpad, in the same number forms, and its title.
void sketchpadTitle(TextWriter& out, const char* text);
void sketchpadBackgroundMode(TextWriter& out, int mode);
void sketchpadTextColour(TextWriter& out, COLORREF colour);
void sketchpadBackgroundColour(TextWriter& out, COLORREF colour);
// The call as the module made it; when the pad read past its length to the next NUL (invalid
// UTF-8, or a length of 0 or less), the line says how many bytes it read.
void sketchpadText(TextWriter& out, int x, int y, const char* text, int count,
                   const PadReading& reading);
void sketchpadTextWidth(TextWriter& out, const char* text, int length);

}  // namespace traceLine
