# The lists that more than one build takes, written once: the module's core sources (document/,
# display/ and boundary/) for the Linux build, the Windows DLL and tarnwick.exe, and the shipped
# checklists for the build folder, the installation and the distributable folder. Any project of
# ours includes it; it finds the tree from its own place.
get_filename_component(TARNWICK_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

file(GLOB TARNWICK_DOCUMENT_SOURCES CONFIGURE_DEPENDS ${TARNWICK_SOURCE_ROOT}/document/*.cpp)
file(GLOB TARNWICK_DISPLAY_SOURCES CONFIGURE_DEPENDS ${TARNWICK_SOURCE_ROOT}/display/*.cpp
     ${TARNWICK_SOURCE_ROOT}/boundary/*.cpp)
set(TARNWICK_CORE_SOURCES ${TARNWICK_DOCUMENT_SOURCES} ${TARNWICK_DISPLAY_SOURCES})

# Every .txt file of Checklist/, byte for byte (CR LF line ends); its CMakeLists.txt matches the
# pattern too, but it is no checklist.
file(GLOB TARNWICK_CHECKLISTS CONFIGURE_DEPENDS ${TARNWICK_SOURCE_ROOT}/Checklist/*.txt)
list(FILTER TARNWICK_CHECKLISTS EXCLUDE REGEX "/CMakeLists\\.txt$")

# The pilot's settings file, shipped beside the checklists with every setting off, and everything
# the folder Checklist/ ships with.
set(TARNWICK_SETTINGS_FILE ${TARNWICK_SOURCE_ROOT}/Checklist/Tarnwick.cfg)
set(TARNWICK_CHECKLIST_FOLDER_FILES ${TARNWICK_CHECKLISTS} ${TARNWICK_SETTINGS_FILE})
