// Reading an author's file once and no further than a limit: a checklist is small, whatever the
// path names may not be (a device, a pipe that never ends, a sparse file of a gigabyte).
#pragma once

#include <stddef.h>

#include <string>

// "-" names standard input, which is read like a pipe whatever it is.
constexpr const char* standardInputName = "-";

enum class SourceStatus {
  read,
  cannotOpen,  // missing, refused, or a path that cannot be opened
  notRegular,  // a FIFO, a device, a socket: named directly it could block or never end
  readFailed,
};

struct SourceFile {
  SourceStatus status = SourceStatus::cannotOpen;
  std::string reason;  // for a status other than read: the system's words, for the author
  std::string bytes;   // at most the limit
  bool cut = false;    // the input went on past the limit; reading stopped there
};

// Opens without blocking and refuses anything but a regular file, except standard input (named
// "-", or by a path that opens the same file as standard input, such as /dev/stdin), which is
// read whatever it is. Never reads more than `limit` + 1 bytes.
SourceFile readSourceFile(const std::string& path, size_t limit);

// The platform's part: whether a path names standard input, and reading it within the limit.
bool namesStandardInput(const std::string& path);
void readStandardInput(size_t limit, SourceFile* source);
