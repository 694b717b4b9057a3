// Replacing a file on Windows: a temporary file beside the target, flushed to the disk, then moved
// over the target in one step (MoveFileEx).
#include "tools/authoring/replace_file.h"

#include <windows.h>

#include "tools/authoring/windows/system_reason.h"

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

// The folder for a message: without its closing separator, unless it is a drive's root.
std::string folderNameOf(const std::string& prefix) {
  if (prefix.empty()) {
    return ".";
  }
  const bool endsInSeparator = prefix.back() == '\\' || prefix.back() == '/';
  const bool isRoot = prefix.size() == 1 || (prefix.size() == 3 && prefix[1] == ':');
  return endsInSeparator && !isRoot ? prefix.substr(0, prefix.size() - 1) : prefix;
}

bool writeWhole(HANDLE file, const char* bytes, size_t size) {
  size_t written = 0;
  while (written < size) {
    const size_t left = size - written;
    const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
    DWORD count = 0;
    if (WriteFile(file, bytes + written, chunk, &count, nullptr) == FALSE || count == 0) {
      return false;
    }
    written += count;
  }
  return true;
}

bool fail(const std::string& what, DWORD code, std::string* reason, std::string* why = nullptr) {
  if (why != nullptr) {
    *why = systemReason(code);
  }
  *reason = what + ": " + systemReason(code);
  return false;
}

// A name of this process's own in the folder; CREATE_NEW refuses one that is taken.
HANDLE createTemporary(const std::string& prefix, size_t targetNameLength, std::string* name,
                       DWORD* error) {
  static unsigned attempt = 0;
  // No longer than the target's own name (but two characters at least, nine at most), so that it
  // fits wherever the target fits, under MAX_PATH too.
  const size_t length = targetNameLength < 2 ? 2 : targetNameLength > 9 ? 9 : targetNameLength;
  for (int tries = 0; tries < 100; ++tries) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned seed = GetCurrentProcessId() * 2654435761u + GetTickCount() + ++attempt * 40503u;
    *name = prefix + "~";
    for (size_t k = 1; k < length; ++k, seed = seed / 36 + (seed % 36) * 2246822519u) {
      *name += digits[seed % 36];
    }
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

// The temporary file that a Ctrl+C, a closed console or a log-off removes before the process
// ends: the console calls the handler on a thread of its own, so only these two values are shared.
HANDLE pendingHandle = INVALID_HANDLE_VALUE;
char pendingName[MAX_PATH + 1];

BOOL WINAPI removePendingTemporary(DWORD) {
  const HANDLE file =
      static_cast<HANDLE>(InterlockedExchangePointer(&pendingHandle, INVALID_HANDLE_VALUE));
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    DeleteFileA(pendingName);
  }
  return FALSE;  // the process ends as it would have
}

void guardTemporary(const std::string& name, HANDLE file) {
  lstrcpynA(pendingName, name.c_str(), sizeof pendingName);
  InterlockedExchangePointer(&pendingHandle, file);
  SetConsoleCtrlHandler(removePendingTemporary, TRUE);
}

// Gives false when the handler has taken the file (the process is ending).
bool releaseTemporary() {
  SetConsoleCtrlHandler(removePendingTemporary, FALSE);
  return InterlockedExchangePointer(&pendingHandle, INVALID_HANDLE_VALUE) != INVALID_HANDLE_VALUE;
}

// What is at the target now: nothing, or a file on a disk whose attributes are kept. A folder, and
// a device such as NUL or CON (which every folder seems to hold), is refused.
bool inspectTarget(Replacement* replacement, std::string* reason) {
  const DWORD attributes = GetFileAttributesA(replacement->target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // A missing folder is named by the temporary file that cannot be made in it.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return true;
    }
    return fail("cannot look at " + replacement->target, error, reason, &replacement->why);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return refuseReplacing(replacement->target, "a folder", replacement, reason);
  }
  const HANDLE file = CreateFileA(replacement->target.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    const DWORD fileType = GetFileType(file);
    CloseHandle(file);
    if (fileType != FILE_TYPE_DISK) {
      return refuseReplacing(replacement->target, "a device", replacement, reason);
    }
  }
  replacement->existed = true;
  replacement->mode = attributes;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExA(replacement->target.c_str(), GetFileExInfoStandard, &data) != FALSE) {
    replacement->size = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    replacement->changedSeconds =
        (static_cast<int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
        data.ftLastWriteTime.dwLowDateTime;
  }
  return true;
}

}  // namespace

