// The standard streams on Windows: the C runtime refuses writes to a stream that has no handle,
// so a closed standard output needs no stand-in; only that it was closed is remembered.
#include <stdio.h>
#include <windows.h>

#include "tools/authoring/standard_streams.h"

namespace {

bool outputClosed = false;

}  // namespace

void holdPlatformStreams() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  outputClosed = output == nullptr || output == INVALID_HANDLE_VALUE;
}

bool standardOutputWasClosed() {
  return outputClosed;
}

int standardOutputError() {
  return 0;  // the C runtime's errno after the flush tells
}

bool writePlatformStandardOutput(const char* bytes, size_t count, std::string* reason) {
  fflush(stdout);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  size_t done = 0;
  while (done < count) {
    DWORD wrote = 0;
    const DWORD chunk = count - done > 0x10000000 ? 0x10000000 : static_cast<DWORD>(count - done);
    if (WriteFile(output, bytes + done, chunk, &wrote, nullptr) == FALSE || wrote == 0) {
      *reason = outputClosed ? "it is closed" : "a write failed";
      return false;
    }
    done += wrote;
  }
  return true;
}
