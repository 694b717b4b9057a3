// The test module with an ExitModule entry: Tarnwick.so's sources and one more export, which the
// module's process detach must call instead of opcDLLExit. It notes its call in the environment,
// which outlives the module.
#include <stdlib.h>

#include "boundary/host_api.h"

MODULE_EXPORT void ExitModule(HINSTANCE /*module*/) {
  setenv("TARNWICK_EXIT_ENTRY", "ExitModule", 1);
}
