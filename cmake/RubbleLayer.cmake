# rubble_batch(TARGET) compiles TARGET's sources eight to a unit when RUBBLE_UNITY_LIBS is on:
# the headers they share (the standard library, json, the engine) are read, and their inline
# code generated, once per eight files instead of once per file. A file-local name (anonymous
# namespace or static) must then be unique within its library, not only within its file.
function(rubble_batch target)
  if(RUBBLE_UNITY_LIBS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RUBBLE_UNITY_BATCH})
  endif()
endfunction()

# rubble_layer(NAME DIR [DEPS ...]) makes one library target from every source under DIR.
# Layers are libraries of RUBBLE_LAYER_TYPE (shared, or static with RUBBLE_STATIC_LAYERS):
# every component type must register itself at load even when no code refers to it by name
# (scene files do, by its type name), so static layers are linked whole into each program
# (rubble_link_layers_whole).
# The dependency list is the layering rule: a layer links only to the layers below it.
function(rubble_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(srcs)
    add_library(${name} ${RUBBLE_LAYER_TYPE} ${srcs})
    set_property(GLOBAL APPEND PROPERTY RUBBLE_LAYER_TARGETS ${name})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE ${RUBBLE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARGN})
    rubble_batch(${name})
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
  target_compile_options(${name} PRIVATE ${RUBBLE_WARNINGS} ${RUBBLE_TEST_CODE_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE RUBBLE_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  if(RUBBLE_UNITY_TESTS)
    # Eight test files to a compile: the headers they share (GoogleTest, the engine) are read,
    # and their inline code generated, once per eight files instead of once per file.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # Inside a unit a fixture in a file's anonymous namespace is no longer in the main file,
    # which is all this warning looks at.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    # One ENVIRONMENT entry per variable: discovery splits a ;-list, keeping only the first.
    PROPERTIES ENVIRONMENT SDL_VIDEODRIVER=offscreen ENVIRONMENT ALSOFT_DRIVERS=null
               ENVIRONMENT UBSAN_OPTIONS=print_stacktrace=1)
endfunction()

# rubble_module(NAME USES [module ...] LIBS [third-party ...]) makes the engine module NAME from
# every source under engine/NAME. It links the engine modules it may use publicly and its
# third-party libraries privately, refuses undefined symbols (so a call into a module it does
# not link fails to link), and checks its includes before it builds (so including a module it
# may not use, or a third-party header in a public header, fails to build). See docs/engine.md.
function(rubble_module name)
  cmake_parse_arguments(M "KEEP_THIRD_PARTY" "" "USES;LIBS" ${ARGN})
  set(dir "${CMAKE_SOURCE_DIR}/engine/${name}")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS "${dir}/*.h")
  add_library(engine_${name} ${RUBBLE_LAYER_TYPE} ${srcs})
  set_property(GLOBAL APPEND PROPERTY RUBBLE_LAYER_TARGETS engine_${name})
  target_include_directories(engine_${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_compile_options(engine_${name} PRIVATE ${RUBBLE_WARNINGS})
  target_link_options(engine_${name} PRIVATE -Wl,--no-undefined)
  rubble_batch(engine_${name})
  foreach(u ${M_USES})
    target_link_libraries(engine_${name} PUBLIC engine_${u})
  endforeach()
  list(JOIN M_USES "," uses)
  target_link_libraries(engine_${name} PRIVATE ${M_LIBS})
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}.includes-checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DMODULE=${name}" "-DALLOWED=${uses}" "-DROOT=${CMAKE_SOURCE_DIR}"
            "-DSTAMP=${stamp}" "-DKEEP_THIRD_PARTY=${M_KEEP_THIRD_PARTY}"
            -P "${CMAKE_SOURCE_DIR}/cmake/CheckModuleIncludes.cmake"
    DEPENDS ${srcs} ${hdrs} "${CMAKE_SOURCE_DIR}/cmake/CheckModuleIncludes.cmake"
    COMMENT "Checking the includes of engine/${name}" VERBATIM)
  add_custom_target(engine_${name}_includes DEPENDS "${stamp}")
  add_dependencies(engine_${name} engine_${name}_includes)
endfunction()

# rubble_link_layers_whole() makes every program under the source tree link the static layers
# whole (--whole-archive), so the self-registering types of a layer are in the program even when
# nothing calls into their files. Call it once, after every add_subdirectory. With shared layers
# it does nothing.
function(rubble_link_layers_whole)
  if(NOT RUBBLE_LAYER_TYPE STREQUAL "STATIC")
    return()
  endif()
  get_property(layers GLOBAL PROPERTY RUBBLE_LAYER_TARGETS)
  set(dirs "${CMAKE_SOURCE_DIR}")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        foreach(layer ${layers})
          set_property(TARGET ${t} PROPERTY LINK_LIBRARY_OVERRIDE_${layer} WHOLE_ARCHIVE)
        endforeach()
      endif()
    endforeach()
  endwhile()
endfunction()
