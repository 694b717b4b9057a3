// The module's own allocator. Everything the module obtains (document storage, a load's buffers,
// display objects) comes from here and goes back here, never to the host's allocator.
#pragma once

#include <stddef.h>

// Gives null when no memory can be had.
void* moduleAllocate(size_t bytes);

// Takes null as well.
void moduleRelease(void* block);
