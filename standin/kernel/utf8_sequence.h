// One well-formed UTF-8 sequence read: for the stand-ins' Sketchpads, which read the module's
// texts as the standard 3D client does, and for the authors' tools, which tell an author's file
// is UTF-8. Freestanding, so that the Wine test host builds it without a C runtime.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The length of the well-formed sequence at `bytes` (of `left` bytes) and its code point, or 0
// for an ill-formed one: overlong forms, surrogates and code points past U+10FFFF included.
inline size_t utf8SequenceAt(const uint8_t* bytes, size_t left, uint32_t* codePoint) {
  const uint8_t lead = bytes[0];
  if (lead < 0x80) {
    *codePoint = lead;
    return 1;
  }
  size_t length = 0;
  uint32_t value = 0;
  uint32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (left < length) {
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    if ((bytes[k] & 0xC0) != 0x80) {
      return 0;
    }
    value = value << 6 | (bytes[k] & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  *codePoint = value;
  return length;
}
