// The Linux stand-in host: loading the module with the dynamic loader and driving its displays.
#include "sim/host/stand_in_host.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "sim/host/device_context.h"
#include "sim/host/sketchpad.h"
#include "sim/kernel/scenario.h"
#include "tools/authoring/regular_file.h"

namespace {

StandInHost* activeHost = nullptr;

HostCallListener silentListener;

template <typename Entry>
Entry entryPoint(void* library, const char* name) {
  return reinterpret_cast<Entry>(dlsym(library, name));
}

// Today's host's dynamic_cast<MFD2*>, on the module's own type information: the type record that
// the virtual table points to, which names the display's class and its bases. A module built
// without such records has none there (null), and is taken for a plain MFD, as the host's failed
// cast is.
MFD2* asSketchpadDisplay(MFD* display) {
  const void* const* table = *reinterpret_cast<const void* const* const*>(display);
  if (table[-1] == nullptr) {
    return nullptr;
  }
  return dynamic_cast<MFD2*>(display);
}

// The library `name` beside the executable, else in ../lib/tarnwick/ relative to it; the first
// when neither exists.
std::string libraryBesideProgram(const char* name) {
  std::error_code failure;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
  const std::filesystem::path folder = failure ? std::filesystem::path(".") : program.parent_path();
  const std::filesystem::path beside = folder / name;
  const std::filesystem::path installed = folder / ".." / "lib" / "tarnwick" / name;
  if (!std::filesystem::exists(beside) && std::filesystem::exists(installed)) {
    return installed.lexically_normal().string();
  }
  return beside.string();
}

// Makes today's host's own exports known to every module loaded after it; null, with the reason
// in `error`, when its library cannot be loaded.
void* openTodaysHostLibrary(std::string* error) {
  const std::string path = todaysHostLibraryPath();
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    *error = "today's host's exports: " + (reason != nullptr ? std::string(reason) : path);
  }
  return library;
}

}  // namespace

std::string defaultModulePath() {
  return libraryBesideProgram("Tarnwick.so");
}

std::string todaysHostLibraryPath() {
  return libraryBesideProgram("tarnwick_todays_host.so");
}

void StandInHost::closeTodaysHostLibrary() {
  if (todaysHostLibrary_ != nullptr) {
    dlclose(todaysHostLibrary_);
    todaysHostLibrary_ = nullptr;
  }
}

StandInHost::StandInHost(HostCallListener* listener, HostStyle style)
    : listener_(listener != nullptr ? listener : &silentListener), style_(style) {
  if (activeHost != nullptr) {
    throw std::logic_error("only one stand-in host may exist at a time");
  }
  activeHost = this;
}

StandInHost::~StandInHost() {
  unload();
  activeHost = nullptr;
}

StandInHost* StandInHost::active() {
  return activeHost;
}

VESSEL* StandInHost::vessel() {
  return reinterpret_cast<VESSEL*>(vesselStandIn);
}

bool StandInHost::load(const std::string& modulePath, std::string* error) {
  if (loaded()) {
    *error = "a module is loaded already";
    return false;
  }
  // A path without a slash would be looked up in the loader's search path instead of the folder.
  const std::string path =
      modulePath.find('/') == std::string::npos ? "./" + modulePath : modulePath;
  // The loader would wait on a FIFO and read a device without end: the file is first opened the
  // tools' bounded way and must be a regular one. It is then loaded by its path rather than by
  // /proc/self/fd/N, so that the module's own name for itself (which it looks its exports up by)
  // stays a real path after the descriptor is closed.
  RegularFile file = openRegularFile(path);
  closeRegularFile(&file);
  if (file.fault != FileFault::none) {
    *error = modulePath + ": " + file.reason;
    return false;
  }
  if (style_ == HostStyle::current) {
    todaysHostLibrary_ = openTodaysHostLibrary(error);
    if (todaysHostLibrary_ == nullptr) {
      return false;
    }
  }
  loadingPath_ = &path;
  startedInInitLib_ = false;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  loadingPath_ = nullptr;
  if (library == nullptr) {
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : "cannot load " + modulePath;
    closeTodaysHostLibrary();
    return false;
  }
  const auto init = entryPoint<InitEntry>(library, "opcDLLInit");
  const auto exitEntry = entryPoint<InitEntry>(library, "opcDLLExit");
  const auto version = entryPoint<VersionEntry>(library, "GetModuleVersion");
  if (init == nullptr || exitEntry == nullptr || version == nullptr) {
    *error = modulePath + " lacks one of opcDLLInit, opcDLLExit and GetModuleVersion";
    dlclose(library);
    closeTodaysHostLibrary();
    modes_.clear();
    return false;
  }
  Dl_info where;
  moduleHandle_ = dladdr(reinterpret_cast<void*>(init), &where) != 0
                      ? static_cast<HINSTANCE>(where.dli_fbase)
                      : nullptr;
  library_ = library;
  versionEntry_ = version;
  if (style_ == HostStyle::legacy) {
    init(moduleHandle_);
  }
  return true;
}

