// The one way the tools and the stand-in hosts open and read a file they are given: at once or not
// at all, a regular file only, and never more of it than a limit. It opens through the platform's
// file layer, so the faults a test injects there reach every file option too.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

enum class FileFault {
  none,
  missing,     // no such file or folder
  cannotOpen,  // refused, or a path that cannot be opened for another reason
  folder,      // a folder named where a file is wanted
  notRegular,  // a FIFO, a device, a socket: it could block or never end
  readFailed,
  tooLarge,  // more bytes than the caller's limit
};

// An opened regular file, or why there is none. `reason` is in the system's words, or says what
// kind of file it is ("it is a FIFO (named pipe), not a regular file").
struct RegularFile {
  FileFault fault = FileFault::cannotOpen;
  std::string reason;
  intptr_t handle = -1;  // the platform's handle (a descriptor on POSIX) while fault is none
};

RegularFile openRegularFile(const std::string& path);
void closeRegularFile(RegularFile* file);

// Reads the file from where it stands to its end, but no more than `limit` bytes: a file that goes
// on past it is cut there, `cut` set. Gives false with `reason` when a read fails.
bool readBounded(RegularFile* file, size_t limit, std::string* bytes, bool* cut,
                 std::string* reason);

// The platform's read: up to `capacity` bytes, 0 at the end, -1 with `reason` on a failure.
int64_t readSome(RegularFile* file, char* buffer, size_t capacity, std::string* reason);

// Opens, reads at most `limit` bytes and closes. With `refuseLonger` a file longer than the limit
// is refused as tooLarge rather than cut.
struct FileBytes {
  FileFault fault = FileFault::cannotOpen;
  std::string reason;
  std::string bytes;
  bool cut = false;
};
FileBytes readRegularFile(const std::string& path, size_t limit, bool refuseLonger);
