// The display class's making and release, through the module's own allocator.
// What it draws and how it answers keys and buttons live in display/.
#include "boundary/tarnwick_mfd.h"

#include "display/keep_place.h"
#include "platform/memory.h"

TarnwickMFD::TarnwickMFD(DWORD width, DWORD height, VESSEL* vessel) : MFD2(width, height, vessel) {
  countDisplayOpened();
}

TarnwickMFD::~TarnwickMFD() {
  countDisplayClosed();
}

void* TarnwickMFD::operator new(size_t bytes) noexcept {
  return moduleAllocate(bytes);
}

void TarnwickMFD::operator delete(void* object) {
  moduleRelease(object);
}
