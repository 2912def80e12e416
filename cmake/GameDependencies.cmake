# Debian 12 ships no CMake package files for protobuf or libzmq: protobuf comes
# through CMake's FindProtobuf module, libzmq through pkg-config (cppzmq's own
# config file finds it that way too).
find_package(Threads REQUIRED)
find_package(Protobuf REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZMQ REQUIRED IMPORTED_TARGET libzmq)
# cairo paints the scene pictures (engine/paint/).
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
find_package(cppzmq REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)

find_path(PUGIXML_INCLUDE_DIR pugixml.hpp REQUIRED)
find_library(PUGIXML_LIBRARY pugixml REQUIRED)
add_library(game::pugixml INTERFACE IMPORTED)
target_include_directories(game::pugixml INTERFACE ${PUGIXML_INCLUDE_DIR})
target_link_libraries(game::pugixml INTERFACE ${PUGIXML_LIBRARY})

find_path(CSV_INCLUDE_DIR csv.h REQUIRED)
find_library(CSV_LIBRARY csv REQUIRED)
add_library(game::csv INTERFACE IMPORTED)
target_include_directories(game::csv INTERFACE ${CSV_INCLUDE_DIR})
target_link_libraries(game::csv INTERFACE ${CSV_LIBRARY})

# One target for ZeroMQ through cppzmq's header binding.
add_library(game::zmq INTERFACE IMPORTED)
target_link_libraries(game::zmq INTERFACE PkgConfig::ZMQ)

# The JDK: JNI headers for the engine's JNI bridge, and the virtual machine
# and javac for the tests that run it. FindJNI looks in JAVA_HOME, which a
# plain Debian install does not set; javac's real path gives it.
find_package(Java 17 REQUIRED COMPONENTS Development)
if(NOT DEFINED ENV{JAVA_HOME})
  get_filename_component(game_javac ${Java_JAVAC_EXECUTABLE} REALPATH)
  get_filename_component(game_jdk_bin ${game_javac} DIRECTORY)
  get_filename_component(JAVA_HOME ${game_jdk_bin} DIRECTORY)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
