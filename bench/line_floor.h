// The floor of the parse: every line end found, each line's text copied without its line end and
// its start recorded, with none of the checklist's reading rules.
#pragma once

#include <stdint.h>

// The most bytes the floor walks; its text and line table are its own, sized for them.
constexpr int lineFloorCapacity = 32768;

// The bytes past the last line walked that the copies may read.
int lineFloorSlack();

// Stores the lines of `bytes` (at most lineFloorCapacity) that end before its last
// lineFloorSlack() bytes, with AVX2 where the processor has it and SSE2 otherwise. Gives the
// characters stored and sets `lines` to the lines stored; gives -1, storing nothing, for more
// bytes than that.
int storeLinesAtTheFloor(const uint8_t* bytes, int count, int* lines);
