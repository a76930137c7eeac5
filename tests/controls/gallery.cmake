# A run of the controls gallery on the headless display.
if(TARGET controls_gallery)
  add_test(NAME controls_gallery_run
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gallery_test.sh $<TARGET_FILE:controls_gallery>)
  set_tests_properties(controls_gallery_run PROPERTIES TIMEOUT 60)
endif()
