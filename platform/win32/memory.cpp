// The module allocator on Windows: a private heap of the module's own, created at process attach
// and destroyed after detach. Nothing the module allocates ever reaches the host's heap.
#include "platform/memory.h"

#include "platform/win32/heap.h"
#include "platform/win32/system.h"

namespace {

HANDLE moduleHeap = nullptr;
// Blocks given out and not yet released, so that a test build can tell what the module's exit
// left behind before the heap's destruction frees it all.
int32_t blocksInUse = 0;

}  // namespace

#if defined(TARNWICK_TEST_HIGH_HEAP)
// A test build's heap above the first 4 GiB of address space (tests/win32/counted/high_heap.cpp).
HANDLE createTestHeap();
#endif
#if defined(TARNWICK_TEST_ALLOCATION_FAULTS)
// A test build's refusal of some allocations, as a heap that has nothing left gives none
// (tests/win32/counted/allocation_faults.cpp).
bool testRefusesAllocation(size_t bytes);
#endif

bool createModuleHeap() {
#if defined(TARNWICK_TEST_HIGH_HEAP)
  moduleHeap = createTestHeap();
#else
  // Growable, no initial commitment beyond a page; blocks are freed one by one or with the heap.
  moduleHeap = HeapCreate(0, 0, 0);
#endif
  return moduleHeap != nullptr;
}

void destroyModuleHeap() {
  if (moduleHeap != nullptr) {
    HeapDestroy(moduleHeap);
    moduleHeap = nullptr;
    blocksInUse = 0;
  }
}

int32_t moduleBlocksInUse() {
  return blocksInUse;
}

// The heap's blocks are 8-byte aligned on 32-bit Windows, as the host's part of a display object
// may need (a base holding doubles): nothing is put before a block.
void* moduleAllocate(size_t bytes) {
  if (moduleHeap == nullptr) {
    return nullptr;
  }
#if defined(TARNWICK_TEST_ALLOCATION_FAULTS)
  if (testRefusesAllocation(bytes)) {
    return nullptr;
  }
#endif
  void* block = HeapAlloc(moduleHeap, 0, bytes);
  if (block != nullptr) {
    ++blocksInUse;
  }
  return block;
}

void moduleRelease(void* block) {
  if (moduleHeap != nullptr && block != nullptr && HeapFree(moduleHeap, 0, block) != FALSE) {
    --blocksInUse;
  }
}
