// The floor's walk on 32-byte vectors. This file alone is compiled for AVX2, so that the whole walk
// is built for it; it runs only where the processor has AVX2.
#include <immintrin.h>

#include "bench/line_floor_walk.h"

namespace {

struct Avx2Lanes {
  static constexpr int bytes = 32;
  static uint64_t lineFeeds(const uint8_t* from) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
    const __m256i feed = _mm256_set1_epi8('\n');
    return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, feed)))} |
           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, feed)))}
               << 32;
  }
  static void copy(char* to, const uint8_t* from) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
  }
};

}  // namespace

int storeLinesAtTheFloorAvx2(const uint8_t* bytes, int count, int* lines) {
  return line_floor::walkLines<Avx2Lanes>(bytes, count, lines);
}
