# The host kernel's sources, for both stand-in hosts: the Linux build compiles them into the
# tarnwick_host_kernel object library (sim/CMakeLists.txt), the Windows cross build into the Wine
# test host (sim/wine/CMakeLists.txt). They use no library, so both builds take them as they are.
set(TARNWICK_HOST_KERNEL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help_lines.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_date.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_style.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mfd_defaults.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pad_reading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scenario.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trace_lines.cpp)
