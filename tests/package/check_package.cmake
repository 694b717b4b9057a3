# Packs the pilots' zips with CPack and checks each: exactly its target's DLL in Modules/Plugin/,
# each shipped checklist and the settings file in Checklist/ byte for byte (so with their CR LF
# line ends), the pilots' guide as README-Tarnwick.txt with CR LF line ends and its pictures in
# Tarnwick-pictures/ and, when the build made it (WINEXE not empty), the authors' tarnwick.exe in Tools/, all
# from the zip's root, so that it unpacks straight into the host's folder.
# cmake -DCPACK=... -DCONFIG=... -DWORK=... -DZIPS=ZIP|DLL,... -DCHECKLISTS=... -DGUIDE=...
#       -DGUIDE_PICTURES=...
#       [-DWINEXE=...] -P check_package.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/unpacked)
# CPack first brings the build up to date, as the package target does; after a build that is
# nothing to do.
execute_process(COMMAND ${CPACK} -G ZIP --config ${CONFIG} -B ${WORK}
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()

# check_guide(PACKED ZIP_NAME): the guide in the zip is GUIDE's text with every line ended by
# CR LF, which Notepad needs to show lines, and names no version of Windows: none has been tried
# here (the tests run under Wine).
function(check_guide PACKED ZIP_NAME)
  # Byte by byte in hex, a space after each byte: file(READ) as text would drop the CRs.
  file(READ ${PACKED} hex HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
  string(REPLACE "0d 0a " "" without_crlf "${bytes}")
  if(NOT bytes MATCHES "0d 0a $" OR without_crlf MATCHES "(^| )(0a|0d) ")
    message(FATAL_ERROR "README-Tarnwick.txt in ${ZIP_NAME} does not end every line with CR LF")
  endif()
  file(READ ${PACKED} packed)
  file(READ ${GUIDE} source)
  string(REPLACE "\r\n" "\n" packed "${packed}")
  if(NOT packed STREQUAL source)
    message(FATAL_ERROR "README-Tarnwick.txt in ${ZIP_NAME} is not the text of ${GUIDE}")
  endif()
  if(source MATCHES "Windows (XP|Vista|[0-9]+)")
    message(FATAL_ERROR "${GUIDE} names ${CMAKE_MATCH_0}: no version of Windows was tried here")
  endif()
endfunction()

# check_zip(ZIP_NAME DLL): the zip CPack made, with DLL as its module.
function(check_zip ZIP_NAME DLL)
  if(NOT EXISTS ${WORK}/${ZIP_NAME})
    message(FATAL_ERROR "cpack made no ${ZIP_NAME}:\n${output}")
  endif()

  # The files in the zip, folders left out, in order.
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${WORK}/${ZIP_NAME} OUTPUT_VARIABLE listing
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${ZIP_NAME} cannot be listed")
  endif()
  string(REPLACE "\n" ";" entries "${listing}")
  list(FILTER entries EXCLUDE REGEX "(/|^)$")
  list(SORT entries)

  file(GLOB checklists RELATIVE ${CHECKLISTS} ${CHECKLISTS}/*.txt ${CHECKLISTS}/*.cfg)
  list(REMOVE_ITEM checklists CMakeLists.txt)
  set(expected Modules/Plugin/Tarnwick.dll README-Tarnwick.txt)
  if(WINEXE)
    list(APPEND expected Tools/tarnwick.exe)
  endif()
  foreach(name ${checklists})
    list(APPEND expected Checklist/${name})
  endforeach()
  file(GLOB pictures RELATIVE ${GUIDE_PICTURES} ${GUIDE_PICTURES}/*.png)
  foreach(name ${pictures})
    list(APPEND expected Tarnwick-pictures/${name})
  endforeach()
  list(SORT expected)
  if(NOT entries STREQUAL expected)
    message(FATAL_ERROR "${ZIP_NAME} holds\n  ${entries}\nnot\n  ${expected}")
  endif()

  set(unpacked ${WORK}/unpacked/${ZIP_NAME})
  file(MAKE_DIRECTORY ${unpacked})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${WORK}/${ZIP_NAME}
                  WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${ZIP_NAME} cannot be unpacked")
  endif()
  set(pairs "${DLL}|Modules/Plugin/Tarnwick.dll")
  if(WINEXE)
    list(APPEND pairs "${WINEXE}|Tools/tarnwick.exe")
  endif()
  foreach(name ${checklists})
    list(APPEND pairs "${CHECKLISTS}/${name}|Checklist/${name}")
  endforeach()
  foreach(name ${pictures})
    list(APPEND pairs "${GUIDE_PICTURES}/${name}|Tarnwick-pictures/${name}")
  endforeach()
  foreach(pair ${pairs})
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 original)
    list(GET pair 1 packed)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${original} ${unpacked}/${packed}
                    RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "${packed} in ${ZIP_NAME} is not byte for byte ${original}")
    endif()
  endforeach()
  check_guide(${unpacked}/README-Tarnwick.txt ${ZIP_NAME})
  message(STATUS "${ZIP_NAME}: ${entries}")
endfunction()

string(REPLACE "," ";" zips "${ZIPS}")
foreach(zip IN LISTS zips)
  string(REPLACE "|" ";" zip "${zip}")
  check_zip(${zip})
endforeach()
