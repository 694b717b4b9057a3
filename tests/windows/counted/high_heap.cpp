// The heap of a test build for a 64-bit host, placed above the first 4 GiB of the address space:
// every free region below 4 GiB is reserved first, so the system must put the heap higher. Then
// the address of every display object has bits above the 32nd, and a message procedure that gave
// the host only 32 bits of it would hand over a wrong address. The reservations last as long as
// the process: the test host loads the module once.
#include <stdint.h>

#include "platform/windows/memory_information.h"
#include "platform/windows/system.h"

namespace {

constexpr DWORD MEM_RESERVE = 0x2000;
constexpr DWORD MEM_FREE = 0x10000;
constexpr DWORD PAGE_NOACCESS = 0x01;
// Reservations start at multiples of the allocation granularity.
constexpr uintptr_t granularity = 0x10000;
constexpr uintptr_t fourGiB = static_cast<uintptr_t>(1) << 32;

}  // namespace

SYSTEM_API size_t SYSTEM_CALL VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* info,
                                           size_t size);
SYSTEM_API void* SYSTEM_CALL VirtualAlloc(void* address, size_t size, DWORD type, DWORD protection);

static_assert(sizeof(void*) == 8, "only a 64-bit process has room above 4 GiB");

HANDLE createTestHeap() {
  uintptr_t at = granularity;
  MEMORY_BASIC_INFORMATION region;
  while (at < fourGiB &&
         VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) != 0) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(region.BaseAddress);
    uintptr_t end = base + region.RegionSize;
    end = end < fourGiB ? end : fourGiB;
    if (region.State == MEM_FREE) {
      const uintptr_t start = (base + granularity - 1) & ~(granularity - 1);
      if (start < end) {
        VirtualAlloc(reinterpret_cast<void*>(start), end - start, MEM_RESERVE, PAGE_NOACCESS);
      }
    }
    at = end;
  }
  HANDLE heap = HeapCreate(0, 0, 0);
  if (heap != nullptr && reinterpret_cast<uintptr_t>(heap) < fourGiB) {
    HeapDestroy(heap);  // the test would prove nothing
    return nullptr;
  }
  return heap;
}
