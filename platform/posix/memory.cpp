#include "platform/memory.h"

#include <stdlib.h>

void* moduleAllocate(size_t bytes) {
  return malloc(bytes);
}

void moduleRelease(void* block) {
  free(block);
}
