# Test helpers shared by every area of the tree.
#
#   velmora_add_gtest(<name> SOURCES <files...> [LIBRARIES <libs...>] [NEEDS_DISPLAY | NEEDS_DESKTOP]
#                     [WORKING_DIRECTORY <dir>] [PLUGINS <test plug-ins...>])
#     A GoogleTest executable linked to GTest::gtest_main and <libs>. Each test case becomes one
#     ctest test named "<name>.<Suite>.<Case>" with the label <name>, so `ctest -L <name>` runs
#     one executable and ctest's label summary groups the results per executable. The cases are
#     listed when ctest starts (PRE_TEST), so building never runs a test program; in the win32
#     build listing and running go through Wine (cmake/wine-run.sh).
#     NEEDS_DISPLAY: the test shows windows. Label "display"; such tests run one at a time
#     (RESOURCE_LOCK velmora_display), since they share the display's focus and pixels. Under
#     Wine the display is the one named by the environment variable VELMORA_TEST_DISPLAY at
#     test time, which wine-run.sh exports as DISPLAY. The other tests run with
#     VELMORA_NO_DISPLAY=1: wine-run.sh runs them in a second, headless prefix (Wine's null
#     graphics driver, drawing into memory only), so that they neither need a display nor
#     share a Wine desktop with the display tests.
#     Skip such tests with `ctest -LE display`.
#     NEEDS_DESKTOP: the test makes real windows (on Windows) but looks at nothing on a screen:
#     it runs in the headless prefix like the other tests, one such case at a time (RESOURCE_LOCK
#     velmora_desktop), since those windows share the prefix's desktop, its focus and
#     activation; so they run beside the display tests instead of after them.
#     PLUGINS: the test plug-ins the executable loads; they are built before it. Without PLUGINS
#     it waits for every test plug-in (so one plug-in that fails to build holds it back).
#
#   velmora_gtest_resource_lock(<name> <lock> <case regex>)
#     The cases of velmora_add_gtest's <name> whose "<Suite>.<Case>" matches the regex hold the
#     ctest resource lock <lock>, so that cases of several executables that share one thing (under
#     Wine, the registry of the headless prefix) never run at the same time. It replaces the
#     cases' lock: not for NEEDS_DISPLAY executables (NEEDS_DESKTOP ones keep velmora_desktop).
#
#   velmora_add_test_plugin(<name> SOURCES <c files...> [DEFINES <defs...>])
#     A Susie test plug-in "<name>.spi" in ${CMAKE_BINARY_DIR}/tests/plugins. On Windows a DLL
#     whose __stdcall exports keep their plain names (-Wl,--kill-at); on Linux a shared module
#     linked to velmora_win32_local, so it shares the LocalAlloc handle table with the host.
#     A gtest executable names the plug-ins it loads with PLUGINS, or waits for all of them.
#
#   velmora_add_fuzzer(<name> SOURCES <files...> [LIBRARIES <libs...>] [CORPUS <folder>])
#     VELMORA_FUZZ builds: a libFuzzer target in ${CMAKE_BINARY_DIR}/fuzzers, named after its
#     seed corpus tests/fuzz-corpus/<folder>/ (default: <name>). The target velmora_fuzzers
#     builds them all; ./test runs each for a share of VELMORA_FUZZ_SECONDS, seeded from that
#     folder. Other builds (the Windows one too): the same harness with a main of our own that
#     runs every file of the seed corpus once, as the test fuzz_corpus.<folder>, and holds each
#     hand-made seed to the outcome its name promises (tests/fuzz/ReplayMain.cpp). A harness
#     reports each input's outcome through tests/fuzz/FuzzOutcome.h. Every harness has a seed
#     corpus: a missing folder is a configure error.
#
# Test sources get two compile definitions to find the plug-ins:
#   VELMORA_TEST_PLUGIN_DIR     the plug-in folder as a string literal, without a trailing
#                               separator, in the form the program under test understands
#   VELMORA_TEST_DIR_SEPARATOR  "\\" on Windows, "/" on Linux
# so a test writes VELMORA_TEST_PLUGIN_DIR VELMORA_TEST_DIR_SEPARATOR "probe.spi".
# Under Wine a Unix path is no Windows path: Wine's drive Z: is the Unix root, so the win32 build
# passes "Z:\\work\\...\\tests\\plugins" (the build folder's path with / turned into \ behind Z:).
include_guard(GLOBAL)
include(GoogleTest)

