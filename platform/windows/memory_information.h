// The system's record of a region of the address space, as VirtualQuery fills it, declared once
// for the programs that build with no SDK and ask for it: the Wine test hosts and a test build of
// the module (tests/windows/counted/high_heap.cpp). The module itself never asks.
#pragma once

#include <stddef.h>

struct MEMORY_BASIC_INFORMATION {
  void* BaseAddress;
  void* AllocationBase;
  unsigned long AllocationProtect;
  size_t RegionSize;
  unsigned long State;
  unsigned long Protect;
  unsigned long Type;
};
