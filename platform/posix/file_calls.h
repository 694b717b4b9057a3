// The system calls of the POSIX file layer, in a table that tests can fill with their own.
//
// The layer makes every system call through this table, so a test can make an open or a read fail,
// or give fewer bytes than asked, in the real layer itself (as SQLite's file layer keeps its
// system calls) rather than in a copy of it. The module never changes the table.
#pragma once

#include <stddef.h>
#include <stdint.h>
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

// Opens `path` as given (no separator is translated) for reading without waiting, and keeps it only
// when it is a regular file. Gives the descriptor, or -1 with `failure` filled: the system's error
// number for an open or a status query that failed, or the kind of file it is when it is another
// kind. The module's layer and the tools' bounded reader both open through this, with the table.
// `size`, when given, receives the size the status query told.
struct PosixOpenFailure {
  int systemError;  // 0 when the file opened but is no regular file
  mode_t kind;      // the file's type bits (S_IFDIR, S_IFIFO, ...) when systemError is 0
};
int posixOpenRegularFile(const char* path, PosixOpenFailure* failure, int64_t* size = nullptr);
