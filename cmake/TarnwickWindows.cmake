# The Windows side, built with cmake/toolchain-windows.cmake for one target of
# cmake/TarnwickWindowsTargets.cmake (presets win32 and win64, or the default Linux build's
# subbuilds): Tarnwick.dll for that build of the host, the Wine test host in standin/wine/, and the
# distributable folder. ("Win32" is the name of the system's interface, on 64-bit Windows too.)
#
# Nothing here links a C runtime or a Windows SDK library. The import libraries are made at build
# time from our own .def files, so the DLL can import nothing but what those files list: system
# functions only. The host's functions are found at start in whatever executable loaded the module
# (platform/windows/host_binding.cpp).

foreach(field TRIPLE MACHINE DLLTOOL DEF_DECORATED ENTRY SYSTEM_VERSION CODE_FLAGS)
  tarnwick_windows_target_field(TARNWICK_TARGET_${field} ${TARNWICK_WINDOWS_TARGET} ${field})
endforeach()
message(STATUS "Tarnwick: Windows target ${TARNWICK_WINDOWS_TARGET} (${TARNWICK_TARGET_TRIPLE})")

set(TARNWICK_DIST_DIR "${CMAKE_BINARY_DIR}/dist" CACHE PATH
    "Where the distributable folder (the DLL and the shipped checklist) is laid out")

# Every Windows object: the Microsoft C++ ABI without exceptions or RTTI (both need Microsoft's
# runtime), no C or C++ library headers beyond the compiler's own, no stack probes (they call a
# runtime helper). Unwind tables all the same: on 64-bit Windows the system walks a stack (for an
# exception the host raises or catches across our frames, a crash report, a debugger) by the
# image's table of functions, and takes a function missing from it for one that never calls out,
# so a walk from our code would lose the host's frames; freestanding without exceptions, clang
# would leave the table out. The tables are data: no runtime needed. 32-bit x86 has none, and
# its code is the same either way.
set(TARNWICK_WINDOWS_FLAGS -ffreestanding -nostdlibinc -fno-exceptions -fno-rtti
    -mno-stack-arg-probe -funwind-tables -fvisibility=hidden)
# The module's own objects are compiled with run-time type information after all: today's host
# tells an MFD2 display by a dynamic_cast, which reads the type records the compiler then lays out
# in front of each virtual table. They are data (platform/windows/type_records.cpp supplies the one
# runtime address they name), so the module still needs no runtime.
set(TARNWICK_WINDOWS_TYPE_RECORD_FLAGS -frtti)
# No default library and no C runtime at link time.
set(TARNWICK_WINDOWS_LINK_FLAGS -nostdlib LINKER:/nodefaultlib
    LINKER:/machine:${TARNWICK_TARGET_MACHINE})

# The platform's default libraries come from an SDK that is not here.
set(CMAKE_CXX_STANDARD_LIBRARIES "")

set(TARNWICK_IMPORT_DIR ${CMAKE_BINARY_DIR}/imports)

# tarnwick_import_library(NAME DEF): NAME.lib from DEF. The .def files give the system functions
# with their stdcall "@N" suffixes, which only 32-bit x86 names carry: there the suffixes are
# dropped from the imported names alone (--kill-at), as the system libraries export them; on other
# processors a copy of DEF without them is made first.
function(tarnwick_import_library name def)
  set(library ${TARNWICK_IMPORT_DIR}/${name}.lib)
  if(NOT TARNWICK_TARGET_DEF_DECORATED)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
    file(READ ${def} text)
    string(REGEX REPLACE "@[0-9]+(\r?\n|$)" "\\1" text "${text}")
    set(def ${TARNWICK_IMPORT_DIR}/${name}.def)
    file(CONFIGURE OUTPUT ${def} CONTENT "${text}" @ONLY)
  endif()
  add_custom_command(OUTPUT ${library}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNWICK_IMPORT_DIR}
                     COMMAND ${TARNWICK_DLLTOOL} -m ${TARNWICK_TARGET_DLLTOOL} --kill-at -d ${def}
                             -l ${library}
                     DEPENDS ${def}
                     COMMENT "Import library ${name}.lib")
  add_custom_target(tarnwick_import_${name} DEPENDS ${library})
  add_library(tarnwick_imports_${name} INTERFACE)
  target_link_libraries(tarnwick_imports_${name} INTERFACE ${library})
  add_dependencies(tarnwick_imports_${name} tarnwick_import_${name})
