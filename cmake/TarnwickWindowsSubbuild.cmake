# The default Linux build also cross-builds the Windows side (cmake/TarnwickWindows.cmake) once for
# each target of cmake/TarnwickWindowsTargets.cmake, into <build>/<target> (win32, win64), when
# clang, lld-link and llvm-dlltool are there, and lays out each target's distributable folder in
# <build>/dist/<target>/. tests/windows/ then checks each DLL and runs it under that target's Wine.
#
# For each target this sets TARNWICK_<target>_DIR (its build folder), TARNWICK_<target>_DLL,
# TARNWICK_<target>_HOST (the Wine test host; its variants lie beside it) and
# TARNWICK_<target>_DIST (its distributable folder), and lists the targets built in
# TARNWICK_BUILT_WINDOWS_TARGETS.

option(TARNWICK_WIN32
       "Cross-build Tarnwick.dll and its Wine test hosts for each Windows target when the tools are found"
       ON)

include(${CMAKE_SOURCE_DIR}/cmake/TarnwickWindowsTargets.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/TarnwickWindowsOutputs.cmake)
find_program(TARNWICK_WINDOWS_CLANG NAMES clang++-14 clang++)
find_program(TARNWICK_WINDOWS_LLD_LINK NAMES lld-link-14 lld-link)
find_program(TARNWICK_WINDOWS_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool)

set(TARNWICK_BUILT_WINDOWS_TARGETS "")
if(NOT TARNWICK_WIN32)
  return()
endif()
if(NOT TARNWICK_WINDOWS_CLANG OR NOT TARNWICK_WINDOWS_LLD_LINK OR NOT TARNWICK_WINDOWS_DLLTOOL)
  message(STATUS "Tarnwick: no clang++, lld-link or llvm-dlltool; no Windows DLL is built "
                 "(apt-get install clang lld llvm)")
  return()
endif()

# Whether clang can compile for a target: its LLVM may have been built without that processor.
function(tarnwick_clang_compiles_for triple out)
  set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/tarnwick-target-probe.cpp)
  file(WRITE ${probe} "int probe;\n")
  execute_process(COMMAND ${TARNWICK_WINDOWS_CLANG} --target=${triple} -fsyntax-only ${probe}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

include(ExternalProject)
foreach(target IN LISTS TARNWICK_WINDOWS_TARGETS)
  tarnwick_windows_target_field(triple ${target} TRIPLE)
  tarnwick_clang_compiles_for(${triple} compiles)
  if(NOT compiles)
    message(STATUS "Tarnwick: ${TARNWICK_WINDOWS_CLANG} cannot compile for ${triple}; the ${target} "
                   "DLL is not built")
    continue()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/${target})
  set(dist ${CMAKE_BINARY_DIR}/dist/${target})
  tarnwick_windows_outputs(outputs ${target})
  list(TRANSFORM outputs PREPEND ${dir}/ OUTPUT_VARIABLE byproducts)
  ExternalProject_Add(tarnwick_${target}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-windows.cmake
               -DTARNWICK_WINDOWS_TARGET=${target}
               -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DTARNWICK_DIST_DIR=${dist}
    # The subbuild tracks its own sources; asking it every time keeps it current.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${byproducts})
  set(TARNWICK_${target}_DIR ${dir})
  set(TARNWICK_${target}_DLL ${dir}/Tarnwick.dll)
  set(TARNWICK_${target}_HOST ${dir}/orbiter.exe)
  set(TARNWICK_${target}_DIST ${dist})
  list(APPEND TARNWICK_BUILT_WINDOWS_TARGETS ${target})
endforeach()
