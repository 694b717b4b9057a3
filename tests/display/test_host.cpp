// The counting host of the linked display tests: allocator, file layer and host calls.
#include "tests/display/test_host.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/memory.h"
#include "platform/module.h"

TestHost testHost;

namespace {
int deviceContextStandIn = 0;
}

HDC testDeviceContext() {
  return reinterpret_cast<HDC>(&deviceContextStandIn);
}

// The module's allocator.
void* moduleAllocate(size_t bytes) {
  ++testHost.allocations;
  return testHost.refuseAllocations ? nullptr : malloc(bytes);
}

void moduleRelease(void* block) {
  if (block != nullptr) {
    ++testHost.releases;
  }
  free(block);
}

// The file layer: POSIX files, with every path the module asks for kept.
bool platformOpenFile(const char* path, PlatformFile* file) {
  testHost.openedPaths.push_back(path);
  std::string native = path;
  for (char& c : native) {
    c = c == '\\' ? '/' : c;
  }
  const int descriptor = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (descriptor >= 0) {
    close(descriptor);
    return false;  // a folder
  }
  file->handle = open(native.c_str(), O_RDONLY | O_CLOEXEC);
  return file->handle >= 0;
}

int32_t platformReadFile(PlatformFile* file, uint8_t* buffer, int32_t capacity) {
  return static_cast<int32_t>(
      read(static_cast<int>(file->handle), buffer, static_cast<size_t>(capacity)));
}

void platformCloseFile(PlatformFile* file) {
  close(static_cast<int>(file->handle));
}

void* platformFindOwnExport(HINSTANCE /*module*/, const char* /*name*/) {
  return nullptr;
}

// The host functions.
void InitLib(HINSTANCE /*module*/) {}
int oapiRegisterMFDMode(MFDMODESPEC& /*registration*/) {
  return 1;
}
bool oapiUnregisterMFDMode(int /*mode*/) {
  return true;
}
void oapiOpenInputBox(const char* /*title*/, InputBoxCallback /*callback*/,
                      const char* /*initialText*/, int /*visibleLength*/, void* /*userData*/) {
  ++testHost.inputBoxes;
}
// This host keeps no scenario: nothing is written, and a read finds the file's end.
void oapiWriteScenario_string(void* /*scenario*/, char* /*item*/, char* /*value*/) {}
void oapiWriteScenario_int(void* /*scenario*/, char* /*item*/, int /*value*/) {}
bool oapiReadScenario_nextline(void* /*scenario*/, char*& /*line*/) {
  return false;
}
int Date2Int(char* /*date*/) {
  return 20050206;
}

MFD::MFD(DWORD width, DWORD height, VESSEL* vessel)
    : width_(width), height_(height), vessel_(vessel), hostReserved_{} {}
MFD::~MFD() {}
void MFD::Title(HDC /*hdc*/, const char* /*title*/) const {
  ++testHost.titles;
}
void MFD2::Title(oapi::Sketchpad* /*skp*/, const char* /*title*/) const {
  ++testHost.titles;
}
// A host that takes requests for a redraw, as today's does.
void MFD::InvalidateDisplay() {
  testHost.redrawRequests.push_back(this);
}

// The drawing calls.
int SetBkMode(HDC /*hdc*/, int /*mode*/) {
  return ++testHost.settingCalls, 0;
}
COLORREF SetTextColor(HDC /*hdc*/, COLORREF /*colour*/) {
  return ++testHost.settingCalls, 0;
}
COLORREF SetBkColor(HDC /*hdc*/, COLORREF /*colour*/) {
  return ++testHost.settingCalls, 0;
}
int TextOutA(HDC /*hdc*/, int /*x*/, int /*y*/, const char* /*text*/, int /*count*/) {
  return ++testHost.textCalls, 1;
}