endfunction()

# tarnwick_windows_target(TARGET): the flags every Windows target of ours takes.
function(tarnwick_windows_target target)
  target_compile_options(${target} PRIVATE ${TARNWICK_WINDOWS_FLAGS})
  target_link_options(${target} PRIVATE ${TARNWICK_WINDOWS_LINK_FLAGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES MSVC_RUNTIME_LIBRARY "")
  tarnwick_warnings(${target})
endfunction()

# The table of the host's decorated names for this target, from every declaration of the host
# interface compiled for it (platform/windows/host_binding.cpp includes it).
find_program(TARNWICK_NM NAMES llvm-nm-14 llvm-nm REQUIRED)
set(TARNWICK_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(TARNWICK_HOST_NAMES ${TARNWICK_GENERATED_DIR}/host_names.h)
set(TARNWICK_HOST_DECLARATIONS_FILE ${CMAKE_SOURCE_DIR}/platform/windows/host_declarations.cmake)
add_custom_command(OUTPUT ${TARNWICK_HOST_NAMES}
                   COMMAND ${CMAKE_COMMAND} -DCLANG=${CMAKE_CXX_COMPILER}
                           -DTRIPLE=${TARNWICK_TARGET_TRIPLE} -DNM=${TARNWICK_NM}
                           -DDECLARATIONS=${TARNWICK_HOST_DECLARATIONS_FILE}
                           -DWORK=${CMAKE_BINARY_DIR}/host_declarations
                           -DOUTPUT=${TARNWICK_HOST_NAMES}
                           -P ${CMAKE_SOURCE_DIR}/cmake/TarnwickHostNames.cmake
                   DEPENDS ${TARNWICK_HOST_DECLARATIONS_FILE}
                           ${CMAKE_SOURCE_DIR}/cmake/TarnwickHostNames.cmake
                   COMMENT "The host's decorated names for ${TARNWICK_TARGET_TRIPLE}")
add_custom_target(tarnwick_host_names DEPENDS ${TARNWICK_HOST_NAMES})

# tarnwick_module_target(TARGET): a build of the module, binding the host by the generated names.
function(tarnwick_module_target target)
  tarnwick_windows_target(${target})
  target_include_directories(${target} PRIVATE ${TARNWICK_GENERATED_DIR})
  target_compile_options(${target} PRIVATE ${TARNWICK_TARGET_CODE_FLAGS})
  add_dependencies(${target} tarnwick_host_names)
endfunction()

# One import library per system library, each from the one .def file of platform/windows/ that lists
# what all our Windows programs take from it: a program imports only the functions it calls.
tarnwick_import_library(kernel32 ${CMAKE_SOURCE_DIR}/platform/windows/kernel32.def)
tarnwick_import_library(gdi32 ${CMAKE_SOURCE_DIR}/platform/windows/gdi32.def)
tarnwick_import_library(msvcrt ${CMAKE_SOURCE_DIR}/platform/windows/msvcrt.def)

# The module: the core and the Windows platform layer in one DLL, exporting the three entry
# points (marked dllexport in boundary/module_entry.h) and nothing else.
include(${CMAKE_CURRENT_LIST_DIR}/TarnwickSources.cmake)
file(GLOB TARNWICK_WINDOWS_PLATFORM_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/platform/windows/*.cpp)
add_library(Tarnwick SHARED ${TARNWICK_CORE_SOURCES} ${TARNWICK_WINDOWS_PLATFORM_SOURCES})
tarnwick_module_target(Tarnwick)
target_compile_options(Tarnwick PRIVATE ${TARNWICK_WINDOWS_TYPE_RECORD_FLAGS})
# The oldest Windows of the target as subsystem and operating-system version in the PE header:
# loaders of older Windows refuse a module that asks for a newer system than theirs, and the
# module needs nothing newer. (-Xlinker passes the comma through; LINKER: would split the value.)
target_link_options(Tarnwick PRIVATE LINKER:/entry:${TARNWICK_TARGET_ENTRY}
                    "SHELL:-Xlinker /subsystem:windows,${TARNWICK_TARGET_SYSTEM_VERSION}")
target_link_libraries(Tarnwick PRIVATE tarnwick_imports_kernel32
                      tarnwick_imports_gdi32)
set_target_properties(Tarnwick PROPERTIES PREFIX "" SUFFIX ".dll"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_subdirectory(standin/wine)
add_subdirectory(bench/wine)
add_subdirectory(tests/windows/probe)
add_subdirectory(tests/windows/counted)

# The programs and libraries just added, and the generated names, are the outputs the default
# build expects of this one: a file built here but not listed would be missing from its
# byproducts, a file listed but no longer built would be a byproduct that never comes.
include(${CMAKE_CURRENT_LIST_DIR}/TarnwickWindowsOutputs.cmake)
function(tarnwick_windows_built_files out)
  file(RELATIVE_PATH generated ${CMAKE_BINARY_DIR} ${TARNWICK_HOST_NAMES})
  set(built ${generated})
  foreach(folder ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/standin/wine ${CMAKE_SOURCE_DIR}/bench/wine
                 ${CMAKE_SOURCE_DIR}/tests/windows/probe ${CMAKE_SOURCE_DIR}/tests/windows/counted)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "EXECUTABLE" AND NOT type STREQUAL "SHARED_LIBRARY")
        continue()
      endif()
      get_target_property(name ${target} OUTPUT_NAME)
      if(NOT name)
        set(name ${target})
      endif()
      get_target_property(prefix ${target} PREFIX)
      get_target_property(suffix ${target} SUFFIX)
      get_target_property(place ${target} RUNTIME_OUTPUT_DIRECTORY)
      if(NOT prefix)
        set(prefix "")
      endif()
      file(RELATIVE_PATH file ${CMAKE_BINARY_DIR} ${place}/${prefix}${name}${suffix})
      list(APPEND built ${file})
    endforeach()
  endforeach()
  set(${out} ${built} PARENT_SCOPE)
endfunction()
tarnwick_windows_built_files(built)
tarnwick_windows_outputs(listed ${TARNWICK_WINDOWS_TARGET})
list(SORT built)
list(SORT listed)
if(NOT built STREQUAL listed)
  message(FATAL_ERROR "Tarnwick: the Windows build makes ${built}, but "
                      "cmake/TarnwickWindowsOutputs.cmake lists ${listed}")
endif()

# The distributable folder, laid out for unpacking into the host's folder: the host loads plugin
# modules from Modules\Plugin\ and the module reads Checklist\spccheck.txt from the host's
# working folder. Its contents are the install rules of the component `pilots`, and the build lays
# the folder out by installing that component into it; the default build's pilots' zips pack the
# folders (cmake/TarnwickPackage.cmake). The shipped checklists go byte for byte (CR LF line
# ends). The DLL goes as a file: its import library is no part of it.
install(FILES $<TARGET_FILE:Tarnwick> DESTINATION Modules/Plugin COMPONENT pilots)
install(FILES ${TARNWICK_CHECKLIST_FOLDER_FILES} DESTINATION Checklist COMPONENT pilots)
set(pilots_guide ${CMAKE_BINARY_DIR}/README-Tarnwick.txt)
add_custom_command(OUTPUT ${pilots_guide}
                   COMMAND ${CMAKE_COMMAND} -DGUIDE=${CMAKE_SOURCE_DIR}/platform/windows/README-pilots.md
                           -DOUT=${pilots_guide} -P ${CMAKE_SOURCE_DIR}/cmake/TarnwickPilotsGuide.cmake
                   DEPENDS ${CMAKE_SOURCE_DIR}/platform/windows/README-pilots.md
                           ${CMAKE_SOURCE_DIR}/cmake/TarnwickPilotsGuide.cmake
                   COMMENT "The pilots' guide with CR LF line ends")
add_custom_target(tarnwick_pilots_guide DEPENDS ${pilots_guide})
install(FILES ${pilots_guide} DESTINATION . COMPONENT pilots)
# The guide's pictures, beside it under the folder name its links give.
file(GLOB TARNWICK_PILOT_PICTURES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/platform/windows/Tarnwick-pictures/*.png)
install(FILES ${TARNWICK_PILOT_PICTURES} DESTINATION Tarnwick-pictures COMPONENT pilots)
# The guide's earlier name goes from a folder that an older build laid out, so the zips do not carry
# both.
add_custom_target(tarnwick_dist ALL
                  COMMAND ${CMAKE_COMMAND} -E rm -f ${TARNWICK_DIST_DIR}/README-Tarnwick.md
                  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component pilots
                          --prefix ${TARNWICK_DIST_DIR}
                  COMMENT "Distributable folder ${TARNWICK_DIST_DIR}")
add_dependencies(tarnwick_dist Tarnwick tarnwick_pilots_guide)