void StandInHost::handleInitLib(HINSTANCE module) {
  listener().initLib(module);
  if (style_ != HostStyle::current || loadingPath_ == nullptr || startedInInitLib_) {
    return;
  }
  // Still inside the module's attach: the loader already knows the module, so it can be opened
  // again without loading it.
  void* self = dlopen(loadingPath_->c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (self == nullptr) {
    return;
  }
  const auto version = entryPoint<VersionEntry>(self, "GetModuleVersion");
  const auto init = entryPoint<InitEntry>(self, "opcDLLInit");
  if (version != nullptr && init != nullptr) {
    startedInInitLib_ = true;
    version();  // for the host's log
    init(module);
  }
  dlclose(self);
}

void StandInHost::unload() {
  if (!loaded()) {
    return;
  }
  closeAllDisplays();
  inputBox_.reset();
  dlclose(library_);
  closeTodaysHostLibrary();
  library_ = nullptr;
  moduleHandle_ = nullptr;
  versionEntry_ = nullptr;
  // The module unregisters its mode at detach; a mode it left behind is gone with it all the same.
  modes_.clear();
}

int StandInHost::moduleVersion() {
  return versionEntry_ != nullptr ? versionEntry_() : 0;
}

std::optional<int> StandInHost::sendModeMessage(UINT message, WPARAM wordParameter) {
  if (!hasMode()) {
    throw std::logic_error("no display mode is registered");
  }
  return adopt(
      modes_.front().procedure(message, 0, wordParameter, reinterpret_cast<LPARAM>(vessel())));
}

std::optional<int> StandInHost::openDisplay(uint16_t width, uint16_t height) {
  return open(width, height, true);
}

std::optional<int> StandInHost::openDisplayFromScenario(uint16_t width, uint16_t height) {
  return open(width, height, false);
}

std::optional<int> StandInHost::open(uint16_t width, uint16_t height, bool recall) {
  const WPARAM size = static_cast<WPARAM>(height) << 16 | width;
  if (style_ == HostStyle::legacy) {
    if (!hasMode()) {
      throw std::logic_error("no display mode is registered");
    }
    return adopt(
        modes_.front().procedure(modeMessageOpened, 0, size, reinterpret_cast<LPARAM>(vessel())),
        recall);
  }
  if (!hasMode()) {
    throw std::logic_error("no display mode is registered");
  }
  const Mode& mode = modes_.front();
  MFDMODESPECEX record = {mode.name.c_str(), static_cast<DWORD>(mode.key), nullptr, mode.procedure};
  MFDMODEOPENSPEC opening = {width, height, &record};
  const MODE_RESULT made =
      mode.procedure(modeMessageOpenedExtended, 0, reinterpret_cast<WPARAM>(&opening),
                     reinterpret_cast<LPARAM>(vessel()));
  if (made != 0) {
    return adopt(made, recall);
  }
  return adopt(mode.procedure(modeMessageOpened, 0, size, reinterpret_cast<LPARAM>(vessel())),
               recall);
}

std::optional<int> StandInHost::adopt(MODE_RESULT result, bool recall) {
  if (result == 0) {
    return std::nullopt;
  }
  MFD* object = reinterpret_cast<MFD*>(result);
  Display display{object, nullptr, false};
  if (style_ == HostStyle::current) {
    display.drawnBySketchpad = asSketchpadDisplay(object);
    writeHostBaseFields(object);
    if (recall) {
      object->RecallStatus();
    }
  }
  displays_.push_back(display);
  return displaysOpened() - 1;
}

bool StandInHost::isOpen(int display) const {
  return display >= 0 && display < displaysOpened() && displays_[display].object != nullptr;
}

MFD& StandInHost::display(int display) const {
  if (!isOpen(display)) {
    throw std::out_of_range("display " + std::to_string(display) + " is not open");
  }
  return *displays_[display].object;
}

void StandInHost::closeDisplay(int display) {
  MFD* object = &this->display(display);
  displays_[display] = Display{nullptr, nullptr, false};
  if (style_ == HostStyle::current) {
    object->StoreStatus();
  }
  delete object;  // the module's own destructor and allocator
}

void StandInHost::closeAllDisplays() {
  for (int k = 0; k < displaysOpened(); ++k) {
    if (isOpen(k)) {
      closeDisplay(k);
    }
  }
}

void StandInHost::redraw(int display, Surface& surface) {
  MFD& object = this->display(display);
  displays_[display].redrawAskedFor = false;
  surface.beginFrame();
  if (style_ == HostStyle::legacy) {
    DeviceContext context(surface);
    object.Redraw(&context);
  } else if (MFD2* drawn = displays_[display].drawnBySketchpad) {
    surface.beginSketchpadFrame();
    StandInSketchpad sketchpad(surface);
    drawn->Update(&sketchpad);
  }
  surface.endFrame();
}

bool StandInHost::redrawAskedFor(int display) const {
  return isOpen(display) && displays_[display].redrawAskedFor;
}

bool StandInHost::key(int display, DWORD code) {
  return this->display(display).ConsumeKeyBuffered(code);
}

bool StandInHost::button(int display, int button, int event) {
  return this->display(display).ConsumeButton(button, event);
}

const char* StandInHost::label(int display, int button) {
  return this->display(display).ButtonLabel(button);
}

int StandInHost::menu(int display, const MFDBUTTONMENU** place) {
  return this->display(display).ButtonMenu(place);
}

bool StandInHost::answerInputBox(const std::string& entry) {
  if (!inputBox_) {
    throw std::logic_error("no input box is open");
  }
  // The box closes before its callback runs, so a callback that opens a new box keeps it.
  InputBox box = *inputBox_;
  inputBox_.reset();
  std::vector<char> text(entry.begin(), entry.end());
  text.push_back('\0');
  return box.callback(&box, text.data(), box.userData);
}

int StandInHost::addMode(const char* name, int key, ModeMessageProcedure procedure) {
  const int id = nextModeId_++;
  if (procedure != nullptr) {
    modes_.push_back(Mode{id, procedure, name != nullptr ? name : "", key});
  }
  return id;
}

int StandInHost::handleRegisterMode(const MFDMODESPEC& registration) {
  listener().registerMode(registration.name, registration.key, nextModeId_);
  return addMode(registration.name, registration.key, registration.msgproc);
}

int StandInHost::handleRegisterModeToday(const MFDMODESPECEX& registration) {
  listener().registerModeToday(registration.name, registration.key, registration.context != nullptr,
                               nextModeId_);
  return addMode(registration.name, static_cast<int>(registration.key), registration.msgproc);
}

// Today's host takes the request through its own pointer in the base; an object it has not
// adopted has none, and the request goes nowhere.
void StandInHost::handleInvalidateDisplay(const MFD* object) {
  int display = -1;
  for (int k = 0; k < displaysOpened() && display < 0; ++k) {
    if (displays_[k].object == object) {
      display = k;
    }
  }
  listener().invalidateDisplay(display);
  if (display >= 0) {
    displays_[display].redrawAskedFor = true;
  }
}

bool StandInHost::handleUnregisterMode(int id) {
  listener().unregisterMode(id);
  for (auto mode = modes_.begin(); mode != modes_.end(); ++mode) {
    if (mode->id == id) {
      modes_.erase(mode);
      return true;
    }
  }
  return false;
}

int StandInHost::handleDate2Int(const char* date) {
  listener().date2Int(date);
  return dateToInteger(date);
}

void StandInHost::handleOpenInputBox(const char* title, InputBoxCallback callback,
                                     const char* initialText, int visibleLength, void* userData) {
  listener().openInputBox(title, initialText, visibleLength);
  if (callback == nullptr) {
    return;  // nobody could hear the answer
  }
  InputBox box;
  box.title = title != nullptr ? title : "";
  if (initialText != nullptr) {
    box.initialText = initialText;
  }
  box.visibleLength = visibleLength;
  box.callback = callback;
  box.userData = userData;
  inputBox_ = box;  // a second box replaces the first: the host shows one at a time
}

void StandInHost::handleWriteScenarioString(void* scenario, const char* item, const char* value) {
  listener().writeScenarioString(item, value);
  writeScenarioItem(*static_cast<Scenario*>(scenario), item, value);
}

void StandInHost::handleWriteScenarioInt(void* scenario, const char* item, int value) {
  listener().writeScenarioInt(item, value);
  writeScenarioNumber(*static_cast<Scenario*>(scenario), item, value);
}

bool StandInHost::handleReadScenarioLine(void* scenario, char** line) {
  const char* read = nullptr;
  const bool more = readScenarioLine(*static_cast<Scenario*>(scenario), &read);
  listener().readScenarioLine(more, read);
  // The host's buffer, which the mode may read but not keep.
  *line = const_cast<char*>(read);
  return more;
}
