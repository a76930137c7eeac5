# The map tests write their image stores (the overview and the markers) with the packer's module writer.
if(TARGET map_tests AND TARGET pack_tool)
  target_link_libraries(map_tests pack_tool)
endif()
