// The host's own behaviours of the display base class, the same in every host we build (the
// stand-in, the Wine test host, the linked tests and the benchmarks): consume nothing, label
// nothing, store nothing. Uses no library, so the Wine test host, which has no C runtime, builds it
// as it is.
#ifndef TARNWICK_HOST_SIDE
#define TARNWICK_HOST_SIDE  // these are the host's definitions, exported on Windows
#endif
#include "boundary/host_api.h"

bool MFD::ConsumeKeyBuffered(DWORD /*key*/) {
  return false;
}
bool MFD::ConsumeKeyImmediate(char* /*keyState*/) {
  return false;
}
bool MFD::ConsumeButton(int /*button*/, int /*event*/) {
  return false;
}
char* MFD::ButtonLabel(int /*button*/) {
  return nullptr;
}
int MFD::ButtonMenu(const MFDBUTTONMENU** /*menu*/) const {
  return 0;
}
void MFD::WriteStatus(void* /*file*/) const {}
void MFD::ReadStatus(void* /*file*/) {}
void MFD::StoreStatus() const {}
void MFD::RecallStatus() {}
