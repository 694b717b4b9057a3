// The host's side of host/host_api.h as this program exports it to the module, under the names
// the module's import library gives them: the host functions and the members of the base class
// MFD. The four text calls are the real gdi32's.
#define TARNWICK_HOST_SIDE
#include "boundary/host_api.h"
#include "sim/wine/host_calls.h"
#include "sim/wine/system.h"

namespace {

// The host's own title style: grey, at the foot of the display, so that it never hides the
// module's heading rows.
constexpr COLORREF titleColour = 0x808080;
constexpr int titleLeft = 3;
constexpr int titleRise = 16;

}  // namespace

void InitLib(HINSTANCE /*module*/) {
  hostCalls::initLib();
}

int oapiRegisterMFDMode(MFDMODESPEC& registration) {
  return hostCalls::registerMode(registration);
}

bool oapiUnregisterMFDMode(int mode) {
  return hostCalls::unregisterMode(mode);
}

void oapiOpenInputBox(const char* title, InputBoxCallback callback, const char* initialText,
                      int visibleLength, void* userData) {
  hostCalls::openInputBox(title, callback, initialText, visibleLength, userData);
}

int Date2Int(char* date) {
  hostCalls::date2Int(date);
  return dateToInteger(date);
}

MFD::MFD(DWORD width, DWORD height, VESSEL* vessel)
    : width_(width), height_(height), vessel_(vessel), hostReserved_{} {
  hostCalls::displayConstructed(width, height);
}

MFD::~MFD() {
  hostCalls::displayDestroyed();
}

void MFD::Title(HDC hdc, const char* title) const {
  hostCalls::title(title);
  if (hdc == nullptr || title == nullptr) {
    return;
  }
  // The host's own calls into gdi32, which the recording of the module's calls does not see.
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, titleColour);
  int length = 0;
  while (title[length] != '\0') {
    ++length;
  }
  TextOutA(hdc, titleLeft, static_cast<int>(height_) - titleRise, title, length);
}
