// The display base class's own virtual operations, defined in the module: the host's executable
// need not export them, and the module's display class keeps its own copy of the base's table
// for the moments its constructor and destructor run. Their behaviour is the base's: consume
// nothing, label nothing, store nothing.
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

// The base's table holds the pure Redraw; nothing calls it while the base alone is in place.
extern "C" int __cdecl _purecall() {
  __builtin_trap();
}
