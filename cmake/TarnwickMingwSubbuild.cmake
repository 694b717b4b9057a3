# The default Linux build also cross-builds tarnwick.exe, the checklist authors' tools for
# Windows (tools/windows/), into <build>/winexe with MinGW-w64 (cmake/toolchain-mingw.cmake) when
# its cross compiler is there. tests/winexe/ then runs it under Wine against the Linux tool.

option(TARNWICK_MINGW "Cross-build tarnwick.exe for Windows when MinGW-w64 is found" ON)
set(TARNWICK_WINEXE_DIR "")
set(TARNWICK_WINEXE "")
if(NOT TARNWICK_MINGW)
  return()
endif()

find_program(TARNWICK_MINGW_CXX NAMES i686-w64-mingw32-g++-win32 i686-w64-mingw32-g++)
if(NOT TARNWICK_MINGW_CXX)
  message(STATUS "Tarnwick: no MinGW-w64 cross compiler (i686-w64-mingw32-g++); tarnwick.exe is "
                 "not built (apt-get install g++-mingw-w64-i686)")
  return()
endif()
# The header-only libraries' folders, handed to the cross build without the rest of /usr/include.
find_path(TARNWICK_CLI11_INCLUDE CLI/CLI.hpp REQUIRED)
find_path(TARNWICK_JSON_INCLUDE nlohmann/json.hpp REQUIRED)

include(ExternalProject)
set(TARNWICK_WINEXE_DIR ${CMAKE_BINARY_DIR}/winexe)
set(TARNWICK_WINEXE ${TARNWICK_WINEXE_DIR}/tarnwick.exe)
ExternalProject_Add(tarnwick_winexe
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/windows
  BINARY_DIR ${TARNWICK_WINEXE_DIR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-mingw.cmake
             -DCMAKE_BUILD_TYPE=Release
             -DTARNWICK_CLI11_HEADERS=${TARNWICK_CLI11_INCLUDE}/CLI
             -DTARNWICK_JSON_HEADERS=${TARNWICK_JSON_INCLUDE}/nlohmann
  # The subbuild tracks its own sources; asking it every time keeps it current.
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${TARNWICK_WINEXE})

# Each Windows target's distributable folder (laid out by its module's build) holds the program in
# Tools\, beside Modules\ and Checklist\, where an author runs it from the host's folder. The
# one 32-bit program serves every target: 64-bit Windows runs it as it is.
set(TARNWICK_WINEXE_DISTS)
foreach(target IN LISTS TARNWICK_BUILT_WINDOWS_TARGETS)
  set(copy ${TARNWICK_${target}_DIST}/Tools/tarnwick.exe)
  add_custom_command(OUTPUT ${copy}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNWICK_${target}_DIST}/Tools
                     COMMAND ${CMAKE_COMMAND} -E copy ${TARNWICK_WINEXE} ${copy}
                     DEPENDS tarnwick_winexe ${TARNWICK_WINEXE}
                     COMMENT "Distributable folder of ${target}: Tools/tarnwick.exe")
  list(APPEND TARNWICK_WINEXE_DISTS ${copy})
endforeach()
add_custom_target(tarnwick_winexe_dist ALL DEPENDS ${TARNWICK_WINEXE_DISTS})
