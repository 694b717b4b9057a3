// The display class's making and release, through the module's own allocator or its reserve, the
// list of open displays and the redraw a display asks the host for.
// What it draws and how it answers keys and buttons live in display/.
#include "boundary/tarnwick_mfd.h"

#include "boundary/display_reserve.h"
#include "platform/host_offers.h"
#include "platform/memory.h"

TarnwickMFD* TarnwickMFD::firstOpen_ = nullptr;

TarnwickMFD::TarnwickMFD(DWORD width, DWORD height, VESSEL* vessel) : MFD2(width, height, vessel) {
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
  if (previousOpen_ != nullptr) {
    previousOpen_->nextOpen_ = nextOpen_;
  } else if (firstOpen_ == this) {
    firstOpen_ = nextOpen_;
  }
  if (nextOpen_ != nullptr) {
    nextOpen_->previousOpen_ = previousOpen_;
  }
}

// The host writes its own pointer into the base only after the message procedure has given it the
// object; the base's constructor leaves it null. Before then the host cannot take the request.
void TarnwickMFD::askForRedraw() {
  if (instrument_ != nullptr && hostOffersRedrawRequest()) {
    InvalidateDisplay();
  }
}

void TarnwickMFD::askEveryOpenDisplayForRedraw() {
  for (TarnwickMFD* display = firstOpen_; display != nullptr; display = display->nextOpen_) {
    display->askForRedraw();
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
