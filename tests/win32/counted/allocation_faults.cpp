// The test build whose allocator has nothing for a display object, TarnwickNoDisplayMemory.dll:
// every other block (the document's storage) comes as usual, so the module starts and loads, and
// each open message must take its object from the reserve.
#include "boundary/tarnwick_mfd.h"

bool testRefusesAllocation(size_t bytes) {
  return bytes == sizeof(TarnwickMFD);
}
