# Fails when a core library needs a symbol from anywhere but the host, the drawing calls, the
# platform layer, the memory helpers the compiler may emit, or the core libraries themselves.
# Usage: cmake -DNM=<nm> -DLIBRARIES=<a;b> -P core_symbols.cmake
cmake_minimum_required(VERSION 3.25)


set(allowed_functions
    # The host, as boundary/host_api.h declares it.
    InitLib oapiRegisterMFDMode oapiUnregisterMFDMode oapiOpenInputBox Date2Int
    oapiWriteScenario_string oapiWriteScenario_int oapiReadScenario_nextline
    # The drawing calls.
    SetBkMode SetTextColor SetBkColor TextOutA
    # The platform layer: platform/file.h, platform/memory.h, platform/module.h,
    # platform/host_offers.h.
    platformOpenFile platformReadFile platformCloseFile moduleAllocate moduleRelease
    platformFindOwnExport hostOffersTodaysRegistration hostOffersRedrawRequest
    # What the compiler may emit for copies and clearing.
    memcpy memset memmove)

# A demangled symbol without its parameter list.
function(symbol_name symbol result)
  string(REGEX REPLACE "\\(.*$" "" name "${symbol}")
  string(STRIP "${name}" name)
  set(${result} "${name}" PARENT_SCOPE)
endfunction()

function(symbols_of library option result)
  execute_process(COMMAND ${NM} -C ${option} ${library} OUTPUT_VARIABLE listing
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${library}: ${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(names)
  foreach(line ${lines})
    # "<value> <type> <name>" or "         U <name>"; object headers and blank lines carry none.
    if(line MATCHES "^[0-9a-fA-F ]+ [A-Za-z] (.+)$")
      symbol_name("${CMAKE_MATCH_1}" name)
      list(APPEND names "${name}")
    endif()
  endforeach()
  set(${result} ${names} PARENT_SCOPE)
endfunction()

set(defined)
set(needed)
foreach(library ${LIBRARIES})
  symbols_of(${library} --defined-only library_defined)
  symbols_of(${library} -u library_needed)
  list(APPEND defined ${library_defined})
  list(APPEND needed ${library_needed})
endforeach()
list(REMOVE_DUPLICATES needed)

set(foreign)
foreach(name ${needed})
  if(name IN_LIST defined OR name IN_LIST allowed_functions)
    continue()
  endif()
  # The host's display base classes, every member of them, and the type records of the second,
  # which the display class's own type record names as its base (the runtime's table for such
  # records with them).
  if(name MATCHES "^MFD2?::|^(typeinfo|vtable) for MFD2$|^vtable for __cxxabiv1::__si_class_type_info$")
    continue()
  endif()
  # Linker-made, and the sanitizer runtime that instruments test builds only.
  if(name MATCHES "^(_GLOBAL_OFFSET_TABLE_|__asan_|__ubsan_|__sanitizer_|__sancov_)")
    continue()
  endif()
  list(APPEND foreign "${name}")
endforeach()

if(foreign)
  list(JOIN foreign "\n  " listing)
  message(FATAL_ERROR "The core needs symbols from outside the host and the platform layer:\n  ${listing}")
endif()
list(LENGTH needed count)
message(STATUS "The core needs ${count} symbols, all from the host, the platform layer or itself.")
