// What a file is, for telling whether a program damaged it: its kind, bytes, owner, group, mode and
// extended attributes, or where its link points. Taken with lstat, so a link is itself and not its
// target.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct FileSnapshot {
  bool exists = false;
  mode_t kind = 0;  // S_IFREG, S_IFLNK, S_IFCHR, ...
  mode_t mode = 0;  // permission bits
  uid_t owner = 0;
  gid_t group = 0;
  std::string bytes;  // of a regular file; of a link, where it points
  // Its extended attributes by name (its access control list among them, as
  // system.posix_acl_access), where the file system keeps them.
  std::map<std::string, std::string> attributes;

  bool operator==(const FileSnapshot& other) const {
    return exists == other.exists && kind == other.kind && mode == other.mode &&
           owner == other.owner && group == other.group && bytes == other.bytes &&
           attributes == other.attributes;
  }
};

FileSnapshot snapshotOf(const std::filesystem::path& path);

// Every entry of `folder` and of its subfolders (hidden ones too), by its path in `folder`
// ("sub/a.txt"), and each of `others` by its path.
std::map<std::string, FileSnapshot> snapshotAll(const std::filesystem::path& folder,
                                                const std::vector<std::string>& others = {});

// What differs between two snapshots, one line per file, for a test's message; empty when none.
std::string snapshotDifferences(const std::map<std::string, FileSnapshot>& before,
                                const std::map<std::string, FileSnapshot>& after);
