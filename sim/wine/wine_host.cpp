// The Wine test host's state: the module, its mode, its displays and its input box.
#include "sim/wine/wine_host.h"

#include "sim/kernel/exit_codes.h"
#include "sim/kernel/host_constants.h"
#include "sim/kernel/scenario.h"
#include "sim/kernel/trace_lines.h"
#include "sim/wine/command_line.h"
#include "sim/wine/display_cast.h"
#include "sim/wine/drawing_imports.h"
#include "sim/wine/export_table.h"
#include "sim/wine/host_calls.h"
#include "sim/wine/output.h"
#include "sim/wine/sketchpad.h"
#include "sim/wine/system.h"

namespace {

typedef void (*InitEntry)(HINSTANCE);
typedef int (*VersionEntry)();

struct Mode {
  int id;
  ModeMessageProcedure procedure;
  const char* name;
  int key;
};

struct Display {
  MFD* object;             // null once closed
  MFD2* drawnBySketchpad;  // today's host only: the display as an MFD2, or null
  bool redrawAskedFor;     // since its last frame
  uint32_t width;          // as its base was constructed
  uint32_t height;
};

constexpr int modeCapacity = 16;

// The host's own title style: grey, at the foot of the display, so that it never hides the
// module's heading rows.
constexpr COLORREF titleColour = 0x808080;
constexpr int titleLeft = 3;
constexpr int titleRise = 16;
constexpr COLORREF sketchpadTitleColour = 0xE0E0E0;

struct InputBox {
  bool open;
  hostCalls::BoxAnswer answer;
  void* callback;
  void* userData;
};

struct HostState {
  bool recording;
  HostStyle style;
  bool loading;           // while LoadLibraryA runs
  bool startedInInitLib;  // today's host: the module was started from inside InitLib
  HINSTANCE module;
  VersionEntry versionEntry;
  Mode modes[modeCapacity];
  int modeCount;
  int nextModeId;
  Display displays[wineHost::displayCapacity];
  int displayCount;
  InputBox inputBox;
  uint32_t constructedWidth;  // of the display object constructed last
  uint32_t constructedHeight;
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

// The legacy host never had what only today's host exports: withdrawn once, for good.
bool withdrawTodaysExports() {
  static bool withdrawn = false;
  if (withdrawn) {
    return true;
  }
  const hostCalls::TodaysExports exports = hostCalls::todaysHostOnlyExports();
  for (int k = 0; k < exports.count; ++k) {
    if (!withdrawOwnExport(exports.functions[k])) {
      return false;
    }
  }
  withdrawn = true;
  return true;
}

template <typename Entry>
Entry entryPoint(HINSTANCE module, const char* name) {
  return reinterpret_cast<Entry>(GetProcAddress(module, name));
}

// Keeps the display the message procedure made, if any, and gives its index, or -1. A scenario's
// load (`recall` false) calls no RecallStatus: the mode's ReadStatus comes instead.
int adopt(MODE_RESULT result, bool recall = true) {
  if (result == 0) {
    return -1;
  }
  MFD* object = reinterpret_cast<MFD*>(result);
  Display display{object, nullptr, false, state.constructedWidth, state.constructedHeight};
  if (state.style == HostStyle::current) {
    display.drawnBySketchpad = asSketchpadDisplay(object);
    writeHostBaseFields(object);
    if (recall) {
      object->RecallStatus();
    }
  }
  state.displays[state.displayCount] = display;
  return state.displayCount++;
}

}  // namespace

namespace wineHost {

void setStyle(HostStyle style) {
  state.style = style;
}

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
  if (state.style == HostStyle::legacy && !withdrawTodaysExports()) {
    return false;
  }
  state.loading = true;
  state.startedInInitLib = false;
  HINSTANCE module = loadLibrarySayingWhy(path, "orbiter: cannot load the module");
  state.loading = false;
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
  if (state.style == HostStyle::legacy) {
    init(module);
  }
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
  return adopt(
      state.modes[0].procedure(message, 0, wordParameter, static_cast<LPARAM>(vesselStandIn)));
}

namespace {

int open(uint32_t width, uint32_t height, bool recall) {
  const WPARAM size = static_cast<WPARAM>(height << 16 | width);
  const Mode& mode = state.modes[0];
  if (state.style == HostStyle::legacy) {
    return adopt(mode.procedure(modeMessageOpened, 0, size, static_cast<LPARAM>(vesselStandIn)),
                 recall);
  }
  MFDMODESPECEX record = {mode.name, static_cast<DWORD>(mode.key), nullptr, mode.procedure};
  MFDMODEOPENSPEC opening = {static_cast<int>(width), static_cast<int>(height), &record};
  const MODE_RESULT made =
      mode.procedure(modeMessageOpenedExtended, 0, reinterpret_cast<WPARAM>(&opening),
                     static_cast<LPARAM>(vesselStandIn));
  return adopt(made != 0
                   ? made
                   : mode.procedure(modeMessageOpened, 0, size, static_cast<LPARAM>(vesselStandIn)),
               recall);
}

}  // namespace

int openDisplay(uint32_t width, uint32_t height) {
  return open(width, height, true);
}

int openDisplayFromScenario(uint32_t width, uint32_t height) {
  return open(width, height, false);
}

const char* modeName() {
  return state.modeCount > 0 && state.modes[0].name != nullptr ? state.modes[0].name : "";
}

int displaysOpened() {
  return state.displayCount;
}

bool isOpen(int display) {
  return display >= 0 && display < state.displayCount && state.displays[display].object != nullptr;
}

MFD& display(int display) {
  return *state.displays[display].object;
}

void closeDisplay(int display) {
  MFD* object = state.displays[display].object;
  state.displays[display] = Display{nullptr, nullptr, false, 0, 0};
  if (state.style == HostStyle::current) {
    object->StoreStatus();
  }
  delete object;  // through the virtual destructor: the module's own allocator
}

void redraw(int display, HDC hdc) {
  state.displays[display].redrawAskedFor = false;
  const Display& shown = state.displays[display];
  if (state.style == HostStyle::legacy) {
    shown.object->Redraw(hdc);
  } else if (shown.drawnBySketchpad != nullptr) {
    // As today's host leaves its pad before Update: transparent, the main colour on black.
    SetBkMode(hdc, TRANSPARENT);
    SetBkColor(hdc, 0x000000);
    SetTextColor(hdc, 0x00FF00);
    WineSketchpad sketchpad(hdc);
    shown.drawnBySketchpad->Update(&sketchpad);
  }
}

bool redrawAskedFor(int display) {
  return isOpen(display) && state.displays[display].redrawAskedFor;
}

bool inputBoxOpen() {
  return state.inputBox.open;
}

HostStyle style() {
  return state.style;
}

void displaySize(int display, uint32_t* width, uint32_t* height) {
  *width = state.displays[display].width;
  *height = state.displays[display].height;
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

namespace {

// The host's own title on `context` (may be null), in its own calls into gdi32, which the
// recording of the module's calls does not see.
void drawTitle(HDC context, const char* text, uint32_t height) {
  if (context == nullptr || text == nullptr) {
    return;
  }
  SetBkMode(context, TRANSPARENT);
  SetTextColor(context, titleColour);
  TextOutA(context, titleLeft, static_cast<int>(height) - titleRise, text,
           static_cast<int>(textLength(text)));
}

// Today's host's MFD2::Title: (224, 224, 224) at half a character from the left on the top row,
// the colour left set, the pad's transparent mode kept. The character is font 0's on a display
// `height` pixels high: Courier New's advance, 1,229/2,048 of the em, rounded.
void drawSketchpadTitle(HDC context, const char* text, uint32_t height) {
  if (context == nullptr || text == nullptr) {
    return;
  }
  const uint32_t em = (height > 0xFFFF ? 0xFFFF : height) * 9 / 200;
  const int characterWidth = static_cast<int>((em * 1229 + 1024) / 2048);
  SetTextColor(context, sketchpadTitleColour);
  TextOutA(context, characterWidth / 2, 0, text, static_cast<int>(textLength(text)));
}

#if defined(_WIN64)
// Where an address lies: the image whose allocation holds it, and whether it is code there.
struct Place {
  const void* image;
  bool code;
};

Place placeOf(const void* address) {
  constexpr unsigned long executable = 0xF0;  // the PAGE_EXECUTE* protections
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(address, &region, sizeof region) != sizeof region) {
    return Place{nullptr, false};
  }
  return Place{region.AllocationBase, (region.Protect & executable) != 0};
}

// Whether a walk of the stack from here, made by the images' unwind tables as the system makes one
// for an exception or a crash report, comes back out of the module's frames into this program's
// code. Called while the module draws, the walk passes through its frames on the way to the
// redraw that called it; a module function missing from its image's table is taken for one that
// calls nothing, and the walk takes whatever its frame holds for the return address.
bool stackWalkLeavesTheModule() {
  constexpr DWORD depth = 64;
  void* frames[depth];
  const uint16_t count = RtlCaptureStackBackTrace(0, depth, frames, nullptr);
  const void* host = placeOf(reinterpret_cast<const void*>(&stackWalkLeavesTheModule)).image;
  bool inModule = false;
  for (uint16_t k = 0; k < count; ++k) {
    const Place place = placeOf(frames[k]);
    if (place.image == state.module) {
      inModule = true;
    } else if (inModule) {
      return place.image == host && place.code;
    }
  }
  return false;
}
#endif

// Every title is drawn at the module's call: on the 64-bit host, a stack walk from there must find
// the host's frames above the module's.
void checkStackWalk() {
#if defined(_WIN64)
  if (!stackWalkLeavesTheModule()) {
    hostCalls::fail(
        "a stack walk from the module's call of Title does not get back out of the "
        "module's frames: the module lacks unwind tables");
  }
#endif
}

}  // namespace

// What the host functions do, called from host_exports.cpp.
namespace hostCalls {

void initLib(void* module) {
  if (state.recording) {
    traceLine::initLib(traceOut);
  }
  if (state.style != HostStyle::current || !state.loading || state.startedInInitLib) {
    return;
  }
  // Still inside the module's attach, as today's host does it: first the version for its log,
  // then the start.
  const HINSTANCE loading = static_cast<HINSTANCE>(module);
  const VersionEntry version = entryPoint<VersionEntry>(loading, "GetModuleVersion");
  const InitEntry init = entryPoint<InitEntry>(loading, "opcDLLInit");
  if (version != nullptr && init != nullptr) {
    state.startedInInitLib = true;
    version();
    init(loading);
  }
}

int registerMode(const char* name, int key, void* procedure) {
  const int id = state.nextModeId++;
  if (state.recording) {
    traceLine::registerMode(traceOut, name, key);
  }
  if (procedure != nullptr && state.modeCount < modeCapacity) {
    state.modes[state.modeCount++] =
        Mode{id, reinterpret_cast<ModeMessageProcedure>(procedure), name, key};
  }
  return id;
}

int registerModeToday(const char* name, uint32_t key, bool contextSet, void* procedure) {
  const int id = state.nextModeId++;
  if (state.recording) {
    traceLine::registerModeToday(traceOut, name, key, contextSet);
  }
  if (procedure != nullptr && state.modeCount < modeCapacity) {
    state.modes[state.modeCount++] =
        Mode{id, reinterpret_cast<ModeMessageProcedure>(procedure), name, static_cast<int>(key)};
  }
  return id;
}

// Today's host takes the request through its own pointer in the base; an object it has not
// adopted has none, and the request goes nowhere.
void invalidateDisplay(const void* object) {
  int display = -1;
  for (int k = 0; k < state.displayCount && display < 0; ++k) {
    if (state.displays[k].object == object) {
      display = k;
    }
  }
  if (state.recording) {
    traceLine::invalidateDisplay(traceOut, display);
  }
  if (display >= 0) {
    state.displays[display].redrawAskedFor = true;
  }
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

void writeScenarioString(void* scenario, const char* item, const char* value) {
  if (state.recording) {
    traceLine::writeScenarioString(traceOut, item, value);
  }
  writeScenarioItem(*static_cast<Scenario*>(scenario), item, value);
}

void writeScenarioInt(void* scenario, const char* item, int value) {
  if (state.recording) {
    traceLine::writeScenarioInt(traceOut, item, value);
  }
  writeScenarioNumber(*static_cast<Scenario*>(scenario), item, value);
}

bool readScenarioLine(void* scenario, char** line) {
  const char* read = nullptr;
  const bool more = readScenarioLine(*static_cast<Scenario*>(scenario), &read);
  if (state.recording) {
    traceLine::readScenarioLine(traceOut, more, read);
  }
  *line = const_cast<char*>(read);  // the host's buffer: the mode reads it, never keeps it
  return more;
}

void displayConstructed(uint32_t width, uint32_t height) {
  state.constructedWidth = width;
  state.constructedHeight = height;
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
  checkStackWalk();
  if (state.recording) {
    traceLine::title(traceOut, text);
  }
  drawTitle(static_cast<HDC>(hdc), text, height);
}

void sketchpadTitle(void* skp, const char* text, uint32_t height) {
  checkStackWalk();
  if (state.recording) {
    traceLine::sketchpadTitle(traceOut, text);
  }
  // The host's own drawing on the Sketchpad's device context, as for MFD::Title.
  const HDC hdc = skp != nullptr
                      ? static_cast<WineSketchpad*>(static_cast<oapi::Sketchpad*>(skp))->hdc
                      : nullptr;
  drawSketchpadTitle(hdc, text, height);
}

void fail(const char* what) {
  errorOut.text("orbiter: ").text(what).line();
  flushOutput();  // the trace so far first, then the message
  ExitProcess(exitBrokenHost);
}

}  // namespace hostCalls
