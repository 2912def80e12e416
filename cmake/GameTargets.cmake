# Helpers every area uses, so tests, benchmarks and fuzzers look the same
# everywhere. Tests live beside their module as <module>_test.cpp.

set(GAME_WARNINGS -Wall -Wextra)

# game_library(NAME <target> SOURCES ... [LIBS ...] [PUBLIC_INCLUDE dir])
function(game_library)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_library(${A_NAME} STATIC ${A_SOURCES})
  target_compile_options(${A_NAME} PRIVATE ${GAME_WARNINGS})
  target_include_directories(${A_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${A_INCLUDES})
  target_link_libraries(${A_NAME} PUBLIC ${A_LIBS})
endfunction()

# game_test(NAME <exe> SOURCES ... [LIBS ...]): a GoogleTest program whose
# cases become ctest tests run from the area's source directory.
function(game_test)
  cmake_parse_arguments(A "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  target_compile_options(${A_NAME} PRIVATE ${GAME_WARNINGS})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${A_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES TIMEOUT ${A_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()

# game_benchmark(NAME <exe> SOURCES ... [LIBS ...]): a Google Benchmark
# program; `make bench` runs every one of them.
function(game_benchmark)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  target_compile_options(${A_NAME} PRIVATE ${GAME_WARNINGS})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY GAME_BENCHMARKS ${A_NAME})
endfunction()

function(game_finish_benchmarks)
  get_property(benches GLOBAL PROPERTY GAME_BENCHMARKS)
  set(commands)
  foreach(b IN LISTS benches)
    list(APPEND commands COMMAND $<TARGET_FILE:${b}>)
  endforeach()
  if(NOT commands)
    set(commands COMMAND ${CMAKE_COMMAND} -E echo "no benchmarks")
  endif()
  add_custom_target(run_benchmarks ${commands} DEPENDS ${benches} USES_TERMINAL VERBATIM)
endfunction()

# game_fuzzer(NAME <exe> SOURCES ... [LIBS ...] CORPUS <dir>): a target that
# defines LLVMFuzzerTestOneInput. In the fuzz preset it links libFuzzer; in
# every other build a small driver replays the corpus, and that replay is a
# ctest test.
function(game_fuzzer)
  cmake_parse_arguments(A "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  target_compile_options(${A_NAME} PRIVATE ${GAME_WARNINGS})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
  if(GAME_FUZZ)
    target_compile_options(${A_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${A_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    target_sources(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
  endif()
  add_test(NAME ${A_NAME}_corpus COMMAND ${A_NAME} ${A_CORPUS})
  set_tests_properties(${A_NAME}_corpus PROPERTIES TIMEOUT 120)
endfunction()
