# The tool tests run the built programs and link the packer's library for their fixtures.
if(TARGET tools_tests)
  target_link_libraries(tools_tests pack_tool map_tool)
  add_dependencies(tools_tests quellar-pack quellar-map quellar-lint quellar-tour)
  # The lint passes the demo content of every profile, and the tour pictures it.
  if(TARGET demo_content)
    add_dependencies(tools_tests demo_content)
  endif()
endif()
