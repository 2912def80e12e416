#include "GameResponder.h"

#include <stdexcept>

#include "GameQuonService.pb.h"
#include "ProxyBase.h"
#include "QuonOptions.pb.h"
#include "ServiceDispatcher.h"
#include "ServiceStub.h"

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

constexpr const char* kService = "Game";

// Contract records nest a few levels deep; the limit only guards against a
// schema whose required records would form a cycle.
constexpr int kMaxDepth = 32;

void SetToDefault(Message& message, const FieldDescriptor* f) {
  const Reflection* r = message.GetReflection();
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&message, f, f->default_value_int32()); break;
    case FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&message, f, f->default_value_int64()); break;
    case FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&message, f, f->default_value_uint32()); break;
    case FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&message, f, f->default_value_uint64()); break;
    case FieldDescriptor::CPPTYPE_DOUBLE: r->SetDouble(&message, f, f->default_value_double()); break;
    case FieldDescriptor::CPPTYPE_FLOAT: r->SetFloat(&message, f, f->default_value_float()); break;
    case FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&message, f, f->default_value_bool()); break;
    case FieldDescriptor::CPPTYPE_ENUM: r->SetEnum(&message, f, f->default_value_enum()); break;
    case FieldDescriptor::CPPTYPE_STRING: r->SetString(&message, f, f->default_value_string()); break;
    case FieldDescriptor::CPPTYPE_MESSAGE: r->MutableMessage(&message, f); break;
  }
}

void Fill(Message& message, int depth) {
  if (depth > kMaxDepth) return;
  const Descriptor* d = message.GetDescriptor();
  const Reflection* r = message.GetReflection();
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      if (f->is_repeated()) {
        for (int k = 0; k < r->FieldSize(message, f); ++k) Fill(*r->MutableRepeatedMessage(&message, f, k), depth + 1);
      } else if (f->is_required() || r->HasField(message, f)) {
        Fill(*r->MutableMessage(&message, f), depth + 1);
      }
      continue;
    }
    if (f->is_required() && !r->HasField(message, f)) SetToDefault(message, f);
  }
}

// The record's one field, or null when it has not exactly one.
const FieldDescriptor* OnlyField(const Descriptor& wrapper) {
  return wrapper.field_count() == 1 ? wrapper.field(0) : nullptr;
}

bool IsReturnWrapper(const Descriptor& reply) {
  return reply.name().rfind("__RPC_", 0) == 0 && reply.name().find("_RET_") != std::string::npos && OnlyField(reply) &&
         !OnlyField(reply)->is_repeated();
}

using game_responder_detail::Plain;

// Whether a value of the kind can be stored in the (singular) field.
bool Fits(const FieldDescriptor& f, Plain kind, const Descriptor* record) {
  if (f.is_repeated()) return false;
  switch (f.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
    case FieldDescriptor::CPPTYPE_INT64: return kind == Plain::kSigned;
    case FieldDescriptor::CPPTYPE_UINT32:
    case FieldDescriptor::CPPTYPE_UINT64: return kind == Plain::kUnsigned || kind == Plain::kSigned;
    case FieldDescriptor::CPPTYPE_DOUBLE:
    case FieldDescriptor::CPPTYPE_FLOAT: return kind == Plain::kReal;
    case FieldDescriptor::CPPTYPE_BOOL: return kind == Plain::kBool;
    case FieldDescriptor::CPPTYPE_ENUM: return kind == Plain::kEnum || kind == Plain::kSigned;
    case FieldDescriptor::CPPTYPE_STRING: return kind == Plain::kText;
    case FieldDescriptor::CPPTYPE_MESSAGE: return kind == Plain::kRecord && record == f.message_type();
  }
  return false;
}

