// Files on Windows: the module's paths already use the system's "\" separator.
#include "platform/file.h"

#include "platform/win32/system.h"

namespace {

HANDLE handleOf(const PlatformFile* file) {
  return reinterpret_cast<HANDLE>(file->handle);
}

bool isFolder(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(file, &information) == FALSE) {
    return true;  // what cannot be told apart from a folder is not read
  }
  return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool platformOpenFile(const char* path, PlatformFile* file) {
  // Read access only, as an existing file (never created), and others may read and write it.
  HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  // Only a file on a disk is read: a pipe, the console or another device (a reserved name such as
  // CON opens one in any folder) could keep a read waiting for ever.
  if (GetFileType(handle) != FILE_TYPE_DISK || isFolder(handle)) {
    CloseHandle(handle);
    return false;
  }
  file->handle = reinterpret_cast<intptr_t>(handle);
  return true;
}

int32_t platformReadFile(PlatformFile* file, uint8_t* buffer, int32_t capacity) {
  DWORD read = 0;
  if (ReadFile(handleOf(file), buffer, static_cast<DWORD>(capacity), &read, nullptr) == FALSE) {
    return -1;
  }
  return static_cast<int32_t>(read);
}

void platformCloseFile(PlatformFile* file) {
  CloseHandle(handleOf(file));
  file->handle = reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE);
}
