// The system calls of the Windows file layer, in a table that a test build fills with its own.
//
// The layer makes every system call through this table, as the POSIX layer does
// (platform/posix/file_calls.h), so that a test build of the module can make an open, the file
// type or a read fail, or give fewer bytes than asked, in the real layer itself. The table holds
// its calls from the start without any code running (the DLL has no runtime to run initialisers),
// and the module never changes it.
#pragma once

#include "platform/windows/system.h"

struct WindowsFileCalls {
  HANDLE(SYSTEM_CALL* openFile)(const char* path);  // for reading, as an existing file
  DWORD(SYSTEM_CALL* fileType)(HANDLE file);
  BOOL(SYSTEM_CALL* readFile)(HANDLE file, void* buffer, DWORD capacity, DWORD* read);
  BOOL(SYSTEM_CALL* closeFile)(HANDLE file);
};

// The system's own calls, each a function of the layer's, so that a table of them is constant.
HANDLE SYSTEM_CALL systemOpenFile(const char* path);
DWORD SYSTEM_CALL systemFileType(HANDLE file);
BOOL SYSTEM_CALL systemReadFile(HANDLE file, void* buffer, DWORD capacity, DWORD* read);
BOOL SYSTEM_CALL systemCloseFile(HANDLE file);

// The calls the layer makes: the system's. A test build of the module defines
// TARNWICK_TEST_FILE_CALLS and this table itself, with calls of its own in some places
// (tests/windows/counted/file_faults.cpp).
extern WindowsFileCalls windowsFileCalls;
