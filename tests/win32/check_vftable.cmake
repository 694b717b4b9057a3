# Checks the display class's virtual table as the Microsoft C++ ABI lays it out for the 32-bit
# host: one deleting-destructor slot, then the operations in the host's slot order, the ones the
# class leaves to MFD still MFD's, and MFD2's Sketchpad frame in slot 11; and the run-time type
# records in front of it, which today's host's dynamic_cast<MFD2*> reads: the table's slot -1
# points to the complete object locator, which names the class's type descriptor and hierarchy
# (TarnwickMFD, MFD2, MFD, each with its base class descriptor). The compiler prints the layout it
# uses for the DLL (numbering the pointer to the locator 0, so that slot k is printed k + 1), and
# its assembly holds the records as the DLL carries them.
# tests/support/scratch.sh cmake -DCLANG=... -DSOURCE_DIR=... -DEXPECTED=... -DEXPECTED_RECORDS=...
#                          -P check_vftable.cmake
# (the assembly is written into the scratch folder that scratch.sh makes and removes around it).
cmake_minimum_required(VERSION 3.25)
set(WORK "$ENV{TARNWICK_SCRATCH}")
if(NOT IS_DIRECTORY "${WORK}")
  message(FATAL_ERROR "no scratch folder: run this script through tests/support/scratch.sh")
endif()

# As the DLL is compiled: run-time type information on (cmake/TarnwickWin32.cmake).
execute_process(
  COMMAND ${CLANG} --target=i686-pc-windows-msvc -ffreestanding -nostdlibinc -frtti
          -fno-exceptions -std=c++17 -I${SOURCE_DIR} -Xclang -fdump-vtable-layouts -S
          -o ${WORK}/tarnwick_mfd.s ${SOURCE_DIR}/boundary/tarnwick_mfd.cpp
  OUTPUT_VARIABLE layouts RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLANG} cannot compile boundary/tarnwick_mfd.cpp for the 32-bit host")
endif()
string(REGEX MATCH "VFTable for 'MFD' in 'MFD2' in 'TarnwickMFD'[^\n]*\n( +[0-9]+ \\|[^\n]*\n)*"
       table "${layouts}")
file(READ ${EXPECTED} expected)
if(NOT table STREQUAL expected)
  message(FATAL_ERROR "The display class's virtual table is\n${table}\nnot\n${expected}")
endif()

# The table's data and each record's, label by label, without the assembler's comments,
# alignments and section lines.
file(STRINGS ${WORK}/tarnwick_mfd.s assembly)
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
  elseif(inside AND line MATCHES "^\\.(long|asciz|zero)")
    string(APPEND records "  ${line}\n")
  endif()
endforeach()
file(READ ${EXPECTED_RECORDS} expected_records)
if(NOT records STREQUAL expected_records)
  message(FATAL_ERROR "The display class's type records are\n${records}\nnot\n${expected_records}")
endif()
