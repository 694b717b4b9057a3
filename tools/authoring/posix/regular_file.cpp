// Opening and reading a given file on POSIX systems, through the module's table of file calls.
#include "tools/authoring/regular_file.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/posix/file_calls.h"
#include "tools/authoring/posix/file_kind.h"

namespace {

// A nonzero systemError outranks kind, which is looked at only when systemError is 0. Of the
// system's errors only ENOENT becomes missing; another, such as EACCES, becomes cannotOpen, with
// its own words in reason either way.
void explain(const PosixOpenFailure& failure, RegularFile* file) {
  if (failure.systemError != 0) {
    file->fault = failure.systemError == ENOENT ? FileFault::missing : FileFault::cannotOpen;
    file->reason = strerror(failure.systemError);
  } else if (failure.kind == S_IFDIR) {
    file->fault = FileFault::folder;
    file->reason = "it is a folder";
  } else {
    file->fault = FileFault::notRegular;
    file->reason = std::string("it is ") + fileKindName(failure.kind) + ", not a regular file";
  }
}

}  // namespace

RegularFile openRegularFile(const std::string& path) {
  RegularFile file;
  PosixOpenFailure failure{0, 0};
  const int descriptor = posixOpenRegularFile(path.c_str(), &failure);
  if (descriptor < 0) {
    explain(failure, &file);
    return file;
  }
  file.fault = FileFault::none;
  file.handle = descriptor;
  return file;
}

void closeRegularFile(RegularFile* file) {
  if (file->handle >= 0) {
    posixFileCalls.closeFile(static_cast<int>(file->handle));
    // Makes a second call do nothing. With the old number kept, it could close a descriptor that
    // has since been given to another file.
    file->handle = -1;
  }
}

int64_t readSome(RegularFile* file, char* buffer, size_t capacity, std::string* reason) {
  // Only a read interrupted by a signal is tried again. A short count is returned as it is, so the
  // caller repeats until 0, as readBounded does.
  for (;;) {
    const ssize_t count = posixFileCalls.readFile(static_cast<int>(file->handle), buffer, capacity);
    if (count >= 0) {
      return count;
    }
    if (errno != EINTR) {
      *reason = strerror(errno);
      return -1;
    }
  }
}
