// Files on Windows: the module's paths already use the system's "\" separator.
#include "platform/file.h"

#include "platform/win32/system.h"

namespace {

HANDLE handleOf(const PlatformFile* file) {
  return reinterpret_cast<HANDLE>(file->handle);
}

}  // namespace

bool platformOpenFile(const char* path, PlatformFile* file) {
  // Read access only, as an existing file (never created), and others may read and write it.
  // Without FILE_FLAG_BACKUP_SEMANTICS the system refuses to open a folder, so no separate check
  // is needed for one (a file-information query costs more than the whole read under Wine).
  HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  // Only a file on a disk is read: a pipe, the console or another device (a reserved name such as
  // CON opens one in any folder) could keep a read waiting for ever.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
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
  if (ReadFile(handleOf(file), buffer, static_cast<DWORD>(capacity), &read, nullptr) == FALSE) {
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
  CloseHandle(handleOf(file));
  file->handle = reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE);
}
