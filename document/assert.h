// The core's assertions: cheap tests of what must hold on both sides of a boundary (an index in
// range, counts that agree) at the loader's and the progress's entry and exit and before a frame
// is drawn, in every build, the DLL included. Freestanding: it needs no header and no runtime.
//
// A failed assertion stops the module rather than letting it go on with a wrong index: the
// function leaves at once, and from then on the module draws nothing, opens no file and takes no
// key or button until it is loaded again. The host goes on running; the displays in the mode show
// only what the host draws itself.
#pragma once

// Stops the module. Called by TARNWICK_ASSERT; never undone while the module is loaded.
void stopModule();
bool moduleStopped();

// In a function that gives nothing: leaves it when `condition` does not hold.
#define TARNWICK_ASSERT(condition) \
  do {                             \
    if (!(condition)) {            \
      stopModule();                \
      return;                      \
    }                              \
  } while (0)

// In a function that gives a value: leaves it with `stoppedValue`.
#define TARNWICK_ASSERT_OR_GIVE(condition, stoppedValue) \
  do {                                                   \
    if (!(condition)) {                                  \
      stopModule();                                      \
      return stoppedValue;                               \
    }                                                    \
  } while (0)

// The audit of a whole document after each accepted load, a walk over every line that the fuzzer
// and the tests rely on; the shipped DLL's loads skip it (TARNWICK_DOCUMENT_AUDIT is not defined
// for it).
#if defined(TARNWICK_DOCUMENT_AUDIT)
constexpr bool documentAudit = true;
#else
constexpr bool documentAudit = false;
#endif