std::vector<GameMethod> ReadSchema() {
  // Taking the file's descriptor table keeps its object file, and so its
  // registration with the generated pool, in the link.
  static const void* volatile linked = &descriptor_table_GameQuonService_2eproto;
  (void)linked;
  const google::protobuf::FileDescriptor* file =
      google::protobuf::DescriptorPool::generated_pool()->FindFileByName("GameQuonService.proto");
  const google::protobuf::ServiceDescriptor* service = file ? file->FindServiceByName(kService) : nullptr;
  if (!service) throw std::logic_error("the Game service schema is not linked");
  std::vector<GameMethod> methods;
  for (int i = 0; i < service->method_count(); ++i) {
    const google::protobuf::MethodDescriptor* m = service->method(i);
    GameMethod out;
    const google::protobuf::MethodOptions& options = m->options();
    out.name = options.HasExtension(quon::name) ? options.GetExtension(quon::name) : m->name();
    out.id = options.GetExtension(quon::id);
    switch (options.GetExtension(quon::kind)) {
      case quon::ONE_WAY: out.kind = GameMethod::kOneWay; break;
      case quon::PUSH: out.kind = GameMethod::kPush; break;
      default: out.kind = GameMethod::kCall; break;
    }
    out.arg = m->input_type();
    out.reply = out.kind == GameMethod::kCall ? m->output_type() : nullptr;
    methods.push_back(std::move(out));
  }
  return methods;
}

std::unique_ptr<Message> NewMessage(const Descriptor& type) {
  const Message* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(&type);
  if (!prototype) throw std::logic_error("no generated class for " + type.full_name());
  return std::unique_ptr<Message>(prototype->New());
}

}  // namespace

void FillRequiredDefaults(Message& message) { Fill(message, 0); }

std::unique_ptr<Message> DefaultMessage(const Descriptor& type) {
  std::unique_ptr<Message> message = NewMessage(type);
  FillRequiredDefaults(*message);
  return message;
}

const std::vector<GameMethod>& GameMethods() {
  static const std::vector<GameMethod> methods = ReadSchema();
  return methods;
}

const GameMethod* FindGameMethod(const std::string& name) {
  for (const GameMethod& m : GameMethods()) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

std::unique_ptr<Message> DefaultReply(const GameMethod& method) {
  if (!method.reply) return nullptr;
  std::unique_ptr<Message> reply = DefaultMessage(*method.reply);
  // The provider skeleton writes a returned value even when it is 0.
  if (IsReturnWrapper(*method.reply)) SetToDefault(*reply, OnlyField(*method.reply));
  return reply;
}

namespace game_responder_detail {

void StoreValue(Message& wrapper, std::int64_t value) {
  const FieldDescriptor* f = OnlyField(*wrapper.GetDescriptor());
  const Reflection* r = wrapper.GetReflection();
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&wrapper, f, static_cast<std::int32_t>(value)); break;
    case FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&wrapper, f, value); break;
    case FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&wrapper, f, static_cast<std::uint32_t>(value)); break;
    case FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&wrapper, f, static_cast<std::uint64_t>(value)); break;
    // A number the enum does not declare goes among the unknown fields, which
    // is how the wire carries it.
    // The default set before is cleared first, or both would be written.
    case FieldDescriptor::CPPTYPE_ENUM:
      r->ClearField(&wrapper, f);
      r->SetEnumValue(&wrapper, f, static_cast<int>(value));
      break;
    default: throw std::logic_error("not an integer field: " + f->full_name());
  }
}

void StoreValue(Message& wrapper, std::uint64_t value) {
  const FieldDescriptor* f = OnlyField(*wrapper.GetDescriptor());
  const Reflection* r = wrapper.GetReflection();
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&wrapper, f, static_cast<std::uint32_t>(value)); break;
    case FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&wrapper, f, value); break;
    default: throw std::logic_error("not an unsigned field: " + f->full_name());
  }
}

void StoreValue(Message& wrapper, double value) {
  const FieldDescriptor* f = OnlyField(*wrapper.GetDescriptor());
  if (f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT)
    wrapper.GetReflection()->SetFloat(&wrapper, f, static_cast<float>(value));
  else
    wrapper.GetReflection()->SetDouble(&wrapper, f, value);
}

void StoreValue(Message& wrapper, bool value) {
  wrapper.GetReflection()->SetBool(&wrapper, OnlyField(*wrapper.GetDescriptor()), value);
}

void StoreValue(Message& wrapper, const std::string& value) {
  wrapper.GetReflection()->SetString(&wrapper, OnlyField(*wrapper.GetDescriptor()), value);
}

