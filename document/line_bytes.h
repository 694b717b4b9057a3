// The bytes that end or break a checklist file's lines, as both of the loader's readers test them:
// the piece read (input_stream.cpp) and the run of common lines (common_lines.cpp).
#pragma once

#include <stdint.h>

constexpr uint8_t lineFeed = 0x0A;
constexpr uint8_t carriageReturn = 0x0D;
// Every control byte (the line feed, the CR, the NUL, the 0x1A and the rare others) is below this:
// every byte that can break a run of ordinary characters or end a piece's text.
constexpr uint8_t firstPrintable = 0x20;
