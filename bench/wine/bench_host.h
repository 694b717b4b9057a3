// What the Wine bench host keeps of the module: the mode's message procedure and the load prompt's
// callback, which the benchmarks call as the real host would.
#pragma once

#include "boundary/host_api.h"

namespace benchHost {

struct Mode {
  bool registered;
  ModeMessageProcedure procedure;
};

struct InputBox {
  bool open;
  InputBoxCallback callback;
  void* userData;
};

extern Mode mode;
extern InputBox inputBox;

}  // namespace benchHost
