// Replacing a file on Windows: a temporary file beside the target, flushed to the disk, then moved
// over the target in one step (MoveFileEx).
#include "tools/authoring/replace_file.h"

#include <windows.h>

#include "tools/authoring/win32/system_reason.h"

namespace {

// The target's folder as a prefix of the path, separator included: "" for the current folder,
// "C:" for the current folder of drive C.
std::string folderPrefixOf(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  if (separator != std::string::npos) {
    return path.substr(0, separator + 1);
  }
  if (path.size() >= 2 && path[1] == ':') {
    return path.substr(0, 2);
  }
  return "";
}

std::string folderNameOf(const std::string& prefix) {
  return prefix.empty() ? "." : prefix;
}

bool writeWhole(HANDLE file, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const size_t left = bytes.size() - written;
    const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
    DWORD count = 0;
    if (WriteFile(file, bytes.data() + written, chunk, &count, nullptr) == FALSE || count == 0) {
      return false;
    }
    written += count;
  }
  return true;
}

bool fail(const std::string& what, DWORD code, std::string* reason) {
  *reason = what + ": " + systemReason(code);
  return false;
}

// A name of this process's own in the folder; CREATE_NEW refuses one that is taken.
HANDLE createTemporary(const std::string& prefix, std::string* name, DWORD* error) {
  static unsigned attempt = 0;
  for (int tries = 0; tries < 100; ++tries) {
    *name = prefix + ".tarnwick-fix-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(attempt++);
    const HANDLE file = CreateFileA(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      return file;
    }
    *error = GetLastError();
    if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool replaceFile(const std::string& target, const std::string& bytes, std::string* reason) {
  const std::string prefix = folderPrefixOf(target);
  std::string temporary;
  DWORD error = 0;
  const HANDLE file = createTemporary(prefix, &temporary, &error);
  if (file == INVALID_HANDLE_VALUE) {
    return fail("cannot make a temporary file in " + folderNameOf(prefix), error, reason);
  }
  bool written = writeWhole(file, bytes) && FlushFileBuffers(file) != FALSE;
  error = GetLastError();
  if (CloseHandle(file) == FALSE && written) {
    written = false;
    error = GetLastError();
  }
  if (!written) {
    DeleteFileA(temporary.c_str());
    return fail("cannot write " + temporary, error, reason);
  }
  // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
  if (MoveFileExA(temporary.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == FALSE) {
    error = GetLastError();
    DeleteFileA(temporary.c_str());
    return fail("cannot rename " + temporary + " to " + target, error, reason);
  }
  return true;
}
