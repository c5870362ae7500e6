# One library per engine folder or game subsystem; sources are globbed so a folder can grow
# without touching this file. Shared libraries, so that every type registration in a library
# is linked and runs at load time.
function(gridtown_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;PRIVATE_DEFS" ${ARGN})
  # The game and the whole-content test link every library, so content may name any type.
  if(NOT name STREQUAL "gridtown_testing")
    set_property(GLOBAL APPEND PROPERTY GRIDTOWN_LIBS ${name})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} SHARED ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    if(ARG_PRIVATE_DEPS)
      target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
    endif()
    if(ARG_PRIVATE_DEFS)
      target_compile_definitions(${name} PRIVATE ${ARG_PRIVATE_DEFS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
  if(ARG_DEPS)
    if(srcs)
      target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
  endif()
endfunction()

# One test executable per folder of tests/, registered with CTest as a whole, as SHARDS
# CTest entries that each run a slice of its tests (gtest sharding), or with EACH as one entry
# per test (listed when ctest runs), so a long suite balances across jobs and only a single
# slow test can near the timeout.
function(gridtown_test name dir)
  cmake_parse_arguments(ARG "EACH" "SHARDS" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} gridtown_testing GTest::gtest GTest::gtest_main GTest::gmock)
  set(env "GRIDTOWN_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content;ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
  if(ARG_EACH)
    include(GoogleTest)
    # A whole-game scenario under the sanitizers takes up to about six minutes on a busy machine.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
      TEST_PREFIX "${name}." PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
    return()
  endif()
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}_${i} COMMAND ${name})
    set_tests_properties(${name}_${i} PROPERTIES
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()

# Environment of a test that draws through Mesa's llvmpipe: under ASan the driver must stay
# mapped (LD_PRELOAD) and the link-order check be off; LEAKS is 1 or 0 for LeakSanitizer.
function(gridtown_gl_test_env test leaks)
  find_file(GRIDTOWN_SWRAST_DRI swrast_dri.so PATHS /usr/lib/x86_64-linux-gnu/dri /usr/lib/dri NO_DEFAULT_PATH)
  set(env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
  if(GRIDTOWN_SANITIZE)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=${leaks}:verify_asan_link_order=0")
    if(GRIDTOWN_SWRAST_DRI)
      list(APPEND env "LD_PRELOAD=${GRIDTOWN_SWRAST_DRI}")
    endif()
  endif()
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${env})
endfunction()
