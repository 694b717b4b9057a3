// platform/file.h on POSIX files, failing an open or a chosen read when a test asks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "faulty_layers.h"
#include "platform/file.h"

namespace tarnwick_test {
namespace {

// Backs the platform's file functions with real POSIX calls that a test can steer. Open and read
// consult one shared set of faults, and the reads are numbered from the moment that set is
// replaced. Successful opens and closes move a separate balance, which a change of faults leaves
// alone.
FileFaults fileFaults;
int32_t reads = 0;
int32_t openCount = 0;

}  // namespace

void setFileFaults(const FileFaults& faults) {
  fileFaults = faults;
  reads = 0;
}

int32_t readsMade() {
  return reads;
}
int32_t openFiles() {
  return openCount;
}

}  // namespace tarnwick_test

using namespace tarnwick_test;

bool platformOpenFile(const char* path, PlatformFile* file) {
  if (fileFaults.failOpen) {
    return false;
  }
  int descriptor = open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    return false;
  }
  struct stat status;
  // A directory opens read-only without an error, so it is refused here, and its descriptor is
  // closed before it is counted.
  if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(descriptor);
    return false;
  }
  file->handle = descriptor;
  ++openCount;
  return true;
}

int32_t platformReadFile(PlatformFile* file, uint8_t* buffer, int32_t capacity) {
  ++reads;
  // The count is raised first, so the first read is number 1 and a failingRead of 0 matches none.
  if (reads == fileFaults.failingRead) {
    return -1;
  }
  if (fileFaults.largestRead > 0 && capacity > fileFaults.largestRead) {
    capacity = fileFaults.largestRead;
  }
  ssize_t count = read(static_cast<int>(file->handle), buffer, static_cast<size_t>(capacity));
  return static_cast<int32_t>(count);
}

void platformCloseFile(PlatformFile* file) {
  close(static_cast<int>(file->handle));
  file->handle = -1;
  --openCount;
}
