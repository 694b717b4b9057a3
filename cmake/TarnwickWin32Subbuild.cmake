# The default Linux build also cross-builds the Windows side (cmake/TarnwickWin32.cmake) into
# <build>/win32 when clang, lld-link and llvm-dlltool are there, and lays out <build>/dist/.
# tests/win32/ then checks the DLL and runs it under Wine.

option(TARNWICK_WIN32 "Cross-build Tarnwick.dll and its Wine test host when the tools are found"
       ON)

find_program(TARNWICK_WIN32_CLANG NAMES clang++-14 clang++)
find_program(TARNWICK_WIN32_LLD_LINK NAMES lld-link-14 lld-link)
find_program(TARNWICK_WIN32_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool)

set(TARNWICK_WIN32_DIR "")
if(NOT TARNWICK_WIN32)
  return()
endif()
if(NOT TARNWICK_WIN32_CLANG OR NOT TARNWICK_WIN32_LLD_LINK OR NOT TARNWICK_WIN32_DLLTOOL)
  message(STATUS "Tarnwick: no clang++, lld-link or llvm-dlltool; the Windows DLL is not built")
  return()
endif()

include(ExternalProject)
set(TARNWICK_WIN32_DIR ${CMAKE_BINARY_DIR}/win32)
set(TARNWICK_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
ExternalProject_Add(tarnwick_win32
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${TARNWICK_WIN32_DIR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-win32.cmake
             -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DTARNWICK_DIST_DIR=${TARNWICK_DIST_DIR}
  # The subbuild tracks its own sources; asking it every time keeps it current.
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${TARNWICK_WIN32_DIR}/Tarnwick.dll ${TARNWICK_WIN32_DIR}/orbiter.exe
                   ${TARNWICK_WIN32_DIR}/Simulator.exe ${TARNWICK_WIN32_DIR}/host_eight.exe
                   ${TARNWICK_WIN32_DIR}/host_other.exe ${TARNWICK_WIN32_DIR}/host_roomy.exe
                   ${TARNWICK_WIN32_DIR}/host_no_date.exe ${TARNWICK_WIN32_DIR}/RuntimeProbe.dll
                   ${TARNWICK_WIN32_DIR}/TarnwickCounted.dll
                   ${TARNWICK_WIN32_DIR}/TarnwickForgetful.dll
                   ${TARNWICK_WIN32_DIR}/TarnwickCramped.dll)

set(TARNWICK_WIN32_DLL ${TARNWICK_WIN32_DIR}/Tarnwick.dll)
# The Wine test host; its variants (sim/wine/CMakeLists.txt) lie beside it.
set(TARNWICK_WIN32_HOST ${TARNWICK_WIN32_DIR}/orbiter.exe)
