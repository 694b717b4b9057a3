// Faults in the real POSIX file layer: its system calls replaced by ones that count opens and
// reads, fail an open or a chosen read, give at most a set number of bytes a read, and tell
// another size than the file's.
#include <errno.h>

#include "faulty_layers.h"
#include "platform/posix/file_calls.h"

namespace tarnwick_test {
namespace {

FileFaults fileFaults;
int32_t reads = 0;
int32_t openCount = 0;
bool readFaultHit = false;

int countedOpen(const char* path, int flags) {
  if (fileFaults.failOpen) {
    errno = EACCES;
    return -1;
  }
  const int descriptor = posixSystemFileCalls.openFile(path, flags);
  if (descriptor >= 0) {
    ++openCount;
  }
  return descriptor;
}

ssize_t faultyRead(int descriptor, void* buffer, size_t capacity) {
  ++reads;
  if (reads == fileFaults.failingRead) {
    readFaultHit = true;
    errno = EIO;
    return -1;
  }
  if (fileFaults.largestRead > 0 && capacity > static_cast<size_t>(fileFaults.largestRead)) {
    capacity = static_cast<size_t>(fileFaults.largestRead);
  }
  return posixSystemFileCalls.readFile(descriptor, buffer, capacity);
}

int statedStat(int descriptor, struct stat* status) {
  const int result = posixSystemFileCalls.statFile(descriptor, status);
  if (result == 0 && fileFaults.statedSize >= 0) {
    status->st_size = static_cast<off_t>(fileFaults.statedSize);
  }
  return result;
}

int countedClose(int descriptor) {
  --openCount;
  return posixSystemFileCalls.closeFile(descriptor);
}

}  // namespace

void setFileFaults(const FileFaults& faults) {
  fileFaults = faults;
  reads = 0;
  readFaultHit = false;
  posixFileCalls = {countedOpen, statedStat, faultyRead, countedClose};
}

int32_t readsMade() {
  return reads;
}
bool readFailed() {
  return readFaultHit;
}
int32_t openFiles() {
  return openCount;
}

}  // namespace tarnwick_test
