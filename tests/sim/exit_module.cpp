// The test module with an ExitModule entry: Tarnwick.so's sources and one more export, which the
// module's process detach must call instead of opcDLLExit. It notes its call in the environment,
// which outlives the module.
#include <stdlib.h>

#include "boundary/host_api.h"
#include "document/checklist_document.h"

MODULE_EXPORT void ExitModule(HINSTANCE /*module*/) {
  setenv("TARNWICK_EXIT_ENTRY", "ExitModule", 1);
  // opcDLLExit does not run, so the storage it would release is released here: the host hears
  // nothing of it, and the leak checker finds nothing left behind.
  releaseDocumentStorage();
}
