# The shell's tests also run against the executable's own resources.
if(TARGET platform_tests AND TARGET resources)
  target_link_libraries(platform_tests resources)
endif()
