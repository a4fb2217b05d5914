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

# velmora_forbid_includes(<target> <folder> <prefix>...)
#   Fails the build of <target> when a source or header below <folder> (relative to the current
#   source folder) includes a file under one of the prefixes, such as "vcl/window/": the layers
#   below the window layer must not reach up into it.
function(velmora_forbid_includes target folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
  string(REPLACE ";" "|" prefixes "${ARGN}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DPREFIXES=${prefixes}" -DSTAMP=${stamp}
            "-DFILES=${files}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${target}" VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
