# Checks the distributable folder: the DLL where the host loads plugin modules from, the shipped
# default checklist byte for byte with CR LF line ends, and the pilots' README.
# cmake -DDIST=... -DDLL=... -DCHECKLIST=... -P check_dist.cmake
cmake_minimum_required(VERSION 3.25)

foreach(file Modules/Plugin/Tarnwick.dll Checklist/spccheck.txt README-Tarnwick.txt)
  if(NOT EXISTS ${DIST}/${file})
    message(FATAL_ERROR "${DIST} lacks ${file}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DLL}
                        ${DIST}/Modules/Plugin/Tarnwick.dll RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${DIST}/Modules/Plugin/Tarnwick.dll is not the built ${DLL}")
endif()

if(EXISTS ${CHECKLIST})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${CHECKLIST}
                          ${DIST}/Checklist/spccheck.txt RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${DIST}/Checklist/spccheck.txt differs from ${CHECKLIST}")
  endif()
endif()
# Byte by byte in hex, a space after each byte: file(READ) as text would drop the CRs.
file(READ ${DIST}/Checklist/spccheck.txt hex HEX)
string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
string(REPLACE "0d 0a " "" without_crlf "${bytes}")
if(NOT bytes MATCHES "0d 0a " OR without_crlf MATCHES "(^| )0a ")
  message(FATAL_ERROR "${DIST}/Checklist/spccheck.txt does not end its lines with CR LF")
endif()
