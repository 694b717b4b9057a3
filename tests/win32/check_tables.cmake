# Checks the PE tables of Tarnwick.dll and of the Wine test host with llvm-readobj:
#   - the DLL is an i386 DLL exporting opcDLLInit, opcDLLExit and GetModuleVersion, undecorated,
#     and nothing else (lld-link 14 leaves an unnamed, empty slot 0 in the address table: it
#     exports nothing);
#   - it imports from kernel32.dll, gdi32.dll and the host executable only, from gdi32 exactly the
#     four text calls, and from the host only names of our host_exe.def;
#   - the test host exports every name of host_exe.def, so the .def's decorated names are the
#     compiler's decoration of boundary/host_api.h.
# cmake -DREADOBJ=... -DDLL=... -DHOST=... -DHOST_EXE=orbiter.exe -DHOST_DEF=... -P check_tables.cmake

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
if(NOT dll MATCHES "Machine: IMAGE_FILE_MACHINE_I386")
  fail("${DLL} is not an i386 image")
endif()
if(NOT dll MATCHES "IMAGE_FILE_DLL")
  fail("${DLL} is not a DLL")
endif()

exported_names("${dll}" exports)
list(SORT exports)
if(NOT exports STREQUAL "GetModuleVersion;opcDLLExit;opcDLLInit")
  fail("${DLL} exports [${exports}], not exactly GetModuleVersion, opcDLLExit and opcDLLInit")
endif()

file(STRINGS ${HOST_DEF} def_lines REGEX "^  [?]")
set(host_names)
foreach(line IN LISTS def_lines)
  string(STRIP "${line}" name)
  list(APPEND host_names "${name}")
endforeach()

string(TOLOWER "${HOST_EXE}" host_module)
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
  elseif(module STREQUAL host_module)
    foreach(symbol IN LISTS symbols)
      if(NOT symbol IN_LIST host_names)
        fail("${DLL} imports ${symbol} from ${HOST_EXE}, which host_exe.def does not list")
      endif()
    endforeach()
  elseif(NOT module STREQUAL "kernel32.dll")
    fail("${DLL} imports from ${module}; only kernel32.dll, gdi32.dll and ${HOST_EXE} may be")
  endif()
endforeach()
foreach(needed kernel32.dll gdi32.dll ${host_module})
  if(NOT needed IN_LIST modules)
    fail("${DLL} imports nothing from ${needed}")
  endif()
endforeach()

readobj(${HOST} host)
exported_names("${host}" host_exports)
foreach(name IN LISTS host_names)
  if(NOT name IN_LIST host_exports)
    fail("${HOST} does not export ${name} of host_exe.def")
  endif()
endforeach()
message(STATUS "Tarnwick.dll: i386, 3 exports, imports [${modules}]")
