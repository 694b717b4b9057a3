# The module's core: document/, display/ and boundary/. It uses no C++ standard library and no C
# library call, so the same sources build as a Linux shared library and as a Windows DLL without a
# C runtime. Everything that touches the operating system lives in platform/.

set(TARNWICK_CORE_FLAGS -fno-exceptions -fno-rtti -fvisibility=hidden -fvisibility-inlines-hidden)

include(${CMAKE_CURRENT_LIST_DIR}/TarnwickSources.cmake)

# The checklist document and progress, usable on their own by tests, tools, fuzzers and benchmarks.
add_library(tarnwick_document STATIC ${TARNWICK_DOCUMENT_SOURCES})
target_include_directories(tarnwick_document PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(tarnwick_document PRIVATE ${TARNWICK_CORE_FLAGS})
# The Linux builds, which the tests, the tools and the fuzzer use, audit every accepted document
# (document/assert.h); the benchmarks compile the core without it (bench/CMakeLists.txt), as the
# DLL does.
option(TARNWICK_DOCUMENT_AUDIT "Audit every accepted document line by line (Linux builds)" ON)
if(TARNWICK_DOCUMENT_AUDIT)
  target_compile_definitions(tarnwick_document PRIVATE TARNWICK_DOCUMENT_AUDIT)
endif()
set_target_properties(tarnwick_document PROPERTIES POSITION_INDEPENDENT_CODE ON)
tarnwick_warnings(tarnwick_document)

# The display class's virtual table carries its type record, as the module's on Windows does, so
# that the stand-in for today's host can tell an MFD2 by it (a dynamic_cast). Its constructor and
# destructor live in this one source, which is where the table is laid out.
set_source_files_properties(${CMAKE_SOURCE_DIR}/boundary/tarnwick_mfd.cpp PROPERTIES
                            COMPILE_OPTIONS -frtti)

# The display mode and the host integration: the rest of the module.
add_library(tarnwick_display STATIC ${TARNWICK_DISPLAY_SOURCES})
target_include_directories(tarnwick_display PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(tarnwick_display PRIVATE ${TARNWICK_CORE_FLAGS})
set_target_properties(tarnwick_display PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(tarnwick_display PUBLIC tarnwick_document tarnwick_posix_host_offers)
tarnwick_warnings(tarnwick_display)

# The POSIX platform layer, one library per header so that tests can put their own in its place;
# what the host offers is asked of the dynamic loader's binding, the same for every host.
add_library(tarnwick_posix_file STATIC ${CMAKE_SOURCE_DIR}/platform/posix/file.cpp)
add_library(tarnwick_posix_memory STATIC ${CMAKE_SOURCE_DIR}/platform/posix/memory.cpp)
add_library(tarnwick_posix_host_offers STATIC ${CMAKE_SOURCE_DIR}/platform/posix/host_offers.cpp)
target_compile_options(tarnwick_posix_host_offers PRIVATE ${TARNWICK_CORE_FLAGS})
foreach(layer tarnwick_posix_file tarnwick_posix_memory tarnwick_posix_host_offers)
  target_include_directories(${layer} PUBLIC ${CMAKE_SOURCE_DIR})
  set_target_properties(${layer} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  tarnwick_warnings(${layer})
endforeach()

# The module as the stand-in host loads it: build/Tarnwick.so, exporting the three entry points.
add_library(Tarnwick MODULE ${CMAKE_SOURCE_DIR}/platform/posix/module_entry.cpp)
target_compile_options(Tarnwick PRIVATE ${TARNWICK_CORE_FLAGS})
target_link_libraries(Tarnwick PRIVATE tarnwick_display tarnwick_document tarnwick_posix_file
                                       tarnwick_posix_memory ${CMAKE_DL_LIBS})
target_link_options(Tarnwick PRIVATE
                    -Wl,--version-script=${CMAKE_SOURCE_DIR}/platform/posix/exports.map)
set_target_properties(Tarnwick PROPERTIES PREFIX "" SUFFIX ".so"
                      LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/posix/exports.map)
tarnwick_warnings(Tarnwick)
# Installed where the program looks for it: <prefix>/lib/tarnwick/, beside <prefix>/bin/.
install(TARGETS Tarnwick LIBRARY DESTINATION lib/tarnwick)
