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
  bool existed = false;
  uint32_t owner = 0;  // of the replaced file, kept
  uint32_t group = 0;
  uint32_t mode = 0;  // permission bits (on Windows, the attributes), kept
  std::string why;    // after a failure: the system's words alone, or what the target is
};

// Starts replacing `path`. A symbolic link is followed and its target replaced, the link kept;
// anything existing at the end that is not a regular file (a folder, a device, a FIFO, a socket)
// is refused. The temporary file is removed if the program is ended by a signal meanwhile.
// On failure gives false with `reason` in the system's words, and nothing is left behind.
bool beginReplacement(const std::string& path, Replacement* replacement, std::string* reason);
bool writeReplacement(Replacement* replacement, const void* bytes, size_t count,
                      std::string* reason);
// Gives the new file the old one's owner, group and mode (a new file: the usual mode), flushes it
// to the disk and renames it over the target. On failure the target is as it was and the temporary
// file is gone.
bool commitReplacement(Replacement* replacement, std::string* reason);
// Removes the temporary file; the target is as it was.
void abandonReplacement(Replacement* replacement);

// For the platforms' parts: refuses replacing `target`, which is `kind` ("a folder", ...): gives
// false with both words filled.
bool refuseReplacing(const std::string& target, const char* kind, Replacement* replacement,
                     std::string* reason);

// Writes `bytes` to a temporary file in the target's folder, flushes it to the disk and renames it
// over `target`, as above. A hard link's other names keep the old text.
bool replaceFile(const std::string& target, const std::string& bytes, std::string* reason);
