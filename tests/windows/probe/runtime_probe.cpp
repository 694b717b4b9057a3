// A DLL built on the module's Windows runtime (platform/windows/) with one static object of its
// own, whose constructor and destructor the runtime must run: the constructor before the attach
// handler, the destructor after the detach handler. Each step is noted in the process's
// environment, which outlives the DLL, as one letter: c constructed, A attach, D detach,
// d destroyed.
#include "boundary/module_entry.h"
#include "platform/windows/host_binding.h"
#include "platform/windows/system.h"

namespace {

char steps[64];
int stepCount = 0;

void note(char step) {
  if (stepCount + 1 < static_cast<int>(sizeof steps)) {
    steps[stepCount++] = step;
    steps[stepCount] = '\0';
  }
  SetEnvironmentVariableA("TARNWICK_RUNTIME_PROBE", steps);
}

struct Witness {
  Witness() { note('c'); }
  ~Witness() { note('d'); }
};

Witness witness;

}  // namespace

// The probe calls nothing of the host, so it has nothing to bind.
bool bindHostInterface() {
  return true;
}

bool onModuleEvent(HINSTANCE /*module*/, uint32_t reason, void* /*reserved*/) {
  if (reason == moduleProcessAttach) {
    note('A');
  } else if (reason == moduleProcessDetach) {
    note('D');
  }
  return true;
}
