# Checks the PE tables of one Windows target's Tarnwick.dll with llvm-readobj:
#   - the DLL is a DLL for the target's machine (MACHINE, as llvm-readobj names it), of the
#     target's image format (MAGIC: 0x10B PE32, 0x20B PE32+), exporting opcDLLInit, opcDLLExit and
#     GetModuleVersion, undecorated, and nothing else (lld-link 14 leaves an unnamed, empty slot 0
#     in the address table: it exports nothing);
#   - its PE header asks for the target's oldest Windows (VERSION, such as 5.01), as subsystem and
#     as operating system;
#   - it imports from kernel32.dll and gdi32.dll only (nothing from any executable), from gdi32
#     exactly the four text calls, from kernel32 only the calls platform/windows/system.h declares
#     (the import libraries list what every Windows program of ours imports);
#   - a PE32+ image has its table of functions for the system's stack walks, with an entry for
#     each export's code (each of them calls the host): a function missing from it is taken for
#     one that calls nothing, and a walk through it loses every frame above.
# cmake -DREADOBJ=... -DDLL=... -DMACHINE=... -DMAGIC=... -DVERSION=... -P check_tables.cmake

cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

function(readobj file out)
  execute_process(COMMAND ${READOBJ} --file-headers --coff-exports --coff-imports ${file}
                  OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("llvm-readobj cannot read ${file}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The named exports of readobj's text, in order.
function(exported_names text out)
  string(REGEX MATCHALL "Export {[^}]*}" blocks "${text}")
  set(names)
  foreach(block IN LISTS blocks)
    string(REGEX MATCH "Name: ([^\n]*)" ignored "${block}")
    set(name "${CMAKE_MATCH_1}")
    string(REGEX MATCH "RVA: (0x[0-9A-F]+)" ignored "${block}")
    if(name STREQUAL "" AND CMAKE_MATCH_1 STREQUAL "0x0")
      continue()
    endif()
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

readobj(${DLL} dll)
if(NOT dll MATCHES "Machine: ${MACHINE} ")
  fail("${DLL} is not an image for ${MACHINE}")
endif()
if(NOT dll MATCHES "Magic: ${MAGIC}\n")
  fail("${DLL} is not of the image format ${MAGIC} (0x10B PE32, 0x20B PE32+)")
endif()
if(NOT dll MATCHES "IMAGE_FILE_DLL")
  fail("${DLL} is not a DLL")
endif()

exported_names("${dll}" exports)
list(SORT exports)
if(NOT exports STREQUAL "GetModuleVersion;opcDLLExit;opcDLLInit")
  fail("${DLL} exports [${exports}], not exactly GetModuleVersion, opcDLLExit and opcDLLInit")
endif()

string(REGEX MATCH "^([0-9]+)\\.0*([0-9]+)$" ignored "${VERSION}")
set(version "${CMAKE_MATCH_1}\n  Minor[A-Za-z]*Version: ${CMAKE_MATCH_2}\n")
if(NOT dll MATCHES "MajorOperatingSystemVersion: ${version}")
  fail("${DLL}: the operating-system version in the PE header is not ${VERSION}")
endif()
if(NOT dll MATCHES "MajorSubsystemVersion: ${version}")
  fail("${DLL}: the subsystem version in the PE header is not ${VERSION}")
endif()
if(NOT dll MATCHES "Subsystem: IMAGE_SUBSYSTEM_WINDOWS_GUI")
  fail("${DLL}: the subsystem in the PE header is not Windows")
endif()

string(REGEX MATCHALL "Import {[^}]*}" imports "${dll}")
set(modules)
foreach(block IN LISTS imports)
  string(REGEX MATCH "Name: ([^\n]*)" ignored "${block}")
  string(TOLOWER "${CMAKE_MATCH_1}" module)
  list(APPEND modules ${module})
  string(REGEX MATCHALL "Symbol: [^ \n]+" symbols "${block}")
  list(TRANSFORM symbols REPLACE "^Symbol: " "")
  if(module STREQUAL "gdi32.dll")
    list(SORT symbols)
    if(NOT symbols STREQUAL "SetBkColor;SetBkMode;SetTextColor;TextOutA")
      fail("${DLL} imports [${symbols}] from gdi32.dll, not exactly the four text calls")
    endif()
  elseif(module STREQUAL "kernel32.dll")
    set(allowed CloseHandle CreateFileA GetFileType GetModuleHandleA GetProcAddress HeapAlloc
                HeapCreate HeapDestroy HeapFree ReadFile)
    list(REMOVE_ITEM symbols ${allowed})
    if(symbols)
      fail("${DLL} imports [${symbols}] from kernel32.dll, beyond what platform/windows/system.h "
           "declares")
    endif()
  else()
    fail("${DLL} imports from ${module}; only kernel32.dll and gdi32.dll may be")
  endif()
endforeach()
list(SORT modules)
if(NOT modules STREQUAL "gdi32.dll;kernel32.dll")
  fail("${DLL} imports from [${modules}], not from kernel32.dll and gdi32.dll alone")
endif()
if(MAGIC STREQUAL "0x20B")
  execute_process(COMMAND ${READOBJ} --unwind ${DLL} OUTPUT_VARIABLE unwind
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("llvm-readobj cannot read the unwind table of ${DLL}")
  endif()
  string(REGEX MATCH "ImageBase: (0x[0-9A-F]+)" ignored "${dll}")
  set(image_base ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "StartAddress: \\((0x[0-9A-F]+)\\)" starts "${unwind}")
  set(unwound)
  foreach(start IN LISTS starts)
    string(REGEX REPLACE "StartAddress: \\((0x[0-9A-F]+)\\)" "\\1" start "${start}")
    math(EXPR rva "${start} - ${image_base}" OUTPUT_FORMAT HEXADECIMAL)
    list(APPEND unwound ${rva})
  endforeach()
  string(REGEX MATCHALL "Export {[^}]*}" blocks "${dll}")
  foreach(block IN LISTS blocks)
    string(REGEX MATCH "Name: ([^\n]*)" ignored "${block}")
    set(name "${CMAKE_MATCH_1}")
    string(REGEX MATCH "RVA: (0x[0-9A-F]+)" ignored "${block}")
    math(EXPR rva "${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
    if(NOT name STREQUAL "" AND NOT rva IN_LIST unwound)
      fail("${DLL}: the export ${name} has no entry in the image's unwind table (it has "
           "entries for [${unwound}])")
    endif()
  endforeach()
endif()

message(STATUS "Tarnwick.dll: ${MACHINE}, ${MAGIC}, version ${VERSION}, 3 exports, "
               "imports [${modules}]")
