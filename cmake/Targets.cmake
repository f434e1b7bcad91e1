# Helpers that keep every module's CMakeLists short.

# The heavy library headers nearly every file includes: the shared precompiled header's contents
# (src/platform builds it; the tests' own adds GoogleTest to it).
set(TP_PCH_HEADERS <nlohmann/json.hpp> <spdlog/spdlog.h> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
    <functional> <map> <memory> <string> <vector> <algorithm>)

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

# tp_test(area SOURCES ... DEPS ... [LONG pattern...]): one GoogleTest binary per area, every
# test labelled with the area so `ctest -L area` runs just those. LONG names (gtest patterns such
# as `Suite.*` or `Suite.Name`) the tests that replay minutes of play through the real binary:
# they are labelled `<area>-long` instead (one label: a list of labels does not survive the test
# discovery), which `-L area` still matches and `-L long` / `-LE long` pick out or leave out; CI
# runs them in the release stage only.
function(tp_test area)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LONG" ${ARGN})
  set(bin test_${area})
  add_executable(${bin} ${A_SOURCES})
  target_include_directories(${bin} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${bin} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(TIDEPOOL_PCH AND TARGET tp_test_pch)
    target_precompile_headers(${bin} REUSE_FROM tp_test_pch)
  endif()
  target_compile_definitions(${bin} PRIVATE
    TP_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TP_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TP_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  if(A_LONG)
    list(JOIN A_LONG ":" long)
    gtest_discover_tests(${bin} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${long}" PROPERTIES LABELS ${area}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    gtest_discover_tests(${bin} DISCOVERY_MODE PRE_TEST TEST_FILTER "${long}" PROPERTIES LABELS ${area}-long
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  else()
    gtest_discover_tests(${bin} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${area}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  endif()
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
