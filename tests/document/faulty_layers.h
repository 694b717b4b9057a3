// Faults for the loader's platform: hooks in the real POSIX file layer and a memory layer in place
// of the POSIX one, which fail on demand and count what the core asked of them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace tarnwick_test {

struct FileFaults {
  bool failOpen = false;
  int32_t failingRead = 0;  // the read (1 for the first since reset) that gives -1; 0 for none
  int32_t largestRead = 0;  // the most bytes one read gives; 0 for as many as asked
  int64_t statedSize = -1;  // the size fstat tells, as if the file changed after it; -1 the real
};

// Sets the faults and starts counting reads again.
void setFileFaults(const FileFaults& faults);
int32_t readsMade();
// Whether the failing read was reached since the faults were set.
bool readFailed();
int32_t openFiles();

struct MemoryFaults {
  int32_t failingAllocation = 0;  // the allocation (1 for the first since reset) that gives null
};

void setMemoryFaults(const MemoryFaults& faults);
// The sizes of the allocations made since the faults were last set.
const std::vector<size_t>& allocationSizes();
// Blocks handed out and not yet given back, since the program began.
int32_t blocksHeld();

}  // namespace tarnwick_test
