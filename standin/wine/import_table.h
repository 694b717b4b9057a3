// The module's imports as its PE image lists them: finding the entries of named functions from one
// library in its import address table, and pointing them elsewhere. The Wine test host traces the
// module's drawing calls this way, the bench host records a frame's calls.
#pragma once

#include <stdint.h>

#include "boundary/host_api.h"

// An entry of the import address table holds a function's address: 4 bytes in a 32-bit image,
// 8 in a 64-bit one, as wide as a pointer of the program that reads it.
struct ImportRedirection {
  const char* name;    // the imported function
  uintptr_t wrapper;   // the address to point its entry at
  uintptr_t* entry;    // the module's entry, once found
  uintptr_t original;  // what the entry held before it was pointed at the wrapper
};

// The address of a function as an entry holds it.
inline uintptr_t entryAddressOf(const void* function) {
  return reinterpret_cast<uintptr_t>(function);
}

// Finds the entry of every function of `table` among the module's imports from `library` (its
// name compared without case). Gives false, with a message on standard error naming the first
// function the module does not import from it.
bool findImports(HINSTANCE module, const char* library, ImportRedirection* table, int count);
// Points every found entry at its wrapper, keeping what it held. Gives false, with a message on
// standard error, when an entry cannot be written.
bool redirectImports(ImportRedirection* table, int count);
// Gives every redirected entry back what it held.
void restoreImports(ImportRedirection* table, int count);

// Stand-ins for the module's four text calls from gdi32.dll.
struct DrawingWrappers {
  int(DRAWING_CALL* setBkMode)(HDC, int);
  COLORREF(DRAWING_CALL* setTextColor)(HDC, COLORREF);
  COLORREF(DRAWING_CALL* setBkColor)(HDC, COLORREF);
  int(DRAWING_CALL* textOut)(HDC, int, int, const char*, int);
};
constexpr int drawingCallCount = 4;

// Points the module's imports of SetBkMode, SetTextColor, SetBkColor and TextOutA at the
// wrappers, `table` keeping what they held for restoreImports. Gives false, with a message on
// standard error, as findImports and redirectImports do.
bool redirectDrawingCalls(HINSTANCE module, const DrawingWrappers& wrappers,
                          ImportRedirection (&table)[drawingCallCount]);
