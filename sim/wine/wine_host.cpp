// The Wine test host's state: the module, its mode, its displays and its input box.
#include "sim/wine/wine_host.h"

#include "sim/kernel/exit_codes.h"
#include "sim/kernel/host_constants.h"
#include "sim/kernel/trace_lines.h"
#include "sim/wine/command_line.h"
#include "sim/wine/drawing_imports.h"
#include "sim/wine/host_calls.h"
#include "sim/wine/output.h"
#include "sim/wine/system.h"

namespace {

typedef void (*InitEntry)(HINSTANCE);
typedef int (*VersionEntry)();

struct Mode {
  int id;
  ModeMessageProcedure procedure;
};

constexpr int modeCapacity = 16;

// The host's own title style: grey, at the foot of the display, so that it never hides the
// module's heading rows.
constexpr COLORREF titleColour = 0x808080;
constexpr int titleLeft = 3;
constexpr int titleRise = 16;

struct InputBox {
  bool open;
  hostCalls::BoxAnswer answer;
  void* callback;
  void* userData;
};

struct HostState {
  bool recording;
  HINSTANCE module;
  VersionEntry versionEntry;
  Mode modes[modeCapacity];
  int modeCount;
  int nextModeId;
  MFD* displays[wineHost::displayCapacity];  // null once closed
  int displayCount;
  InputBox inputBox;
};

HostState state;

// The entry to a text the module keeps: the callback takes a writable text.
constexpr int entryCapacity = 32768;
char entryBuffer[entryCapacity];

void closeAllDisplays() {
  for (int k = 0; k < state.displayCount; ++k) {
    if (wineHost::isOpen(k)) {
      wineHost::closeDisplay(k);
    }
  }
}

template <typename Entry>
Entry entryPoint(HINSTANCE module, const char* name) {
  return reinterpret_cast<Entry>(GetProcAddress(module, name));
}

}  // namespace

namespace wineHost {

void setRecording(bool recording) {
  state.recording = recording;
}
bool recording() {
  return state.recording;
}

bool loadModule(const char* path) {
  state.modeCount = 0;
  state.nextModeId = 1;
  state.displayCount = 0;
  state.inputBox = InputBox{false, nullptr, nullptr, nullptr};
  HINSTANCE module = loadLibrarySayingWhy(path, "orbiter: cannot load the module");
  if (module == nullptr) {
    return false;
  }
  const InitEntry init = entryPoint<InitEntry>(module, "opcDLLInit");
  const InitEntry exit = entryPoint<InitEntry>(module, "opcDLLExit");
  const VersionEntry version = entryPoint<VersionEntry>(module, "GetModuleVersion");
  if (init == nullptr || exit == nullptr || version == nullptr) {
    errorOut.text("orbiter: ")
        .text(path)
        .text(" lacks one of opcDLLInit, opcDLLExit and GetModuleVersion")
        .line();
    FreeLibrary(module);
    return false;
  }
  if (!redirectDrawingImports(module)) {
    FreeLibrary(module);
    return false;
  }
  state.module = module;
  state.versionEntry = version;
  init(module);
  return true;
}

void unloadModule() {
  if (state.module == nullptr) {
    return;
  }
  closeAllDisplays();
  state.inputBox = InputBox{false, nullptr, nullptr, nullptr};
  FreeLibrary(state.module);
  state.module = nullptr;
  state.versionEntry = nullptr;
  state.modeCount = 0;
}

int moduleVersion() {
  return state.versionEntry != nullptr ? state.versionEntry() : 0;
}

bool hasMode() {
  return state.modeCount > 0;
}

int sendModeMessage(UINT message, WPARAM wordParameter) {
  const MODE_RESULT result =
      state.modes[0].procedure(message, 0, wordParameter, static_cast<LPARAM>(vesselStandIn));
  if (result == 0) {
    return -1;
  }
  state.displays[state.displayCount] = reinterpret_cast<MFD*>(result);
  return state.displayCount++;
}

int openDisplay(uint32_t width, uint32_t height) {
  return sendModeMessage(modeMessageOpened, static_cast<WPARAM>(height << 16 | width));
}

int displaysOpened() {
  return state.displayCount;
}

bool isOpen(int display) {
  return display >= 0 && display < state.displayCount && state.displays[display] != nullptr;
}

MFD& display(int display) {
  return *state.displays[display];
}

void closeDisplay(int display) {
  MFD* object = state.displays[display];
  state.displays[display] = nullptr;
  delete object;  // through the virtual destructor: the module's own allocator
}

void redraw(int display, HDC hdc) {
  state.displays[display]->Redraw(hdc);
}

bool inputBoxOpen() {
  return state.inputBox.open;
}

bool answerInputBox(const char* entry) {
  // The box closes before its callback runs, so a callback that opens a new box keeps it.
  InputBox box = state.inputBox;
  state.inputBox = InputBox{false, nullptr, nullptr, nullptr};
  size_t length = textLength(entry);
  if (length >= entryCapacity) {
    length = entryCapacity - 1;
  }
  for (size_t k = 0; k < length; ++k) {
    entryBuffer[k] = entry[k];
  }
  entryBuffer[length] = '\0';
  return box.answer(box.callback, &box, entryBuffer, box.userData);
}

}  // namespace wineHost

