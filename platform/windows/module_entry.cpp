// The DLL's entry point. The system calls it with the reason codes of the module's life; it starts
// the runtime (the host's functions bound, the heap, the static objects) before the module's
// attach handler runs and shuts it down after its detach handler, so that opcDLLExit still
// releases the document storage into a live heap. A failed start refuses the load: FALSE, and
// nothing of the module runs.
#include "boundary/module_entry.h"
#include "platform/windows/runtime.h"
#include "platform/windows/system.h"

#if defined(TARNWICK_REPORT_BLOCKS_LEFT)
#include "platform/windows/heap.h"
// A test build's note of the blocks the module left allocated once its exit has run, before the
// runtime's shut-down frees them with the heap (tests/windows/counted/).
void reportBlocksLeft(int32_t blocks);
#endif

namespace {

// Whether attach got as far as the module's own handler; a failed start has nothing to undo.
bool attached = false;

}  // namespace

extern "C" BOOL SYSTEM_CALL _DllMainCRTStartup(HINSTANCE module, DWORD reason, void* reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      if (!startRuntime()) {
        return FALSE;
      }
      attached = true;
      return onModuleEvent(module, moduleProcessAttach, reserved) ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
      if (!attached) {
        return TRUE;
      }
      onModuleEvent(module, moduleProcessDetach, reserved);
#if defined(TARNWICK_REPORT_BLOCKS_LEFT)
      reportBlocksLeft(moduleBlocksInUse());
#endif
      attached = false;
      stopRuntime();
      return TRUE;
    default:
      if (attached) {
        onModuleEvent(module, reason, reserved);
      }
      return TRUE;
  }
}
