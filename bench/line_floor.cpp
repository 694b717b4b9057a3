// The least any loader of this text layout must do once the bytes are in memory: find every line
// end, copy each line's text without its line end, and record where each line starts. None of the
// reading rules (pieces, the 0x1A mark, lone CRs, NULs, marker lines, the capacities) is applied,
// so this is a floor to hold the parse against, not a loader.
#include "bench/line_floor.h"

#include <immintrin.h>

namespace {

// Lines are copied two vectors at a time and more as they need, so the walk reads and writes up to
// this many bytes past a line's start; the last of the bytes are left unwalked for it.
constexpr int copySlack = 64;

template <typename Lanes>
int walkLines(const uint8_t* bytes, int count, LineFloorTarget* target) {
  // In locals: the copies write through char pointers, which could alias the target's fields.
  char* const text = target->text;
  int32_t* const lineStart = target->lineStart;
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
  target->lines = lines;
  return offset;
}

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

#define TARNWICK_BENCH_AVX2 __attribute__((target("avx2,bmi,bmi2")))

struct Avx2Lanes {
  static constexpr int bytes = 32;
  TARNWICK_BENCH_AVX2 static uint64_t lineFeeds(const uint8_t* from) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
    const __m256i feed = _mm256_set1_epi8('\n');
    return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, feed)))} |
           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, feed)))}
               << 32;
  }
  TARNWICK_BENCH_AVX2 static void copy(char* to, const uint8_t* from) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
  }
};

TARNWICK_BENCH_AVX2 __attribute__((flatten)) int walkLinesAvx2(const uint8_t* bytes, int count,
                                                               LineFloorTarget* target) {
  return walkLines<Avx2Lanes>(bytes, count, target);
}

__attribute__((flatten)) int walkLinesSse2(const uint8_t* bytes, int count,
                                           LineFloorTarget* target) {
  return walkLines<Sse2Lanes>(bytes, count, target);
}

}  // namespace

int lineFloorSlack() {
  return copySlack;
}

int storeLinesAtTheFloor(const uint8_t* bytes, int count, LineFloorTarget* target) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? walkLinesAvx2(bytes, count, target) : walkLinesSse2(bytes, count, target);
}
