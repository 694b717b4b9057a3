// The fixed capacities of a checklist and the fixed shape of its sections.
#pragma once

#include <stdint.h>

// Stops the module at once when an invariant it relies on does not hold. Uses no runtime.
#define TARNWICK_ASSERT(condition) \
  do {                             \
    if (!(condition)) {            \
      __builtin_trap();            \
    }                              \
  } while (0)

// Size of the text store: the stored lines back to back and the NUL after the last one.
constexpr int32_t textCapacity = 17500;
// Entries of the line table: one per stored line and the end entry.
constexpr int32_t lineTableCapacity = 500;
// Entries of each section table.
constexpr int32_t sectionCapacity = 50;

constexpr int32_t maxStoredLines = lineTableCapacity - 1;
constexpr int32_t maxStoredCharacters = textCapacity - 1;

// A file line is cut into pieces of this many characters; every piece is a line of its own.
constexpr int32_t pieceLength = 199;
// The load's working buffer: one piece and its NUL.
constexpr int32_t workingBufferSize = pieceLength + 1;
// Pieces at the start of a file that are read and thrown away.
constexpr int32_t headingPieces = 6;

// A section is its marker line, its heading line, a third line that is never shown, then items.
constexpr int32_t headingLineOffset = 1;
constexpr int32_t firstItemOffset = 3;
constexpr int32_t itemsPerPage = 14;
