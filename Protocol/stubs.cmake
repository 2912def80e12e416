# The service stubs. protoc-gen-quon, our protoc plugin (generator/), reads
# every services/<Service>QuonService.proto, one service block each, and
# writes <Service>QuonServiceRequester.h/.cpp and
# <Service>QuonServiceProvider.h/.cpp into build/.../Protocol/stubs at build
# time; nothing generated is committed. A new service needs only its
# service file here and its type file in src/.
#
# The stubs are built on the network framework, so the library protocol_stubs
# exists only when Classes/net is part of the build.

set(STUB_ROOT ${CMAKE_CURRENT_LIST_DIR})

# The generator is compiled once, for the plugin and its tests.
add_library(quon_stub_generator STATIC ${STUB_ROOT}/generator/QuonStubGenerator.cpp)
target_compile_options(quon_stub_generator PRIVATE ${GAME_WARNINGS})
target_include_directories(quon_stub_generator PUBLIC ${STUB_ROOT}/generator)
target_link_libraries(quon_stub_generator PUBLIC protobuf::libprotoc protobuf::libprotobuf)

add_executable(protoc-gen-quon ${STUB_ROOT}/generator/main.cpp)
target_compile_options(protoc-gen-quon PRIVATE ${GAME_WARNINGS})
target_link_libraries(protoc-gen-quon PRIVATE quon_stub_generator)

game_test(NAME quon_stub_generator_tests
  SOURCES ${STUB_ROOT}/generator/QuonStubGenerator_test.cpp
  LIBS quon_stub_generator)
target_compile_definitions(quon_stub_generator_tests PRIVATE
  QUON_OPTIONS_PROTO="${STUB_ROOT}/services/QuonOptions.proto")

set(STUB_SERVICE_DIR ${STUB_ROOT}/services)
set(STUB_GEN_DIR ${CMAKE_CURRENT_BINARY_DIR}/stubs)
file(MAKE_DIRECTORY ${STUB_GEN_DIR})

file(GLOB STUB_SERVICE_FILES CONFIGURE_DEPENDS RELATIVE ${STUB_SERVICE_DIR}
  ${STUB_SERVICE_DIR}/*QuonService.proto)
list(SORT STUB_SERVICE_FILES)
# A service file imports type files, which import the contract files: any
# change below src/ regenerates the stubs (cheap next to compiling them).
file(GLOB STUB_TYPE_FILES CONFIGURE_DEPENDS ${STUB_ROOT}/src/*.proto)

set(STUB_SOURCES)
foreach(f IN LISTS STUB_SERVICE_FILES)
  string(REGEX REPLACE "QuonService\\.proto$" "" service ${f})
  set(outs
    ${STUB_GEN_DIR}/${service}QuonServiceRequester.h ${STUB_GEN_DIR}/${service}QuonServiceRequester.cpp
    ${STUB_GEN_DIR}/${service}QuonServiceProvider.h ${STUB_GEN_DIR}/${service}QuonServiceProvider.cpp)
  # Leak checking is off for the plugin: in a sanitizer build it would fail
  # the build over protobuf's process-lifetime descriptor pools.
  add_custom_command(OUTPUT ${outs}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
      $<TARGET_FILE:protobuf::protoc>
      --plugin=protoc-gen-quon=$<TARGET_FILE:protoc-gen-quon>
      --quon_out=${STUB_GEN_DIR}
      --proto_path=${STUB_SERVICE_DIR}
      --proto_path=${STUB_ROOT}/src
      --proto_path=${Protobuf_INCLUDE_DIR}
      ${f}
    DEPENDS ${STUB_SERVICE_DIR}/${f} ${STUB_SERVICE_DIR}/QuonOptions.proto ${STUB_TYPE_FILES}
      protoc-gen-quon protobuf::protoc
    COMMENT "quon stubs ${f}" VERBATIM)
  list(APPEND STUB_SOURCES ${outs})
endforeach()

game_area_wanted(Classes/net STUB_WANT_NET)
if(STUB_WANT_NET AND EXISTS ${CMAKE_SOURCE_DIR}/Classes/net/CMakeLists.txt AND STUB_SOURCES)
  add_library(protocol_stubs STATIC ${STUB_SOURCES})
  target_compile_options(protocol_stubs PRIVATE ${GAME_GENERATED_WARNINGS})
  target_include_directories(protocol_stubs PUBLIC ${STUB_GEN_DIR})
  # game_net is defined later (Classes/net); CMake resolves the name at the end.
  target_link_libraries(protocol_stubs PUBLIC protocol game_net)

  if(EXISTS ${STUB_ROOT}/stubs/CMakeLists.txt)
    add_subdirectory(${STUB_ROOT}/stubs ${CMAKE_CURRENT_BINARY_DIR}/stubs_tests)
  endif()
endif()
