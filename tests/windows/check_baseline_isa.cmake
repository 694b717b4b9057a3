# Fails when an object of Tarnwick.dll uses an instruction beyond SSE2 (AVX, AVX2, BMI, POPCNT,
# SSE3 and later) outside a function built for AVX2, which only runs once the processor has been
# asked: the module must load and run on an SSE2 processor.
# Usage: cmake -DOBJDUMP=<llvm-objdump> -DOBJECTS=<the DLL's object folder> -DLISTING=<scratch file>
#        -P check_baseline_isa.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE objects ${OBJECTS}/*.obj)
if(NOT objects)
  message(FATAL_ERROR "No objects of the module in ${OBJECTS}")
endif()

set(beyond_sse2 "%[yz]mm|\t(v[a-z0-9]+|tzcnt|lzcnt|popcnt|andn|bextr|blsi|blsmsk|blsr|bzhi|pdep|pext|rorx|sarx|shlx|shrx|pshufb|palignr|ptest|pblendvb|pminsd|pmaxsd|pminud|pmaxud|pcmpeqq|pcmpgtq|pmulld|pextrb|pinsrb|movbe|crc32|lddqu|haddps|addsubps)[ \t]")
# One listing of every object, read line by line.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${objects} OUTPUT_FILE ${LISTING}
                COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${LISTING} lines)

set(wide_functions 0)
set(offending)
set(function "")
foreach(line ${lines})
  if(line MATCHES "^[0-9a-f]+ <(.*)>:$")
    set(function "${CMAKE_MATCH_1}")
    if(function MATCHES "Avx2")
      math(EXPR wide_functions "${wide_functions} + 1")
    endif()
  elseif(line MATCHES "${beyond_sse2}" AND NOT function MATCHES "Avx2")
    list(APPEND offending "${function}: ${line}")
  endif()
endforeach()

if(offending)
  list(JOIN offending "\n  " shown)
  message(FATAL_ERROR "Instructions beyond SSE2 outside the AVX2 functions:\n  ${shown}")
endif()
if(wide_functions EQUAL 0)
  message(FATAL_ERROR "No function built for AVX2 among the module's objects")
endif()
message(STATUS "Beyond SSE2 only in the ${wide_functions} functions built for AVX2.")
