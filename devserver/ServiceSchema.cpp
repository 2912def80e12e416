/*
 * Builds one table from the generated protobuf schemas, service name to method number to method,
 * and answers both lookups from it. The first call of either function fills the table, and later
 * calls only read it. RequestType goes straight down the two maps by number, while MethodNumber
 * searches one service's methods by name, so a number it finds can be passed on to RequestType.
 */
#include "ServiceSchema.h"

#include <google/protobuf/descriptor.h>

#include <map>
#include <utility>

#include "ChatQuonService.pb.h"
#include "DirectoryQuonService.pb.h"
#include "GameQuonService.pb.h"
#include "LoginQuonService.pb.h"
#include "QuonOptions.pb.h"

namespace {

struct Method {
  // The name option's value where the schema sets one, otherwise the method's own name;
  // MethodNumber compares against this.
  std::string name;
  // Not owned: the descriptor belongs to the generated pool, which lives as long as the process.
  const google::protobuf::Descriptor* arg = nullptr;
};

// Service name -> method number -> the method.
using Schemas = std::map<std::string, std::map<std::uint32_t, Method>>;

Schemas readSchemas() {
  // Taking the files' descriptor tables keeps their object files, and so
  // their registration with the generated pool, in the link.
  static const void* volatile linked[] = {
      &descriptor_table_DirectoryQuonService_2eproto, &descriptor_table_LoginQuonService_2eproto,
      &descriptor_table_GameQuonService_2eproto, &descriptor_table_ChatQuonService_2eproto};
  (void)linked;
  const std::pair<const char*, const char*> files[] = {{"Directory", "DirectoryQuonService.proto"},
                                                       {"Login", "LoginQuonService.proto"},
                                                       {"Game", "GameQuonService.proto"},
                                                       {"Chat", "ChatQuonService.proto"}};
  Schemas schemas;
  for (const auto& entry : files) {
    const google::protobuf::FileDescriptor* file =
        google::protobuf::DescriptorPool::generated_pool()->FindFileByName(entry.second);
    const google::protobuf::ServiceDescriptor* service = file ? file->FindServiceByName(entry.first) : nullptr;
    // A file or service the pool does not have leaves no entry, so its lookups end in null or 0
    // instead of failing here.
    if (!service) continue;
    auto& methods = schemas[entry.first];
    for (int i = 0; i < service->method_count(); ++i) {
      const google::protobuf::MethodDescriptor* m = service->method(i);
      const google::protobuf::MethodOptions& options = m->options();
      Method out;
      out.name = options.HasExtension(quon::name) ? options.GetExtension(quon::name) : m->name();
      out.arg = m->input_type();
      // Methods are keyed by the id option, not by their position; if two shared an id, the later
      // one would stay.
      methods[options.GetExtension(quon::id)] = out;
    }
  }
  return schemas;
}

const Schemas& schemas() {
  // A function-local static is initialised once even when several threads arrive together, and
  // nothing changes the map afterwards, so readers need no lock.
  static const Schemas read = readSchemas();
  return read;
}

}  // namespace

const google::protobuf::Descriptor* RequestType(const std::string& service, std::uint32_t methodId) {
  const auto methods = schemas().find(service);
  if (methods == schemas().end()) return nullptr;
  const auto method = methods->second.find(methodId);
  return method == methods->second.end() ? nullptr : method->second.arg;
}

std::uint32_t MethodNumber(const std::string& service, const std::string& name) {
  const auto methods = schemas().find(service);
  if (methods == schemas().end()) return 0;
  // The inner map is ordered by number, so of two methods with the same name the lower number is
  // returned.
  for (const auto& method : methods->second)
    if (method.second.name == name) return method.first;
  return 0;
}
