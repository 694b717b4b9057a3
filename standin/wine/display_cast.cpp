// Today's host's cast of a display object, as that host compiles it: the one source of the Wine
// test host built with run-time type information and C++ exceptions, so that the compiler emits
// the type descriptors of MFD and MFD2 (by name: .?AVMFD@@ and .?AVMFD2@@, which the runtime
// compares with the module's own), the call of msvcrt.dll's __RTDynamicCast and the handler
// (__CxxFrameHandler3) that catches what it throws.
#include "standin/wine/display_cast.h"

MFD2* asSketchpadDisplay(MFD* display) {
  try {
    return dynamic_cast<MFD2*>(display);
  } catch (...) {
    return nullptr;
  }
}
