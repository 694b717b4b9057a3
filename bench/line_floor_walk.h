// The floor's walk, for each width of vector registers: bench/line_floor.cpp builds it for SSE2,
// bench/line_floor_avx2.cpp, compiled for AVX2 as a whole, for AVX2.
#pragma once

#include <stdint.h>

#include "bench/line_floor.h"

namespace line_floor {

// Lines are copied two vectors at a time and more as they need, so the walk reads and writes up to
// this many bytes past a line's start; the last of the bytes are left unwalked for it.
constexpr int copySlack = 64;

// The floor's text and line table: arrays of their own, which the compiler knows the bytes read
// and each other not to overlap, the best case for the walk.
extern char text[lineFloorCapacity + copySlack];
extern int32_t lineStart[lineFloorCapacity];

template <typename Lanes>
inline int walkLines(const uint8_t* bytes, int count, int* lineCount) {
  int start = 0;
  int offset = 0;
  int lines = 0;
  const int words = (count - copySlack) / 64;
  for (int word = 0; word < words; ++word) {
    const int base = word * 64;
    for (uint64_t ends = Lanes::lineFeeds(bytes + base); ends != 0; ends &= ends - 1) {
      const int end = base + __builtin_ctzll(ends);
      const int length = end - start - (end > start && bytes[end - 1] == '\r' ? 1 : 0);
      char* const to = text + offset;
      Lanes::copy(to, bytes + start);
      Lanes::copy(to + Lanes::bytes, bytes + start + Lanes::bytes);
      for (int at = 2 * Lanes::bytes; at < length; at += Lanes::bytes) {
        Lanes::copy(to + at, bytes + start + at);
      }
      lineStart[lines++] = offset;
      offset += length;
      start = end + 1;
    }
  }
  *lineCount = lines;
  return offset;
}

}  // namespace line_floor
