// The module allocator on Windows: a private heap of the module's own, created at process attach
// and destroyed after detach. Nothing the module allocates ever reaches the host's heap.
#include "platform/memory.h"

#include "platform/win32/heap.h"
#include "platform/win32/system.h"

namespace {

HANDLE moduleHeap = nullptr;

}  // namespace

bool createModuleHeap() {
  // Growable, no initial commitment beyond a page; blocks are freed one by one or with the heap.
  moduleHeap = HeapCreate(0, 0, 0);
  return moduleHeap != nullptr;
}

void destroyModuleHeap() {
  if (moduleHeap != nullptr) {
    HeapDestroy(moduleHeap);
    moduleHeap = nullptr;
  }
}

void* moduleAllocate(size_t bytes) {
  if (moduleHeap == nullptr) {
    return nullptr;
  }
  return HeapAlloc(moduleHeap, 0, bytes);
}

void moduleRelease(void* block) {
  if (moduleHeap != nullptr && block != nullptr) {
    HeapFree(moduleHeap, 0, block);
  }
}
