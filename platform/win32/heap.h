// The module's private heap, behind the module allocator (platform/memory.h).
#pragma once

bool createModuleHeap();
void destroyModuleHeap();
