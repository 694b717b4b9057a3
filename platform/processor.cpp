// The processor's features, read with CPUID and XGETBV: instructions, not system calls, so the
// same code serves every operating system the module is built for.
#include "platform/processor.h"

#include <stdint.h>

#if defined(__x86_64__) || defined(__i386__)

namespace {

struct CpuidWords {
  uint32_t a;
  uint32_t b;
  uint32_t c;
  uint32_t d;
};

CpuidWords cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidWords words;
  __asm__ volatile("cpuid"
                   : "=a"(words.a), "=b"(words.b), "=c"(words.c), "=d"(words.d)
                   : "a"(leaf), "c"(subleaf));
  return words;
}

// The register state the system saves on a task switch (XCR0); valid only where CPUID says the
// system has enabled XGETBV (OSXSAVE).
uint32_t savedRegisterState() {
  uint32_t low;
  uint32_t high;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return low;
}

bool allOf(uint32_t word, uint32_t bits) {
  return (word & bits) == bits;
}

}  // namespace

bool processorRunsAvx2() {
  constexpr uint32_t extendedLeaf = 7;
  if (cpuid(0, 0).a < extendedLeaf) {
    return false;
  }
  constexpr uint32_t popcnt = 1u << 23;
  constexpr uint32_t osxsave = 1u << 27;
  constexpr uint32_t avx = 1u << 28;
  if (!allOf(cpuid(1, 0).c, popcnt | osxsave | avx)) {
    return false;
  }
  // The SSE and the AVX halves of the vector registers; without both a system would lose the
  // upper halves on a task switch.
  constexpr uint32_t sseAndAvxState = (1u << 1) | (1u << 2);
  if (!allOf(savedRegisterState(), sseAndAvxState)) {
    return false;
  }
  constexpr uint32_t bmi1 = 1u << 3;
  constexpr uint32_t avx2 = 1u << 5;
  constexpr uint32_t bmi2 = 1u << 8;
  return allOf(cpuid(extendedLeaf, 0).b, bmi1 | avx2 | bmi2);
}

#else

bool processorRunsAvx2() {
  return false;
}

#endif
