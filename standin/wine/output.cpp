// The Wine test host's console output: buffered bytes written with WriteFile.
#include "standin/wine/output.h"

#include "standin/wine/system.h"

namespace {

// Text gathers in two fixed buffers, one per standard handle, and goes out when a buffer overflows
// or flushOutput runs.
[[clang::require_constant_initialization]] ConsoleSink traceSink(STD_OUTPUT_HANDLE);
[[clang::require_constant_initialization]] ConsoleSink errorSink(STD_ERROR_HANDLE);

}  // namespace

[[clang::require_constant_initialization]] TextWriter traceOut(traceSink);
[[clang::require_constant_initialization]] TextWriter errorOut(errorSink);

void flushOutput() {
  traceSink.flush();
  errorSink.flush();
}

void ConsoleSink::write(const char* bytes, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    if (used_ == capacity) {
      flush();
    }
    buffer_[used_++] = bytes[k];
  }
}

void ConsoleSink::flush() {
  HANDLE handle = GetStdHandle(standardHandle_);
  size_t done = 0;
  // A write may take only part: with 60 of 100 bytes written, the next asks for the remaining 40.
  while (done < used_) {
    DWORD written = 0;
    if (WriteFile(handle, buffer_ + done, static_cast<DWORD>(used_ - done), &written, nullptr) ==
            0 ||
        written == 0) {
      break;
    }
    done += written;
  }
  // Reached after a failed write too: the rest is dropped, so write() has room for its next byte.
  used_ = 0;
}
