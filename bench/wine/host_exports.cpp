// The host interface as the Wine bench host exports it to the module, under the names the
// module's import library gives them. It records nothing: it keeps what the module hands over and
// draws the title the way the Wine test host does, so a frame costs what it costs there.
#define TARNWICK_HOST_SIDE
#include "bench/wine/bench_host.h"
#include "boundary/host_api.h"
#include "standin/kernel/host_date.h"
#include "standin/wine/system.h"

namespace {

constexpr COLORREF titleColour = 0x808080;
constexpr int titleLeft = 3;
constexpr int titleRise = 16;

}  // namespace

namespace benchHost {

Mode mode = {false, nullptr};
InputBox inputBox = {false, nullptr, nullptr};

}  // namespace benchHost

void InitLib(HINSTANCE /*module*/) {}

int oapiRegisterMFDMode(MFDMODESPEC& registration) {
  benchHost::mode = benchHost::Mode{registration.msgproc != nullptr, registration.msgproc};
  return 1;
}

bool oapiUnregisterMFDMode(int /*mode*/) {
  benchHost::mode = benchHost::Mode{false, nullptr};
  return true;
}

void oapiOpenInputBox(const char* /*title*/, InputBoxCallback callback, const char* /*initialText*/,
                      int /*visibleLength*/, void* userData) {
  benchHost::inputBox = benchHost::InputBox{callback != nullptr, callback, userData};
}

int Date2Int(char* date) {
  return dateToInteger(date);
}

MFD::MFD(DWORD width, DWORD height, VESSEL* vessel)
    : width_(width), height_(height), vessel_(vessel), hostReserved_{} {}

MFD::~MFD() {}

void MFD::Title(HDC hdc, const char* title) const {
  if (hdc == nullptr || title == nullptr) {
    return;
  }
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, titleColour);
  int length = 0;
  while (title[length] != '\0') {
    ++length;
  }
  TextOutA(hdc, titleLeft, static_cast<int>(height_) - titleRise, title, length);
}
