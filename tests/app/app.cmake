# The scenario tests run the executable and the content tools of this build.
if(TARGET app_tests)
  add_dependencies(app_tests quellar quellar-pack quellar-map)
endif()
if(TARGET app_tests AND TARGET demo_content)
  add_dependencies(app_tests demo_content)
endif()
