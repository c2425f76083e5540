# rubble_layer(NAME DIR [DEPS ...]) makes one library target from every source under DIR.
# Layers are shared libraries so that every component type registers itself at load, even
# when no code refers to it by name (scene files do, by its type name).
# The dependency list is the layering rule: a layer links only to the layers below it.
function(rubble_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(srcs)
    add_library(${name} SHARED ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE ${RUBBLE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# rubble_tests(NAME DIR LIBS ...) builds one GoogleTest executable from DIR and registers each
# test case with CTest.
function(rubble_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${RUBBLE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE RUBBLE_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    # One ENVIRONMENT entry per variable: discovery splits a ;-list, keeping only the first.
    PROPERTIES ENVIRONMENT SDL_VIDEODRIVER=offscreen ENVIRONMENT ALSOFT_DRIVERS=null
               ENVIRONMENT ASAN_OPTIONS=detect_leaks=0 ENVIRONMENT UBSAN_OPTIONS=print_stacktrace=1)
endfunction()
