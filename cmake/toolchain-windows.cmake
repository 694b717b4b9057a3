# Cross-building the module for one Windows target of cmake/TarnwickWindowsTargets.cmake on this
# machine (-DTARNWICK_WINDOWS_TARGET=win32 or win64; win32 when not given): clang for the
# Microsoft C++ ABI, lld-link and llvm-dlltool. Nothing of a Windows SDK or C runtime is used: the
# module brings its own small runtime (platform/windows/) and import libraries made from our .def
# files.
include(${CMAKE_CURRENT_LIST_DIR}/TarnwickWindowsTargets.cmake)
if(NOT TARNWICK_WINDOWS_TARGET)
  set(TARNWICK_WINDOWS_TARGET win32)
endif()
# The compiler checks configure projects of their own, which get the target through this.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARNWICK_WINDOWS_TARGET)

set(CMAKE_SYSTEM_NAME Windows)
tarnwick_windows_target_field(CMAKE_SYSTEM_PROCESSOR ${TARNWICK_WINDOWS_TARGET} PROCESSOR)

find_program(TARNWICK_WINDOWS_CXX NAMES clang++-14 clang++ REQUIRED)
find_program(CMAKE_LINKER NAMES lld-link-14 lld-link REQUIRED)
find_program(CMAKE_AR NAMES llvm-ar-14 llvm-ar REQUIRED)
find_program(TARNWICK_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES llvm-rc-14 llvm-rc)
find_program(CMAKE_MT NAMES llvm-mt-14 llvm-mt)

set(CMAKE_CXX_COMPILER ${TARNWICK_WINDOWS_CXX})
tarnwick_windows_target_field(CMAKE_CXX_COMPILER_TARGET ${TARNWICK_WINDOWS_TARGET} TRIPLE)

# There is no C runtime to link a test program against: the compiler checks only compile.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# No default libraries (kernel32.lib, user32.lib, ... come from no SDK here).
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "")
# The runtime library flags name Microsoft's C runtime, which is never linked.
set(CMAKE_MSVC_RUNTIME_LIBRARY "")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
