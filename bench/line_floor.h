// The floor of the parse: every line end found, each line's text copied without its line end and
// its start recorded, with none of the checklist's reading rules.
#pragma once

#include <stdint.h>

struct LineFloorTarget {
  char* text;          // room for the bytes walked and lineFloorSlack() more
  int32_t* lineStart;  // an entry for every line the bytes hold
  int lines;           // set to the lines stored
};

// The bytes past the last line walked that the copies may read, and past the text they may write.
int lineFloorSlack();

// Stores the lines of `bytes` that end before its last lineFloorSlack() bytes, with AVX2 where the
// processor has it and SSE2 otherwise, and gives the characters stored.
int storeLinesAtTheFloor(const uint8_t* bytes, int count, LineFloorTarget* target);
