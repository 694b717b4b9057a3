# The pilots' zips: `cmake --build build --target package` packs each Windows target's
# distributable folder that its subbuild lays out (build/dist/<target>/: Modules/Plugin/Tarnwick.dll,
# Checklist/, the pilots' guide, and Tools/tarnwick.exe where MinGW-w64 is there) into
# Tarnwick-<version>-<suffix>.zip, the suffix the target's own (cmake/TarnwickWindowsTargets.cmake),
# with those at its root, for unpacking into the host's folder.
# Only those folders go in: the Linux program's own install rules are of another component.
if(NOT TARNWICK_BUILT_WINDOWS_TARGETS)
  return()
endif()

# The version is the one the display's title shows, so the two cannot drift apart.
file(STRINGS ${CMAKE_SOURCE_DIR}/display/layout.h title_line REGEX "frameTitle\\[\\] = ")
string(REGEX MATCH "V([0-9]+(\\.[0-9]+)*)" title_version "${title_line}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "no version in the frame title of display/layout.h")
endif()
set(TARNWICK_VERSION ${CMAKE_MATCH_1})

# One component per target, each packed as an archive of its own named as above. EXCLUDE_FROM_ALL:
# `cmake --install` of the Linux program leaves them out; the package asks for them.
set(CPACK_COMPONENTS_ALL)
foreach(target IN LISTS TARNWICK_BUILT_WINDOWS_TARGETS)
  tarnwick_windows_target_field(suffix ${target} ZIP_SUFFIX)
  install(DIRECTORY ${TARNWICK_${target}_DIST}/ DESTINATION . COMPONENT pilots_${target}
          EXCLUDE_FROM_ALL)
  string(TOUPPER "pilots_${target}" component)
  set(CPACK_ARCHIVE_${component}_FILE_NAME Tarnwick-${TARNWICK_VERSION}-${suffix})
  set(TARNWICK_${target}_PACKAGE_FILE Tarnwick-${TARNWICK_VERSION}-${suffix}.zip)
  list(APPEND CPACK_COMPONENTS_ALL pilots_${target})
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Tarnwick)
set(CPACK_PACKAGE_VERSION ${TARNWICK_VERSION})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
