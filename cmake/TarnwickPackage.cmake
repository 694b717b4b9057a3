# The pilots' zip: `cmake --build build --target package` packs the distributable folder that the
# Windows subbuilds lay out (build/dist/: Modules/Plugin/Tarnwick.dll, Checklist/, the pilots'
# guide, and Tools/tarnwick.exe where MinGW-w64 is there) into Tarnwick-<version>-win32.zip, with
# those at its root, for unpacking into the host's folder.
# Only that folder goes in: the Linux program's own install rules are of another component.
if(NOT TARNWICK_DIST_DIR)
  return()
endif()

# The version is the one the display's title shows, so the two cannot drift apart.
file(STRINGS ${CMAKE_SOURCE_DIR}/display/layout.h title_line REGEX "frameTitle\\[\\] = ")
string(REGEX MATCH "V([0-9]+(\\.[0-9]+)*)" title_version "${title_line}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "no version in the frame title of display/layout.h")
endif()
set(TARNWICK_VERSION ${CMAKE_MATCH_1})

# EXCLUDE_FROM_ALL: `cmake --install` of the Linux program leaves it out; the package asks for it.
install(DIRECTORY ${TARNWICK_DIST_DIR}/ DESTINATION . COMPONENT pilots EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Tarnwick)
set(CPACK_PACKAGE_VERSION ${TARNWICK_VERSION})
set(CPACK_PACKAGE_FILE_NAME Tarnwick-${TARNWICK_VERSION}-win32)
set(TARNWICK_PACKAGE_FILE ${CPACK_PACKAGE_FILE_NAME}.zip)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Packs the one component, as one archive named as above.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Tarnwick;pilots;/")
include(CPack)
