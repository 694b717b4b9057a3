// Reading a file, the only file access the module needs.
//
// Each platform implements these three calls in its own folder (posix/, win32/). The core never
// sees an operating-system type: a file is a plain handle value that the platform interprets.
#pragma once

#include <stdint.h>

struct PlatformFile {
  intptr_t handle;
  // What the platform knows of the bytes still to come, so that it can tell the end without a
  // read that finds nothing: a count, or -1 while it does not know.
  int64_t bytesLeft;
};

// Opens an existing regular file for reading only. Never creates a file, lets other openers read
// and write it meanwhile, and never waits: a folder, a FIFO, a device or anything else that is not
// a regular file is refused at once. Paths may use "\" as the folder separator on every platform.
// Gives true and fills `file` on success.
bool platformOpenFile(const char* path, PlatformFile* file);

// Reads up to `capacity` bytes in file order. Gives the number read, 0 at the end of the file and
// -1 on a read error. Once the platform knows that the file has no more (the size it had at the
// open is read, or a read of a disk file gave fewer bytes than asked), it gives 0 without asking
// the system again, so what the file gains after that is not read.
int32_t platformReadFile(PlatformFile* file, uint8_t* buffer, int32_t capacity);

void platformCloseFile(PlatformFile* file);
