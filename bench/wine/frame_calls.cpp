// Recording a frame's drawing calls by rewriting the module's import-address-table entries for the
// four gdi32 text calls for the length of one frame, and making them again from the list.
#include "bench/wine/frame_calls.h"

#include "sim/wine/output.h"
#include "sim/wine/system.h"

namespace {

FrameCalls* recording = nullptr;

void record(DrawingCallKind kind, int x, int y, uint32_t value, const char* text) {
  if (recording->count == frameCallCapacity) {
    recording->overflowed = true;
    return;
  }
  recording->calls[recording->count++] = DrawingCall{kind, x, y, value, text};
}

int DRAWING_CALL recordSetBkMode(HDC hdc, int mode) {
  record(DrawingCallKind::setBkMode, 0, 0, static_cast<uint32_t>(mode), nullptr);
  return SetBkMode(hdc, mode);
}

COLORREF DRAWING_CALL recordSetTextColor(HDC hdc, COLORREF colour) {
  record(DrawingCallKind::setTextColor, 0, 0, colour, nullptr);
  return SetTextColor(hdc, colour);
}

COLORREF DRAWING_CALL recordSetBkColor(HDC hdc, COLORREF colour) {
  record(DrawingCallKind::setBkColor, 0, 0, colour, nullptr);
  return SetBkColor(hdc, colour);
}

int DRAWING_CALL recordTextOutA(HDC hdc, int x, int y, const char* text, int count) {
  record(DrawingCallKind::textOut, x, y, static_cast<uint32_t>(count), text);
  return TextOutA(hdc, x, y, text, count);
}

// The parts of the PE image format that the walk reads.
constexpr uint32_t dosHeaderNewOffset = 0x3C;
constexpr uint32_t peSignatureSize = 4;
constexpr uint32_t fileHeaderSize = 20;
constexpr uint32_t optionalHeaderImportDirectory = 104;  // data directory 1 of a PE32 header
constexpr uint32_t ordinalFlag = 0x80000000u;

struct ImportDescriptor {
  uint32_t nameTable;
  uint32_t timeDateStamp;
  uint32_t forwarderChain;
  uint32_t name;
  uint32_t addressTable;
};

struct Redirection {
  const char* name;
  uint32_t wrapper;
  uint32_t* entry;    // the module's import-address-table entry, once found
  uint32_t original;  // what it held
};

template <typename T>
const T* at(const uint8_t* image, uint32_t offset) {
  return reinterpret_cast<const T*>(image + offset);
}

char lowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDrawingLibrary(const char* name) {
  const char drawingLibrary[] = "gdi32.dll";
  for (size_t k = 0; k < sizeof drawingLibrary; ++k) {
    if (lowerCase(name[k]) != drawingLibrary[k]) {
      return false;
    }
  }
  return true;
}

bool writeEntry(uint32_t* entry, uint32_t value) {
  DWORD previous = 0;
  if (VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &previous) == 0) {
    return false;
  }
  *entry = value;
  DWORD ignored = 0;
  VirtualProtect(entry, sizeof *entry, previous, &ignored);
  return true;
}

void findEntries(const uint8_t* image, const ImportDescriptor& library, Redirection* table,
                 int count) {
  const uint32_t names = library.nameTable != 0 ? library.nameTable : library.addressTable;
  for (uint32_t slot = 0;; ++slot) {
    const uint32_t entry = *at<uint32_t>(image, names + 4 * slot);
    if (entry == 0) {
      return;
    }
    if ((entry & ordinalFlag) != 0) {
      continue;
    }
    const char* name = at<char>(image, entry + 2);  // after the 16-bit hint
    for (int k = 0; k < count; ++k) {
      if (textEqual(name, table[k].name)) {
        table[k].entry =
            const_cast<uint32_t*>(at<uint32_t>(image, library.addressTable + 4 * slot));
      }
    }
  }
}

uint32_t addressOf(const void* function) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(function));
}

}  // namespace

bool recordFrameCalls(HINSTANCE module, MFD* display, HDC hdc, FrameCalls* recorded) {
  Redirection table[] = {
      {"SetBkMode", addressOf(reinterpret_cast<const void*>(&recordSetBkMode)), nullptr, 0},
      {"SetTextColor", addressOf(reinterpret_cast<const void*>(&recordSetTextColor)), nullptr, 0},
      {"SetBkColor", addressOf(reinterpret_cast<const void*>(&recordSetBkColor)), nullptr, 0},
      {"TextOutA", addressOf(reinterpret_cast<const void*>(&recordTextOutA)), nullptr, 0},
  };
  constexpr int count = sizeof table / sizeof table[0];
  const uint8_t* image = reinterpret_cast<const uint8_t*>(module);
  const uint32_t headers = *at<uint32_t>(image, dosHeaderNewOffset);
  const uint32_t imports = *at<uint32_t>(
      image, headers + peSignatureSize + fileHeaderSize + optionalHeaderImportDirectory);
  for (const ImportDescriptor* library = at<ImportDescriptor>(image, imports);
       imports != 0 && library->name != 0; ++library) {
    if (isDrawingLibrary(at<char>(image, library->name))) {
      findEntries(image, *library, table, count);
    }
  }
  for (const Redirection& redirection : table) {
    if (redirection.entry == nullptr) {
      errorOut.text("tarnwick_wine_bench: the module does not import ")
          .text(redirection.name)
          .text(" from gdi32.dll")
          .line();
      return false;
    }
  }
  bool redirected = true;
  for (Redirection& redirection : table) {
    redirection.original = *redirection.entry;
    redirected = redirected && writeEntry(redirection.entry, redirection.wrapper);
  }
  *recorded = FrameCalls{};
  recording = recorded;
  if (redirected) {
    display->Redraw(hdc);
  }
  recording = nullptr;
  for (Redirection& redirection : table) {
    writeEntry(redirection.entry, redirection.original);
  }
  if (!redirected) {
    errorOut.text("tarnwick_wine_bench: cannot write the module's drawing imports").line();
    return false;
  }
  if (recorded->overflowed) {
    errorOut.text("tarnwick_wine_bench: a frame made more drawing calls than the list holds")
        .line();
    return false;
  }
  return true;
}

void replayFrameCalls(HDC hdc, const FrameCalls& recorded) {
  for (int k = 0; k < recorded.count; ++k) {
    const DrawingCall& call = recorded.calls[k];
    switch (call.kind) {
      case DrawingCallKind::setBkMode:
        SetBkMode(hdc, static_cast<int>(call.value));
        break;
      case DrawingCallKind::setTextColor:
        SetTextColor(hdc, call.value);
        break;
      case DrawingCallKind::setBkColor:
        SetBkColor(hdc, call.value);
        break;
      case DrawingCallKind::textOut:
        TextOutA(hdc, call.x, call.y, call.text, static_cast<int>(call.value));
        break;
    }
  }
}
