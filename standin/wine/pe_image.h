// The parts of this program's own PE image that the Wine test host reads and rewrites: the data
// directories of its export and import tables, and an entry written in a page the loader left
// read-only. The image is one of this program's own kind, PE32 in a 32-bit program and PE32+ in a
// 64-bit one: the data directories start later in a PE32+ header.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "standin/wine/system.h"

namespace peImage {

constexpr uint32_t exportDirectory = 0;
constexpr uint32_t importDirectory = 1;

template <typename T>
T* at(uint8_t* image, uint32_t offset) {
  return reinterpret_cast<T*>(image + offset);
}

template <typename T>
const T* at(const uint8_t* image, uint32_t offset) {
  return reinterpret_cast<const T*>(image + offset);
}

// The offset in the image of data directory `which`'s table, 0 when the image has none.
inline uint32_t dataDirectory(const uint8_t* image, uint32_t which) {
  constexpr uint32_t dosHeaderNewOffset = 0x3C;
  constexpr uint32_t peSignatureSize = 4;
  constexpr uint32_t fileHeaderSize = 20;
  constexpr uint32_t firstDataDirectory = sizeof(uintptr_t) == 8 ? 112 : 96;
  constexpr uint32_t dataDirectorySize = 8;
  const uint32_t headers = *at<uint32_t>(image, dosHeaderNewOffset);
  return *at<uint32_t>(image, headers + peSignatureSize + fileHeaderSize + firstDataDirectory +
                                  dataDirectorySize * which);
}

// Writes `value` into `entry`, in a page of the image the loader may have left read-only, and
// gives the page its protection back.
template <typename T>
bool writeEntry(T* entry, T value) {
  DWORD previous = 0;
  if (VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &previous) == 0) {
    return false;
  }
  *entry = value;
  DWORD ignored = 0;
  VirtualProtect(entry, sizeof *entry, previous, &ignored);
  return true;
}

}  // namespace peImage
