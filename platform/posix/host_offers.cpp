// Today's host's own functions on POSIX systems: the module's references to them are weak
// (boundary/host_api.h), so the dynamic loader leaves them null where the host has none.
#include "platform/host_offers.h"

#include "boundary/host_api.h"

bool hostOffersTodaysRegistration() {
  int (*registration)(MFDMODESPECEX&) = oapiRegisterMFDMode;
  return registration != nullptr;
}

bool hostOffersRedrawRequest() {
  void (MFD::*request)() = &MFD::InvalidateDisplay;
  return request != nullptr;
}
