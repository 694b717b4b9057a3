// Replacing a file on POSIX systems: a temporary file beside the target, fsync, then rename.
#include "tools/authoring/replace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "tools/authoring/posix/file_kind.h"
#include "tools/authoring/posix/kept_state.h"

namespace {

// The signals that end a program by default and can be caught.
constexpr int endingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM,
                                 SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
constexpr int endingSignalCount = sizeof endingSignals / sizeof endingSignals[0];

// The temporary file a signal handler removes, by its name in its open folder: written only while
// the signals are blocked.
int pendingFolder = -1;
char pendingTemporary[NAME_MAX + 1];
struct sigaction previousActions[endingSignalCount];
bool installed[endingSignalCount];

void removePendingAndEnd(int signal) {
  if (pendingTemporary[0] != '\0') {
    unlinkat(pendingFolder, pendingTemporary, 0);
  }
  ::signal(signal, SIG_DFL);
  raise(signal);
}

sigset_t endingSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : endingSignals) {
    sigaddset(&set, signal);
  }
  return set;
}

// A program that handles a signal itself (run restores its terminal, then ends by its own path)
// keeps its handler: its temporary file is removed on that path. Only a signal that would end the
// program at once gets the handler that removes the file first.
// Called with the signals blocked.
void guardTemporary(int folder, const char* name) {
  pendingFolder = folder;
  snprintf(pendingTemporary, sizeof pendingTemporary, "%s", name);
  for (int k = 0; k < endingSignalCount; ++k) {
    struct sigaction current;
    installed[k] = false;
    if (sigaction(endingSignals[k], nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
        (current.sa_flags & SA_SIGINFO) != 0) {
      continue;
    }
    struct sigaction guard {};
    guard.sa_handler = removePendingAndEnd;
    sigemptyset(&guard.sa_mask);
    installed[k] = sigaction(endingSignals[k], &guard, &previousActions[k]) == 0;
  }
}

void releaseTemporary() {
  const sigset_t set = endingSet();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  for (int k = 0; k < endingSignalCount; ++k) {
    if (installed[k]) {
      sigaction(endingSignals[k], &previousActions[k], nullptr);
      installed[k] = false;
    }
  }
  pendingTemporary[0] = '\0';
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool fail(const std::string& what, std::string* reason, std::string* why = nullptr) {
  if (why != nullptr) {
    *why = strerror(errno);
  }
  *reason = what + ": " + strerror(errno);
  return false;
}

// What is at the target now: nothing, or a regular file whose owner, group and mode are kept.
bool inspectTarget(Replacement* replacement, std::string* reason) {
  struct stat status;
  if (lstat(replacement->target.c_str(), &status) != 0) {
    if (errno == ENOENT) {
      const mode_t mask = umask(0);
      umask(mask);
      replacement->mode = 0666 & ~mask;
      return true;
    }
    return fail("cannot look at " + replacement->target, reason, &replacement->why);
  }
  if (!S_ISREG(status.st_mode)) {
    return refuseReplacing(replacement->target, fileKindName(status.st_mode), replacement, reason);
  }
  replacement->existed = true;
  replacement->owner = status.st_uid;
  replacement->group = status.st_gid;
  replacement->mode = status.st_mode & 07777;
  replacement->device = status.st_dev;
  replacement->inode = status.st_ino;
  replacement->linkCount = static_cast<uint32_t>(status.st_nlink);
  replacement->size = status.st_size;
  replacement->changedSeconds = status.st_ctim.tv_sec;
  replacement->changedNanoseconds = status.st_ctim.tv_nsec;
  return true;
}

bool writeWhole(int descriptor, const char* bytes, size_t count) {
  size_t written = 0;
  while (written < count) {
    const ssize_t done = write(descriptor, bytes + written, count - written);
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      return false;
    }
    written += static_cast<size_t>(done);
  }
  return true;
}

std::string lastComponentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The owner first, since changing it clears the set-user-ID and set-group-ID bits and a file's
// capabilities; the mode last, since setting an access control list sets the group bits too.
bool keepOwnerAndMode(const Replacement& replacement, int descriptor, std::string* reason) {
  const std::string what =
      "cannot give " + replacement.temporary + " the owner and mode of " + replacement.target;
  if (replacement.existed) {
    struct stat now;
    if (fstat(descriptor, &now) != 0) {
      return fail(what, reason);
    }
    if ((now.st_uid != replacement.owner || now.st_gid != replacement.group) &&
        fchown(descriptor, replacement.owner, replacement.group) != 0) {
      return fail(what, reason);
    }
    if (!keepExtendedAttributes(replacement.target, descriptor, reason)) {
      return false;
    }
  }
  if (fchmod(descriptor, static_cast<mode_t>(replacement.mode)) != 0) {
    return fail(what, reason);
  }
  return true;
}

// A name of its own in the folder, as short as it can be: it is made relative to the open folder,
// so a target whose path is near the system's limit has room for it. O_EXCL refuses a taken one.
int createTemporary(int folder, std::string* name) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  static unsigned attempt = 0;
  for (int tries = 0; tries < 100; ++tries) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = (static_cast<uint64_t>(getpid()) << 32) ^ static_cast<uint64_t>(now.tv_nsec) ^
                    (uint64_t{++attempt} * 2654435761u);
    *name = ".tw";
    for (int k = 0; k < 6; ++k, seed /= 36) {
      *name += digits[seed % 36];
    }
    const int descriptor =
        openat(folder, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor >= 0 || errno != EEXIST) {
      return descriptor;
    }
  }
  return -1;
}

