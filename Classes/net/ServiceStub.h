// The pieces every generated requester and provider is made of: building the
// two frames of a call, one-way call, push or answer; sending them with the
// send hook and the log line; parsing a body; reading and writing enum
// fields that carry numbers the enum does not declare; lending a message to
// a wrapper. The generated code holds only what differs per method.
//
// Stateless; everything runs on the thread that calls NetworkManager::Run.
// Log lines carry method names only, never argument values.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include "Common.pb.h"
#include "MessageQueue.h"
#include "ServiceDispatcher.h"

class ProxyBase;

namespace ServiceStub {

using Frames = MessageQueue;

// A message built for sending. complete is false when the body lacked a
// required field: it was not serialised and frames is empty.
struct Outgoing {
  MessageQueue frames;
  std::uint32_t id = 0;  // the method number
  std::uint32_t packetId = 0;
  bool complete = false;
};

// The stub's own ProxyBase; throws std::logic_error when the stub object is
// not part of a proxy.
ProxyBase& Own(ProxyBase* proxy, const char* stubClass);
// Makes the service's dispatcher and hands it to the proxy (replacing one of
// the same name).
ServiceDispatcher& AddService(ProxyBase& proxy, const char* service);

// A request: takes the next packet id.
Outgoing Request(ProxyBase& proxy, const char* service, std::uint32_t id, const google::protobuf::Message& arg);
// A one-way call or a push: packet id 0.
Outgoing Notice(const char* service, std::uint32_t id, const google::protobuf::Message& arg);

// Sends a request and files its reply handler and time-out. An incomplete
// request is not sent, but its handler and time-out are filed all the same,
// so the call ends the way a lost one does. Only a reply that names the
// request's method reaches the handler. Throws std::logic_error when the
// service has no dispatcher (the stub's Init has not run).
void Call(ProxyBase& proxy, Outgoing out, const char* service, const char* method, ServiceDispatcher::Handler onReply,
          std::function<bool()> onTimeout);
// Sends a one-way call or a push; an incomplete one is not sent.
void Post(ProxyBase& proxy, Outgoing out, const char* service, const char* method);
// Answers a request: its header serialised again unchanged, then the result.
// An incomplete result is not sent (the caller's time-out will fire).
void Answer(ProxyBase& proxy, const ServiceDesc& request, const google::protobuf::Message& result, const char* method);

// Parses the front frame; false when there is none or it does not parse
// (a missing required field included).
bool ParseBody(const Frames& frames, google::protobuf::Message& into);

// Whether a reply carries its singular return field `number`: set, or for
// an enum a number the enum does not declare, filed among the unknown
// fields. Servers
// always write the return value, even at its default, so a reply without it
// (an empty body) is as unusable as one that does not parse.
bool HasReturn(const google::protobuf::Message& reply, int number);

// A reply handler whose body did not parse: fails the call waiting under
// the reply's packet id (ServiceDispatcher::FailCall).
void Unreadable(ProxyBase& proxy, const ServiceDesc& reply);

// "<method> called from server."
void Pushed(ProxyBase& proxy, const char* method);
void Received(ProxyBase& proxy, bool isReply, const char* service, const char* method);

// Files a number the enum does not declare as an unknown varint field, which
// is how the wire carries it (a declared-only setter would refuse it).
void SetUndeclared(google::protobuf::Message& message, int number, int value);

// Reads an enum field. A number the enum does not declare was kept among the
// unknown fields: it is passed on as itself where it fits the enum's int
// range, else as fallback. A field truly absent gives its declared default.
template <class E>
E EnumField(const google::protobuf::Message& message, int number, bool present, E value, E fallback) {
  static_assert(std::is_same<std::underlying_type_t<E>, int>::value,
                "protobuf enums are int-based, so every int32 is a value of the type");
  if (present) return value;
  const google::protobuf::UnknownFieldSet& unknown = message.GetReflection()->GetUnknownFields(message);
  for (int i = unknown.field_count(); i-- > 0;) {
    const google::protobuf::UnknownField& f = unknown.field(i);
    if (f.number() != number || f.type() != google::protobuf::UnknownField::TYPE_VARINT) continue;
    const std::int64_t raw = static_cast<std::int64_t>(f.varint());
    if (raw < INT_MIN || raw > INT_MAX) return fallback;
    return static_cast<E>(static_cast<int>(raw));
  }
  return value;
}

// Runs its function when the scope ends, on every path: a lent message is
// given back even when serialising or sending throws.
template <class F>
class OnScopeExit {
public:
  explicit OnScopeExit(F f) : m_f(std::move(f)) {}
  ~OnScopeExit() { m_f(); }
  OnScopeExit(const OnScopeExit&) = delete;
  OnScopeExit& operator=(const OnScopeExit&) = delete;

private:
  F m_f;
};

}  // namespace ServiceStub
