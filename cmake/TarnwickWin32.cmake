# The Windows side, built with cmake/toolchain-win32.cmake (preset win32, or the default Linux
# build's win32 subbuild): Tarnwick.dll for the 32-bit host, the Wine test host in sim/wine/,
# and the distributable folder.
#
# Nothing here links a C runtime or a Windows SDK library. The import libraries are made at build
# time from our own .def files, so the DLL can import nothing but what those files list: system
# functions only. The host's functions are found at start in whatever executable loaded the module
# (platform/win32/host_binding.cpp).

set(TARNWICK_DIST_DIR "${CMAKE_BINARY_DIR}/dist" CACHE PATH
    "Where the distributable folder (the DLL and the shipped checklist) is laid out")

# Every Windows object: the Microsoft C++ ABI without exceptions or RTTI (both need Microsoft's
# runtime), no C or C++ library headers beyond the compiler's own, no stack probes (they call a
# runtime helper).
set(TARNWICK_WIN32_FLAGS -ffreestanding -nostdlibinc -fno-exceptions -fno-rtti
    -mno-stack-arg-probe -fvisibility=hidden)
# The module's own objects are compiled with run-time type information after all: today's host
# tells an MFD2 display by a dynamic_cast, which reads the type records the compiler then lays out
# in front of each virtual table. They are data (platform/win32/type_records.cpp supplies the one
# runtime address they name), so the module still needs no runtime.
set(TARNWICK_WIN32_TYPE_RECORD_FLAGS -frtti)
# No default library and no C runtime at link time.
set(TARNWICK_WIN32_LINK_FLAGS -nostdlib LINKER:/nodefaultlib LINKER:/machine:x86)

# The platform's default libraries come from an SDK that is not here.
set(CMAKE_CXX_STANDARD_LIBRARIES "")

set(TARNWICK_IMPORT_DIR ${CMAKE_BINARY_DIR}/imports)

# tarnwick_import_library(NAME DEF): NAME.lib from DEF. The stdcall "@N" suffixes are dropped from
# the imported names, as the system libraries export them.
function(tarnwick_import_library name def)
  set(library ${TARNWICK_IMPORT_DIR}/${name}.lib)
  add_custom_command(OUTPUT ${library}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNWICK_IMPORT_DIR}
                     COMMAND ${TARNWICK_DLLTOOL} -m i386 --kill-at -d ${def} -l ${library}
                     DEPENDS ${def}
                     COMMENT "Import library ${name}.lib")
  add_custom_target(tarnwick_import_${name} DEPENDS ${library})
  add_library(tarnwick_imports_${name} INTERFACE)
  target_link_libraries(tarnwick_imports_${name} INTERFACE ${library})
  add_dependencies(tarnwick_imports_${name} tarnwick_import_${name})
endfunction()

# tarnwick_win32_target(TARGET): the flags every Windows target of ours takes.
function(tarnwick_win32_target target)
  target_compile_options(${target} PRIVATE ${TARNWICK_WIN32_FLAGS})
  target_link_options(${target} PRIVATE ${TARNWICK_WIN32_LINK_FLAGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES MSVC_RUNTIME_LIBRARY "")
  tarnwick_warnings(${target})
endfunction()

tarnwick_import_library(module_kernel32 ${CMAKE_SOURCE_DIR}/platform/win32/kernel32.def)
tarnwick_import_library(module_gdi32 ${CMAKE_SOURCE_DIR}/platform/win32/gdi32.def)

# The module: the core and the Windows platform layer in one DLL, exporting the three entry
# points (marked dllexport in boundary/module_entry.h) and nothing else.
file(GLOB TARNWICK_WIN32_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/document/*.cpp
     ${CMAKE_SOURCE_DIR}/display/*.cpp ${CMAKE_SOURCE_DIR}/boundary/*.cpp)
file(GLOB TARNWICK_WIN32_PLATFORM_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/platform/win32/*.cpp)
add_library(Tarnwick SHARED ${TARNWICK_WIN32_CORE_SOURCES} ${TARNWICK_WIN32_PLATFORM_SOURCES})
tarnwick_win32_target(Tarnwick)
# The loader classifies its input sixteen bytes at a time; SSE2 (every x86 processor since 2003)
# does that in a few instructions, where plain i686 code goes byte by byte.
target_compile_options(Tarnwick PRIVATE -msse2 ${TARNWICK_WIN32_TYPE_RECORD_FLAGS})
# Subsystem and operating-system version 5.01 in the PE header: loaders of older Windows refuse
# a module that asks for a newer system than theirs, and the module needs nothing newer.
# (-Xlinker passes the comma through; LINKER: would split the value at it.)
target_link_options(Tarnwick PRIVATE LINKER:/entry:_DllMainCRTStartup@12
                    "SHELL:-Xlinker /subsystem:windows,5.01")
target_link_libraries(Tarnwick PRIVATE tarnwick_imports_module_kernel32
                      tarnwick_imports_module_gdi32)
set_target_properties(Tarnwick PROPERTIES PREFIX "" SUFFIX ".dll"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_subdirectory(sim/wine)
add_subdirectory(bench/wine)
add_subdirectory(tests/win32/probe)
add_subdirectory(tests/win32/counted)

# The distributable folder, laid out for unpacking into the host's folder: the host loads plugin
# modules from Modules\Plugin\ and the module reads Checklist\spccheck.txt from the host's
# working folder. The shipped checklists are copied byte for byte (CR LF line ends).
set(TARNWICK_DIST_MODULE ${TARNWICK_DIST_DIR}/Modules/Plugin/Tarnwick.dll)
file(GLOB TARNWICK_SHIPPED_CHECKLISTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Checklist/*.txt)
list(FILTER TARNWICK_SHIPPED_CHECKLISTS EXCLUDE REGEX "/CMakeLists\\.txt$")
set(dist_outputs ${TARNWICK_DIST_MODULE})
set(dist_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNWICK_DIST_DIR}/Modules/Plugin
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Tarnwick> ${TARNWICK_DIST_MODULE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNWICK_DIST_DIR}/Checklist)
set(dist_depends Tarnwick)
foreach(checklist ${TARNWICK_SHIPPED_CHECKLISTS})
  get_filename_component(name ${checklist} NAME)
  list(APPEND dist_outputs ${TARNWICK_DIST_DIR}/Checklist/${name})
  list(APPEND dist_commands
       COMMAND ${CMAKE_COMMAND} -E copy ${checklist} ${TARNWICK_DIST_DIR}/Checklist/${name})
  list(APPEND dist_depends ${checklist})
endforeach()
set(TARNWICK_PILOTS_README ${CMAKE_SOURCE_DIR}/platform/win32/README-pilots.md)
list(APPEND dist_outputs ${TARNWICK_DIST_DIR}/README-Tarnwick.md)
list(APPEND dist_commands
     COMMAND ${CMAKE_COMMAND} -E copy ${TARNWICK_PILOTS_README} ${TARNWICK_DIST_DIR}/README-Tarnwick.md)
list(APPEND dist_depends ${TARNWICK_PILOTS_README})
add_custom_command(OUTPUT ${dist_outputs} ${dist_commands} DEPENDS ${dist_depends}
                   COMMENT "Distributable folder ${TARNWICK_DIST_DIR}")
add_custom_target(tarnwick_dist ALL DEPENDS ${dist_outputs})
