// Replacing a file on POSIX systems: a temporary file beside the target, fsync, then rename.
#include "tools/authoring/replace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeWhole(int descriptor, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return false;
    }
    written += static_cast<size_t>(count);
  }
  return true;
}

// The rename itself reaches the disk only with its folder.
void syncFolder(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    fsync(descriptor);
    close(descriptor);
  }
}

bool fail(const std::string& what, std::string* reason) {
  *reason = what + ": " + strerror(errno);
  return false;
}

}  // namespace

bool replaceFile(const std::string& target, const std::string& bytes, std::string* reason) {
  const std::string folder = folderOf(target);
  std::string pattern = folder + "/.tarnwick-fix-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) {
    return fail("cannot make a temporary file in " + folder, reason);
  }
  const std::string temporary = name.data();
  struct stat status;
  // mkostemp makes the file 0600; a replaced file keeps its own mode, a new one gets the usual.
  mode_t mode = 0644;
  if (stat(target.c_str(), &status) == 0) {
    mode = status.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool written =
      fchmod(descriptor, mode) == 0 && writeWhole(descriptor, bytes) && fsync(descriptor) == 0;
  int error = errno;
  if (close(descriptor) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    unlink(temporary.c_str());
    errno = error;
    return fail("cannot write " + temporary, reason);
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int renameError = errno;
    unlink(temporary.c_str());
    errno = renameError;
    return fail("cannot rename " + temporary + " to " + target, reason);
  }
  syncFolder(folder);
  return true;
}