// The rename itself reaches the disk only with its folder.
void closeFolder(Replacement* replacement, bool sync) {
  if (replacement->folder >= 0) {
    if (sync) {
      fsync(static_cast<int>(replacement->folder));
    }
    close(static_cast<int>(replacement->folder));
    replacement->folder = -1;
  }
}

}  // namespace

bool beginReplacementOfTarget(Replacement* replacement, std::string* reason) {
  if (!inspectTarget(replacement, reason)) {
    return false;
  }
  const std::string folder = folderOf(replacement->target);
  const int folderDescriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderDescriptor < 0) {
    return fail("cannot make a temporary file in " + folder, reason, &replacement->why);
  }
  replacement->folder = folderDescriptor;
  // The handler must know the name before the file exists, or a signal between the two leaves it.
  const sigset_t set = endingSet();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  std::string name;
  const int descriptor = createTemporary(folderDescriptor, &name);
  const int error = errno;
  if (descriptor >= 0) {
    replacement->temporary = folder + "/" + name;
    replacement->handle = descriptor;
    guardTemporary(folderDescriptor, name.c_str());
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (descriptor < 0) {
    closeFolder(replacement, false);
    errno = error;
    return fail("cannot make a temporary file in " + folder, reason, &replacement->why);
  }
  return true;
}

bool writeReplacement(Replacement* replacement, const void* bytes, size_t count,
                      std::string* reason) {
  if (!writeWhole(static_cast<int>(replacement->handle), static_cast<const char*>(bytes), count)) {
    return fail("cannot write " + replacement->temporary, reason);
  }
  return true;
}

void removePendingTemporary() {
  const sigset_t set = endingSet();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  if (pendingTemporary[0] != '\0') {
    unlinkat(pendingFolder, pendingTemporary, 0);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  releaseTemporary();
}

void abandonReplacement(Replacement* replacement) {
  if (replacement->handle >= 0) {
    close(static_cast<int>(replacement->handle));
    replacement->handle = -1;
  }
  if (!replacement->temporary.empty()) {
    unlinkat(static_cast<int>(replacement->folder), lastComponentOf(replacement->temporary).c_str(),
             0);
    replacement->temporary.clear();
  }
  releaseTemporary();
  closeFolder(replacement, false);
}

bool commitReplacement(Replacement* replacement, std::string* reason) {
  const int descriptor = static_cast<int>(replacement->handle);
  if (!keepOwnerAndMode(*replacement, descriptor, reason)) {
    abandonReplacement(replacement);
    return false;
  }
  bool written = fsync(descriptor) == 0;
  int error = errno;
  replacement->handle = -1;
  if (close(descriptor) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    errno = error;
    fail("cannot write " + replacement->temporary, reason);
    abandonReplacement(replacement);
    return false;
  }
  // Checked as late as can be: a save between this check and the rename is the one left to lose.
  if (!stillTheFileRead(replacement, reason)) {
    return false;
  }
  const int folder = static_cast<int>(replacement->folder);
  if (renameat(folder, lastComponentOf(replacement->temporary).c_str(), folder,
               lastComponentOf(replacement->target).c_str()) != 0) {
    fail("cannot rename " + replacement->temporary + " to " + replacement->target, reason);
    abandonReplacement(replacement);
    return false;
  }
  replacement->temporary.clear();
  releaseTemporary();
  closeFolder(replacement, true);
  return true;
}
