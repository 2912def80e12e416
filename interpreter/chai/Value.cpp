#include "chai/Value.h"

#include <sstream>

#include "chai/Error.h"

namespace chai {

const char* type_name(Type t) {
  switch (t) {
    case Type::Void: return "void";
    case Type::Bool: return "bool";
    case Type::Int: return "int";
    case Type::UInt: return "unsigned";
    case Type::Double: return "double";
    case Type::String: return "string";
    case Type::Object: return "object";
    case Type::Function: return "function";
  }
  return "?";
}

std::string to_display(const Value& v) {
  switch (v.type()) {
    case Type::Void: return "";
    case Type::Bool: return v.as_bool() ? "true" : "false";
    case Type::Int: return std::to_string(v.as_int());
    case Type::UInt: return std::to_string(v.as_uint());
    case Type::Double: {
      std::ostringstream out;
      out << v.as_double();
      return out.str();
    }
    case Type::String: return v.as_string();
    case Type::Object: return "<object>";
    case Type::Function: return "<function>";
  }
  return "";
}

Vector::~Vector() {
  // While one vector is being freed, the vectors its items free hand their
  // own items over to it instead of freeing them in a nested call.
  thread_local std::vector<Value>* pending = nullptr;
  if (pending) {
    for (Value& v : items) pending->push_back(std::move(v));
    return;
  }
  std::vector<Value> work = std::move(items);
  pending = &work;
  while (!work.empty()) {
    Value last = std::move(work.back());
    work.pop_back();
  }  // `last` is freed at the end of each pass
  pending = nullptr;
}

Value Function::invoke(Engine& e, Value* args, size_t n) const {
  if (match(e, args, n) < 0) {
    const int a = arity();
    if (a >= 0 && static_cast<size_t>(a) != n)
      throw EvalError(EvalError::Kind::WrongArity,
                      "function takes " + std::to_string(a) + " arguments, called with " + std::to_string(n));
    throw EvalError(EvalError::Kind::NoMatchingOverload, "function does not accept these argument types");
  }
  return call(e, args, n);
}

}  // namespace chai
