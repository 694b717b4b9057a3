# Checks the display class's virtual table as the Microsoft C++ ABI lays it out for one Windows
# target (TRIPLE; the slots are the same on the 32-bit and the 64-bit host): one
# deleting-destructor slot, then the operations in the host's slot order, the ones the class
# leaves to MFD still MFD's, and MFD2's Sketchpad frame in slot 11; and the run-time type records
# in front of it, which today's host's dynamic_cast<MFD2*> reads: the table's slot -1 points to
# the complete object locator, which names the class's type descriptor and hierarchy (TarnwickMFD,
# MFD2, MFD, each with its base class descriptor). The compiler prints the layout it uses for the
# DLL (numbering the pointer to the locator 0, so that slot k is printed k + 1), and
# its assembly holds the records as the DLL carries them: absolute addresses on the 32-bit host,
# offsets from the image's base (@IMGREL, and the locator's own offset) on the 64-bit one, as
# EXPECTED_RECORDS gives them for TARGET (unchecked for a target without that file).
# cmake -DCLANG=... -DTRIPLE=... -DTARGET=... -DSOURCE_DIR=... -DEXPECTED=... -DEXPECTED_RECORDS=...
#       -P check_vftable.cmake
cmake_minimum_required(VERSION 3.25)

# As the DLL is compiled: run-time type information on (cmake/TarnwickWindows.cmake).
execute_process(
  COMMAND ${CLANG} --target=${TRIPLE} -ffreestanding -nostdlibinc -frtti
          -fno-exceptions -std=c++17 -I${SOURCE_DIR} -Xclang -fdump-vtable-layouts -S
          -o ${CMAKE_CURRENT_BINARY_DIR}/tarnwick_mfd-${TRIPLE}.s
          ${SOURCE_DIR}/boundary/tarnwick_mfd.cpp
  OUTPUT_VARIABLE layouts RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLANG} cannot compile boundary/tarnwick_mfd.cpp for ${TRIPLE}")
endif()
string(REGEX MATCH "VFTable for 'MFD' in 'MFD2' in 'TarnwickMFD'[^\n]*\n( +[0-9]+ \\|[^\n]*\n)*"
       table "${layouts}")
file(READ ${EXPECTED} expected)
if(NOT table STREQUAL expected)
  message(FATAL_ERROR "The display class's virtual table is\n${table}\nnot\n${expected}")
endif()

# The table's data and each record's, label by label, without the assembler's comments,
# alignments and section lines.
if(NOT EXISTS ${EXPECTED_RECORDS})
  message(STATUS "${TARGET}: no expected type records (${EXPECTED_RECORDS}); they go unchecked")
  return()
endif()
file(STRINGS ${CMAKE_CURRENT_BINARY_DIR}/tarnwick_mfd-${TRIPLE}.s assembly)
set(records "")
set(inside FALSE)
foreach(line IN LISTS assembly)
  string(REGEX REPLACE "[ \t]*#.*$" "" line "${line}")
  string(STRIP "${line}" line)
  string(REGEX REPLACE "[ \t]+" " " line "${line}")
  if(line MATCHES "^\\.section.*largest,\"\\?\\?_7TarnwickMFD@@6B@\"$")
    set(inside TRUE)
    string(APPEND records "vftable of TarnwickMFD:\n")
  elseif(line MATCHES "^\"(\\?\\?_R[0-4][^\"]*)\":$")
    set(inside TRUE)
    string(APPEND records "${CMAKE_MATCH_1}:\n")
  elseif(line STREQUAL "" OR line MATCHES "^\\.section")
    set(inside FALSE)
  elseif(inside AND line MATCHES "^\\.(long|quad|asciz|zero)")
    string(APPEND records "  ${line}\n")
  endif()
endforeach()
# As found, beside the assembly, for comparing with the expected file.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/tarnwick_mfd_type_records-${TRIPLE}.txt "${records}")
file(READ ${EXPECTED_RECORDS} expected_records)
if(NOT records STREQUAL expected_records)
  message(FATAL_ERROR "The display class's type records are\n${records}\nnot\n${expected_records}")
endif()