// Whether the target still holds what was read when the replacement began: its size, its time
// of last writing and its bytes.
bool unchangedSinceRead(const Replacement& replacement, std::string* reason) {
  *reason = replacement.target +
            " changed while it was being fixed (another program wrote it after it was read)";
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExA(replacement.target.c_str(), GetFileExInfoStandard, &data) == FALSE ||
      ((static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) != replacement.size ||
      ((static_cast<int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
       data.ftLastWriteTime.dwLowDateTime) != replacement.changedSeconds) {
    return false;
  }
  const HANDLE file = CreateFileA(replacement.target.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  std::string now(replacement.bytesRead.size() + 1, '\0');
  DWORD got = 0;
  const BOOL read = ReadFile(file, &now[0], static_cast<DWORD>(now.size()), &got, nullptr);
  CloseHandle(file);
  now.resize(got);
  return read != FALSE && now == replacement.bytesRead;
}

bool beginReplacementOfTarget(Replacement* replacement, std::string* reason) {
  if (!inspectTarget(replacement, reason)) {
    return false;
  }
  const std::string prefix = folderPrefixOf(replacement->target);
  DWORD error = 0;
  const HANDLE file = createTemporary(prefix, replacement->target.size() - prefix.size(),
                                      &replacement->temporary, &error);
  if (file == INVALID_HANDLE_VALUE) {
    replacement->temporary.clear();
    return fail("cannot make a temporary file in " + folderNameOf(prefix), error, reason,
                &replacement->why);
  }
  replacement->handle = reinterpret_cast<intptr_t>(file);
  guardTemporary(replacement->temporary, file);
  return true;
}

bool writeReplacement(Replacement* replacement, const void* bytes, size_t count,
                      std::string* reason) {
  if (!writeWhole(reinterpret_cast<HANDLE>(replacement->handle), static_cast<const char*>(bytes),
                  count)) {
    return fail("cannot write " + replacement->temporary, GetLastError(), reason);
  }
  return true;
}

void removePendingTemporary() {
  SetConsoleCtrlHandler(removePendingTemporary, FALSE);
  removePendingTemporary(0);
}

void abandonReplacement(Replacement* replacement) {
  if (replacement->handle != -1) {
    if (releaseTemporary()) {
      CloseHandle(reinterpret_cast<HANDLE>(replacement->handle));
    }
    replacement->handle = -1;
  }
  if (!replacement->temporary.empty()) {
    DeleteFileA(replacement->temporary.c_str());
    replacement->temporary.clear();
  }
}

bool commitReplacement(Replacement* replacement, std::string* reason) {
  const HANDLE file = reinterpret_cast<HANDLE>(replacement->handle);
  if (!releaseTemporary()) {
    replacement->handle = -1;
    *reason = "interrupted";
    return false;  // the handler has removed the file; the process is ending
  }
  bool written = FlushFileBuffers(file) != FALSE;
  DWORD error = GetLastError();
  replacement->handle = -1;
  if (CloseHandle(file) == FALSE && written) {
    written = false;
    error = GetLastError();
  }
  if (!written) {
    fail("cannot write " + replacement->temporary, error, reason);
    abandonReplacement(replacement);
    return false;
  }
  if (!stillTheFileRead(replacement, reason)) {
    return false;
  }
  // The new file gets the old one's attributes once it is in place. A read-only file, which the
  // move itself may not replace, is made writable just for the move and read-only again after.
  const DWORD readOnly = FILE_ATTRIBUTE_READONLY;
  const bool wasReadOnly = replacement->existed && (replacement->mode & readOnly) != 0;
  if (wasReadOnly) {
    SetFileAttributesA(replacement->target.c_str(), replacement->mode & ~readOnly);
  }
  // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
  if (MoveFileExA(replacement->temporary.c_str(), replacement->target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == FALSE) {
    error = GetLastError();
    if (wasReadOnly) {
      SetFileAttributesA(replacement->target.c_str(), replacement->mode);
    }
    const std::string temporary = replacement->temporary;
    abandonReplacement(replacement);
    return fail("cannot rename " + temporary + " to " + replacement->target, error, reason);
  }
  replacement->temporary.clear();
  const DWORD kept = readOnly | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (replacement->existed && (replacement->mode & kept) != 0) {
    SetFileAttributesA(replacement->target.c_str(), replacement->mode & kept);
  }
  return true;
}
