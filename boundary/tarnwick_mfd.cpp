#include "boundary/tarnwick_mfd.h"

#include "platform/memory.h"

TarnwickMFD::TarnwickMFD(DWORD width, DWORD height, VESSEL* vessel) : MFD(width, height, vessel) {}

TarnwickMFD::~TarnwickMFD() {}

void* TarnwickMFD::operator new(size_t bytes) noexcept {
  return moduleAllocate(bytes);
}

void TarnwickMFD::operator delete(void* object) {
  moduleRelease(object);
}
