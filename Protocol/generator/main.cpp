// protoc-gen-quon: protoc runs this program with --quon_out=<dir> and hands
// it the parsed service files on standard input.
#include <google/protobuf/compiler/plugin.h>

#include "QuonStubGenerator.h"

int main(int argc, char** argv) {
  QuonStubGenerator generator;
  return google::protobuf::compiler::PluginMain(argc, argv, &generator);
}
