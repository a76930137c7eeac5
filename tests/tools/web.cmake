# The web tool's tests run quellar-web on a fixture and read its calendars with libical.
if(TARGET tools_tests)
  pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
  target_link_libraries(tools_tests web_tool PkgConfig::LIBICAL)
  add_dependencies(tools_tests quellar-web)
endif()
