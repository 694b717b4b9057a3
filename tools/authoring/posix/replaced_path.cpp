// Finding the file a replacement replaces on POSIX systems: every symbolic link on the way is
// followed only when it is the caller's own or root's, so no other user can aim a replacement (by
// root above all) at a file of their choosing.
#include <errno.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "tools/authoring/replace_file.h"

namespace {

// As many links as the system follows itself in one path.
constexpr int linkLimit = 40;

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string lastComponentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string userNamed(uid_t user) {
  const struct passwd* entry = getpwuid(user);
  const std::string number = "uid " + std::to_string(user);
  return entry != nullptr ? std::string(entry->pw_name) + " (" + number + ")" : number;
}

// A process's open files (/proc/PID/fd/N, and /dev/fd/N and /dev/stdin, which lead there) look like
// links to whatever they are open on, pipes and terminals among them: writing there is no replacing
// of a file the author named. /proc/self, /proc/PID/cwd and /proc/PID/root are judged by where they
// lead, as any link.
bool amongOpenFilesOfProcesses(const std::string& link, std::string* reason) {
  std::vector<char> folder(PATH_MAX + 1);
  if (realpath(folderOf(link).c_str(), folder.data()) == nullptr) {
    return false;  // a folder that cannot be reached is refused when the temporary file is made
  }
  const std::string real(folder.data());
  if (real.compare(0, 6, "/proc/") != 0) {
    return false;
  }
  const std::string name = lastComponentOf(real);
  if (name != "fd" && name != "map_files") {
    return false;
  }
  *reason = link + " is in " + real + ", among the open files of a process, not a file to replace";
  return true;
}

// A link may be followed when the caller or root made it: anyone else could have aimed it at a
// file the caller may write and they may not.
bool trustedLink(const std::string& link, const struct stat& status, std::string* reason) {
  if (status.st_uid == geteuid() || status.st_uid == 0) {
    return !amongOpenFilesOfProcesses(link, reason);
  }
  *reason = "the symbolic link " + link + " belongs to " + userNamed(status.st_uid) +
            ", who could aim it at any file: only a link of your own or of root is followed";
  return false;
}

bool readLink(const std::string& link, std::string* text, std::string* reason) {
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t length = readlink(link.c_str(), buffer.data(), PATH_MAX);
  if (length < 0) {
    *reason = "cannot follow the link " + link + ": " + strerror(errno);
    return false;
  }
  text->assign(buffer.data(), static_cast<size_t>(length));
  if (text->empty()) {
    *reason = "cannot follow the link " + link + ": it points nowhere";
    return false;
  }
  return true;
}

// Where the link `link` with the text `text` leads, as a path.
std::string ledTo(const std::string& link, const std::string& text) {
  return text.front() == '/' ? text : folderOf(link) + "/" + text;
}

// Checks every link the system follows on the way to `path`, the last component included: each
// prefix of the path, and in turn the texts of the links among them.
bool linksOnTheWayTrusted(const std::string& path, int* hops, std::string* reason) {
  size_t end = path.find_first_not_of('/');
  while (end != std::string::npos) {
    end = path.find('/', end);
    const std::string prefix = path.substr(0, end);
    struct stat status;
    if (lstat(prefix.c_str(), &status) != 0) {
      return true;  // what is missing is named by whatever then fails to reach it
    }
    if (S_ISLNK(status.st_mode)) {
      std::string text;
      if (++*hops > linkLimit) {
        *reason = "cannot follow the links of " + path + ": " + strerror(ELOOP);
        return false;
      }
      if (!trustedLink(prefix, status, reason) || !readLink(prefix, &text, reason) ||
          !linksOnTheWayTrusted(ledTo(prefix, text), hops, reason)) {
        return false;
      }
    }
    end = end == std::string::npos ? end : path.find_first_not_of('/', end);
  }
  return true;
}

}  // namespace

bool findReplacedFile(const std::string& path, std::string* target, std::string* reason) {
  int hops = 0;
  if (!linksOnTheWayTrusted(path, &hops, reason)) {
    return false;
  }
  // The last component's own links are followed in the path's text, so that the link stays and
  // the file at its end is replaced, in its own folder.
  *target = path;
  for (int count = 0; count < linkLimit; ++count) {
    struct stat status;
    if (lstat(target->c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      return true;
    }
    std::string text;
    if (!readLink(*target, &text, reason)) {
      return false;
    }
    *target = ledTo(*target, text);
  }
  *reason = "cannot follow the link " + path + ": " + strerror(ELOOP);
  return false;
}
