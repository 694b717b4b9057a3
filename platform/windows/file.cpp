// Files on Windows: the module's paths already use the system's "\" separator.
#include "platform/file.h"

#include "platform/windows/file_calls.h"

namespace {

HANDLE handleOf(const PlatformFile* file) {
  return reinterpret_cast<HANDLE>(file->handle);
}

}  // namespace

// Read access only, as an existing file (never created), and others may read and write it.
// Without FILE_FLAG_BACKUP_SEMANTICS the system refuses to open a folder, so no separate check
// is needed for one (a file-information query costs more than the whole read under Wine).
HANDLE SYSTEM_CALL systemOpenFile(const char* path) {
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}
DWORD SYSTEM_CALL systemFileType(HANDLE file) {
  return GetFileType(file);
}
BOOL SYSTEM_CALL systemReadFile(HANDLE file, void* buffer, DWORD capacity, DWORD* read) {
  return ReadFile(file, buffer, capacity, read, nullptr);
}
BOOL SYSTEM_CALL systemCloseFile(HANDLE file) {
  return CloseHandle(file);
}

// Addresses of the layer's own functions, so the table is constant data that needs no code at
// start: an imported function's address is known only once the system has loaded the DLL.
#if !defined(TARNWICK_TEST_FILE_CALLS)
WindowsFileCalls windowsFileCalls = {systemOpenFile, systemFileType, systemReadFile,
                                     systemCloseFile};
#endif

bool platformOpenFile(const char* path, PlatformFile* file) {
  HANDLE handle = windowsFileCalls.openFile(path);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  // Only a file on a disk is read: a pipe, the console or another device (a reserved name such as
  // CON opens one in any folder) could keep a read waiting for ever.
  if (windowsFileCalls.fileType(handle) != FILE_TYPE_DISK) {
    windowsFileCalls.closeFile(handle);
    return false;
  }
  file->handle = reinterpret_cast<intptr_t>(handle);
  file->bytesLeft = -1;
  return true;
}

int32_t platformReadFile(PlatformFile* file, uint8_t* buffer, int32_t capacity) {
  if (file->bytesLeft == 0) {
    return 0;
  }
  DWORD read = 0;
  if (windowsFileCalls.readFile(handleOf(file), buffer, static_cast<DWORD>(capacity), &read) ==
      FALSE) {
    return -1;
  }
  // The open took only a file on a disk, and a read of one gives fewer bytes than asked only
  // where it meets the file's end: the read that would give nothing is spared (asking the size
  // at the open would cost a call of its own). What the file gains meanwhile is not read.
  if (read < static_cast<DWORD>(capacity)) {
    file->bytesLeft = 0;
  }
  return static_cast<int32_t>(read);
}

void platformCloseFile(PlatformFile* file) {
  windowsFileCalls.closeFile(handleOf(file));
  file->handle = reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE);
}
