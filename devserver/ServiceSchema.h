// The methods of every service the loopback server offers (Directory, Login,
// Game, Chat) as their compiled schemas name them: a method's number by its
// name, and the record a request of it carries, so the server's log can keep
// what each request said.
//
// Read from the schemas once, on first use, and kept for the process; any
// thread.
#pragma once

#include <cstdint>
#include <string>

namespace google {
namespace protobuf {
class Descriptor;
}
}  // namespace google

// The argument record of the service's method; null when the service has
// no such method (or the server does not know the service).
const google::protobuf::Descriptor* RequestType(const std::string& service, std::uint32_t methodId);

// The number of the service's method of that name (a push's too); 0 when
// there is none.
std::uint32_t MethodNumber(const std::string& service, const std::string& name);
