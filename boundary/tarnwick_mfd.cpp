// The display class's making and release, through the module's own allocator or its reserve, and
// its place in the list of open displays. (This source alone carries the class's type record;
// the redraw a display asks for is in redraw_requests.cpp.) What it draws and how it answers keys
// and buttons live in display/.
#include "boundary/tarnwick_mfd.h"

#include "boundary/display_reserve.h"
#include "display/keep_place.h"
#include "platform/memory.h"

TarnwickMFD* TarnwickMFD::firstOpen_ = nullptr;

TarnwickMFD::TarnwickMFD(DWORD width, DWORD height, VESSEL* vessel) : MFD2(width, height, vessel) {
  countDisplayOpened();
  if (firstOpen_ == nullptr) {
    firstOpen_ = this;
    return;
  }
  TarnwickMFD* last = firstOpen_;
  while (last->nextOpen_ != nullptr) {
    last = last->nextOpen_;
  }
  last->nextOpen_ = this;
  previousOpen_ = last;
}

TarnwickMFD::~TarnwickMFD() {
  countDisplayClosed();
  if (previousOpen_ != nullptr) {
    previousOpen_->nextOpen_ = nextOpen_;
  } else if (firstOpen_ == this) {
    firstOpen_ = nextOpen_;
  }
  if (nextOpen_ != nullptr) {
    nextOpen_->previousOpen_ = previousOpen_;
  }
}

void* TarnwickMFD::operator new(size_t bytes) noexcept {
  void* block = moduleAllocate(bytes);
  return block != nullptr ? block : takeReservedDisplay(bytes);
}

void TarnwickMFD::operator delete(void* object) {
  if (isReservedDisplay(object)) {
    returnReservedDisplay(object);
  } else {
    moduleRelease(object);
  }
}