// What the host functions do, called from host_exports.cpp.
namespace hostCalls {

void initLib() {
  if (state.recording) {
    traceLine::initLib(traceOut);
  }
}

int registerMode(const char* name, int key, void* procedure) {
  const int id = state.nextModeId++;
  if (state.recording) {
    traceLine::registerMode(traceOut, name, key);
  }
  if (procedure != nullptr && state.modeCount < modeCapacity) {
    state.modes[state.modeCount++] = Mode{id, reinterpret_cast<ModeMessageProcedure>(procedure)};
  }
  return id;
}

bool unregisterMode(int id) {
  if (state.recording) {
    traceLine::unregisterMode(traceOut, id);
  }
  for (int k = 0; k < state.modeCount; ++k) {
    if (state.modes[k].id == id) {
      for (int later = k + 1; later < state.modeCount; ++later) {
        state.modes[later - 1] = state.modes[later];
      }
      --state.modeCount;
      return true;
    }
  }
  return false;
}

void date2Int(const char* date) {
  if (state.recording) {
    traceLine::date2Int(traceOut, date);
  }
}

void openInputBox(const char* title, BoxAnswer answer, void* callback, const char* initialText,
                  int visibleLength, void* userData) {
  if (state.recording) {
    traceLine::openInputBox(traceOut, title, initialText, visibleLength);
  }
  if (callback == nullptr) {
    return;  // nobody could hear the answer
  }
  state.inputBox = InputBox{true, answer, callback, userData};  // a second box replaces the first
}

void displayConstructed(uint32_t width, uint32_t height) {
  if (state.recording) {
    traceLine::displayConstructed(traceOut, width, height);
  }
}

void displayDestroyed() {
  if (state.recording) {
    traceLine::displayDestroyed(traceOut);
  }
}

void title(void* hdc, const char* text, uint32_t height) {
  if (state.recording) {
    traceLine::title(traceOut, text);
  }
  if (hdc == nullptr || text == nullptr) {
    return;
  }
  // The host's own calls into gdi32, which the recording of the module's calls does not see.
  const HDC context = static_cast<HDC>(hdc);
  SetBkMode(context, TRANSPARENT);
  SetTextColor(context, titleColour);
  TextOutA(context, titleLeft, static_cast<int>(height) - titleRise, text,
           static_cast<int>(textLength(text)));
}

void fail(const char* what) {
  errorOut.text("orbiter: ").text(what).line();
  flushOutput();  // the trace so far first, then the message
  ExitProcess(exitBrokenHost);
}

}  // namespace hostCalls
