# The second process of the single-instance test.
add_executable(single_instance_helper ${CMAKE_CURRENT_SOURCE_DIR}/helpers/single_instance_helper.cpp)
target_link_libraries(single_instance_helper platform)
if(TARGET platform_tests)
  add_dependencies(platform_tests single_instance_helper)
  target_compile_definitions(platform_tests PRIVATE SINGLE_INSTANCE_HELPER="$<TARGET_FILE:single_instance_helper>")
endif()
