// Writing a file so that it is either the old one or the whole new one, never half of either, and
// only in place of a regular file.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

// A replacement being written: a temporary file beside the file it will replace.
struct Replacement {
  std::string target;     // the file replaced: the given path, or the end of its symbolic links
  std::string temporary;  // empty once committed or abandoned
  intptr_t handle = -1;
  intptr_t folder = -1;  // on POSIX systems, the target's folder, open: the names are made in it
  bool existed = false;
  uint32_t owner = 0;  // of the replaced file, kept
  uint32_t group = 0;
  uint32_t mode = 0;  // permission bits (on Windows, the attributes), kept
  std::string why;    // after a failure: the system's words alone, or what the target is
  // The replaced file as it was looked at when the replacement began (on POSIX systems its
  // device, inode, size and change time), for telling that it was not changed meanwhile.
  uint64_t device = 0;
  uint64_t inode = 0;
  uint32_t linkCount = 0;  // names of the replaced file (hard links), itself included
  int64_t size = 0;
  int64_t changedSeconds = 0;
  int64_t changedNanoseconds = 0;
  // For a caller that rewrites the file it read (fix): the bytes it read, which the file must
  // still hold at the commit, or nothing is replaced.
  bool mustBeUnchanged = false;
  std::string bytesRead;
};

// The file that replacing `path` replaces: the end of its symbolic links, the link kept. Every
// link on the way (in its folders too) is followed only when it belongs to the caller or to root,
// so that no other user can aim the replacement at a file of their choosing; another's link is
// refused with the reason, as is a process's open file (/proc/PID/fd/N, /dev/stdin, ...).
bool findReplacedFile(const std::string& path, std::string* target, std::string* reason);

// Starts replacing `path`. A symbolic link is followed (as findReplacedFile) and its target
// replaced, the link kept; anything existing at the end that is not a regular file (a folder, a
// device, a FIFO, a socket) is refused. The temporary file is removed if the program is ended by a
// signal meanwhile. On failure gives false with `reason` in the system's words, and nothing is left
// behind.
bool beginReplacement(const std::string& path, Replacement* replacement, std::string* reason);
bool writeReplacement(Replacement* replacement, const void* bytes, size_t count,
                      std::string* reason);
// Gives the new file the old one's owner, group, mode, access control list and extended
// attributes (a new file: the usual mode), flushes it to the disk and renames it over the target;
// what cannot be kept fails the replacement. With `mustBeUnchanged`, a target that is no longer
// the file looked at when the replacement began (its identity, size or change time) or no longer
// holds `bytesRead` is not replaced. On failure the target is as it was and the temporary file is
// gone.
bool commitReplacement(Replacement* replacement, std::string* reason);
// For tests, as a fault hook: when set, called by commitReplacement once the new file is on the
// disk, just before it checks that the target is unchanged, where another program's save lands.
extern void (*beforeRenameHook)(const Replacement& replacement);
// Removes the temporary file of a replacement still being written, if any, as the signal handler
// does: for a program that ends on a failure that unwound past the replacement (memory exhausted).
void removePendingTemporary();
// Removes the temporary file; the target is as it was.
void abandonReplacement(Replacement* replacement);

// Each platform's part of beginReplacement, once `replacement`'s target is found: looks at the
// target and makes the temporary file beside it.
bool beginReplacementOfTarget(Replacement* replacement, std::string* reason);

// Each platform's test that the target is still the file read (its identity, size and change
// time, and `bytesRead`), which the last check before the rename makes; false with the reason.
bool unchangedSinceRead(const Replacement& replacement, std::string* reason);
// The last check of commitReplacement before the rename, on both platforms: the fault hook, then
// with `mustBeUnchanged` the test above. On failure the replacement is abandoned.
bool stillTheFileRead(Replacement* replacement, std::string* reason);

// For the platforms' parts: refuses replacing `target`, which is `kind` ("a folder", ...): gives
// false with both words filled.
bool refuseReplacing(const std::string& target, const char* kind, Replacement* replacement,
                     std::string* reason);

// Writes `bytes` to a temporary file in the target's folder, flushes it to the disk and renames it
// over `target`, as above. A hard link's other names keep the old text.
bool replaceFile(const std::string& target, const std::string& bytes, std::string* reason);
