# The benchmarks run on the demo festival when it is built, else on the tests' fixture content, which
# they build with the content tools; the memory benchmark runs the executable itself.
foreach(_quellar_bench bench_program)
  if(TARGET ${_quellar_bench})
    target_sources(${_quellar_bench} PRIVATE ${CMAKE_SOURCE_DIR}/tests/app/fixture_content.cpp
                                             ${CMAKE_SOURCE_DIR}/tests/app/program_run.cpp)
    target_link_libraries(${_quellar_bench} test_support)
    target_compile_definitions(${_quellar_bench} PRIVATE QUELLAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_dependencies(${_quellar_bench} quellar quellar-pack quellar-map)
  endif()
endforeach()

# The floor of a start-up as a real process, for bench/report: the program's libraries and one read of
# every content file.
add_executable(quellar-floor-read-content ${CMAKE_CURRENT_SOURCE_DIR}/floor_read_content.cpp)
target_link_libraries(quellar-floor-read-content app)
# Every shared library the program needs is loaded, though the floor calls none of them.
target_link_options(quellar-floor-read-content PRIVATE "LINKER:--no-as-needed")
