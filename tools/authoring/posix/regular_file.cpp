// Opening and reading a given file on POSIX systems, through the module's table of file calls.
#include "tools/authoring/regular_file.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/posix/file_calls.h"
#include "tools/authoring/posix/file_kind.h"

namespace {

// Turns a failed open into a fault and its words. A nonzero `systemError` is the system's own
// refusal; zero means the refusal was over the file's kind, held in `failure.kind`.
void explain(const std::string& path, const PosixOpenFailure& failure, RegularFile* file) {
  // A socket is not opened at all (ENXIO): its kind says more than the system's words.
  struct stat status;
  // Should this stat fail, or find a regular file or folder by now, the saved ENXIO is reported in
  // the system's words instead.
  if (failure.systemError == ENXIO && stat(path.c_str(), &status) == 0 &&
      !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    file->fault = FileFault::notRegular;
    file->reason = std::string("it is ") + fileKindName(status.st_mode) + ", not a regular file";
  } else if (failure.systemError != 0) {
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

// On success the caller owns the handle and gives it back through closeRegularFile; on failure
// only the fault and reason are set here.
RegularFile openRegularFile(const std::string& path) {
  RegularFile file;
  PosixOpenFailure failure{0, 0};
  const int descriptor = posixOpenRegularFile(path.c_str(), &failure);
  if (descriptor < 0) {
    explain(path, failure, &file);
    return file;
  }
  file.fault = FileFault::none;
  file.handle = descriptor;
  return file;
}

void closeRegularFile(RegularFile* file) {
  if (file->handle >= 0) {
    posixFileCalls.closeFile(static_cast<int>(file->handle));
    // Makes a second close do nothing, rather than close a number the system may have reused.
    file->handle = -1;
  }
}

// Returns the bytes read, which may be fewer than `capacity`, 0 at the end of the file, or -1 with
// the reason. A read interrupted by a signal is tried again.
int64_t readSome(RegularFile* file, char* buffer, size_t capacity, std::string* reason) {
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
