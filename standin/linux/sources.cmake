# The Linux stand-in host's sources, which the program `tarnwick` (cockpit/) and the tests that
# drive the host in process build in: the host's side of the module boundary is exported from the
# executable that holds it.
set(TARNWICK_LINUX_HOST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_exports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stand_in_host.cpp)
