// The least any loader of this text layout must do once the bytes are in memory: find every line
// end, copy each line's text without its line end, and record where each line starts. None of the
// reading rules (pieces, the 0x1A mark, lone CRs, NULs, marker lines, the capacities) is applied,
// so this is a floor to hold the parse against, not a loader.
#include "bench/line_floor.h"

#include <immintrin.h>

#include "bench/line_floor_walk.h"

// In bench/line_floor_avx2.cpp.
int storeLinesAtTheFloorAvx2(const uint8_t* bytes, int count, int* lines);

namespace {

struct Sse2Lanes {
  static constexpr int bytes = 16;
  static uint64_t lineFeeds(const uint8_t* from) {
    uint64_t mask = 0;
    for (int at = 0; at < 64; at += bytes) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      mask |= uint64_t{static_cast<uint16_t>(
                  _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))))}
              << at;
    }
    return mask;
  }
  static void copy(char* to, const uint8_t* from) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
  }
};

}  // namespace

namespace line_floor {
alignas(64) char text[lineFloorCapacity + copySlack];
int32_t lineStart[lineFloorCapacity];
}  // namespace line_floor

int lineFloorSlack() {
  return line_floor::copySlack;
}

int storeLinesAtTheFloor(const uint8_t* bytes, int count, int* lines) {
  if (count < 0 || count > lineFloorCapacity) {
    *lines = 0;
    return -1;
  }
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? storeLinesAtTheFloorAvx2(bytes, count, lines)
              : line_floor::walkLines<Sse2Lanes>(bytes, count, lines);
}
