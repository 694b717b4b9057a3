// The recording wrappers of the module's four text calls and the walk of its import table.
#include "sim/wine/drawing_imports.h"

#include "sim/kernel/trace_lines.h"
#include "sim/wine/output.h"
#include "sim/wine/system.h"
#include "sim/wine/wine_host.h"

namespace {

// The module reaches this wrapper through an overwritten import entry, so its signature and
// calling convention must match the real call exactly. Tracing depends on recording, forwarding
// does not: the module gets the same drawing and the same returned mode either way. The SetBkMode
// here goes through this program's own import, so the wrapper does not call itself.
int DRAWING_CALL recordSetBkMode(HDC hdc, int mode) {
  if (wineHost::recording()) {
    traceLine::setBackgroundMode(traceOut, mode);
  }
  return SetBkMode(hdc, mode);
}

COLORREF DRAWING_CALL recordSetTextColor(HDC hdc, COLORREF colour) {
  if (wineHost::recording()) {
    traceLine::setTextColour(traceOut, colour);
  }
  return SetTextColor(hdc, colour);
}

COLORREF DRAWING_CALL recordSetBkColor(HDC hdc, COLORREF colour) {
  if (wineHost::recording()) {
    traceLine::setBackgroundColour(traceOut, colour);
  }
  return SetBkColor(hdc, colour);
}

int DRAWING_CALL recordTextOutA(HDC hdc, int x, int y, const char* text, int count) {
  if (wineHost::recording()) {
    traceLine::textOut(traceOut, x, y, text, count);
  }
  return TextOutA(hdc, x, y, text, count);
}

// `done` turns true once an import entry points at the wrapper; a row still false after the walk
// makes redirectDrawingImports fail.
struct Redirection {
  const char* name;
  void* wrapper;
  bool done;
};

// The parts of the PE image format that the walk reads.
constexpr uint32_t dosHeaderNewOffset = 0x3C;
constexpr uint32_t peSignatureSize = 4;
constexpr uint32_t fileHeaderSize = 20;
constexpr uint32_t optionalHeaderImportDirectory = 104;  // data directory 1 of a PE32 header
constexpr uint32_t ordinalFlag = 0x80000000u;

struct ImportDescriptor {
  uint32_t nameTable;  // the import lookup table: hint/name entries
  uint32_t timeDateStamp;
  uint32_t forwarderChain;
  uint32_t name;
  uint32_t addressTable;  // the import address table the module calls through
};

// Offsets in a loaded image count from its base address, so a plain addition finds the data.
template <typename T>
const T* at(const uint8_t* image, uint32_t offset) {
  return reinterpret_cast<const T*>(image + offset);
}

bool sameNameIgnoringCase(const char* a, const char* b) {
  for (size_t k = 0;; ++k) {
    char x = a[k] >= 'A' && a[k] <= 'Z' ? static_cast<char>(a[k] - 'A' + 'a') : a[k];
    char y = b[k] >= 'A' && b[k] <= 'Z' ? static_cast<char>(b[k] - 'A' + 'a') : b[k];
    if (x != y) {
      return false;
    }
    if (x == '\0') {
      return true;
    }
  }
}

// The entry's page may be read-only, so it is opened for writing and then given back its former
// protection. On false the entry is unchanged. The cast keeps 32 bits, a whole pointer in a 32-bit
// process.
bool writeEntry(uint32_t* entry, void* value) {
  DWORD previous = 0;
  if (VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &previous) == 0) {
    return false;
  }
  *entry = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
  DWORD ignored = 0;
  VirtualProtect(entry, sizeof *entry, previous, &ignored);
  return true;
}

// One slot number indexes two parallel tables: the name at slot 3, offset 12, belongs to the
// address at offset 12 of the address table. True means only that no write failed; whether a call
// was found is told by `done`.
bool redirectFrom(const uint8_t* image, const ImportDescriptor& library, Redirection* table,
                  int count) {
  const uint32_t names = library.nameTable != 0 ? library.nameTable : library.addressTable;
  for (uint32_t slot = 0;; ++slot) {
    const uint32_t entry = *at<uint32_t>(image, names + 4 * slot);
    if (entry == 0) {
      return true;
    }
    // An import by ordinal has no name to compare, yet it takes up a slot, so the count must still
    // advance.
    if ((entry & ordinalFlag) != 0) {
      continue;
    }
    const char* name = at<char>(image, entry + 2);  // after the 16-bit hint
    for (int k = 0; k < count; ++k) {
      if (textEqual(name, table[k].name)) {
        uint32_t* address =
            const_cast<uint32_t*>(at<uint32_t>(image, library.addressTable + 4 * slot));
        if (!writeEntry(address, table[k].wrapper)) {
          errorOut.text("orbiter: cannot write the module's import of ").text(name).line();
          return false;
        }
        table[k].done = true;
      }
    }
  }
}

}  // namespace

// The module must already be loaded, since its handle serves as the image's base address. On a
// failure, entries redirected before it stay redirected.
bool redirectDrawingImports(HINSTANCE module) {
  Redirection table[] = {
      {"SetBkMode", reinterpret_cast<void*>(&recordSetBkMode), false},
      {"SetTextColor", reinterpret_cast<void*>(&recordSetTextColor), false},
      {"SetBkColor", reinterpret_cast<void*>(&recordSetBkColor), false},
      {"TextOutA", reinterpret_cast<void*>(&recordTextOutA), false},
  };
  constexpr int count = sizeof table / sizeof table[0];
  const uint8_t* image = reinterpret_cast<const uint8_t*>(module);
  const uint32_t headers = *at<uint32_t>(image, dosHeaderNewOffset);
  const uint32_t imports = *at<uint32_t>(
      image, headers + peSignatureSize + fileHeaderSize + optionalHeaderImportDirectory);
  // A descriptor with name 0 ends the array. An import offset of 0 is tested first, so nothing is
  // read through it, and the missing calls are then reported below.
  for (const ImportDescriptor* library = at<ImportDescriptor>(image, imports);
       imports != 0 && library->name != 0; ++library) {
    if (sameNameIgnoringCase(at<char>(image, library->name), "gdi32.dll") &&
        !redirectFrom(image, *library, table, count)) {
      return false;
    }
  }
  for (const Redirection& redirection : table) {
    if (!redirection.done) {
      errorOut.text("orbiter: the module does not import ")
          .text(redirection.name)
          .text(" from gdi32.dll")
          .line();
      return false;
    }
  }
  return true;
}
