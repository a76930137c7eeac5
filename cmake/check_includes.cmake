cmake_minimum_required(VERSION 3.20)
# Fails when a source of a folder includes a private header of a folder it does not depend on:
# cmake -DFOLDER=<dir> -DNAME=<folder name> -DALLOWED=<folder;folder...> -DFORBIDDEN=<header;...> -P check_includes.cmake
# A private header is "platform/<folder>/..."; the public headers at the top of platform/ are the surface
# every folder may use, except those named FORBIDDEN (the composition root's).
file(GLOB sources ${FOLDER}/*.cpp ${FOLDER}/*.h)
set(failures "")
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^#include \"platform/")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
    if(header IN_LIST FORBIDDEN)
      string(APPEND failures "\n  ${source}: ${header} is above ${NAME}")
    elseif(header MATCHES "^platform/([a-z_]+)/")
      set(folder ${CMAKE_MATCH_1})
      if(NOT folder STREQUAL NAME AND NOT folder IN_LIST ALLOWED)
        string(APPEND failures "\n  ${source}: ${header}: ${NAME} does not depend on ${folder}")
      endif()
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "includes that point up or sideways:${failures}")
endif()
