#include "QuonStubGenerator.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <google/protobuf/compiler/cpp/names.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/zero_copy_stream.h>
#include <google/protobuf/io/coded_stream.h>

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::MethodDescriptor;
using google::protobuf::ServiceDescriptor;
using google::protobuf::compiler::GeneratorContext;
namespace cpp = google::protobuf::compiler::cpp;

namespace {

// The option numbers of QuonOptions.proto. The plugin reads them from the
// options' unknown fields so that it needs no generated code of that file.
constexpr int kIdOption = 51000;
constexpr int kKindOption = 51001;
constexpr int kNameOption = 51002;

enum class Kind { Call = 0, OneWay = 1, Push = 2 };

struct Param {
  const FieldDescriptor* field;
  std::string name;  // the C++ parameter name
  std::string type;  // the C++ type, without const and reference
};

struct Method {
  std::string name;
  uint32_t id = 0;
  Kind kind = Kind::Call;
  const Descriptor* arg = nullptr;
  std::vector<Param> params;
  // Reply of a call: either a bare message (retField null) or a return
  // wrapper whose single field `ReturnValue` carries the value.
  const Descriptor* reply = nullptr;
  const FieldDescriptor* retField = nullptr;
  std::string replyType;  // the C++ type the reply function receives
};

const std::set<std::string>& CppKeywords() {
  static const std::set<std::string> words = {
      "alignas",   "alignof",  "and",      "and_eq",    "asm",          "auto",          "bitand",
      "bitor",     "bool",     "break",    "case",      "catch",        "char",          "char16_t",
      "char32_t",  "class",    "compl",    "const",     "constexpr",    "const_cast",    "continue",
      "decltype",  "default",  "delete",   "do",        "double",       "dynamic_cast",  "else",
      "enum",      "explicit", "export",   "extern",    "false",        "float",         "for",
      "friend",    "goto",     "if",       "inline",    "int",          "long",          "mutable",
      "namespace", "new",      "noexcept", "not",       "not_eq",       "nullptr",       "operator",
      "or",        "or_eq",    "private",  "protected", "public",       "register",      "reinterpret_cast",
      "return",    "short",    "signed",   "sizeof",    "static",       "static_assert", "static_cast",
      "struct",    "switch",   "template", "this",      "thread_local", "throw",         "true",
      "try",       "typedef",  "typeid",   "typename",  "union",        "unsigned",      "using",
      "virtual",   "void",     "volatile", "wchar_t",   "while",        "xor",           "xor_eq"};
  return words;
}

std::string ParamName(const FieldDescriptor* field) {
  std::string name = field->name();
  if (CppKeywords().count(name)) name += "_";
  return name;
}

std::string HeaderOf(const FileDescriptor* file) { return cpp::StripProto(file->name()) + ".pb.h"; }

// The C++ type of a field's value as the stubs pass it.
std::string ValueType(const FieldDescriptor* field) {
  switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return "int32_t";
    case FieldDescriptor::CPPTYPE_INT64: return "int64_t";
    case FieldDescriptor::CPPTYPE_UINT32: return "uint32_t";
    case FieldDescriptor::CPPTYPE_UINT64: return "uint64_t";
    case FieldDescriptor::CPPTYPE_DOUBLE: return "double";
    case FieldDescriptor::CPPTYPE_FLOAT: return "float";
    case FieldDescriptor::CPPTYPE_BOOL: return "bool";
    case FieldDescriptor::CPPTYPE_STRING: return "std::string";
    case FieldDescriptor::CPPTYPE_ENUM: return cpp::QualifiedClassName(field->enum_type());
    case FieldDescriptor::CPPTYPE_MESSAGE: return cpp::QualifiedClassName(field->message_type());
  }
  return "void";
}

