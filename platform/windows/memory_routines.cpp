// memcpy and memset, which the compiler calls for copies and clears of whole objects (in
// unoptimised builds above all) and which no C runtime provides here. The build is freestanding,
// so these loops are not themselves turned back into calls.
#include <stddef.h>

extern "C" void* __cdecl memcpy(void* to, const void* from, size_t bytes) {
  unsigned char* target = static_cast<unsigned char*>(to);
  const unsigned char* source = static_cast<const unsigned char*>(from);
  for (size_t k = 0; k < bytes; ++k) {
    target[k] = source[k];
  }
  return to;
}

extern "C" void* __cdecl memset(void* to, int value, size_t bytes) {
  unsigned char* target = static_cast<unsigned char*>(to);
  for (size_t k = 0; k < bytes; ++k) {
    target[k] = static_cast<unsigned char>(value);
  }
  return to;
}
