// The lookup of the module's own exports: GetProcAddress on its own handle searches only its own
// export table.
#include "platform/module.h"

#include "platform/windows/system.h"

void* platformFindOwnExport(HINSTANCE module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}
