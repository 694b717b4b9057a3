// The reserve of display objects: room for as many as a host can have open at once, in the
// module's static storage, for the open messages that come when the allocator has nothing to give.
// A host that is handed no object writes into address 0 and crashes, so an open message never
// gives 0 while the reserve has room.
#pragma once

#include <stddef.h>

// Today's host has at most 12 displays (MAXMFD): the left and right ones and ten more.
constexpr int displayReserveCount = 12;

// A free place of the reserve for an object of `bytes` bytes, or null when all are taken (or the
// object would not fit).
void* takeReservedDisplay(size_t bytes);
// Whether `block` is a place of the reserve.
bool isReservedDisplay(const void* block);
// Gives a place back to the reserve; it must be one.
void returnReservedDisplay(void* block);
