# Checks the display class's virtual table as the Microsoft C++ ABI lays it out for the 32-bit
# host: one deleting-destructor slot, then the operations in the host's slot order, the ones the
# class leaves to MFD still MFD's. The compiler prints the layout it uses for the DLL; the
# assembly it writes is not needed.
# cmake -DCLANG=... -DSOURCE_DIR=... -DEXPECTED=... -P check_vftable.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CLANG} --target=i686-pc-windows-msvc -ffreestanding -nostdlibinc -fno-rtti
          -fno-exceptions -std=c++17 -I${SOURCE_DIR} -Xclang -fdump-vtable-layouts -S
          -o /dev/null ${SOURCE_DIR}/boundary/tarnwick_mfd.cpp
  OUTPUT_VARIABLE layouts RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLANG} cannot compile boundary/tarnwick_mfd.cpp for the 32-bit host")
endif()
string(REGEX MATCH "VFTable for 'MFD' in 'TarnwickMFD'[^\n]*\n( +[0-9]+ \\|[^\n]*\n)*" table
       "${layouts}")
file(READ ${EXPECTED} expected)
if(NOT table STREQUAL expected)
  message(FATAL_ERROR "The display class's virtual table is\n${table}\nnot\n${expected}")
endif()
