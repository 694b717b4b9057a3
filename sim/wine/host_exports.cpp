// The host's side of boundary/host_api.h as this program exports it, under the decorated names of
// those declarations: the host functions and the members of the base classes MFD and MFD2, their
// defaults among them (sim/kernel/mfd_defaults.cpp). The four text calls are the real gdi32's.
#define TARNWICK_HOST_SIDE
#include "boundary/host_api.h"
#include "sim/kernel/host_date.h"
#include "sim/wine/host_calls.h"

namespace {

bool answerBox(void* callback, void* box, char* entry, void* userData) {
  return reinterpret_cast<InputBoxCallback>(callback)(box, entry, userData);
}

}  // namespace

void InitLib(HINSTANCE module) {
  hostCalls::initLib(module);
}

int oapiRegisterMFDMode(MFDMODESPEC& registration) {
  return hostCalls::registerMode(registration.name, registration.key,
                                 reinterpret_cast<void*>(registration.msgproc));
}

int oapiRegisterMFDMode(MFDMODESPECEX& registration) {
  return hostCalls::registerModeToday(registration.name, registration.key,
                                      registration.context != nullptr,
                                      reinterpret_cast<void*>(registration.msgproc));
}

bool oapiUnregisterMFDMode(int mode) {
  return hostCalls::unregisterMode(mode);
}

void oapiOpenInputBox(const char* title, InputBoxCallback callback, const char* initialText,
                      int visibleLength, void* userData) {
  hostCalls::openInputBox(title, answerBox, reinterpret_cast<void*>(callback), initialText,
                          visibleLength, userData);
}

int Date2Int(char* date) {
  hostCalls::date2Int(date);
  return dateToInteger(date);
}

void oapiWriteScenario_string(void* scenario, char* item, char* value) {
  hostCalls::writeScenarioString(scenario, item, value);
}

void oapiWriteScenario_int(void* scenario, char* item, int value) {
  hostCalls::writeScenarioInt(scenario, item, value);
}

bool oapiReadScenario_nextline(void* scenario, char*& line) {
  return hostCalls::readScenarioLine(scenario, &line);
}

MFD::MFD(DWORD width, DWORD height, VESSEL* vessel)
    : width_(width), height_(height), vessel_(vessel), hostReserved_{} {
  hostCalls::displayConstructed(width, height);
}

MFD::~MFD() {
  hostCalls::displayDestroyed();
}

void MFD::Title(HDC hdc, const char* title) const {
  hostCalls::title(hdc, title, height_);
}

void MFD2::Title(oapi::Sketchpad* skp, const char* title) const {
  hostCalls::sketchpadTitle(skp, title, height_);
}

void MFD::InvalidateDisplay() {
  hostCalls::invalidateDisplay(this);
}

hostCalls::TodaysExports hostCalls::todaysHostOnlyExports() {
  int (*registration)(MFDMODESPECEX&) = oapiRegisterMFDMode;
  void (MFD::*request)() = &MFD::InvalidateDisplay;
  // A member function of a class without virtual bases is its code's address in the Microsoft ABI.
  const void* requestAddress = nullptr;
  __builtin_memcpy(&requestAddress, &request, sizeof requestAddress);
  return TodaysExports{{reinterpret_cast<const void*>(registration), requestAddress}, 2};
}
