// Replacing a file on POSIX systems: a temporary file beside the target, fsync, then rename.
#include "tools/authoring/replace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "tools/authoring/posix/file_kind.h"

namespace {

// The signals that end a program by default and can be caught.
constexpr int endingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM,
                                 SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
constexpr int endingSignalCount = sizeof endingSignals / sizeof endingSignals[0];

// The temporary file a signal handler removes: written only while the signals are blocked.
char pendingTemporary[PATH_MAX];
struct sigaction previousActions[endingSignalCount];
bool installed[endingSignalCount];

void removePendingAndEnd(int signal) {
  if (pendingTemporary[0] != '\0') {
    unlink(pendingTemporary);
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
void guardTemporary(const std::string& temporary) {
  const sigset_t set = endingSet();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  snprintf(pendingTemporary, sizeof pendingTemporary, "%s", temporary.c_str());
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
  sigprocmask(SIG_SETMASK, &before, nullptr);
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

// A process's open files (/proc/self/fd/N, and /dev/fd/N, whose folder leads there) look like
// links to the files they are open on, pipes and terminals among them: writing beside one is no
// replacing of a file the author named.
bool amongOpenFilesOfProcesses(const std::string& path, std::string* reason) {
  std::vector<char> folder(PATH_MAX + 1);
  if (realpath(folderOf(path).c_str(), folder.data()) == nullptr) {
    return false;  // a folder that cannot be reached is refused when the temporary file is made
  }
  const std::string real(folder.data());
  if (real != "/proc" && real.compare(0, 6, "/proc/") != 0) {
    return false;
  }
  *reason = path + " is in " + real + ", among the open files of a process, not a file to replace";
  return true;
}

// The file a path ends at once its symbolic links are followed (at most as many as the system
// follows itself), so that the link stays and its target is replaced.
bool followLinks(const std::string& path, std::string* target, std::string* reason) {
  *target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status;
    if (lstat(target->c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      return true;
    }
    if (amongOpenFilesOfProcesses(*target, reason)) {
      return false;
    }
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t length = readlink(target->c_str(), text.data(), PATH_MAX);
    if (length < 0) {
      return fail("cannot follow the link " + *target, reason);
    }
    const std::string next(text.data(), static_cast<size_t>(length));
    if (next.empty()) {
      *reason = "cannot follow the link " + *target + ": it points nowhere";
      return false;
    }
    // /dev/stdin and /dev/fd/N lead into /proc, where a process's open files are links to
    // whatever they are: replacing that is no replacing of a file the author named.
    if (next.compare(0, 6, "/proc/") == 0) {
      *reason = path + " leads to " + next + ", an open file of a process, not a file to replace";
      return false;
    }
    *target = next.front() == '/' ? next : folderOf(*target) + "/" + next;
  }
  *reason = "cannot follow the link " + path + ": " + strerror(ELOOP);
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

// The owner first, since changing it clears the set-user-ID and set-group-ID bits.
bool keepOwnerAndMode(const Replacement& replacement, int descriptor) {
  if (replacement.existed) {
    struct stat now;
    if (fstat(descriptor, &now) != 0) {
      return false;
    }
    if ((now.st_uid != replacement.owner || now.st_gid != replacement.group) &&
        fchown(descriptor, replacement.owner, replacement.group) != 0) {
      return false;
    }
  }
  return fchmod(descriptor, static_cast<mode_t>(replacement.mode)) == 0;
}

// The rename itself reaches the disk only with its folder.
void syncFolder(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    fsync(descriptor);
    close(descriptor);
  }
}

}  // namespace

bool beginReplacement(const std::string& path, Replacement* replacement, std::string* reason) {
  *replacement = Replacement();
  if (path.empty()) {
    replacement->why = "an empty name names no file";
    *reason = "an empty name names no file";
    return false;
  }
  if (!followLinks(path, &replacement->target, reason)) {
    replacement->why = *reason;
    return false;
  }
  if (!inspectTarget(replacement, reason)) {
    return false;
  }
  const std::string folder = folderOf(replacement->target);
  const std::string pattern = folder + "/.tarnwick-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // The handler must know the name before the file exists, or a signal between the two leaves it.
  const sigset_t set = endingSet();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  const int descriptor = mkostemp(name.data(), O_CLOEXEC);
  const int error = errno;
  if (descriptor >= 0) {
    replacement->temporary = name.data();
    replacement->handle = descriptor;
    guardTemporary(replacement->temporary);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (descriptor < 0) {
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

void abandonReplacement(Replacement* replacement) {
  if (replacement->handle >= 0) {
    close(static_cast<int>(replacement->handle));
    replacement->handle = -1;
  }
  if (!replacement->temporary.empty()) {
    unlink(replacement->temporary.c_str());
    replacement->temporary.clear();
  }
  releaseTemporary();
}

bool commitReplacement(Replacement* replacement, std::string* reason) {
  const int descriptor = static_cast<int>(replacement->handle);
  if (!keepOwnerAndMode(*replacement, descriptor)) {
    const std::string what =
        "cannot give " + replacement->temporary + " the owner and mode of " + replacement->target;
    fail(what, reason);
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
  if (rename(replacement->temporary.c_str(), replacement->target.c_str()) != 0) {
    fail("cannot rename " + replacement->temporary + " to " + replacement->target, reason);
    abandonReplacement(replacement);
    return false;
  }
  replacement->temporary.clear();
  releaseTemporary();
  syncFolder(folderOf(replacement->target));
  return true;
}
