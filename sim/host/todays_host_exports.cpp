// What today's host exports beyond every host's functions, in a library of its own
// (tarnwick_todays_host.so) that the stand-in loads only when it plays today's host, so that the
// module finds these only there. Each hands its call to the active stand-in host, which the
// program that loads this library exports.
#include "boundary/host_api.h"
#include "sim/host/stand_in_host.h"

int oapiRegisterMFDMode(MFDMODESPECEX& registration) {
  StandInHost* host = StandInHost::active();
  return host != nullptr ? host->handleRegisterModeToday(registration) : 0;
}

void MFD::InvalidateDisplay() {
  if (StandInHost* host = StandInHost::active()) {
    host->handleInvalidateDisplay(this);
  }
}
