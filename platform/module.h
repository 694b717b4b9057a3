// What the module needs of the platform's module loader. Each platform also provides the module's
// entry point, which brackets onModuleEvent (boundary/module_entry.h) with its runtime's start and
// end.
#pragma once

#include "boundary/host_api.h"

// Finds an export of this module itself by its name, or null.
void* platformFindOwnExport(HINSTANCE module, const char* name);
