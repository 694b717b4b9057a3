# Checks that tarnwick.exe is a 32-bit Windows console program that needs no DLL beside it: it
# imports from kernel32.dll and msvcrt.dll only. msvcrt.dll is the C runtime that MinGW-w64's C
# library sits on; Windows has kept it in System32 as a part of the system since Windows 2000, so
# an author's machine always has it. GCC's and the C++ library's code are linked in (-static);
# their DLLs (libgcc_s_*.dll, libstdc++-6.dll, libwinpthread-1.dll) must never be imported.
# cmake -DREADOBJ=... -DEXE=... -P check_imports.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${READOBJ} --file-headers --coff-imports ${EXE}
                OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "llvm-readobj cannot read ${EXE}")
endif()
if(NOT text MATCHES "Machine: IMAGE_FILE_MACHINE_I386")
  message(FATAL_ERROR "${EXE} is not an i386 image")
endif()
if(NOT text MATCHES "Subsystem: IMAGE_SUBSYSTEM_WINDOWS_CUI")
  message(FATAL_ERROR "${EXE} is not a console program")
endif()

set(allowed kernel32.dll msvcrt.dll)
string(REGEX MATCHALL "Import {[^}]*}" imports "${text}")
set(modules)
foreach(block IN LISTS imports)
  string(REGEX MATCH "Name: ([^\n]*)" ignored "${block}")
  string(TOLOWER "${CMAKE_MATCH_1}" module)
  list(APPEND modules ${module})
  if(NOT module IN_LIST allowed)
    message(FATAL_ERROR "${EXE} imports from ${module}; only [${allowed}] may be")
  endif()
endforeach()
if(NOT "kernel32.dll" IN_LIST modules)
  message(FATAL_ERROR "${EXE} imports nothing from kernel32.dll: no import table read")
endif()
message(STATUS "tarnwick.exe: i386 console program, imports [${modules}]")
