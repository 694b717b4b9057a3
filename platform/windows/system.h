// The Windows system as our programs declare it, rather than take it from a system header: they
// build with no SDK and no C runtime. This header holds the types and the calls the module makes
// (tests/windows/check_tables.cmake holds the DLL's imports to them); the Wine test host
// (standin/wine/system.h) and the bench host (bench/wine/bench_system.h) extend it with their own.
// kernel32.def, gdi32.def and msvcrt.def beside it list what all of them import.
#pragma once

#include <stddef.h>

#include "boundary/host_api.h"

#define SYSTEM_API extern "C" __declspec(dllimport)
#define SYSTEM_CALL __stdcall

typedef int BOOL;
typedef void* HANDLE;
typedef int(SYSTEM_CALL* FARPROC)();

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Reason codes of the module entry point.
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;

constexpr DWORD GENERIC_READ = 0x80000000ul;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_TYPE_DISK = 0x1;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

SYSTEM_API HANDLE SYSTEM_CALL HeapCreate(DWORD options, size_t initialSize, size_t maximumSize);
SYSTEM_API BOOL SYSTEM_CALL HeapDestroy(HANDLE heap);
SYSTEM_API void* SYSTEM_CALL HeapAlloc(HANDLE heap, DWORD flags, size_t bytes);
SYSTEM_API BOOL SYSTEM_CALL HeapFree(HANDLE heap, DWORD flags, void* block);

SYSTEM_API HANDLE SYSTEM_CALL CreateFileA(const char* path, DWORD access, DWORD share,
                                          void* security, DWORD disposition, DWORD attributes,
                                          HANDLE templateFile);
SYSTEM_API BOOL SYSTEM_CALL ReadFile(HANDLE file, void* buffer, DWORD bytes, DWORD* read,
                                     void* overlapped);
SYSTEM_API DWORD SYSTEM_CALL GetFileType(HANDLE file);
SYSTEM_API BOOL SYSTEM_CALL CloseHandle(HANDLE object);

SYSTEM_API HINSTANCE SYSTEM_CALL GetModuleHandleA(const char* name);
SYSTEM_API FARPROC SYSTEM_CALL GetProcAddress(HINSTANCE module, const char* name);

// The module never calls this one (a test holds its imports to the calls above). The test builds
// of the module and the Wine host leave notes in the environment with it, which outlives a DLL.
SYSTEM_API BOOL SYSTEM_CALL SetEnvironmentVariableA(const char* name, const char* value);
