// The protoc plugin that writes the service stubs: for every `service` block of
// a service file, <Service>QuonServiceRequester.h/.cpp (the client half) and
// <Service>QuonServiceProvider.h/.cpp (the server skeleton). The method
// numbers and kinds come from the options of QuonOptions.proto; the argument
// and reply types are the wrappers and records of the type files.
//
// Runs inside protoc at build time, one file per call, single-threaded; it
// keeps nothing between files.
#pragma once

#include <string>

#include <google/protobuf/compiler/code_generator.h>

class QuonStubGenerator : public google::protobuf::compiler::CodeGenerator {
public:
  bool Generate(const google::protobuf::FileDescriptor* file, const std::string& parameter,
                google::protobuf::compiler::GeneratorContext* context, std::string* error) const override;
};