void StoreRecord(Message& wrapper, const Message& value) {
  if (value.GetDescriptor() == wrapper.GetDescriptor()) {
    wrapper.CopyFrom(value);
    return;
  }
  wrapper.GetReflection()->MutableMessage(&wrapper, OnlyField(*wrapper.GetDescriptor()))->CopyFrom(value);
}

}  // namespace game_responder_detail

GameResponder::GameResponder() = default;

GameResponder::~GameResponder() = default;

ProxyBase& GameResponder::Proxy() { return ServiceStub::Own(dynamic_cast<ProxyBase*>(this), "GameResponder"); }

void GameResponder::Init() {
  ServiceStub::AddService(Proxy(), kService);
  for (const GameMethod& m : GameMethods()) {
    if (m.kind != GameMethod::kPush) Install(m);
  }
  m_initialised = true;
}

void GameResponder::Check(const std::string& method, GameMethod::Kind kind, const Descriptor* arg, Plain ret,
                          const Descriptor* retRecord) const {
  const GameMethod* m = FindGameMethod(method);
  if (!m || m->kind != kind) throw std::logic_error("the Game schema has no such method: " + method);
  if (arg && arg != m->arg) throw std::logic_error(method + " does not take " + arg->full_name());
  if (kind != GameMethod::kCall) return;
  if (ret == Plain::kRecord && retRecord == m->reply) return;
  const FieldDescriptor* value = IsReturnWrapper(*m->reply) ? OnlyField(*m->reply) : nullptr;
  if (!value || !Fits(*value, ret, retRecord)) throw std::logic_error(method + " does not answer with that type");
}

const GameMethod& GameResponder::CheckPush(const std::string& method, Plain value, const Descriptor* record) const {
  const GameMethod* m = FindGameMethod(method);
  if (!m || m->kind != GameMethod::kPush) throw std::logic_error("the Game schema has no such push: " + method);
  if (value == Plain::kRecord && record == m->arg) return *m;
  const FieldDescriptor* field = OnlyField(*m->arg);
  if (!field || !Fits(*field, value, record)) throw std::logic_error(method + " does not push that type");
  return *m;
}

void GameResponder::AnswerWith(const std::string& method, Function fn) {
  const GameMethod* m = FindGameMethod(method);
  if (!m || m->kind == GameMethod::kPush) throw std::logic_error("the Game schema has no such method: " + method);
  File(method, std::move(fn));
}

void GameResponder::File(const std::string& method, Function fn) {
  m_functions[method] = std::move(fn);
  if (m_initialised) Install(*FindGameMethod(method));
}

// The invoker lives in the dispatcher, which the proxy owns, so the proxy
// and this object (a part of it) outlive it.
void GameResponder::Install(const GameMethod& method) {
  ServiceDispatcher* dispatcher = Proxy().GetService(kService);
  if (!dispatcher) return;
  const GameMethod* m = &method;  // an entry of the process-long schema
  dispatcher->RegisterFunction(m->id, [this, m](ServiceDesc& header, ServiceStub::Frames& frames) {
    std::unique_ptr<Message> arg = NewMessage(*m->arg);
    // A request that does not parse gets no answer, as with the skeleton.
    if (!ServiceStub::ParseBody(frames, *arg)) return;
    std::unique_ptr<Message> reply = m->kind == GameMethod::kCall ? DefaultReply(*m) : nullptr;
    auto filed = m_functions.find(m->name);
    if (filed != m_functions.end()) {
      // A copy: the function may file a new answer for its own method.
      const Function fn = filed->second;
      if (reply) {
        fn(*arg, *reply);
      } else {
        quon::NoReply none;
        fn(*arg, none);
      }
    }
    if (reply) ServiceStub::Answer(Proxy(), header, *reply, m->name.c_str());
  });
}

void GameResponder::PushWrapper(const std::string& method, const Message& wrapper) {
  const GameMethod& m = CheckPush(method, Plain::kRecord, wrapper.GetDescriptor());
  if (wrapper.GetDescriptor() != m.arg) throw std::logic_error(method + " does not push that type");
  SendPush(m, wrapper);
}

void GameResponder::SendPush(const GameMethod& method, const Message& wrapper) {
  if (!m_initialised) throw std::logic_error("GameResponder::Init has not run");
  ServiceStub::Post(Proxy(), ServiceStub::Notice(kService, method.id, wrapper), kService, method.name.c_str());
}
