// The extended attributes a replacement keeps, and its check that the replaced file did not
// change meanwhile, on POSIX systems (Linux's attribute calls).
#include "tools/authoring/posix/kept_state.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

namespace {

// The attribute's name as an author knows it.
std::string attributeWords(const std::string& name) {
  if (name == "system.posix_acl_access") {
    return "access control list (ACL)";
  }
  return "extended attribute " + name;
}

// The value of attribute `name` of `path` (of the open file `descriptor` when it is not -1).
bool attributeValue(const std::string& path, int descriptor, const std::string& name,
                    std::string* value) {
  for (int tries = 0; tries < 4; ++tries) {
    const ssize_t size = descriptor >= 0 ? fgetxattr(descriptor, name.c_str(), nullptr, 0)
                                         : lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) {
      return false;
    }
    value->resize(static_cast<size_t>(size));
    const ssize_t got = descriptor >= 0
                            ? fgetxattr(descriptor, name.c_str(), value->data(), value->size())
                            : lgetxattr(path.c_str(), name.c_str(), value->data(), value->size());
    if (got >= 0) {
      value->resize(static_cast<size_t>(got));
      return true;
    }
    if (errno != ERANGE) {
      return false;  // ERANGE: it grew between the two calls
    }
  }
  return false;
}

// The names of the attributes of `path`, each ended by a NUL; empty where the file system keeps
// none.
bool attributeNames(const std::string& path, std::vector<char>* names, std::string* reason) {
  for (int tries = 0; tries < 4; ++tries) {
    const ssize_t size = llistxattr(path.c_str(), nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP) {
        names->clear();
        return true;
      }
      break;
    }
    names->resize(static_cast<size_t>(size));
    const ssize_t got = llistxattr(path.c_str(), names->data(), names->size());
    if (got >= 0) {
      names->resize(static_cast<size_t>(got));
      return true;
    }
    if (errno != ERANGE) {
      break;
    }
  }
  *reason = "cannot read the extended attributes of " + path + ": " + strerror(errno);
  return false;
}

}  // namespace

bool keepExtendedAttributes(const std::string& target, int descriptor, std::string* reason) {
  std::vector<char> names;
  if (!attributeNames(target, &names, reason)) {
    return false;
  }
  for (size_t at = 0; at < names.size(); at += strlen(names.data() + at) + 1) {
    const std::string name(names.data() + at);
    std::string value;
    std::string present;
    if (!attributeValue(target, -1, name, &value)) {
      if (errno == ENODATA) {
        continue;  // removed since it was listed
      }
      *reason =
          "cannot read the " + attributeWords(name) + " of " + target + ": " + strerror(errno);
      return false;
    }
    // One the system gave the new file already (a security label, say) needs no setting.
    if (attributeValue(target, descriptor, name, &present) && present == value) {
      continue;
    }
    if (fsetxattr(descriptor, name.c_str(), value.data(), value.size(), 0) != 0) {
      *reason =
          "cannot keep the " + attributeWords(name) + " of " + target + ": " + strerror(errno);
      return false;
    }
  }
  return true;
}

bool unchangedSinceRead(const Replacement& replacement, std::string* reason) {
  const std::string changed = replacement.target + " changed while it was being fixed";
  struct stat status;
  if (lstat(replacement.target.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_dev != replacement.device || status.st_ino != replacement.inode ||
      status.st_size != replacement.size || status.st_ctim.tv_sec != replacement.changedSeconds ||
      status.st_ctim.tv_nsec != replacement.changedNanoseconds) {
    *reason = changed + " (another program saved or replaced it after it was read)";
    return false;
  }
  // A writer that keeps the size may be quicker than the clock the change time is kept in.
  const int descriptor =
      open(replacement.target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  std::string now(replacement.bytesRead.size() + 1, '\0');
  size_t got = 0;
  while (descriptor >= 0 && got < now.size()) {
    const ssize_t count = read(descriptor, now.data() + got, now.size() - got);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      break;
    }
    got += static_cast<size_t>(count);
  }
  if (descriptor >= 0) {
    close(descriptor);
  }
  now.resize(got);
  if (descriptor < 0 || now != replacement.bytesRead) {
    *reason = changed + " (another program wrote it after it was read)";
    return false;
  }
  return true;
}
