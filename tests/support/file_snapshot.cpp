// Snapshots of files, compared before and after a program ran.
#include "tests/support/file_snapshot.h"

#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

#include "tests/support/program_run.h"

namespace {

// Records the state of files by path and reports as text what changed between two such records.
// snapshotAll has snapshotOf read each path, status first and then the contents its kind calls
// for. snapshotDifferences matches two of these maps by key, so both must name a file by the same
// path.
std::map<std::string, std::string> attributesOf(const std::filesystem::path& path) {
  std::map<std::string, std::string> attributes;
  std::vector<char> names(65536);
  const ssize_t size = llistxattr(path.c_str(), names.data(), names.size());
  // The list holds names back to back, each ended by a NUL: "user.a" and "user.b" give size 14 and
  // stops at 0 and 7. A failed call gives -1, so the loop never runs.
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(strlen(names.data() + at)) + 1) {
    const char* name = names.data() + at;
    std::string value(65536, '\0');
    const ssize_t length = lgetxattr(path.c_str(), name, value.data(), value.size());
    // An attribute whose value cannot be read stays listed, with an empty value.
    value.resize(length < 0 ? 0 : static_cast<size_t>(length));
    attributes[name] = value;
  }
  return attributes;
}

}  // namespace

FileSnapshot snapshotOf(const std::filesystem::path& path) {
  FileSnapshot snapshot;
  struct stat status;
  // Any failure of lstat, not just a missing file, leaves exists false.
  if (lstat(path.c_str(), &status) != 0) {
    return snapshot;
  }
  snapshot.exists = true;
  snapshot.kind = status.st_mode & S_IFMT;
  snapshot.mode = status.st_mode & 07777;
  snapshot.owner = status.st_uid;
  snapshot.group = status.st_gid;
  snapshot.attributes = attributesOf(path);
  // Devices, sockets and pipes are not opened, since reading a pipe could block; their bytes stay
  // empty.
  if (S_ISREG(status.st_mode)) {
    snapshot.bytes = readWholeFile(path);
  } else if (S_ISLNK(status.st_mode)) {
    snapshot.bytes = std::filesystem::read_symlink(path).string();
  }
  return snapshot;
}

std::map<std::string, FileSnapshot> snapshotAll(const std::filesystem::path& folder,
                                                const std::vector<std::string>& others) {
  std::map<std::string, FileSnapshot> all;
  // Its subfolders too, but not a folder a link leads to.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    all[entry.path().lexically_relative(folder).string()] = snapshotOf(entry.path());
  }
  for (const std::string& other : others) {
    // A missing path still gets an entry, with exists false.
    all[other] = snapshotOf(other);
  }
  return all;
}

namespace {

// Kind and mode print in decimal: mode 0644 reads as 420.
std::string describe(const FileSnapshot& file) {
  if (!file.exists) {
    return "missing";
  }
  return "kind " + std::to_string(file.kind) + " mode " + std::to_string(file.mode) + " owner " +
         std::to_string(file.owner) + ":" + std::to_string(file.group) + ", " +
         std::to_string(file.bytes.size()) + " bytes, " + std::to_string(file.attributes.size()) +
         " extended attributes";
}

}  // namespace

std::string snapshotDifferences(const std::map<std::string, FileSnapshot>& before,
                                const std::map<std::string, FileSnapshot>& after) {
  std::map<std::string, FileSnapshot> all = before;
  // insert skips names already there, so this is the union of both sides' names; the values go
  // unused.
  all.insert(after.begin(), after.end());
  std::string differences;
  for (const auto& [name, ignored] : all) {
    const auto was = before.find(name);
    const auto now = after.find(name);
    const FileSnapshot old = was != before.end() ? was->second : FileSnapshot();
    const FileSnapshot fresh = now != after.end() ? now->second : FileSnapshot();
    // A name absent on one side equals one recorded there as missing, so neither gives a line.
    if (!(old == fresh)) {
      differences += name + ": " + describe(old) + " -> " + describe(fresh) +
                     (old.bytes != fresh.bytes && old.kind == fresh.kind ? " (bytes differ)" : "") +
                     "\n";
    }
  }
  return differences;
}
