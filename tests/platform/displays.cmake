# Runs of the demonstration program: headless with a script, and on the SDL display under Xvfb.
if(TARGET device_demo)
  add_test(NAME headless_demo_run
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/headless_demo_test.sh $<TARGET_FILE:device_demo>)
  set_tests_properties(headless_demo_run PROPERTIES TIMEOUT 60)
  add_test(NAME sdl_demo_under_xvfb
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sdl_xvfb_test.sh $<TARGET_FILE:device_demo>)
  set_tests_properties(sdl_demo_under_xvfb PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
endif()
