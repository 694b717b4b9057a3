// The system calls of the POSIX file layer, in a table that tests can fill with their own.
//
// The layer makes every system call through this table, so a test can make an open or a read fail,
// or give fewer bytes than asked, in the real layer itself (as SQLite's file layer keeps its
// system calls) rather than in a copy of it. The module never changes the table.
#pragma once

#include <stddef.h>
#include <sys/stat.h>
#include <sys/types.h>

struct PosixFileCalls {
  int (*openFile)(const char* path, int flags);
  int (*statFile)(int descriptor, struct stat* status);
  ssize_t (*readFile)(int descriptor, void* buffer, size_t capacity);
  int (*closeFile)(int descriptor);
};

// The system's own calls.
extern const PosixFileCalls posixSystemFileCalls;
// The calls the layer makes: the system's, unless a test has put others in.
extern PosixFileCalls posixFileCalls;
