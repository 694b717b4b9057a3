// Standard input on Windows: whatever the author gave, a file, a pipe (which ends with a broken
// pipe once its writer is done) or the console (which ends at Ctrl+Z).
#include "tools/authoring/source_file.h"

#include <windows.h>

#include "tools/authoring/windows/system_reason.h"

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

}  // namespace

// Windows names standard input only "-"; CONIN$ and the like are devices, refused as such.
bool namesStandardInput(const std::string&) {
  return false;
}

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
