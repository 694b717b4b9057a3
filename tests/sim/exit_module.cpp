// The test module with an ExitModule entry: Tarnwick.so's sources and one more export, which the
// module's process detach must call instead of opcDLLExit. It notes its call in the environment,
// which outlives the module, and releases the document's storage itself, but leaves the mode
// registered: a host that hears no oapiUnregisterMFDMode knows that opcDLLExit did not run.
#include <stdlib.h>

#include "boundary/host_api.h"
#include "document/checklist_document.h"

MODULE_EXPORT void ExitModule(HINSTANCE /*module*/) {
  setenv("TARNWICK_EXIT_ENTRY", "ExitModule", 1);
  releaseDocumentStorage();
}
