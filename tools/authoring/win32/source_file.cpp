// Reading an author's file on Windows through the module's own file layer, so that a path opens
// for the tool exactly as it opens for the DLL; only standard input and the reasons for a refusal
// are the tool's own.
#include "tools/authoring/source_file.h"

#include <windows.h>

#include "platform/file.h"
#include "tools/authoring/win32/system_reason.h"

namespace {

constexpr DWORD blockSize = 16384;

// Appends `count` bytes read; gives false once the input has gone past the limit.
bool take(const char* block, size_t count, size_t limit, SourceFile* source) {
  source->bytes.append(block, count);
  if (source->bytes.size() > limit) {
    source->bytes.resize(limit);
    source->cut = true;
    return false;
  }
  return true;
}

// Reading asks for at most one byte past the limit, which tells that the input goes on.
DWORD roomFor(size_t limit, const SourceFile& source) {
  const size_t room = limit + 1 - source.bytes.size();
  return room < blockSize ? static_cast<DWORD>(room) : blockSize;
}

void readModuleFile(PlatformFile* file, size_t limit, SourceFile* source) {
  char block[blockSize];
  for (;;) {
    const int32_t count = platformReadFile(file, reinterpret_cast<uint8_t*>(block),
                                           static_cast<int32_t>(roomFor(limit, *source)));
    if (count < 0) {
      source->status = SourceStatus::readFailed;
      source->reason = systemReason(GetLastError());
      return;
    }
    if (count == 0 || !take(block, static_cast<size_t>(count), limit, source)) {
      break;
    }
  }
  source->status = SourceStatus::read;
}

// Standard input is whatever the author gave: a file, a pipe (which ends with a broken pipe once
// its writer is done) or the console (which ends at Ctrl+Z).
void readStandardInput(size_t limit, SourceFile* source) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == INVALID_HANDLE_VALUE || input == nullptr) {
    source->status = SourceStatus::readFailed;
    source->reason = "there is no standard input";
    return;
  }
  char block[blockSize];
  for (;;) {
    DWORD count = 0;
    if (ReadFile(input, block, roomFor(limit, *source), &count, nullptr) == FALSE) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE) {
        break;
      }
      source->status = SourceStatus::readFailed;
      source->reason = systemReason(error);
      return;
    }
    if (count == 0 || !take(block, count, limit, source)) {
      break;
    }
  }
  source->status = SourceStatus::read;
}

const char* kindOf(DWORD fileType) {
  switch (fileType) {
    case FILE_TYPE_CHAR:
      return "a character device (such as CON or NUL)";
    case FILE_TYPE_PIPE:
      return "a pipe";
    default:
      return "an unknown kind of file";
  }
}

void refuseKind(DWORD fileType, SourceFile* source) {
  source->status = SourceStatus::notRegular;
  source->reason = std::string("it is ") + kindOf(fileType) +
                   ", not a regular file; give it on standard input as - if it is meant";
}

// The module's file layer only says no; opening the path once more, without reading, tells why.
void explainRefusal(const std::string& path, SourceFile* source) {
  source->status = SourceStatus::cannotOpen;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    source->reason = "it is a folder";
    return;
  }
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    source->reason = systemReason(GetLastError());
    return;
  }
  const DWORD fileType = GetFileType(file);
  CloseHandle(file);
  if (fileType != FILE_TYPE_DISK) {
    refuseKind(fileType, source);
    return;
  }
  source->reason = "the module cannot read it";
}

}  // namespace

SourceFile readSourceFile(const std::string& path, size_t limit) {
  SourceFile source;
  if (path == standardInputName) {
    readStandardInput(limit, &source);
    return source;
  }
  PlatformFile file;
  if (!platformOpenFile(path.c_str(), &file)) {
    explainRefusal(path, &source);
    return source;
  }
  // A pipe or a device is never read: it could block or never end.
  const DWORD fileType = GetFileType(reinterpret_cast<HANDLE>(file.handle));
  if (fileType != FILE_TYPE_DISK) {
    platformCloseFile(&file);
    refuseKind(fileType, &source);
    return source;
  }
  readModuleFile(&file, limit, &source);
  platformCloseFile(&file);
  return source;
}
