// Files on POSIX systems. The module's paths are written with the "\" folder separator of its
// host's platform; here each one is read as "/".
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/posix/file_calls.h"

namespace {

int systemOpen(const char* path, int flags) {
  return open(path, flags);
}
int systemStat(int descriptor, struct stat* status) {
  return fstat(descriptor, status);
}
ssize_t systemRead(int descriptor, void* buffer, size_t capacity) {
  return read(descriptor, buffer, capacity);
}
int systemClose(int descriptor) {
  return close(descriptor);
}

constexpr PosixFileCalls systemCalls = {systemOpen, systemStat, systemRead, systemClose};

bool toNativePath(const char* path, char* native, size_t capacity) {
  size_t k = 0;
  for (; path[k] != '\0'; ++k) {
    if (k + 1 == capacity) {
      return false;
    }
    native[k] = path[k] == '\\' ? '/' : path[k];
  }
  native[k] = '\0';
  return true;
}

int descriptorOf(const PlatformFile* file) {
  return static_cast<int>(file->handle);
}

}  // namespace

const PosixFileCalls posixSystemFileCalls = systemCalls;
PosixFileCalls posixFileCalls = systemCalls;

int posixOpenRegularFile(const char* path, PosixOpenFailure* failure, int64_t* size) {
  // Read-only and without O_CREAT: a missing file is never made. POSIX takes no share locks, so
  // other openers may read and write the file meanwhile. O_NONBLOCK keeps the open itself from
  // waiting, as it would on a FIFO without a writer; only a regular file is then read, since a FIFO
  // or a device could keep a read waiting for ever and a folder holds no text. O_NOCTTY: a terminal
  // named at the prompt is refused without first becoming the host's controlling terminal.
  const int descriptor =
      posixFileCalls.openFile(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    *failure = {errno, 0};
    return -1;
  }
  struct stat status;
  if (posixFileCalls.statFile(descriptor, &status) != 0) {
    *failure = {errno, 0};
    posixFileCalls.closeFile(descriptor);
    return -1;
  }
  if (!S_ISREG(status.st_mode)) {
    *failure = {0, static_cast<mode_t>(status.st_mode & S_IFMT)};
    posixFileCalls.closeFile(descriptor);
    return -1;
  }
  if (size != nullptr) {
    *size = static_cast<int64_t>(status.st_size);
  }
  return descriptor;
}

bool platformOpenFile(const char* path, PlatformFile* file) {
  char native[PATH_MAX];
  if (!toNativePath(path, native, sizeof native)) {
    return false;
  }
  PosixOpenFailure failure;
  int64_t size = 0;
  const int descriptor = posixOpenRegularFile(native, &failure, &size);
  if (descriptor < 0) {
    return false;
  }
  file->handle = descriptor;
  // The size tells where the file ends, so no read has to find the end. Files the system makes up
  // as they are read (under /proc) say 0; they are read until a read gives nothing.
  file->bytesLeft = size > 0 ? size : -1;
  return true;
}

int32_t platformReadFile(PlatformFile* file, uint8_t* buffer, int32_t capacity) {
  if (file->bytesLeft == 0) {
    return 0;
  }
  // A file that grew since the open is read to its size then; one that shrank ends at the read
  // that finds nothing.
  if (file->bytesLeft > 0 && file->bytesLeft < capacity) {
    capacity = static_cast<int32_t>(file->bytesLeft);
  }
  for (;;) {
    ssize_t count =
        posixFileCalls.readFile(descriptorOf(file), buffer, static_cast<size_t>(capacity));
    if (count >= 0) {
      if (file->bytesLeft > 0) {
        file->bytesLeft = count > 0 ? file->bytesLeft - count : 0;
      }
      return static_cast<int32_t>(count);
    }
    if (errno != EINTR) {
      return -1;
    }
  }
}

void platformCloseFile(PlatformFile* file) {
  posixFileCalls.closeFile(descriptorOf(file));
  file->handle = -1;
}
