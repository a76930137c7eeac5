# Manual pages, made at build time by help2man from each program's --help and --version, compressed as
# Debian keeps them and installed to share/man/man1. Without help2man there are none.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(NOT HELP2MAN OR NOT GZIP)
  message(STATUS "help2man or gzip not found: no manual pages")
  return()
endif()

set(QUELLAR_MAN_PAGES
  "quellar|a pocket guide to a four-day town festival"
  "quellar-lint|check a festival content folder before it goes to a device"
  "quellar-tour|picture every screen of a content folder on one contact sheet"
  "quellar-web|write a festival's website and calendars from a content folder"
  "quellar-posters|write a festival's A4 posters with QR codes from a content folder"
  "quellar-pack|write or list the image store resources.dat"
  "quellar-map|convert a picture to the map file data.map and back"
  "quellar-publish|publish a content folder to a kiosk atomically, or roll it back")

set(pages)
foreach(entry ${QUELLAR_MAN_PAGES})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 program)
  list(GET parts 1 summary)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  # The sanitizer build's programs run here too: a leak report at their exit is not the page's concern.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${HELP2MAN} --no-info --no-discard-stderr --name=${summary} --output=${page} $<TARGET_FILE:${program}>
    COMMAND ${GZIP} -9nf ${page}
    DEPENDS ${program}
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  list(APPEND pages ${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${pages})
install(FILES ${pages} DESTINATION share/man/man1)