// The C++ name of one enum value, e.g. ::DataContract::ERR_OK.
std::string EnumValueRef(const google::protobuf::EnumValueDescriptor* value) {
  const EnumDescriptor* e = value->type();
  if (e->containing_type()) return cpp::QualifiedClassName(e->containing_type()) + "::" + cpp::EnumValueName(value);
  std::string ns = e->file()->package();
  std::string out = "::";
  for (char c : ns) {
    if (c == '.')
      out += "::";
    else
      out += c;
  }
  if (!ns.empty()) out += "::";
  return out + cpp::EnumValueName(value);
}

// What an enum field reads as when it carries a number the enum does not
// declare: ERR_UNKNOWN where the enum has it, else the field's default.
std::string UndeclaredFallback(const FieldDescriptor* field) {
  const EnumDescriptor* e = field->enum_type();
  if (const auto* unknown = e->FindValueByName("ERR_UNKNOWN")) return EnumValueRef(unknown);
  return EnumValueRef(field->default_value_enum());
}

// The expression that reads one field of a parsed message `msg`.
std::string ReadField(const std::string& msg, const FieldDescriptor* field) {
  const std::string accessor = cpp::FieldName(field);
  if (field->cpp_type() == FieldDescriptor::CPPTYPE_ENUM) {
    std::ostringstream s;
    s << "ServiceStub::EnumField(" << msg << ", " << field->number() << ", " << msg << ".has_" << accessor << "(), "
      << msg << "." << accessor << "(), " << UndeclaredFallback(field) << ")";
    return s.str();
  }
  return msg + "." + accessor + "()";
}

// Statements that set one field of message `msg` from the expression `value`.
// A message value is lent: the message points at the caller's object until
// the guard named after the field gives it back.
std::string WriteField(const std::string& indent, const std::string& msg, const FieldDescriptor* field,
                       const std::string& value) {
  const std::string accessor = cpp::FieldName(field);
  std::ostringstream s;
  switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_MESSAGE:
      s << indent << msg << ".unsafe_arena_set_allocated_" << accessor << "(const_cast<" << ValueType(field) << "*>(&"
        << value << "));\n";
      s << indent << "ServiceStub::OnScopeExit stubLent_" << accessor << "([&" << msg << "] { " << msg
        << ".unsafe_arena_release_" << accessor << "(); });\n";
      break;
    case FieldDescriptor::CPPTYPE_ENUM:
      s << indent << "if (" << cpp::QualifiedClassName(field->enum_type()) << "_IsValid(" << value << ")) " << msg
        << ".set_" << accessor << "(" << value << ");\n";
      s << indent << "else ServiceStub::SetUndeclared(" << msg << ", " << field->number() << ", " << value << ");\n";
      break;
    default: s << indent << msg << ".set_" << accessor << "(" << value << ");\n";
  }
  return s.str();
}

bool ReadMethodOptions(const MethodDescriptor* md, Method* m, std::string* error) {
  const google::protobuf::UnknownFieldSet& unknown = md->options().unknown_fields();
  bool haveId = false;
  for (int i = 0; i < unknown.field_count(); ++i) {
    const auto& f = unknown.field(i);
    if (f.number() == kNameOption && f.type() == google::protobuf::UnknownField::TYPE_LENGTH_DELIMITED) {
      m->name = f.length_delimited();
      continue;
    }
    if (f.type() != google::protobuf::UnknownField::TYPE_VARINT) continue;
    if (f.number() == kIdOption) {
      m->id = static_cast<uint32_t>(f.varint());
      haveId = true;
    } else if (f.number() == kKindOption) {
      if (f.varint() > 2) {
        *error = md->full_name() + ": unknown method kind";
        return false;
      }
      m->kind = static_cast<Kind>(f.varint());
    }
  }
  if (!haveId) {
    *error = md->full_name() + ": no (quon.id) method number";
    return false;
  }
  return true;
}

