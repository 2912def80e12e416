# Helpers every area uses, so tests, benchmarks and fuzzers look the same
# everywhere. Tests live beside their module as <module>_test.cpp.

# The project's own code builds without warnings; CI (GAME_WERROR) holds it
# there. Generated code (protoc's messages, the stub generator's stubs, the
# loopback server's schema) gets the same warnings, never as errors.
option(GAME_WERROR "Treat warnings in the project's own code as errors" OFF)
set(GAME_WARNINGS -Wall -Wextra)
set(GAME_GENERATED_WARNINGS -Wall -Wextra)
if(GAME_WERROR)
  list(APPEND GAME_WARNINGS -Werror)
endif()

# game_collect_sources(<prefix> [RECURSE]): the *.cpp files of the current
# directory (and below it with RECURSE), sorted into <prefix>_SOURCES
# (library code), <prefix>_TESTS (*_test.cpp) and <prefix>_BENCHES
# (*_bench.cpp); *_fuzz.cpp files go to none. Adding a module is then adding
# its files.
function(game_collect_sources prefix)
  cmake_parse_arguments(A "RECURSE" "" "" ${ARGN})
  if(A_RECURSE)
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  list(SORT all)
  set(sources ${all})
  list(FILTER sources EXCLUDE REGEX "_(test|bench|fuzz)\\.cpp$")
  set(tests ${all})
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  set(benches ${all})
  list(FILTER benches INCLUDE REGEX "_bench\\.cpp$")
  set(${prefix}_SOURCES ${sources} PARENT_SCOPE)
  set(${prefix}_TESTS ${tests} PARENT_SCOPE)
  set(${prefix}_BENCHES ${benches} PARENT_SCOPE)
endfunction()

