// The host's own behaviours of the display base class, the same in every host we build (the
// stand-in, the Wine test host, the linked tests and the benchmarks). Uses no library, so the Wine
// test host, which has no C runtime, builds it as it is.
#ifndef TARNWICK_HOST_SIDE
#define TARNWICK_HOST_SIDE  // these are the host's definitions, exported on Windows
#endif
#include "boundary/mfd_base_defaults.h"
