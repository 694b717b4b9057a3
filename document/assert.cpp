// The module's stop after a failed assertion.
#include "document/assert.h"

namespace {

bool stopped = false;

}  // namespace

void stopModule() {
  stopped = true;
}

bool moduleStopped() {
  return stopped;
}