# game_library(NAME <target> SOURCES ... [LIBS ...] [PRIVATE_INCLUDE]); its
# directory is a public include directory, or with PRIVATE_INCLUDE one for
# its own sources only (an area's headers are not for what links it).
function(game_library)
  cmake_parse_arguments(A "PRIVATE_INCLUDE" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${A_NAME} STATIC ${A_SOURCES})
  target_compile_options(${A_NAME} PRIVATE ${GAME_WARNINGS})
  if(A_PRIVATE_INCLUDE)
    target_include_directories(${A_NAME} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    target_include_directories(${A_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_link_libraries(${A_NAME} PUBLIC ${A_LIBS})
endfunction()

# game_test(NAME <exe> SOURCES ... [LIBS ...] [WHOLE]): a GoogleTest program
# whose cases become ctest tests run from the area's source directory. With
# WHOLE the program is also run once with every case in one process (the
# test Whole/<exe>), as a developer runs it by hand: a case that leaves
# state behind for the next one fails there, while each case alone passes.
function(game_test)
  cmake_parse_arguments(A "WHOLE" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  target_compile_options(${A_NAME} PRIVATE ${GAME_WARNINGS})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${A_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES TIMEOUT 120
    DISCOVERY_TIMEOUT 60)
  if(A_WHOLE)
    add_test(NAME Whole/${A_NAME} COMMAND ${A_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    # The sum of the cases, under the sanitizers on a loaded machine.
    set_tests_properties(Whole/${A_NAME} PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# game_benchmark(NAME <exe> SOURCES ... [LIBS ...]): a Google Benchmark
# program; `make bench` runs every one of them. BenchReport.h (beside this
# file) gives each its main and its closing ratio line.
function(game_benchmark)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  target_compile_options(${A_NAME} PRIVATE ${GAME_WARNINGS})
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY GAME_BENCHMARKS ${A_NAME})
  # Timings mean something only in the release build (make bench); the
  # sanitizer builds leave the programs out unless asked for by name.
  if(GAME_SANITIZE OR GAME_TSAN)
    set_target_properties(${A_NAME} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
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
# every other build a small driver replays the corpus. Either way the replay
# of the corpus is a ctest test, and a sanitizer report fails it: the
# presets compile undefined behaviour as fatal, and UBSAN_OPTIONS stops at a
# report that was compiled recoverable all the same.
function(game_fuzzer)
  cmake_parse_arguments(A "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  target_compile_options(${A_NAME} PRIVATE ${GAME_WARNINGS})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
  if(GAME_FUZZ)
    target_compile_options(${A_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${A_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    # -runs=0 runs each corpus input once; without it libFuzzer would go on
    # fuzzing and write its finds into the corpus folder of the source tree.
    add_test(NAME ${A_NAME}_corpus COMMAND ${A_NAME} -runs=0 ${A_CORPUS})
  else()
    target_sources(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
    add_test(NAME ${A_NAME}_corpus COMMAND ${A_NAME} ${A_CORPUS})
  endif()
  set_tests_properties(${A_NAME}_corpus PROPERTIES TIMEOUT 120
    ENVIRONMENT "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  set_property(GLOBAL APPEND PROPERTY GAME_FUZZERS ${A_NAME})
endfunction()

# The target `fuzzers` builds every fuzz target and what they link, nothing
# else: the continuous build compiles the fuzz preset that way, so the preset
# cannot break unseen without building the tests a second time.
function(game_finish_fuzzers)
  get_property(fuzzers GLOBAL PROPERTY GAME_FUZZERS)
  add_custom_target(fuzzers DEPENDS ${fuzzers})
endfunction()

# game_area(<name> [LIBS ...]): an area folder of Classes (login, battle,
# ...) as the library game_<name>, built on the core and the toolkit, with
# its tests (the program <name>_tests), each <stem>_bench.cpp as the
# benchmark program <stem> and each <stem>_fuzz.cpp as the fuzzer <stem>
# replaying fuzz_corpus/<stem without _fuzz>. Tests, benchmarks and fuzzers
# find the game's resources at GAME_RESOURCES_DIR (the source tree) and the
# pictures written at build time at GAME_BUILD_RESOURCES_DIR.
function(game_area name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  game_collect_sources(AREA)
  set(lib game_${name})
  # The include directory is private: no other area can include this one's
  # headers, the build refuses it. Its own tests, benchmarks and fuzzers
  # name the folder; what stands above every area gets it through
  # game_areas (Classes/CMakeLists.txt).
  game_library(NAME ${lib} SOURCES ${AREA_SOURCES} LIBS game_core game_ui ${A_LIBS} PRIVATE_INCLUDE)
  set(resources GAME_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/Resources/"
    GAME_BUILD_RESOURCES_DIR="${CMAKE_BINARY_DIR}/Resources/")
  if(AREA_TESTS)
    # The tests play on this area's screens only: every other screen is a
    # stand-in (cmake/AreaTests.cpp, with the area's registration). The
    # benchmarks and fuzzers register every area as they load
    # (proj.linux/WholeGameStart.cpp).
    string(SUBSTRING ${name} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${name} 1 -1 rest)
    set(area ${first}${rest})
    # Every area's program also runs as one process (Whole/<name>_tests).
    set(whole WHOLE)
    game_test(NAME ${name}_tests SOURCES ${AREA_TESTS} ${PROJECT_SOURCE_DIR}/cmake/AreaTests.cpp
      LIBS ${lib} engine_testkit http_update_server devserver ${whole})
    target_compile_definitions(${name}_tests PRIVATE ${resources}
      GAME_AREA_HEADER="${area}Area.h" GAME_AREA_REGISTER=register${area}Area)
    target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    add_dependencies(${name}_tests game_images)
  endif()
  foreach(f IN LISTS AREA_BENCHES)
    get_filename_component(stem ${f} NAME_WE)
    game_benchmark(NAME ${stem} SOURCES ${f} ${PROJECT_SOURCE_DIR}/proj.linux/WholeGameStart.cpp
      LIBS ${lib} game_jni engine_testkit devserver http_update_server)
    target_compile_definitions(${stem} PRIVATE ${resources})
    target_include_directories(${stem} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    add_dependencies(${stem} game_images)
  endforeach()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(f IN LISTS fuzzers)
    get_filename_component(stem ${f} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" corpus ${stem})
    game_fuzzer(NAME ${stem} SOURCES ${f} ${PROJECT_SOURCE_DIR}/proj.linux/WholeGameStart.cpp LIBS ${lib} game_jni engine_testkit
      CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_corpus/${corpus})
    target_compile_definitions(${stem} PRIVATE ${resources})
    target_include_directories(${stem} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    add_dependencies(${stem} game_images)
  endforeach()
endfunction()
