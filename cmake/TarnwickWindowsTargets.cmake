# The Windows targets the module is built for, one entry each: everything that differs between a
# 32-bit and a 64-bit build of the module, its Wine test hosts and its tests is said here and
# nowhere else. The default build's subbuilds (cmake/TarnwickWindowsSubbuild.cmake), their
# toolchain (cmake/toolchain-windows.cmake), the pilots' zips and the tests (tests/windows/) read it.
# Adding a target is adding its name to the list and its entry below.
#
# Each entry sets TARNWICK_TARGET_<name>_<field>:
#   TRIPLE          clang's target, always a *-windows-msvc one (the host's C++ ABI)
#   PROCESSOR       CMAKE_SYSTEM_PROCESSOR of its cross build
#   MACHINE         lld-link's /machine
#   DLLTOOL         llvm-dlltool's -m, for the import libraries made from our .def files
#   DEF_DECORATED   whether its system functions are named with the stdcall "@N" suffixes of the
#                   .def files (32-bit x86 only); elsewhere the suffixes are dropped from them
#   ENTRY           the DLL entry point's symbol as lld-link's /entry takes it
#   SYSTEM_VERSION  the oldest Windows it runs on: the subsystem and system version in the header
#   CODE_FLAGS      compiler flags for the module's code on this processor
#   COFF_MACHINE    the machine llvm-readobj names in the file header
#   PE_MAGIC        the optional header's magic: 0x10B PE32, 0x20B PE32+
#   WINE            the Wine loader that runs its programs, and where to look for it
#   WINE_PATHS
#   WINEARCH        the architecture of the Wine prefix its tests share
#   ZIP_SUFFIX      the pilots' zip: Tarnwick-<version>-<suffix>.zip

set(TARNWICK_WINDOWS_TARGETS win32 win64)

# The 32-bit host.
set(TARNWICK_TARGET_win32_TRIPLE i686-pc-windows-msvc)
set(TARNWICK_TARGET_win32_PROCESSOR x86)
set(TARNWICK_TARGET_win32_MACHINE x86)
set(TARNWICK_TARGET_win32_DLLTOOL i386)
set(TARNWICK_TARGET_win32_DEF_DECORATED TRUE)
set(TARNWICK_TARGET_win32_ENTRY _DllMainCRTStartup@12)
set(TARNWICK_TARGET_win32_SYSTEM_VERSION 5.01)
# The loader classifies its input sixteen bytes at a time; SSE2 (every x86 processor since 2003)
# does that in a few instructions, where plain i686 code goes byte by byte.
set(TARNWICK_TARGET_win32_CODE_FLAGS -msse2)
set(TARNWICK_TARGET_win32_COFF_MACHINE IMAGE_FILE_MACHINE_I386)
set(TARNWICK_TARGET_win32_PE_MAGIC 0x10B)
set(TARNWICK_TARGET_win32_WINE wine)
set(TARNWICK_TARGET_win32_WINE_PATHS "")
set(TARNWICK_TARGET_win32_WINEARCH win32)
set(TARNWICK_TARGET_win32_ZIP_SUFFIX win32)

# The 64-bit host (x64: 64-bit Windows on AMD and Intel processors).
set(TARNWICK_TARGET_win64_TRIPLE x86_64-pc-windows-msvc)
set(TARNWICK_TARGET_win64_PROCESSOR AMD64)
set(TARNWICK_TARGET_win64_MACHINE x64)
set(TARNWICK_TARGET_win64_DLLTOOL i386:x86-64)
set(TARNWICK_TARGET_win64_DEF_DECORATED FALSE)
set(TARNWICK_TARGET_win64_ENTRY _DllMainCRTStartup)
# The first 64-bit Windows for these processors, XP x64 and Server 2003, is 5.2.
set(TARNWICK_TARGET_win64_SYSTEM_VERSION 5.02)
set(TARNWICK_TARGET_win64_CODE_FLAGS "")
set(TARNWICK_TARGET_win64_COFF_MACHINE IMAGE_FILE_MACHINE_AMD64)
set(TARNWICK_TARGET_win64_PE_MAGIC 0x20B)
# Debian keeps the 64-bit loader beside the 32-bit one, off the PATH.
set(TARNWICK_TARGET_win64_WINE wine64)
set(TARNWICK_TARGET_win64_WINE_PATHS /usr/lib/wine /usr/lib64/wine)
set(TARNWICK_TARGET_win64_WINEARCH win64)
set(TARNWICK_TARGET_win64_ZIP_SUFFIX win64)

# tarnwick_windows_target_field(OUT TARGET FIELD): one field of a target's entry, failing on a
# target that has no entry.
function(tarnwick_windows_target_field out target field)
  if(NOT target IN_LIST TARNWICK_WINDOWS_TARGETS)
    message(FATAL_ERROR "no Windows target '${target}' in cmake/TarnwickWindowsTargets.cmake "
                        "(the targets: ${TARNWICK_WINDOWS_TARGETS})")
  endif()
  set(${out} "${TARNWICK_TARGET_${target}_${field}}" PARENT_SCOPE)
endfunction()
