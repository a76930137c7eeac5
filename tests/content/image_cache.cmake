# The image cache tests write their stores with the packer's module writer.
if(TARGET content_tests AND TARGET pack_tool)
  target_link_libraries(content_tests pack_tool)
endif()
