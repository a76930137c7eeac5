# The pan benchmark writes its image store with the packer's module writer.
if(TARGET bench_map_pan AND TARGET pack_tool)
  target_link_libraries(bench_map_pan pack_tool)
endif()
