// The host's side of boundary/host_api.h as this program exports it to the module: the host
// functions, the members of the base classes MFD and MFD2 and the four text calls of the drawing
// library. Each hands its call to the active stand-in host, or to the frame's device context or
// Sketchpad.
#include "boundary/host_api.h"
#include "sim/host/device_context.h"
#include "sim/host/sketchpad.h"
#include "sim/host/stand_in_host.h"

void InitLib(HINSTANCE module) {
  if (StandInHost* host = StandInHost::active()) {
    host->handleInitLib(module);
  }
}

int oapiRegisterMFDMode(MFDMODESPEC& registration) {
  StandInHost* host = StandInHost::active();
  return host != nullptr ? host->handleRegisterMode(registration) : 0;
}

bool oapiUnregisterMFDMode(int mode) {
  StandInHost* host = StandInHost::active();
  return host != nullptr && host->handleUnregisterMode(mode);
}

void oapiOpenInputBox(const char* title, InputBoxCallback callback, const char* initialText,
                      int visibleLength, void* userData) {
  if (StandInHost* host = StandInHost::active()) {
    host->handleOpenInputBox(title, callback, initialText, visibleLength, userData);
  }
}

int Date2Int(char* date) {
  StandInHost* host = StandInHost::active();
  return host != nullptr ? host->handleDate2Int(date) : dateToInteger(date);
}

void oapiWriteScenario_string(void* scenario, char* item, char* value) {
  if (StandInHost* host = StandInHost::active()) {
    host->handleWriteScenarioString(scenario, item, value);
  }
}

void oapiWriteScenario_int(void* scenario, char* item, int value) {
  if (StandInHost* host = StandInHost::active()) {
    host->handleWriteScenarioInt(scenario, item, value);
  }
}

bool oapiReadScenario_nextline(void* scenario, char*& line) {
  StandInHost* host = StandInHost::active();
  return host != nullptr && host->handleReadScenarioLine(scenario, &line);
}

MFD::MFD(DWORD width, DWORD height, VESSEL* vessel)
    : width_(width), height_(height), vessel_(vessel), hostReserved_{} {
  if (StandInHost* host = StandInHost::active()) {
    host->handleDisplayConstructed(width, height);
  }
}

MFD::~MFD() {
  if (StandInHost* host = StandInHost::active()) {
    host->handleDisplayDestroyed();
  }
}

void MFD::Title(HDC hdc, const char* title) const {
  if (hdc != nullptr) {
    hdc->title(title);
  }
}

// Every Sketchpad the module is handed is the stand-in's own.
void MFD2::Title(oapi::Sketchpad* skp, const char* title) const {
  if (skp != nullptr) {
    static_cast<StandInSketchpad*>(skp)->title(title);
  }
}

int SetBkMode(HDC hdc, int mode) {
  return hdc != nullptr ? hdc->setBackgroundMode(mode) : 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  return hdc != nullptr ? hdc->setTextColour(colour) : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
  return hdc != nullptr ? hdc->setBackgroundColour(colour) : 0;
}

int TextOutA(HDC hdc, int x, int y, const char* text, int count) {
  if (hdc == nullptr) {
    return 0;
  }
  hdc->textOut(x, y, text, count);
  return 1;
}
