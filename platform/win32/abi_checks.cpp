// What a host built with Microsoft's compiler relies on in the records and objects the module
// hands over, checked where the DLL is built, for the 32-bit and the 64-bit host alike. (The
// virtual table's slot order is checked by tests/win32, from the compiler's own layout of it.)
#include "boundary/host_api.h"
#include "boundary/tarnwick_mfd.h"

constexpr size_t pointerBytes = sizeof(void*);
static_assert(pointerBytes == 4 || pointerBytes == 8, "the host is a 32-bit or a 64-bit program");

static_assert(sizeof(MFDBUTTONMENU) == 2 * pointerBytes + 1,
              "button menu records are packed: 9 bytes on the 32-bit host, 17 on the 64-bit one");
static_assert(offsetof(MFDBUTTONMENU, line2) == pointerBytes &&
                  offsetof(MFDBUTTONMENU, selchar) == 2 * pointerBytes,
              "the selection character follows two pointers");
// The name, the key (4 bytes, padded to a pointer's alignment) and the message procedure.
static_assert(sizeof(MFDMODESPEC) == 3 * pointerBytes, "the registration record is 12 or 24 bytes");
static_assert(offsetof(MFDMODESPEC, msgproc) == 2 * pointerBytes,
              "the message procedure is the third field");
// What a display shows is the module's; an object adds only its links in the list of open ones.
static_assert(sizeof(TarnwickMFD) == sizeof(MFD) + 2 * pointerBytes,
              "the display class adds nothing to the host's base but the open-display links");
static_assert(sizeof(DWORD) == 4 && sizeof(UINT) == 4, "the host's integers are 32 bits wide");
static_assert(sizeof(WPARAM) == pointerBytes && sizeof(LPARAM) == pointerBytes,
              "message values are pointer-sized on the host");
static_assert(sizeof(MODE_RESULT) == pointerBytes,
              "the message procedure's result carries a display object's address whole");

// Today's host's display base: a table pointer, four 32-bit values, the vessel and the host's own
// pointer, 28 bytes on the 32-bit host and 40 on the 64-bit one. The room the module keeps for it
// is the same on both.
constexpr size_t todaysHostBase = pointerBytes == 4 ? 28 : 40;
static_assert(todaysHostBase <= hostBaseRoom, "the room for the host's base holds today's host's");
#if !defined(TARNWICK_TEST_HOST_BASE_ROOM)
static_assert(hostBaseRoom == 1024,
              "the module keeps a kilobyte for the host's base on every host");
#endif
