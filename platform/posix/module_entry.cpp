// The module entry of a shared library on POSIX systems. The system calls no entry with reason
// codes, so a load-time constructor and an unload-time destructor stand in for process attach and
// detach: the C runtime is up before the first runs and still up while the second runs.
#include <dlfcn.h>

#include "boundary/module_entry.h"
#include "platform/module.h"

namespace {

// The module's handle is the address the dynamic loader placed it at.
HINSTANCE ownModule() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&ownModule), &info) == 0) {
    return nullptr;
  }
  return static_cast<HINSTANCE>(info.dli_fbase);
}

__attribute__((constructor)) void attachModule() {
  onModuleEvent(ownModule(), moduleProcessAttach, nullptr);
}

__attribute__((destructor)) void detachModule() {
  onModuleEvent(ownModule(), moduleProcessDetach, nullptr);
}

}  // namespace

void* platformFindOwnExport(HINSTANCE module, const char* name) {
  Dl_info self;
  if (dladdr(reinterpret_cast<void*>(&ownModule), &self) == 0 || self.dli_fname == nullptr) {
    return nullptr;
  }
  void* handle = dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) {
    return nullptr;
  }
  void* symbol = dlsym(handle, name);
  dlclose(handle);
  // dlsym also searches the module's dependencies; only the module's own export counts.
  Dl_info owner;
  if (symbol == nullptr || dladdr(symbol, &owner) == 0 ||
      owner.dli_fbase != static_cast<void*>(module)) {
    return nullptr;
  }
  return symbol;
}
