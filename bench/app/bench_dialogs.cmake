# The dialogs' benchmark runs the program in its own process on fixture content made with the tools,
# driven through the tests' device.
if(TARGET bench_dialogs)
  target_sources(bench_dialogs PRIVATE ${CMAKE_SOURCE_DIR}/tests/app/fixture_content.cpp
                                       ${CMAKE_SOURCE_DIR}/tests/app/program_run.cpp)
  target_link_libraries(bench_dialogs test_support PkgConfig::PNG)
  target_compile_definitions(bench_dialogs PRIVATE QUELLAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(bench_dialogs quellar-pack quellar-map)
endif()
