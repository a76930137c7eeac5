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
