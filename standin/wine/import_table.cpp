// Finding and rewriting the module's import-address-table entries in its PE image.
#include "standin/wine/import_table.h"

#include "standin/wine/output.h"
#include "standin/wine/pe_image.h"
#include "standin/wine/system.h"

namespace {

using peImage::at;

// A PE32+ image's lookup and address table entries are 8 bytes wide, a PE32 image's 4.
constexpr uintptr_t ordinalFlag = static_cast<uintptr_t>(1) << (8 * sizeof(uintptr_t) - 1);

// The field order and widths are those of the PE format, as the image is read through this struct
// directly. A descriptor whose name is 0 ends the list.
struct ImportDescriptor {
  uint32_t nameTable;  // the import lookup table: hint/name entries
  uint32_t timeDateStamp;
  uint32_t forwarderChain;
  uint32_t name;
  uint32_t addressTable;  // the import address table the module calls through
};

// Folds ASCII letters only, so "GDI32.dll" matches "gdi32.dll". Both texts must reach their NUL at
// the same index.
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

// Walks one library's entries and fills in `entry` for each name in `table` that it meets; names
// it does not meet are left untouched for findImports to report.
void findIn(const uint8_t* image, const ImportDescriptor& library, ImportRedirection* table,
            int count) {
  // In a loaded module the loader has put function addresses in the address table, so the names
  // come from the lookup table where there is one.
  const uint32_t names = library.nameTable != 0 ? library.nameTable : library.addressTable;
  for (uint32_t slot = 0;; ++slot) {
    const uintptr_t entry =
        *at<uintptr_t>(image, names + static_cast<uint32_t>(sizeof(uintptr_t)) * slot);
    if (entry == 0) {
      return;
    }
    // An import by ordinal has no name to compare.
    if ((entry & ordinalFlag) != 0) {
      continue;
    }
    // A name entry holds the 31-bit offset of a 16-bit hint and the name after it.
    const char* name = at<char>(image, static_cast<uint32_t>(entry) + 2);
    for (int k = 0; k < count; ++k) {
      if (textEqual(name, table[k].name)) {
        // The two tables run in parallel: the name in slot 3 belongs to the address in slot 3. The
        // const is cast away because peImage::writeEntry later changes this entry.
        table[k].entry = const_cast<uintptr_t*>(at<uintptr_t>(
            image, library.addressTable + static_cast<uint32_t>(sizeof(uintptr_t)) * slot));
      }
    }
  }
}

}  // namespace

// Callers must pass each `entry` as null, since a null left after the walk is what marks a
// function as missing.
bool findImports(HINSTANCE module, const char* library, ImportRedirection* table, int count) {
  const uint8_t* image = reinterpret_cast<const uint8_t*>(module);
  const uint32_t imports = peImage::dataDirectory(image, peImage::importDirectory);
  // `imports` is tested before the descriptor is read, so an image without an import directory
  // goes straight to the missing-function message.
  for (const ImportDescriptor* descriptor = at<ImportDescriptor>(image, imports);
       imports != 0 && descriptor->name != 0; ++descriptor) {
    if (sameNameIgnoringCase(at<char>(image, descriptor->name), library)) {
      // The walk goes on after a match, so a library listed in several descriptors is searched in
      // all of them.
      findIn(image, *descriptor, table, count);
    }
  }
  for (int k = 0; k < count; ++k) {
    if (table[k].entry == nullptr) {
      errorOut.text("orbiter: the module does not import ")
          .text(table[k].name)
          .text(" from ")
          .text(library)
          .line();
      return false;
    }
  }
  return true;
}

// Needs a table that findImports has completed, because every `entry` is dereferenced.
bool redirectImports(ImportRedirection* table, int count) {
  for (int k = 0; k < count; ++k) {
    // Must be saved before the write, which replaces it.
    table[k].original = *table[k].entry;
    if (!peImage::writeEntry(table[k].entry, table[k].wrapper)) {
      errorOut.text("orbiter: cannot write the module's import of ").text(table[k].name).line();
      // Undoes the k entries already written and leaves out the one that failed, so a failure does
      // not leave the module half redirected.
      restoreImports(table, k);
      return false;
    }
  }
  return true;
}

void restoreImports(ImportRedirection* table, int count) {
  for (int k = 0; k < count; ++k) {
    peImage::writeEntry(table[k].entry, table[k].original);
  }
}

bool redirectDrawingCalls(HINSTANCE module, const DrawingWrappers& wrappers,
                          ImportRedirection (&table)[drawingCallCount]) {
  // Null entries and zero originals are the starting state findImports expects.
  table[0] = {"SetBkMode", entryAddressOf(reinterpret_cast<const void*>(wrappers.setBkMode)),
              nullptr, 0};
  table[1] = {"SetTextColor", entryAddressOf(reinterpret_cast<const void*>(wrappers.setTextColor)),
              nullptr, 0};
  table[2] = {"SetBkColor", entryAddressOf(reinterpret_cast<const void*>(wrappers.setBkColor)),
              nullptr, 0};
  table[3] = {"TextOutA", entryAddressOf(reinterpret_cast<const void*>(wrappers.textOut)), nullptr,
              0};
  // Nothing is written unless all four functions were found.
  return findImports(module, "gdi32.dll", table, drawingCallCount) &&
         redirectImports(table, drawingCallCount);
}
