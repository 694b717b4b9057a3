# Checks one Windows target's table of the host's decorated names (BUILD_DIR/generated/host_names.h,
# which platform/win32/host_binding.cpp includes):
#   - it is the table that every declaration of platform/win32/host_declarations.cmake gives when
#     compiled for the target now: made afresh here the same way, it must be the same text, so no
#     name in it is typed by hand or left over from an older list;
#   - its first name for each function is the one measured for today's host (EXPECTED), where
#     names were measured for the target;
#   - each Wine test host exports, of its host functions, only names of the table: the variants
#     exactly the eight (the one without Date2Int the other seven); orbiter.exe and the variant
#     with today's host's published classes, which export them whole, one of each of the eleven
#     (the eight and today's host's own three; orbiter.exe also one of each of the three scenario
#     calls).
# cmake -DCLANG=... -DTRIPLE=... -DNM=... -DREADOBJ=... -DTARGET=... -DSOURCE_DIR=... -DBUILD_DIR=...
#       -DWORK=... -DEXPECTED=... -P check_host_names.cmake
cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${TARGET}: ${message}")
endfunction()

set(built ${BUILD_DIR}/generated/host_names.h)
set(fresh ${WORK}/host_names.h)
execute_process(COMMAND ${CMAKE_COMMAND} -DCLANG=${CLANG} -DTRIPLE=${TRIPLE} -DNM=${NM}
                        -DDECLARATIONS=${SOURCE_DIR}/platform/win32/host_declarations.cmake
                        -DWORK=${WORK}/declarations -DOUTPUT=${fresh}
                        -P ${SOURCE_DIR}/cmake/TarnwickHostNames.cmake
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  fail("the declarations give no table:\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${built} ${fresh} RESULT_VARIABLE differs)
if(differs)
  fail("${built}, the table the module was built with, is not the one the declarations give "
       "(${fresh})")
endif()

# The table's rows: {FUNCTION, "NAME"}, in order.
file(STRINGS ${built} rows REGEX "^ *{host[A-Za-z0-9]+, \"")
set(table)
set(first_functions)
foreach(row IN LISTS rows)
  string(REGEX MATCH "{(host[A-Za-z0-9]+), \"([^\"]+)\"" ignored "${row}")
  list(APPEND table "${CMAKE_MATCH_2}")
  if(NOT CMAKE_MATCH_1 IN_LIST first_functions)
    list(APPEND first_functions ${CMAKE_MATCH_1})
    set(first_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()

file(STRINGS ${EXPECTED} measured REGEX "^${TARGET} ")
if(NOT measured)
  message(STATUS "${TARGET}: no names of today's host measured; its first names go unchecked")
endif()
foreach(line IN LISTS measured)
  string(REPLACE " " ";" line "${line}")
  list(GET line 1 function)
  list(GET line 2 name)
  if(NOT first_${function} STREQUAL name)
    fail("the first name for ${function} is ${first_${function}}, not today's host's ${name}")
  endif()
endforeach()

# The exports of a Wine test host that name a host function.
function(host_exports host out)
  execute_process(COMMAND ${READOBJ} --coff-exports ${BUILD_DIR}/${host}
                  OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("${READOBJ} cannot read ${BUILD_DIR}/${host}")
  endif()
  string(REGEX MATCHALL "Name: [^\n]+" names "${text}")
  list(TRANSFORM names REPLACE "^Name: " "")
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

foreach(host host_eight.exe:8 host_other.exe:8 host_roomy.exe:8 host_no_date.exe:7)
  string(REPLACE ":" ";" host "${host}")
  list(GET host 0 file)
  list(GET host 1 wanted)
  host_exports(${file} names)
  list(LENGTH names count)
  if(NOT count EQUAL wanted)
    fail("${file} exports ${count} names, not ${wanted}: ${names}")
  endif()
  foreach(name IN LISTS names)
    if(NOT name IN_LIST table)
      fail("${file} exports ${name}, which the module's table does not hold")
    endif()
  endforeach()
endforeach()
# The hosts that export their classes whole: one name of the table for each of the eleven, and
# orbiter.exe one for each of the three scenario calls too.
foreach(host orbiter.exe:14 host_published.exe:11)
  string(REPLACE ":" ";" host "${host}")
  list(GET host 1 wanted)
  list(GET host 0 host)
  host_exports(${host} names)
  set(matched 0)
  foreach(name IN LISTS names)
    if(name IN_LIST table)
      math(EXPR matched "${matched} + 1")
    endif()
  endforeach()
  if(NOT matched EQUAL wanted)
    fail("${host} exports ${matched} names of the module's table, not one for each of the "
         "${wanted}")
  endif()
endforeach()
list(LENGTH table count)
message(STATUS "${TARGET}: ${count} host names, from the declarations, today's host's first; "
               "the test hosts export names of them")
