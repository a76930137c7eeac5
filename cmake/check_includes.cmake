cmake_minimum_required(VERSION 3.20)
# Fails when a source of a folder includes a header of a folder it does not depend on:
# cmake -DFOLDER=<dir> -DNAME=<folder name> -DALLOWED=<folder;folder...> -DFORBIDDEN=<header;...>
#       [-DPREFIX=platform/] -P check_includes.cmake
# A header belongs to the folder named after PREFIX ("platform/<folder>/..." inside the platform, "<folder>/..."
# in the tree); headers without a folder there (the platform's public win_*.h) are the surface every
# folder may use, except those named FORBIDDEN.
file(GLOB sources ${FOLDER}/*.cpp ${FOLDER}/*.h)
set(failures "")
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^#include \"${PREFIX}")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
    if(header IN_LIST FORBIDDEN)
      string(APPEND failures "\n  ${source}: ${header} is above ${NAME}")
    elseif(header MATCHES "^${PREFIX}([a-z_]+)/")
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
