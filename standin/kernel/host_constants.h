// What every stand-in host hands the module the same way: the pilot's keys and the press bit of
// a button event (boundary/pilot_controls.h), the vessel every display is opened for, and what
// today's host writes into a display's base.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "boundary/host_api.h"
#include "boundary/pilot_controls.h"

// The vessel every display is opened for: a fixed value that is never dereferenced.
constexpr uintptr_t vesselStandIn = 0x7E550000;

// Where the host's MFD keeps what the host writes into a display's base once the mode's message
// procedure has made it (after the virtual table pointer: width, height, the character cell's
// width and height, the vessel, the host's own pointer): at 12, 16 and 24 on the 32-bit host, at
// 16, 20 and 32 on the 64-bit one.
constexpr size_t baseCharWidthOffset = sizeof(void*) + 2 * sizeof(uint32_t);
constexpr size_t baseCharHeightOffset = baseCharWidthOffset + sizeof(uint32_t);
constexpr size_t baseInstrumentOffset = baseCharHeightOffset + sizeof(uint32_t) + sizeof(void*);
static_assert(sizeof(void*) != 4 || (baseCharWidthOffset == 12 && baseCharHeightOffset == 16 &&
                                     baseInstrumentOffset == 24),
              "the 32-bit host's offsets");
static_assert(sizeof(void*) != 8 || (baseCharWidthOffset == 16 && baseCharHeightOffset == 20 &&
                                     baseInstrumentOffset == 32),
              "the 64-bit host's offsets");

// What the stand-ins write there: the cell of their font 0, and a fixed value for their own
// pointer, which the module never reads.
constexpr uint32_t fontCellWidth = 7;
constexpr uint32_t fontCellHeight = 14;
constexpr uintptr_t instrumentStandIn = 0x1257A000;

// Writes those three values into the base of `display`, as today's host does.
inline void writeHostBaseFields(void* display) {
  unsigned char* base = static_cast<unsigned char*>(display);
  const uintptr_t instrument = instrumentStandIn;
  __builtin_memcpy(base + baseCharWidthOffset, &fontCellWidth, sizeof fontCellWidth);
  __builtin_memcpy(base + baseCharHeightOffset, &fontCellHeight, sizeof fontCellHeight);
  __builtin_memcpy(base + baseInstrumentOffset, &instrument, sizeof instrument);
}

// The width the stand-ins' Sketchpads give a text of `length` characters in their font 0; a length
// of 0 stands for a terminated text, read no further than 4,096 characters.
inline DWORD sketchpadTextWidth(const char* text, int length) {
  constexpr DWORD longest = 4096;
  DWORD count = 0;
  if (length > 0) {
    count = static_cast<DWORD>(length);
  } else {
    while (text != nullptr && count < longest && text[count] != '\0') {
      ++count;
    }
  }
  return count * fontCellWidth;
}

// How a stand-in host drives the module: as the hosts the module was first written for
// (`legacy`: opcDLLInit once the module is loaded, message 1, a device context for every frame),
// or as today's host (`current`: the module started from inside InitLib, messages 4 then 1, the
// display's type asked for, a Sketchpad for every frame of an MFD2 and nothing drawn for any
// other).
enum class HostStyle { legacy, current };

// "legacy" or "current"; gives false for anything else.
bool parseHostStyle(const char* text, HostStyle* style);