# --- GoogleTest ----------------------------------------------------------------------------
if(CMAKE_CROSSCOMPILING)
  # Built from the Debian sources with the cross compiler, before our warning flags are set.
  set(VELMORA_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VELMORA_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest
                   EXCLUDE_FROM_ALL SYSTEM)
  foreach(lib IN ITEMS gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()

# --- Paths the tests use --------------------------------------------------------------------
# The text of a C string literal that names the Unix folder <path> for the program under test:
# on Windows "Z:" + the path with each "/" turned into "\\" (an escaped backslash).
function(velmora_path_literal var path)
  if(WIN32)
    string(REPLACE "/" "\\\\" path "${path}")
    set(path "Z:${path}")
  endif()
  set(${var} "${path}" PARENT_SCOPE)
endfunction()

set(VELMORA_TEST_PLUGIN_OUTPUT_DIR ${CMAKE_BINARY_DIR}/tests/plugins)
velmora_path_literal(VELMORA_TEST_PLUGIN_DIR_LITERAL ${VELMORA_TEST_PLUGIN_OUTPUT_DIR})
if(WIN32)
  set(VELMORA_TEST_DIR_SEPARATOR_LITERAL "\\\\")
else()
  set(VELMORA_TEST_DIR_SEPARATOR_LITERAL "/")
endif()

add_custom_target(velmora_test_plugins)
add_custom_target(velmora_fuzzers)

# --- How test sources are compiled ---------------------------------------------------------
# Every test source gets these definitions and options. The tests' own code is compiled for a
# quick build, not for speed (the code under test keeps the build type's optimisation). Under
# the precompiled header below GCC 12 no longer treats libstdc++'s inlined string copies as
# system code and reports its known false bounds, overflow and overread warnings in them.
set(VELMORA_TEST_DEFINITIONS
    "VELMORA_TEST_PLUGIN_DIR=\"${VELMORA_TEST_PLUGIN_DIR_LITERAL}\""
    "VELMORA_TEST_DIR_SEPARATOR=\"${VELMORA_TEST_DIR_SEPARATOR_LITERAL}\"")
set(VELMORA_TEST_COMPILE_OPTIONS $<$<CONFIG:Release,RelWithDebInfo>:-O0>)
foreach(warning IN ITEMS array-bounds stringop-overflow stringop-overread restrict)
  list(APPEND VELMORA_TEST_COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-${warning}>)
endforeach()

# Parsing gtest.h takes over a second per test source, more than many tests' own code: it is
# compiled once and reused by every velmora_add_gtest target, which share its definitions and
# options. Made by the first test executable, so that it has the compile options of the tree's
# folders (the root sets them after this file is included).
function(velmora_add_test_pch)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/velmora_test_pch.cpp
       CONTENT "// Compiles the precompiled test header once.\n")
  add_library(velmora_test_pch STATIC ${CMAKE_BINARY_DIR}/velmora_test_pch.cpp)
  target_link_libraries(velmora_test_pch PRIVATE GTest::gtest)
  target_compile_definitions(velmora_test_pch PRIVATE ${VELMORA_TEST_DEFINITIONS})
  target_compile_options(velmora_test_pch PRIVATE ${VELMORA_TEST_COMPILE_OPTIONS})
  target_precompile_headers(velmora_test_pch PRIVATE <gtest/gtest.h>)
endfunction()

