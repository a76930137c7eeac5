# The image store benchmark writes its store with the packer's module writer.
if(TARGET bench_image_store AND TARGET pack_tool)
  target_link_libraries(bench_image_store pack_tool)
endif()
