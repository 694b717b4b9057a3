// platform/memory.h on malloc, failing a chosen allocation when a test asks and keeping count of
// the blocks held.
#include <stdlib.h>

#include <set>

#include "faulty_layers.h"
#include "platform/memory.h"

namespace tarnwick_test {
namespace {

MemoryFaults memoryFaults;
std::vector<size_t> sizes;
std::set<void*> held;

}  // namespace

void setMemoryFaults(const MemoryFaults& faults) {
  memoryFaults = faults;
  sizes.clear();
}

const std::vector<size_t>& allocationSizes() {
  return sizes;
}
int32_t blocksHeld() {
  return static_cast<int32_t>(held.size());
}

}  // namespace tarnwick_test

using namespace tarnwick_test;

void* moduleAllocate(size_t bytes) {
  sizes.push_back(bytes);
  if (static_cast<int32_t>(sizes.size()) == memoryFaults.failingAllocation) {
    return nullptr;
  }
  void* block = malloc(bytes);
  held.insert(block);
  return block;
}

void moduleRelease(void* block) {
  if (block == nullptr) {
    return;
  }
  // A block the layer never handed out, or one given back twice, would corrupt the real heap.
  if (held.erase(block) != 1) {
    abort();
  }
  free(block);
}
