#include "ServiceStub.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <google/protobuf/descriptor.h>

#include "NetworkManager.h"
#include "ProxyBase.h"

namespace ServiceStub {

namespace {

zmq::message_t Serialise(const google::protobuf::MessageLite& message) {
  const std::size_t size = message.ByteSizeLong();
  zmq::message_t frame(size);
  message.SerializeWithCachedSizesToArray(static_cast<std::uint8_t*>(frame.data()));
  return frame;
}

// spare: the manager whose kept frame storage the message is built in, or
// null.
Outgoing Build(NetworkManager* spare, const char* service, std::uint32_t id, std::uint32_t packetId,
               const google::protobuf::Message& arg) {
  Outgoing out;
  if (spare) out.frames = spare->TakeSpareMessage();
  out.id = id;
  out.packetId = packetId;
  // protobuf refuses to serialise a message that lacks a required field.
  if (!arg.IsInitialized()) return out;
  // One header per thread, cleared and filled again for each message: its
  // name keeps its storage, so building a call allocates nothing for it.
  // Only the three fields below are ever set, so its bytes are those of a
  // fresh header.
  thread_local ServiceDesc header;
  header.Clear();
  header.set_servicename(service);
  header.set_id(id);
  header.set_packetid(packetId);
  out.frames.push_back(Serialise(header));
  out.frames.push_back(Serialise(arg));
  out.complete = true;
  return out;
}

void LogLine(ProxyBase& proxy, const char* method, const char* tail) {
  // Every call, push and answer logs; without a logger the line is not built.
  if (!proxy.GetManager().HasLogger()) return;
  const std::string text = std::string(method) + tail;
  proxy.GetManager().Log(text.c_str());
}

ServiceDispatcher& DispatcherOf(ProxyBase& proxy, const char* service) {
  ServiceDispatcher* dispatcher = proxy.GetService(service);
  if (!dispatcher) throw std::logic_error(std::string("no \"") + service + "\" dispatcher: Init has not run");
  return *dispatcher;
}

}  // namespace

ProxyBase& Own(ProxyBase* proxy, const char* stubClass) {
  if (!proxy) throw std::logic_error(std::string(stubClass) + " is used outside a proxy");
  return *proxy;
}

ServiceDispatcher& AddService(ProxyBase& proxy, const char* service) {
  auto dispatcher = std::make_unique<ServiceDispatcher>(service, proxy.GetManager());
  ServiceDispatcher& filed = *dispatcher;
  proxy.AddService(dispatcher.release());
  return filed;
}

Outgoing Request(ProxyBase& proxy, const char* service, std::uint32_t id, const google::protobuf::Message& arg) {
  return Build(&proxy.GetManager(), service, id, proxy.GetManager().GetNextPacketId(), arg);
}

Outgoing Notice(const char* service, std::uint32_t id, const google::protobuf::Message& arg) {
  return Build(nullptr, service, id, 0, arg);
}

void Call(ProxyBase& proxy, Outgoing out, const char* service, const char* method, ServiceDispatcher::Handler onReply,
          std::function<bool()> onTimeout) {
  ServiceDispatcher& dispatcher = DispatcherOf(proxy, service);
  if (out.complete) {
    proxy.GetManager().NotifySend(true, service, method);
    proxy.Send(out.frames);
    LogLine(proxy, method, " called.");
  } else {
    LogLine(proxy, method, " not sent: a required field is missing.");
  }
  proxy.GetManager().KeepSpareMessage(std::move(out.frames));
  dispatcher.RegisterCallback(out.packetId, out.id, std::move(onReply));
  dispatcher.RegisterTimeout(out.packetId, std::move(onTimeout));
}

void Post(ProxyBase& proxy, Outgoing out, const char* service, const char* method) {
  if (!out.complete) {
    LogLine(proxy, method, " not sent: a required field is missing.");
    return;
  }
  proxy.GetManager().NotifySend(false, service, method);
  proxy.Send(out.frames);
  LogLine(proxy, method, " called.");
}

void Answer(ProxyBase& proxy, const ServiceDesc& request, const google::protobuf::Message& result, const char* method) {
  if (!result.IsInitialized()) {
    LogLine(proxy, method, " answer not sent: a required field is missing.");
    return;
  }
  MessageQueue frames;
  frames.push_back(Serialise(request));
  frames.push_back(Serialise(result));
  proxy.Send(frames);
  LogLine(proxy, method, " called from client.");
}

bool ParseBody(const Frames& frames, google::protobuf::Message& into) {
  if (frames.empty()) return false;
  const zmq::message_t& body = frames.front();
  if (body.size() > static_cast<std::size_t>(INT_MAX)) return false;
  // Parsed partially and checked after, which fails exactly as a full parse
  // does but without protobuf's own error log line.
  return into.ParsePartialFromArray(body.data(), static_cast<int>(body.size())) && into.IsInitialized();
}

namespace {

// The return field of the reply type last asked about on this thread: a
// generated requester asks about the same type and number for every reply,
// and the lookup by number is a hash search in the type's pool. Only types
// of the generated pool are kept, which live as long as the process, so a
// kept descriptor is never one that has gone.
const google::protobuf::FieldDescriptor* ReturnField(const google::protobuf::Descriptor* type, int number) {
  struct Last {
    const google::protobuf::Descriptor* type = nullptr;
    int number = 0;
    const google::protobuf::FieldDescriptor* field = nullptr;
  };
  thread_local Last last;
  if (last.type == type && last.number == number) return last.field;
  const google::protobuf::FieldDescriptor* field = type->FindFieldByNumber(number);
  if (type->file()->pool() == google::protobuf::DescriptorPool::generated_pool()) last = Last{type, number, field};
  return field;
}

}  // namespace

bool HasReturn(const google::protobuf::Message& reply, int number) {
  const google::protobuf::FieldDescriptor* field = ReturnField(reply.GetDescriptor(), number);
  if (!field || field->is_repeated()) return false;
  if (reply.GetReflection()->HasField(reply, field)) return true;
  // Only an enum's undeclared number counts; a value of the wrong wire
  // type is filed there too, and is no value.
  if (field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_ENUM) return false;
  const google::protobuf::UnknownFieldSet& unknown = reply.GetReflection()->GetUnknownFields(reply);
  for (int i = 0; i < unknown.field_count(); ++i) {
    const google::protobuf::UnknownField& f = unknown.field(i);
    if (f.number() == number && f.type() == google::protobuf::UnknownField::TYPE_VARINT) return true;
  }
  return false;
}

void Unreadable(ProxyBase& proxy, const ServiceDesc& reply) {
  if (ServiceDispatcher* dispatcher = proxy.GetService(reply.servicename())) dispatcher->FailCall(reply.packetid());
}

void Pushed(ProxyBase& proxy, const char* method) { LogLine(proxy, method, " called from server."); }

void Received(ProxyBase& proxy, bool isReply, const char* service, const char* method) {
  proxy.GetManager().NotifyRecieved(isReply, service, method);
}

void SetUndeclared(google::protobuf::Message& message, int number, int value) {
  // Negative int32 enum numbers travel sign-extended to 64 bits.
  message.GetReflection()->MutableUnknownFields(&message)->AddVarint(
      number, static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

}  // namespace ServiceStub
