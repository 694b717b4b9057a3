// TARNWICK_ASSERT, the core's check of an invariant it relies on, and whether the build runs the
// costlier whole-document checks. Freestanding: it needs no header and no runtime.
#pragma once

// Stops the module at once when an invariant it relies on does not hold.
#define TARNWICK_ASSERT(condition) \
  do {                             \
    if (!(condition)) {            \
      __builtin_trap();            \
    }                              \
  } while (0)

// Debug builds also check whole tables after each accepted load; release builds skip that walk.
#if defined(NDEBUG)
constexpr bool tarnwickDebugChecks = false;
#else
constexpr bool tarnwickDebugChecks = true;
#endif
