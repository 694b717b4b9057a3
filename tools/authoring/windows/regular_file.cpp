// Opening and reading a given file on Windows through the module's own file layer, so that a path
// opens for the tools exactly as it opens for the DLL; only the reasons for a refusal are the
// tools' own.
#include "tools/authoring/regular_file.h"

#include <windows.h>

#include "platform/file.h"
#include "tools/authoring/windows/system_reason.h"

namespace {

const char* kindOf(DWORD fileType) {
  switch (fileType) {
    case FILE_TYPE_CHAR:
      return "a character device";
    case FILE_TYPE_PIPE:
      return "a pipe";
    default:
      return "an unknown kind of file";
  }
}

// The module's file layer only says no (to a folder, a pipe or a device as to a missing file);
// opening the path once more, without reading, tells why.
void explainRefusal(const std::string& path, RegularFile* file) {
  file->fault = FileFault::cannotOpen;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    file->fault = FileFault::folder;
    file->reason = "it is a folder";
    return;
  }
  const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      file->fault = FileFault::missing;
    }
    file->reason = systemReason(error);
    return;
  }
  const DWORD fileType = GetFileType(handle);
  CloseHandle(handle);
  if (fileType != FILE_TYPE_DISK) {
    file->fault = FileFault::notRegular;
    file->reason = std::string("it is ") + kindOf(fileType) + ", not a regular file";
    return;
  }
  file->reason = "the module cannot read it";
}

}  // namespace

RegularFile openRegularFile(const std::string& path) {
  RegularFile file;
  PlatformFile opened;
  if (!platformOpenFile(path.c_str(), &opened)) {
    explainRefusal(path, &file);
    return file;
  }
  file.fault = FileFault::none;
  file.handle = opened.handle;
  return file;
}

void closeRegularFile(RegularFile* file) {
  if (file->fault == FileFault::none && file->handle != -1) {
    PlatformFile opened{file->handle, -1};
    platformCloseFile(&opened);
    file->handle = -1;
  }
}

int64_t readSome(RegularFile* file, char* buffer, size_t capacity, std::string* reason) {
  // Only the handle is kept between reads, so the layer does not know where the file ends (-1):
  // it reads until a read gives nothing.
  PlatformFile opened{file->handle, -1};
  const int32_t count =
      platformReadFile(&opened, reinterpret_cast<uint8_t*>(buffer), static_cast<int32_t>(capacity));
  if (count < 0) {
    *reason = systemReason(GetLastError());
  }
  return count;
}
