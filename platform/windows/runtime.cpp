// The module's own runtime on Windows, in place of a C runtime: start, stop, initialisers, atexit.
// Static initialisers of C++ objects are placed by the compiler in the .CRT$XCU section, between
// .CRT$XCA and .CRT$XCZ, which the linker orders by name: the two markers here bracket the table.
// Objects with destructors register them through atexit from their initialiser.
#include "platform/windows/runtime.h"

#include "platform/windows/heap.h"
#include "platform/windows/host_binding.h"

typedef void(__cdecl* Initialiser)();
typedef void(__cdecl* ExitFunction)();

extern "C" {
__attribute__((section(".CRT$XCA"), used)) const Initialiser firstInitialiser = nullptr;
__attribute__((section(".CRT$XCZ"), used)) const Initialiser lastInitialiser = nullptr;
}

namespace {

constexpr int exitFunctionCapacity = 32;
ExitFunction exitFunctions[exitFunctionCapacity];
int exitFunctionCount = 0;
bool exitTableFull = false;

void runExitFunctions() {
  while (exitFunctionCount > 0) {
    --exitFunctionCount;
    exitFunctions[exitFunctionCount]();
  }
  exitTableFull = false;
}

}  // namespace

// What the compiler calls to register a static object's destructor. Gives 0 on success.
extern "C" int __cdecl atexit(ExitFunction function) {
  if (exitFunctionCount == exitFunctionCapacity) {
    exitTableFull = true;
    return -1;
  }
  exitFunctions[exitFunctionCount++] = function;
  return 0;
}

bool startRuntime() {
  // First of all: a host that lacks one of the functions the module calls gets nothing of it.
  if (!bindHostInterface() || !createModuleHeap()) {
    return false;
  }
  // The table lies between the two markers; entries may be null padding. The bounds pass through
  // an empty asm so that the compiler reasons about two addresses, not two unrelated objects.
  const Initialiser* entry = &firstInitialiser + 1;
  const Initialiser* end = &lastInitialiser;
  __asm__("" : "+r"(entry), "+r"(end));
  for (; entry < end; ++entry) {
    if (*entry != nullptr) {
      (*entry)();
    }
  }
  if (exitTableFull) {
    runExitFunctions();
    destroyModuleHeap();
    return false;
  }
  return true;
}

void stopRuntime() {
  runExitFunctions();
  destroyModuleHeap();
}
