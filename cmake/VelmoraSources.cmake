# velmora_platform_sources(<var> <glob patterns...>)
#   The files matching the patterns (relative to the current source folder), less the other
#   platform's backend files: *_linux.cpp are left out on Windows, *_win.cpp elsewhere. Portable
#   sources and this platform's backends need no list of their own.
function(velmora_platform_sources var)
  set(patterns)
  foreach(pattern IN LISTS ARGN)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_linux\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
