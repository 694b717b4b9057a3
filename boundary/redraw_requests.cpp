// The redraw a display asks today's host for, declared in boundary/tarnwick_mfd.h: after a key, a
// button or a load, since that host redraws only on its schedule.
#include "boundary/tarnwick_mfd.h"
#include "platform/host_offers.h"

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
