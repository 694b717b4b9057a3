// The Windows calls of the Wine bench host beyond the Wine test host's (standin/wine/system.h, on
// the module's platform/windows/system.h), listed for the import library in
// platform/windows/kernel32.def.
#pragma once

#include "standin/wine/system.h"

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
};
static_assert(sizeof(BY_HANDLE_FILE_INFORMATION) == 52, "the system's record layout");

// The attributes and times alone, without the volume's serial number.
struct FILE_BASIC_INFO {
  int64_t CreationTime;
  int64_t LastAccessTime;
  int64_t LastWriteTime;
  int64_t ChangeTime;
  DWORD FileAttributes;
};
constexpr int FileBasicInfo = 0;
static_assert(sizeof(FILE_BASIC_INFO) == 40, "the system's record layout");

SYSTEM_API BOOL SYSTEM_CALL GetFileInformationByHandleEx(HANDLE file, int informationClass,
                                                         void* information, DWORD size);
SYSTEM_API BOOL SYSTEM_CALL QueryPerformanceCounter(int64_t* count);
SYSTEM_API BOOL SYSTEM_CALL QueryPerformanceFrequency(int64_t* frequency);
SYSTEM_API BOOL SYSTEM_CALL GetFileInformationByHandle(HANDLE file,
                                                       BY_HANDLE_FILE_INFORMATION* information);
