# Cross-building the authors' program tarnwick.exe for 32-bit Windows with MinGW-w64 (GCC and
# its own C++ library, linked in statically): a console program, unlike the module, which is
# built with clang for the Microsoft ABI and no runtime (cmake/toolchain-windows.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(TARNWICK_MINGW_PREFIX i686-w64-mingw32)
# The win32 thread model needs no threads library beside the program; nothing here uses threads.
find_program(CMAKE_CXX_COMPILER NAMES ${TARNWICK_MINGW_PREFIX}-g++-win32
                                      ${TARNWICK_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TARNWICK_MINGW_PREFIX}-windres)
find_program(CMAKE_AR NAMES ${TARNWICK_MINGW_PREFIX}-gcc-ar-win32 ${TARNWICK_MINGW_PREFIX}-ar)

set(CMAKE_FIND_ROOT_PATH /usr/${TARNWICK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
