// A host linked straight to the display code, for what a trace cannot show: every allocation the
// module asks for (and the power to refuse it), each drawing call counted, each path opened.
#pragma once

#include <string>
#include <vector>

#include "boundary/host_api.h"

struct TestHost {
  int allocations = 0;  // moduleAllocate calls, refused ones included
  int releases = 0;     // moduleRelease calls with a block
  bool refuseAllocations = false;
  int titles = 0;
  int textCalls = 0;     // TextOutA
  int settingCalls = 0;  // SetBkMode, SetTextColor, SetBkColor
  std::vector<std::string> openedPaths;
  int inputBoxes = 0;
  std::vector<const MFD*> redrawRequests;  // MFD::InvalidateDisplay, by the object that asked

  void resetCounts() { *this = TestHost{}; }
};

extern TestHost testHost;

// Any non-null device context: the counting drawing calls never look behind it.
HDC testDeviceContext();
