// Withdrawing one of this program's exports in its PE image, declared in sim/wine/export_table.h.
// The loader reads an export's address from the export address table whenever it is asked for
// one; an empty entry (0) is an export that is not there.
#include "sim/wine/export_table.h"

#include "sim/wine/output.h"
#include "sim/wine/system.h"

namespace {

// The parts of the PE image format that the walk reads (see import_table.cpp): the export
// directory is data directory 0.
constexpr uint32_t dosHeaderNewOffset = 0x3C;
constexpr uint32_t peSignatureSize = 4;
constexpr uint32_t fileHeaderSize = 20;
constexpr uint32_t optionalHeaderExportDirectory = sizeof(uintptr_t) == 8 ? 112 : 96;

struct ExportDirectory {
  uint32_t characteristics;
  uint32_t timeDateStamp;
  uint16_t majorVersion;
  uint16_t minorVersion;
  uint32_t name;
  uint32_t base;
  uint32_t functionCount;
  uint32_t nameCount;
  uint32_t functions;  // the export address table: an address offset per exported function
  uint32_t names;
  uint32_t nameOrdinals;
};

template <typename T>
T* at(uint8_t* image, uint32_t offset) {
  return reinterpret_cast<T*>(image + offset);
}

bool emptyEntry(uint32_t* entry) {
  DWORD previous = 0;
  if (VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &previous) == 0) {
    return false;
  }
  *entry = 0;
  DWORD ignored = 0;
  VirtualProtect(entry, sizeof *entry, previous, &ignored);
  return true;
}

}  // namespace

bool withdrawOwnExport(const void* function) {
  uint8_t* image = reinterpret_cast<uint8_t*>(GetModuleHandleA(nullptr));
  const uint32_t headers = *at<uint32_t>(image, dosHeaderNewOffset);
  const uint32_t exports = *at<uint32_t>(
      image, headers + peSignatureSize + fileHeaderSize + optionalHeaderExportDirectory);
  const uintptr_t offset =
      reinterpret_cast<uintptr_t>(function) - reinterpret_cast<uintptr_t>(image);
  if (exports != 0) {
    const ExportDirectory* directory = at<ExportDirectory>(image, exports);
    uint32_t* table = at<uint32_t>(image, directory->functions);
    for (uint32_t k = 0; k < directory->functionCount; ++k) {
      if (table[k] == offset) {
        if (emptyEntry(&table[k])) {
          return true;
        }
        errorOut.text("orbiter: cannot withdraw an export of its own").line();
        return false;
      }
    }
  }
  errorOut.text("orbiter: a function to withdraw is not among its exports").line();
  return false;
}
