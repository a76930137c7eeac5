# How a folder of the tree builds: its library, its tests, its benchmarks and its fuzz targets are all
# gathered by glob, so adding a file to a folder needs no build change.

# Every <folder>/*.cpp makes the library of that name, linked with the given libraries. An include of a
# header of any folder of the tree that is not among them (or of the platform's composition root) fails
# the library's build, checked as it links: the layers only point down.
function(quellar_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARGN})
  add_custom_command(TARGET ${name} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_CURRENT_SOURCE_DIR} -DNAME=${name} "-DALLOWED=${ARGN}"
            -DFORBIDDEN=platform/device.h -DPREFIX= -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    VERBATIM)
endfunction()

# A folder's *.cmake files add what globbing cannot: extra links, tests of other kinds.
macro(quellar_include_extras)
  file(GLOB _quellar_extras CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(_quellar_extra ${_quellar_extras})
    include(${_quellar_extra})
  endforeach()
endmacro()

# tests/<folder>: every *.cpp of the folder joins one gtest binary <folder>_tests; the folder's
# CMakeLists.txt writes out its links (and anything else it needs) itself.
function(quellar_tests folder)
  file(GLOB extras CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  if(extras)
    message(FATAL_ERROR "${extras}: a test folder's build is its CMakeLists.txt alone; move this there")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${folder}_tests ${sources})
  target_link_libraries(${folder}_tests PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${folder}_tests PRIVATE QUELLAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                     QUELLAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${folder}_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()

# bench/<folder>: each bench_*.cpp is one Google Benchmark program linked with the given libraries.
macro(quellar_benchmarks)
  file(GLOB _quellar_benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  foreach(_quellar_src ${_quellar_benches})
    get_filename_component(_quellar_name ${_quellar_src} NAME_WE)
    add_executable(${_quellar_name} ${_quellar_src})
    target_link_libraries(${_quellar_name} ${ARGN} benchmark::benchmark benchmark::benchmark_main)
  endforeach()
  quellar_include_extras()
endmacro()

# fuzz/<folder>: each fuzz_*.cpp is one libFuzzer target linked with the given libraries.
macro(quellar_fuzz_targets)
  file(GLOB _quellar_targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_*.cpp)
  foreach(_quellar_src ${_quellar_targets})
    get_filename_component(_quellar_name ${_quellar_src} NAME_WE)
    add_executable(${_quellar_name} ${_quellar_src})
    target_link_libraries(${_quellar_name} ${ARGN})
    target_link_options(${_quellar_name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endmacro()