bool ReadMethod(const ServiceDescriptor* service, const MethodDescriptor* md, Method* m, std::string* error) {
  m->name = md->name();
  if (!ReadMethodOptions(md, m, error)) return false;
  if (m->name.empty() || CppKeywords().count(m->name)) {
    *error = md->full_name() + ": (quon.name) is not a usable method name";
    return false;
  }
  if (md->client_streaming() || md->server_streaming()) {
    *error = md->full_name() + ": streaming methods are not supported";
    return false;
  }

  m->arg = md->input_type();
  const std::string argPrefix = "__RPC_" + service->name() + "_" + m->name + "_ARG_";
  if (m->arg->name().compare(0, argPrefix.size(), argPrefix) != 0) {
    *error = md->full_name() + ": argument " + m->arg->name() + " is not named " + argPrefix + "...";
    return false;
  }
  for (int i = 0; i < m->arg->field_count(); ++i) {
    const FieldDescriptor* f = m->arg->field(i);
    if (f->is_repeated()) {
      *error = m->arg->full_name() + "." + f->name() + ": a repeated parameter has no stub form";
      return false;
    }
    if (f->real_containing_oneof()) {
      *error = m->arg->full_name() + "." + f->name() + ": a oneof parameter has no stub form";
      return false;
    }
  }
  // Parameters in field-number order, which is the wrapper rule's parameter order.
  std::vector<const FieldDescriptor*> fields;
  for (int i = 0; i < m->arg->field_count(); ++i) fields.push_back(m->arg->field(i));
  std::sort(fields.begin(), fields.end(),
            [](const FieldDescriptor* a, const FieldDescriptor* b) { return a->number() < b->number(); });
  for (const FieldDescriptor* f : fields) m->params.push_back(Param{f, ParamName(f), ValueType(f)});

  const Descriptor* out = md->output_type();
  if (m->kind != Kind::Call) {
    if (out->full_name() != "quon.NoReply") {
      *error = md->full_name() + ": a one-way method or push returns quon.NoReply";
      return false;
    }
    return true;
  }
  if (out->full_name() == "quon.NoReply") {
    *error = md->full_name() + ": a call needs a reply type (or kind ONE_WAY)";
    return false;
  }
  m->reply = out;
  const std::string retPrefix = "__RPC_" + service->name() + "_" + m->name + "_RET_";
  if (out->name().compare(0, retPrefix.size(), retPrefix) == 0) {
    const FieldDescriptor* value = out->FindFieldByName("ReturnValue");
    if (out->field_count() != 1 || !value || value->number() != 1 || value->is_repeated()) {
      *error = out->full_name() + ": a return wrapper has the one field ReturnValue = 1";
      return false;
    }
    m->retField = value;
    m->replyType = ValueType(value);
  } else {
    m->replyType = cpp::QualifiedClassName(out);
  }
  return true;
}

std::string ParamList(const Method& m) {
  std::string s;
  for (size_t i = 0; i < m.params.size(); ++i) {
    if (i) s += ", ";
    s += "const " + m.params[i].type + "& " + m.params[i].name;
  }
  return s;
}

std::string ReplyFunctionType(const Method& m) { return "std::function<void (const " + m.replyType + "&)>"; }

std::string CallParamList(const Method& m) {
  std::string s = ParamList(m);
  if (!s.empty()) s += ", ";
  return s + "const " + ReplyFunctionType(m) + "& onReply, std::function<bool ()> onTimeout";
}

