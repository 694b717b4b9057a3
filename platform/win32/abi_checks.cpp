// What a host built with Microsoft's compiler relies on in the records and objects the module
// hands over, checked where the DLL is built. (The virtual table's slot order is checked by
// tests/win32, from the compiler's own layout of it.)
#include "boundary/host_api.h"
#include "boundary/tarnwick_mfd.h"

static_assert(sizeof(void*) == 4, "the host is a 32-bit program");
static_assert(sizeof(MFDBUTTONMENU) == 9, "button menu records are packed to 9 bytes");
static_assert(offsetof(MFDBUTTONMENU, selchar) == 8,
              "the selection character follows two pointers");
static_assert(sizeof(MFDMODESPEC) == 12, "the registration record is three 32-bit fields");
static_assert(sizeof(TarnwickMFD) == sizeof(MFD), "the display class adds no data to the host's");
static_assert(sizeof(DWORD) == 4 && sizeof(WPARAM) == 4 && sizeof(LPARAM) == 4,
              "message values are 32 bits on the host");
