# Helpers that keep every module's CMakeLists short.

# tp_library(name SOURCES ... DEPS ...): a static library of our own code, its
# headers included as "platform/scene/scene_object.h" relative to src/.
function(tp_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  tp_use_pch(${name})
endfunction()

# tp_use_pch(target): compile the target against the build's one shared precompiled header.
function(tp_use_pch name)
  if(TIDEPOOL_PCH AND TARGET tp_pch)
    target_precompile_headers(${name} REUSE_FROM tp_pch)
  endif()
endfunction()

# tp_test(area SOURCES ... DEPS ...): one GoogleTest binary per area, every
# test labelled with the area so `ctest -L area` runs just those.
function(tp_test area)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  set(bin test_${area})
  add_executable(${bin} ${A_SOURCES})
  target_include_directories(${bin} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${bin} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  tp_use_pch(${bin})
  target_compile_definitions(${bin} PRIVATE
    TP_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TP_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TP_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  gtest_discover_tests(${bin} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${area}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# tp_bench(area SOURCES ... DEPS ...): bench_<area> in <build>/bench/.
function(tp_bench area)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  set(bin bench_${area})
  # one main for all: logs on standard error, shared fixtures torn down before exit
  add_executable(${bin} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/bench/support/bench_main.cpp)
  target_include_directories(${bin} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${bin} PRIVATE ${A_DEPS} benchmark::benchmark)
  tp_use_pch(${bin})
  target_compile_definitions(${bin} PRIVATE TP_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  set_target_properties(${bin} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# Adds every listed subdirectory that has a CMakeLists.txt, so modules can land one at a time.
function(tp_add_present_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
