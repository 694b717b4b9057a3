// The Windows calls the Wine test host makes beyond the module's (platform/windows/system.h, which
// it extends): the host builds, like the module, with no SDK and no C runtime. platform/windows/'s
// kernel32.def and gdi32.def list them for the import libraries. The four text calls come from
// boundary/host_api.h, which the module uses too.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "boundary/host_api.h"
#include "platform/windows/memory_information.h"
#include "platform/windows/system.h"

typedef void* HGDIOBJ;

constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);

constexpr DWORD GENERIC_WRITE = 0x40000000ul;
constexpr DWORD CREATE_ALWAYS = 2;

constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD MEM_COMMIT = 0x1000;
constexpr DWORD MEM_PRIVATE = 0x20000;

struct BITMAPINFOHEADER {
  DWORD biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the system's record layout");

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr int FW_NORMAL = 400;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD NONANTIALIASED_QUALITY = 3;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD FF_MODERN = 0x30;

// kernel32
SYSTEM_API HANDLE SYSTEM_CALL GetStdHandle(DWORD which);
SYSTEM_API BOOL SYSTEM_CALL WriteFile(HANDLE file, const void* bytes, DWORD count, DWORD* written,
                                      void* overlapped);
SYSTEM_API __attribute__((noreturn)) void SYSTEM_CALL ExitProcess(UINT code);
SYSTEM_API char* SYSTEM_CALL GetCommandLineA();
SYSTEM_API DWORD SYSTEM_CALL GetEnvironmentVariableA(const char* name, char* value, DWORD capacity);
SYSTEM_API BOOL SYSTEM_CALL SetCurrentDirectoryA(const char* path);
SYSTEM_API DWORD SYSTEM_CALL GetModuleFileNameA(HINSTANCE module, char* path, DWORD capacity);
SYSTEM_API DWORD SYSTEM_CALL GetFullPathNameA(const char* path, DWORD capacity, char* full,
                                              char** filePart);
SYSTEM_API HINSTANCE SYSTEM_CALL LoadLibraryA(const char* path);
SYSTEM_API BOOL SYSTEM_CALL FreeLibrary(HINSTANCE module);
SYSTEM_API BOOL SYSTEM_CALL VirtualProtect(void* address, size_t size, DWORD protection,
                                           DWORD* previous);
SYSTEM_API size_t SYSTEM_CALL VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* info,
                                           size_t size);
#if defined(_WIN64)
// The return addresses of the calling thread's stack, walked by the images' unwind tables.
SYSTEM_API uint16_t SYSTEM_CALL RtlCaptureStackBackTrace(DWORD skip, DWORD capacity, void** frames,
                                                         DWORD* hash);
#endif
SYSTEM_API HANDLE SYSTEM_CALL GetProcessHeap();
SYSTEM_API DWORD SYSTEM_CALL GetProcessHeaps(DWORD capacity, HANDLE* heaps);
SYSTEM_API DWORD SYSTEM_CALL GetLastError();

// gdi32 (besides the four text calls of boundary/host_api.h)
SYSTEM_API HDC SYSTEM_CALL CreateCompatibleDC(HDC like);
SYSTEM_API BOOL SYSTEM_CALL DeleteDC(HDC hdc);
SYSTEM_API HGDIOBJ SYSTEM_CALL CreateDIBSection(HDC hdc, const BITMAPINFOHEADER* info, UINT usage,
                                                void** bits, HANDLE section, DWORD offset);
SYSTEM_API HGDIOBJ SYSTEM_CALL SelectObject(HDC hdc, HGDIOBJ object);
SYSTEM_API BOOL SYSTEM_CALL DeleteObject(HGDIOBJ object);
SYSTEM_API HGDIOBJ SYSTEM_CALL CreateFontA(int height, int width, int escapement, int orientation,
                                           int weight, DWORD italic, DWORD underline,
                                           DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                                           DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                                           const char* face);
SYSTEM_API BOOL SYSTEM_CALL GdiFlush();
