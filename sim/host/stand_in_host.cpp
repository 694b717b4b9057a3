// The Linux stand-in host: loading the module with the dynamic loader and driving its displays.
#include "sim/host/stand_in_host.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "sim/host/device_context.h"
#include "sim/kernel/host_constants.h"
#include "tools/authoring/regular_file.h"

namespace {

StandInHost* activeHost = nullptr;

HostCallListener silentListener;

template <typename Entry>
Entry entryPoint(void* library, const char* name) {
  return reinterpret_cast<Entry>(dlsym(library, name));
}

}  // namespace

std::string defaultModulePath() {
  std::error_code failure;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
  const std::filesystem::path folder = failure ? std::filesystem::path(".") : program.parent_path();
  const std::filesystem::path beside = folder / "Tarnwick.so";
  const std::filesystem::path installed = folder / ".." / "lib" / "tarnwick" / "Tarnwick.so";
  if (!std::filesystem::exists(beside) && std::filesystem::exists(installed)) {
    return installed.lexically_normal().string();
  }
  return beside.string();
}

StandInHost::StandInHost(HostCallListener* listener)
    : listener_(listener != nullptr ? listener : &silentListener) {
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
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : "cannot load " + modulePath;
    return false;
  }
  const auto init = entryPoint<InitEntry>(library, "opcDLLInit");
  const auto exitEntry = entryPoint<InitEntry>(library, "opcDLLExit");
  const auto version = entryPoint<VersionEntry>(library, "GetModuleVersion");
  if (init == nullptr || exitEntry == nullptr || version == nullptr) {
    *error = modulePath + " lacks one of opcDLLInit, opcDLLExit and GetModuleVersion";
    dlclose(library);
    modes_.clear();
    return false;
  }
  Dl_info where;
  moduleHandle_ = dladdr(reinterpret_cast<void*>(init), &where) != 0
                      ? static_cast<HINSTANCE>(where.dli_fbase)
                      : nullptr;
  library_ = library;
  versionEntry_ = version;
  init(moduleHandle_);
  return true;
}

void StandInHost::unload() {
  if (!loaded()) {
    return;
  }
  closeAllDisplays();
  inputBox_.reset();
  dlclose(library_);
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
  const MODE_RESULT result =
      modes_.front().procedure(message, 0, wordParameter, reinterpret_cast<LPARAM>(vessel()));
  if (result == 0) {
    return std::nullopt;
  }
  displays_.push_back(reinterpret_cast<MFD*>(result));
  return displaysOpened() - 1;
}

std::optional<int> StandInHost::openDisplay(uint16_t width, uint16_t height) {
  return sendModeMessage(modeMessageOpened, static_cast<WPARAM>(height) << 16 | width);
}

bool StandInHost::isOpen(int display) const {
  return display >= 0 && display < displaysOpened() && displays_[display] != nullptr;
}

MFD& StandInHost::display(int display) const {
  if (!isOpen(display)) {
    throw std::out_of_range("display " + std::to_string(display) + " is not open");
  }
  return *displays_[display];
}

void StandInHost::closeDisplay(int display) {
  MFD* object = &this->display(display);
  displays_[display] = nullptr;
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
  DeviceContext context(surface);
  surface.beginFrame();
  object.Redraw(&context);
  surface.endFrame();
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

int StandInHost::handleRegisterMode(const MFDMODESPEC& registration) {
  const int id = nextModeId_++;
  listener().registerMode(registration.name, registration.key, id);
  if (registration.msgproc != nullptr) {
    modes_.push_back(Mode{id, registration.msgproc});
  }
  return id;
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
