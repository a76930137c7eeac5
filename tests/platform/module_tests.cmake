# The module tests build their stores with the packer's module writer.
if(TARGET platform_tests AND TARGET pack_tool)
  target_link_libraries(platform_tests pack_tool)
endif()
