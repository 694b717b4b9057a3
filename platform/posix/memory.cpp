// The module allocator on POSIX systems: the C library's heap.
#include "platform/memory.h"

#include <stdlib.h>

void* moduleAllocate(size_t bytes) {
  return malloc(bytes);
}

void moduleRelease(void* block) {
  free(block);
}
