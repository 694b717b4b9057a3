// The display base class's own virtual operations, defined in the module: the host's executable
// need not export them, and the module's display class keeps its own copy of the base's table
// for the moments its constructor and destructor run.
#include "boundary/mfd_base_defaults.h"

// The base's table holds the pure Redraw; nothing calls it while the base alone is in place.
extern "C" int __cdecl _purecall() {
  __builtin_trap();
}
