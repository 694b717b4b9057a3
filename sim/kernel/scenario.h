// A saved scenario as both stand-in hosts write and read it: each open display's block, the host's
// own lines around what the mode's WriteStatus writes, and the host's line reader that the mode's
// ReadStatus calls. The handle the module is given is a Scenario; the hosts' exported scenario
// calls hand it here. No library: the bytes live in storage the host gives.
#pragma once

#include <stddef.h>

#include "sim/kernel/text_writer.h"

// The most bytes a scenario file of the stand-in may hold.
constexpr size_t scenarioCapacity = 64 * 1024;
// The longest line a read gives; the rest of a longer line is left out.
constexpr size_t scenarioLineCapacity = 256;

struct Scenario {
  char* bytes;                      // scenarioCapacity bytes of the host's
  size_t length;                    // bytes written, or read from the file
  size_t position;                  // where the next read starts
  bool overflowed;                  // a write found no room: the file is not written
  char line[scenarioLineCapacity];  // what the last read gave
};

// The host's lines of a display's block, written and read.
constexpr char scenarioBlockBegin[] = "BEGIN_MFD";
constexpr char scenarioBlockEnd[] = "END_MFD";
constexpr char scenarioTypeItem[] = "TYPE";
constexpr char scenarioUserType[] = "User";
constexpr char scenarioModeItem[] = "MODE";

// Appends `text` and a line end.
void writeScenarioLine(Scenario& scenario, const char* text);
// Appends the line that begins a display's block, with the display's number.
void writeScenarioBlockBegin(Scenario& scenario, int display);
// Appends an item of a display's block, indented by two spaces: the item, a space, the value.
void writeScenarioItem(Scenario& scenario, const char* item, const char* value);
void writeScenarioNumber(Scenario& scenario, const char* item, int value);

// The next line, as the host's reader gives it: its blanks around and a trailing ";" comment left
// out; false at a line that is exactly "END" or at the end of the bytes.
bool readScenarioLine(Scenario& scenario, const char** line);
// Moves on to the line after the next "BEGIN_MFD" line; false when there is none.
bool findScenarioBlock(Scenario& scenario);