function(velmora_add_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NEEDS_DISPLAY;NEEDS_DESKTOP" "WORKING_DIRECTORY"
                        "SOURCES;LIBRARIES;PLUGINS")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "velmora_add_gtest(${name}): no SOURCES")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ${VELMORA_TEST_DEFINITIONS})
  target_compile_options(${name} PRIVATE ${VELMORA_TEST_COMPILE_OPTIONS})
  if(NOT TARGET velmora_test_pch)
    velmora_add_test_pch()
  endif()
  target_precompile_headers(${name} REUSE_FROM velmora_test_pch)
  if(arg_PLUGINS)
    add_dependencies(${name} ${arg_PLUGINS})
  else()
    add_dependencies(${name} velmora_test_plugins)
  endif()

  set(working_directory ${CMAKE_CURRENT_BINARY_DIR})
  if(arg_WORKING_DIRECTORY)
    set(working_directory ${arg_WORKING_DIRECTORY})
  endif()
  set(labels ${name})
  if(arg_NEEDS_DISPLAY AND arg_NEEDS_DESKTOP)
    message(FATAL_ERROR "velmora_add_gtest(${name}): NEEDS_DISPLAY or NEEDS_DESKTOP, not both")
  endif()
  if(arg_NEEDS_DESKTOP)
    set_property(GLOBAL APPEND PROPERTY VELMORA_DESKTOP_TESTS ${name})
  endif()
  if(arg_NEEDS_DISPLAY)
    list(APPEND labels display)
    # One display test at a time: they share the X display, its focus and its pixels.
    set(properties RESOURCE_LOCK velmora_display)
  elseif(arg_NEEDS_DESKTOP)
    # Away from the display, one at a time on the headless prefix's desktop.
    set(properties ENVIRONMENT VELMORA_NO_DISPLAY=1 RESOURCE_LOCK velmora_desktop)
  else()
    # Kept away from the display and its Wine desktop (see wine-run.sh).
    set(properties ENVIRONMENT VELMORA_NO_DISPLAY=1)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    TEST_LIST ${name}_TESTS
    WORKING_DIRECTORY ${working_directory}
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES  # parameters print as raw bytes (addresses among them); names stay as given
    DISCOVERY_MODE PRE_TEST)
  # Properties are set on the listed cases by a script of our own that ctest reads after the
  # list: gtest_discover_tests would flatten a property's list value (two labels) on its way.
  set(properties_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  list(JOIN properties " " properties)
  file(CONFIGURE OUTPUT ${properties_script} @ONLY CONTENT [[
if(DEFINED @name@_TESTS)
  set_tests_properties(${@name@_TESTS} PROPERTIES LABELS "@labels@" @properties@)
endif()
]])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_script})
endfunction()

function(velmora_gtest_resource_lock name lock regex)
  get_property(desktop_tests GLOBAL PROPERTY VELMORA_DESKTOP_TESTS)
  if(name IN_LIST desktop_tests)
    list(APPEND lock velmora_desktop)
  endif()
  list(JOIN lock "_" lock_name)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_lock_${lock_name}.cmake)
  file(CONFIGURE OUTPUT ${script} @ONLY CONTENT [[
set(cases_pattern [==[^@name@[.](@regex@)]==])
foreach(case IN LISTS @name@_TESTS)
  if(case MATCHES "${cases_pattern}")
    set_tests_properties(${case} PROPERTIES RESOURCE_LOCK "@lock@")
  endif()
endforeach()
]])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

function(velmora_add_test_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEFINES")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "velmora_add_test_plugin(${name}): SOURCES is required")
  endif()
  add_library(${name} MODULE ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX ".spi"
    LIBRARY_OUTPUT_DIRECTORY ${VELMORA_TEST_PLUGIN_OUTPUT_DIR}
    RUNTIME_OUTPUT_DIRECTORY ${VELMORA_TEST_PLUGIN_OUTPUT_DIR})
  target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(WIN32)
    target_link_options(${name} PRIVATE -Wl,--kill-at -static-libgcc)
  else()
    target_link_libraries(${name} PRIVATE velmora_win32_local)
  endif()
  add_dependencies(velmora_test_plugins ${name})
endfunction()

function(velmora_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CORPUS" "SOURCES;LIBRARIES")
  set(corpus ${name})
  if(arg_CORPUS)
    set(corpus ${arg_CORPUS})
  endif()
  set(folder ${PROJECT_SOURCE_DIR}/tests/fuzz-corpus/${corpus})
  if(NOT IS_DIRECTORY ${folder})
    message(FATAL_ERROR "velmora_add_fuzzer(${name}): no seed corpus ${folder}")
  endif()
  list(APPEND arg_SOURCES ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzOutcome.cpp)
  if(VELMORA_FUZZ)
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES
      OUTPUT_NAME ${corpus} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
    add_dependencies(velmora_fuzzers ${name})
    return()
  endif()
  velmora_path_literal(folder ${folder})
  add_executable(${name} ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  target_compile_definitions(${name} PRIVATE "VELMORA_FUZZ_CORPUS=\"${folder}\"")
  add_test(NAME fuzz_corpus.${corpus} COMMAND ${name})
  set_tests_properties(fuzz_corpus.${corpus} PROPERTIES
    LABELS fuzz_corpus ENVIRONMENT VELMORA_NO_DISPLAY=1)
endfunction()
