// The module's private heap, behind the module allocator (platform/memory.h).
#pragma once

#include <stdint.h>

bool createModuleHeap();
// Destroys the heap and with it every block still allocated.
void destroyModuleHeap();
// The number of blocks allocated and not yet released.
int32_t moduleBlocksInUse();
