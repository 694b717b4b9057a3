// What kind of file a POSIX mode names, in the words the tools' messages use.
#pragma once

#include <sys/stat.h>

// "a folder", "a FIFO (named pipe)", ...: any kind but a regular file or a symbolic link.
inline const char* fileKindName(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO (named pipe)";
  }
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "an unknown kind of file";
}
