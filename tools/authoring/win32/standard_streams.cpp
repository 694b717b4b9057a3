// The standard streams on Windows: the C runtime refuses writes to a stream that has no handle,
// so a closed standard output needs no stand-in; only that it was closed is remembered.
#include <windows.h>

#include "tools/authoring/standard_streams.h"

namespace {

bool outputClosed = false;

}  // namespace

void holdStandardStreams() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  outputClosed = output == nullptr || output == INVALID_HANDLE_VALUE;
}

bool standardOutputWasClosed() {
  return outputClosed;
}

int standardOutputError() {
  return 0;  // the C runtime's errno after the flush tells
}