std::string ArgList(const Method& m, const std::string& msg) {
  std::string s;
  for (size_t i = 0; i < m.params.size(); ++i) {
    if (i) s += ", ";
    s += ReadField(msg, m.params[i].field);
  }
  return s;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Statements that build the outgoing frames of a method into `stubOut`, the
// argument wrapper living only inside the block so every lent field is given
// back before the frames are sent.
std::string BuildOutgoing(const std::string& service, const Method& m, bool request) {
  std::ostringstream s;
  s << "    ServiceStub::Outgoing stubOut;\n";
  s << "    {\n";
  s << "        " << cpp::QualifiedClassName(m.arg) << " stubArg;\n";
  for (const Param& p : m.params) s << WriteField("        ", "stubArg", p.field, p.name);
  if (request)
    s << "        stubOut = ServiceStub::Request(stubProxy, " << Quoted(service) << ", " << m.id << ", stubArg);\n";
  else
    s << "        stubOut = ServiceStub::Notice(" << Quoted(service) << ", " << m.id << ", stubArg);\n";
  s << "    }\n";
  return s.str();
}

struct ServiceModel {
  std::string name;
  std::vector<Method> methods;  // in method-number order
  std::set<std::string> includes;
};

bool BuildModel(const ServiceDescriptor* service, ServiceModel* model, std::string* error) {
  model->name = service->name();
  std::set<uint32_t> ids;
  std::set<std::string> names;
  for (int i = 0; i < service->method_count(); ++i) {
    Method m;
    if (!ReadMethod(service, service->method(i), &m, error)) return false;
    if (!ids.insert(m.id).second) {
      *error = service->full_name() + ": method number " + std::to_string(m.id) + " used twice";
      return false;
    }
    // Overloads share a name; they must differ in their parameter types.
    std::string signature = m.name + "(";
    for (const Param& p : m.params) signature += p.type + ",";
    if (!names.insert(signature + ")").second) {
      *error = service->full_name() + ": two methods " + m.name + " with the same parameter types";
      return false;
    }
    if (m.name == "Init") {
      *error = service->full_name() + ": a method may not be named Init";
      return false;
    }
    model->includes.insert(HeaderOf(m.arg->file()));
    if (m.reply) model->includes.insert(HeaderOf(m.reply->file()));
    for (const Param& p : m.params) {
      if (p.field->message_type()) model->includes.insert(HeaderOf(p.field->message_type()->file()));
      if (p.field->enum_type()) model->includes.insert(HeaderOf(p.field->enum_type()->file()));
    }
    if (m.retField && m.retField->enum_type()) model->includes.insert(HeaderOf(m.retField->enum_type()->file()));
    model->methods.push_back(std::move(m));
  }
  std::sort(model->methods.begin(), model->methods.end(), [](const Method& a, const Method& b) { return a.id < b.id; });
  return true;
}

std::string Banner(const std::string& source) {
  return "// Generated at build time by the quon stub generator from " + source +
         ".\n// Do not edit: change the service file or the generator.\n";
}

std::string IncludeLines(const std::set<std::string>& includes) {
  std::string s;
  for (const std::string& inc : includes) s += "#include \"" + inc + "\"\n";
  return s;
}

// The object's ProxyBase: the one Init found, else a cross-cast (which walks
// the proxy class's bases, so Init keeps what it finds).
std::string ProxyLine(const std::string& cls) {
  return "    ProxyBase& stubProxy = ServiceStub::Own(stubOwner.proxy ? stubOwner.proxy : "
         "dynamic_cast<ProxyBase*>(this), " +
         Quoted(cls) + ");\n";
}

// Init's line that keeps the ProxyBase it found.
const char* const kKeepOwner = "    stubOwner.proxy = &stubProxy;\n";

// The end of a stub class: the ProxyBase Init found. A copy of the object
// is not part of the same proxy, so it starts without one.
std::string ClassClosing() {
  return "\nprivate:\n"
         "    struct StubOwner {\n"
         "        StubOwner() = default;\n"
         "        StubOwner(const StubOwner&) {}\n"
         "        StubOwner& operator=(const StubOwner&) { return *this; }\n"
         "        ProxyBase* proxy = nullptr;\n"
         "    };\n"
         "    StubOwner stubOwner;\n"
         "};\n";
}

// The whole definition of a method that sends a one-way call or a push.
std::string NoticeSender(const std::string& cls, const std::string& service, const Method& m) {
  std::ostringstream s;
  s << "void " << cls << "::" << m.name << "(" << ParamList(m) << ") {\n" << ProxyLine(cls);
  s << BuildOutgoing(service, m, false);
  s << "    ServiceStub::Post(stubProxy, std::move(stubOut), " << Quoted(service) << ", " << Quoted(m.name)
    << ");\n}\n";
  return s.str();
}

// ---------------------------------------------------------------- requester

// The top of a stub header down to the class's destructor: banner, what the
// class is (about: comment lines without their "// "), the includes.
std::string HeaderOpening(const ServiceModel& s, const std::string& source, const std::string& cls,
                          const std::vector<std::string>& about, const std::string& stdIncludes) {
  std::ostringstream o;
  o << Banner(source) << "//\n";
  for (const std::string& line : about) o << "// " << line << "\n";
  o << "#pragma once\n\n" << stdIncludes << "\n";
  o << IncludeLines(s.includes) << "\n";
  o << "class ProxyBase;\n\n";
  o << "class " << cls << " {\npublic:\n";
  o << "    virtual ~" << cls << "() = default;\n\n";
  return o.str();
}

// The top of a stub source: banner and includes.
std::string SourceOpening(const std::string& source, const std::string& cls) {
  return Banner(source) + "#include \"" + cls + ".h\"\n\n#include <utility>\n\n" +
         "#include \"ProxyBase.h\"\n#include \"ServiceDispatcher.h\"\n#include \"ServiceStub.h\"\n\n";
}

std::string RequesterHeader(const ServiceModel& s, const std::string& source) {
  const std::string cls = s.name + "QuonServiceRequester";
  std::ostringstream o;
  o << HeaderOpening(s, source, cls,
                     {cls + ": the client half of the \"" + s.name + "\" service. It is one base of",
                      "a proxy class that puts ProxyBase first; Init (from the proxy's constructor)",
                      "files the service's dispatcher with that ProxyBase. Used on the thread that",
                      "calls NetworkManager::Run; lives and dies with its proxy."},
                     "#include <cstdint>\n#include <functional>\n#include <string>\n");
  bool anyPush = false;
  for (const Method& m : s.methods) {
    if (m.kind != Kind::Push) continue;
    if (!anyPush) o << "    // Server pushes, called from inside NetworkManager::Run.\n";
    anyPush = true;
    o << "    virtual void " << m.name << "(" << ParamList(m) << ") = 0;  // " << m.id << "\n";
  }
  if (anyPush) o << "\n";
  o << "    // Makes the \"" << s.name << "\" dispatcher and hands it to this object's ProxyBase.\n";
  o << "    void Init();\n\n";
  for (const Method& m : s.methods) {
    if (m.kind == Kind::Call)
      o << "    void " << m.name << "(" << CallParamList(m) << ");  // " << m.id << "\n";
    else if (m.kind == Kind::OneWay)
      o << "    void " << m.name << "(" << ParamList(m) << ");  // " << m.id << ", one-way\n";
  }
  o << ClassClosing();
  return o.str();
}

std::string RequesterSource(const ServiceModel& s, const std::string& source) {
  const std::string cls = s.name + "QuonServiceRequester";
  const std::string svc = Quoted(s.name);
  std::ostringstream o;
  o << SourceOpening(source, cls);

  o << "void " << cls << "::Init() {\n" << ProxyLine(cls) << kKeepOwner;
  bool anyPush = false;
  for (const Method& m : s.methods) anyPush = anyPush || m.kind == Kind::Push;
  o << "    " << (anyPush ? "ServiceDispatcher& stubDispatcher = " : "") << "ServiceStub::AddService(stubProxy, " << svc
    << ");\n";
  for (const Method& m : s.methods) {
    if (m.kind != Kind::Push) continue;
    o << "    stubDispatcher.RegisterFunction(" << m.id
      << ", [this, &stubProxy](ServiceDesc&, ServiceStub::Frames& stubFrames) {\n";
    o << "        ServiceStub::Pushed(stubProxy, " << Quoted(m.name) << ");\n";
    o << "        " << cpp::QualifiedClassName(m.arg) << " stubArg;\n";
    o << "        if (!ServiceStub::ParseBody(stubFrames, stubArg)) return;\n";
    o << "        ServiceStub::Received(stubProxy, false, " << svc << ", " << Quoted(m.name) << ");\n";
    o << "        " << m.name << "(" << ArgList(m, "stubArg") << ");\n";
    o << "    });\n";
  }
  o << "}\n";

  for (const Method& m : s.methods) {
    if (m.kind == Kind::Push) continue;
    o << "\n";
    if (m.kind == Kind::OneWay) {
      o << NoticeSender(cls, s.name, m);
      continue;
    }
    o << "void " << cls << "::" << m.name << "(" << CallParamList(m) << ") {\n" << ProxyLine(cls);
    o << BuildOutgoing(s.name, m, true);
    o << "    ServiceStub::Call(stubProxy, std::move(stubOut), " << svc << ", " << Quoted(m.name) << ",\n";
    o << "        [&stubProxy, onReply](ServiceDesc& stubHeader, ServiceStub::Frames& stubFrames) {\n";
    o << "            " << cpp::QualifiedClassName(m.reply) << " stubReply;\n";
    // A return wrapper must carry its value; a list may be absent (empty).
    // The field's own presence bit answers first; only an enum can still
    // carry its value as an undeclared number, which reflection finds.
    if (m.retField && !m.retField->is_repeated()) {
      std::string present = "stubReply.has_" + cpp::FieldName(m.retField) + "()";
      if (m.retField->cpp_type() == FieldDescriptor::CPPTYPE_ENUM)
        present =
            "(" + present + " || ServiceStub::HasReturn(stubReply, " + std::to_string(m.retField->number()) + "))";
      o << "            if (!ServiceStub::ParseBody(stubFrames, stubReply) ||\n"
        << "                !" << present << ") {\n";
    } else
      o << "            if (!ServiceStub::ParseBody(stubFrames, stubReply)) {\n";
    o << "                ServiceStub::Unreadable(stubProxy, stubHeader);\n";
    o << "                return;\n";
    o << "            }\n";
    o << "            ServiceStub::Received(stubProxy, true, " << svc << ", " << Quoted(m.name) << ");\n";
    if (m.retField)
      o << "            if (onReply) onReply(" << ReadField("stubReply", m.retField) << ");\n";
    else
      o << "            if (onReply) onReply(stubReply);\n";
    o << "        },\n        std::move(onTimeout));\n}\n";
  }
  return o.str();
}

// ----------------------------------------------------------------- provider

std::string ProviderHeader(const ServiceModel& s, const std::string& source) {
  const std::string cls = s.name + "QuonServiceProvider";
  std::ostringstream o;
  o << HeaderOpening(s, source, cls,
                     {cls + ": the server skeleton of the \"" + s.name + "\" service, one base",
                      "of a proxy class that puts ProxyBase first (the loopback server's). Init files",
                      "one invoker per call and one-way method; each answers from the pure virtual",
                      "operation of its method. Used on the thread that calls NetworkManager::Run."},
                     "#include <cstdint>\n#include <string>\n");
  for (const Method& m : s.methods) {
    if (m.kind == Kind::Call)
      o << "    virtual " << m.replyType << " " << m.name << "(" << ParamList(m) << ") = 0;  // " << m.id << "\n";
    else if (m.kind == Kind::OneWay)
      o << "    virtual void " << m.name << "(" << ParamList(m) << ") = 0;  // " << m.id << ", one-way\n";
  }
  o << "\n    // Makes the \"" << s.name << "\" dispatcher, files the invokers, hands it to this\n"
    << "    // object's ProxyBase.\n";
  o << "    void Init();\n";
  bool anyPush = false;
  for (const Method& m : s.methods) {
    if (m.kind != Kind::Push) continue;
    if (!anyPush) o << "\n    // Push senders.\n";
    anyPush = true;
    o << "    void " << m.name << "(" << ParamList(m) << ");  // " << m.id << "\n";
  }
  o << ClassClosing();
  return o.str();
}

std::string ProviderSource(const ServiceModel& s, const std::string& source) {
  const std::string cls = s.name + "QuonServiceProvider";
  const std::string svc = Quoted(s.name);
  std::ostringstream o;
  o << SourceOpening(source, cls);

  bool anyInvoker = false;
  for (const Method& m : s.methods) anyInvoker = anyInvoker || m.kind != Kind::Push;
  o << "void " << cls << "::Init() {\n" << ProxyLine(cls) << kKeepOwner;
  o << "    " << (anyInvoker ? "ServiceDispatcher& stubDispatcher = " : "") << "ServiceStub::AddService(stubProxy, "
    << svc << ");\n";
  for (const Method& m : s.methods) {
    if (m.kind == Kind::Push) continue;
    const bool call = m.kind == Kind::Call;
    o << "    stubDispatcher.RegisterFunction(" << m.id << ", [this" << (call ? ", &stubProxy" : "") << "](ServiceDesc&"
      << (call ? " stubHeader" : "") << ", ServiceStub::Frames& stubFrames) {\n";
    o << "        " << cpp::QualifiedClassName(m.arg) << " stubArg;\n";
    o << "        if (!ServiceStub::ParseBody(stubFrames, stubArg)) return;\n";
    if (!call) {
      o << "        " << m.name << "(" << ArgList(m, "stubArg") << ");\n    });\n";
      continue;
    }
    if (m.retField) {
      o << "        const " << m.replyType << " stubValue = " << m.name << "(" << ArgList(m, "stubArg") << ");\n";
      o << "        " << cpp::QualifiedClassName(m.reply) << " stubResult;\n";
      o << WriteField("        ", "stubResult", m.retField, "stubValue");
    } else {
      o << "        const " << m.replyType << " stubResult = " << m.name << "(" << ArgList(m, "stubArg") << ");\n";
    }
    o << "        ServiceStub::Answer(stubProxy, stubHeader, stubResult, " << Quoted(m.name) << ");\n    });\n";
  }
  o << "}\n";

  for (const Method& m : s.methods) {
    if (m.kind != Kind::Push) continue;
    o << "\n" << NoticeSender(cls, s.name, m);
  }
  return o.str();
}

bool Write(GeneratorContext* context, const std::string& name, const std::string& text) {
  std::unique_ptr<google::protobuf::io::ZeroCopyOutputStream> out(context->Open(name));
  google::protobuf::io::CodedOutputStream coded(out.get());
  coded.WriteRaw(text.data(), static_cast<int>(text.size()));
  return !coded.HadError();
}

}  // namespace

bool QuonStubGenerator::Generate(const FileDescriptor* file, const std::string& /*parameter*/,
                                 GeneratorContext* context, std::string* error) const {
  if (file->service_count() == 0) {
    *error = file->name() + ": no service block";
    return false;
  }
  for (int i = 0; i < file->service_count(); ++i) {
    ServiceModel model;
    if (!BuildModel(file->service(i), &model, error)) return false;
    const std::string source = file->name();
    const std::string req = model.name + "QuonServiceRequester";
    const std::string prov = model.name + "QuonServiceProvider";
    if (!Write(context, req + ".h", RequesterHeader(model, source)) ||
        !Write(context, req + ".cpp", RequesterSource(model, source)) ||
        !Write(context, prov + ".h", ProviderHeader(model, source)) ||
        !Write(context, prov + ".cpp", ProviderSource(model, source))) {
      *error = "cannot write the stubs of " + model.name;
      return false;
    }
  }
  return true;
}
