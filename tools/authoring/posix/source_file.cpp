// Reading an author's file on POSIX systems: open without blocking, look at what it is, then read.
#include "tools/authoring/source_file.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string systemReason() {
  return strerror(errno);
}

const char* kindOf(mode_t mode) {
  if (S_ISFIFO(mode)) {
    return "a FIFO (named pipe)";
  }
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "an unknown kind of file";
}

bool isStandardInput(const struct stat& status) {
  struct stat input;
  return fstat(STDIN_FILENO, &input) == 0 && input.st_dev == status.st_dev &&
         input.st_ino == status.st_ino;
}

// Reads until the end of the input or one byte past the limit, which tells that it goes on.
void readAll(int descriptor, size_t limit, SourceFile* source) {
  char block[16384];
  for (;;) {
    const size_t room = limit + 1 - source->bytes.size();
    const ssize_t count = read(descriptor, block, room < sizeof block ? room : sizeof block);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      source->status = SourceStatus::readFailed;
      source->reason = systemReason();
      return;
    }
    if (count == 0) {
      break;
    }
    source->bytes.append(block, static_cast<size_t>(count));
    if (source->bytes.size() > limit) {
      source->bytes.resize(limit);
      source->cut = true;
      break;
    }
  }
  source->status = SourceStatus::read;
}

}  // namespace

SourceFile readSourceFile(const std::string& path, size_t limit) {
  SourceFile source;
  if (path == standardInputName) {
    readAll(STDIN_FILENO, limit, &source);
    return source;
  }
  // O_NONBLOCK: opening a FIFO that has no writer would otherwise wait for one.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    source.reason = systemReason();
    return source;
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0) {
    source.reason = systemReason();
    close(descriptor);
    return source;
  }
  if (S_ISDIR(status.st_mode)) {
    source.reason = "it is a folder";
    close(descriptor);
    return source;
  }
  if (!S_ISREG(status.st_mode)) {
    const bool standardInput = isStandardInput(status);
    close(descriptor);
    if (standardInput) {
      readAll(STDIN_FILENO, limit, &source);
      return source;
    }
    source.status = SourceStatus::notRegular;
    source.reason = std::string("it is ") + kindOf(status.st_mode) +
                    ", not a regular file; give it on standard input as - if it is meant";
    return source;
  }
  // A regular file never blocks; reads go back to the ordinary kind.
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  readAll(descriptor, limit, &source);
  close(descriptor);
  return source;
}
