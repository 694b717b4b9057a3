// Withdrawing one of this program's exports in its PE image, declared in
// standin/wine/export_table.h. The loader reads an export's address from the export address table
// whenever it is asked for one; an empty entry (0) is an export that is not there.
#include "standin/wine/export_table.h"

#include "standin/wine/output.h"
#include "standin/wine/pe_image.h"
#include "standin/wine/system.h"

namespace {

using peImage::at;

// The export directory, as the walk reads it.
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

}  // namespace

bool withdrawOwnExport(const void* function) {
  uint8_t* image = reinterpret_cast<uint8_t*>(GetModuleHandleA(nullptr));
  const uint32_t exports = peImage::dataDirectory(image, peImage::exportDirectory);
  const uintptr_t offset =
      reinterpret_cast<uintptr_t>(function) - reinterpret_cast<uintptr_t>(image);
  if (exports != 0) {
    const ExportDirectory* directory = at<ExportDirectory>(image, exports);
    uint32_t* table = at<uint32_t>(image, directory->functions);
    for (uint32_t k = 0; k < directory->functionCount; ++k) {
      if (table[k] == offset) {
        if (peImage::writeEntry(&table[k], uint32_t{0})) {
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
