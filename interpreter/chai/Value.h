// The boxed script value and the heap objects behind it: strings, host
// objects, the script's vectors and functions. Heap objects carry a plain (non-atomic) reference
// count: an interpreter and every value it hands out belong to one thread.
// A Value is 16 bytes; copying one that points to the heap bumps the count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace chai {

class Engine;

enum class Type : uint8_t { Void, Bool, Int, UInt, Double, String, Object, Function };

// The script-visible name of a kind ("int", "double", ...).
const char* type_name(Type t);

class Heap {
public:
  Heap() = default;
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;
  virtual ~Heap() = default;
  uint32_t refs = 0;
};

// Intrusive owning pointer to a Heap object.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(T* p) : p_(p) {
    if (p_) ++p_->refs;
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~Ref() { reset(); }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  void reset() {
    if (p_ && --p_->refs == 0) delete p_;
    p_ = nullptr;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

private:
  T* p_ = nullptr;
};

class StringBox;
class ObjectBox;
class Function;

class Value {
public:
  Value() noexcept { u_.h = nullptr; }
  static Value boolean(bool b) {
    Value v(Type::Bool);
    v.u_.b = b;
    return v;
  }
  static Value integer(int32_t i) {
    Value v(Type::Int);
    v.u_.i = i;
    return v;
  }
  static Value uinteger(uint32_t u) {
    Value v(Type::UInt);
    v.u_.u = u;
    return v;
  }
  static Value real(double d) {
    Value v(Type::Double);
    v.u_.d = d;
    return v;
  }
  static Value string(std::string s);
  static Value object(ObjectBox* o);
  static Value function(Function* f);

  Value(const Value& o) noexcept : type_(o.type_), u_(o.u_) {
    if (heap()) ++u_.h->refs;
  }
  Value(Value&& o) noexcept : type_(o.type_), u_(o.u_) {
    o.type_ = Type::Void;
    o.u_.h = nullptr;
  }
  Value& operator=(const Value& o) noexcept {
    if (o.heap()) ++o.u_.h->refs;
    release();
    type_ = o.type_;
    u_ = o.u_;
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      release();
      type_ = o.type_;
      u_ = o.u_;
      o.type_ = Type::Void;
      o.u_.h = nullptr;
    }
    return *this;
  }
  ~Value() { release(); }

  Type type() const { return type_; }
  bool is_void() const { return type_ == Type::Void; }
  bool is_number() const { return type_ == Type::Int || type_ == Type::UInt || type_ == Type::Double; }

  bool as_bool() const { return u_.b; }
  int32_t as_int() const { return u_.i; }
  uint32_t as_uint() const { return u_.u; }
  double as_double() const { return u_.d; }
  // Any number as a double; 0 for other kinds.
  double number() const {
    switch (type_) {
      case Type::Int: return u_.i;
      case Type::UInt: return u_.u;
      case Type::Double: return u_.d;
      default: return 0;
    }
  }
  const std::string& as_string() const;
  ObjectBox* as_object() const;
  Function* as_function() const;
  // References to the heap object (0 for values that have none).
  uint32_t share_count() const { return heap() ? u_.h->refs : 0; }

private:
  explicit Value(Type t) : type_(t) { u_.h = nullptr; }
  bool heap() const { return type_ >= Type::String; }
  void release() noexcept {
    if (heap() && --u_.h->refs == 0) delete u_.h;
  }

  Type type_ = Type::Void;
  union {
    bool b;
    int32_t i;
    uint32_t u;
    double d;
    Heap* h;
  } u_;
};

class StringBox final : public Heap {
public:
  explicit StringBox(std::string s) : text(std::move(s)) {}
  std::string text;
};

// A host object. A box made from a pointer refers to an object it does not
// own (`ptr` may be null); OwnedBox holds a copy of a value type.
class ObjectBox : public Heap {
public:
  ObjectBox(const std::type_info& t, void* p) : type(&t), ptr(p) {}
  const std::type_info* type;
  void* ptr;
  // A fresh copy for value types; null for objects held by pointer, which
  // are shared by every value that refers to them.
  virtual ObjectBox* clone() const { return nullptr; }
  // True for a value type's own copy (an OwnedBox) and for a view of one
  // (a MemberBox).
  virtual bool owns() const { return false; }
  // True for a view of a field inside another object: storing it copies.
  virtual bool aliases() const { return false; }
};

template <class T>
class OwnedBox final : public ObjectBox {
public:
  explicit OwnedBox(T v) : ObjectBox(typeid(T), nullptr), value(std::move(v)) { ptr = &value; }
  ObjectBox* clone() const override { return new OwnedBox<T>(value); }
  bool owns() const override { return true; }
  T value;
};

// A field of type T inside another object, as `r.size` reads it: writing
// through it (`r.size.width = 5`) writes the owner's field. Holds the owner,
// so the field stays valid; a variable that stores it gets a copy.
template <class T>
class MemberBox final : public ObjectBox {
public:
  MemberBox(Value owner, T* field) : ObjectBox(typeid(T), field), owner_(std::move(owner)) {}
  ObjectBox* clone() const override { return new OwnedBox<T>(*static_cast<const T*>(ptr)); }
  bool owns() const override { return true; }
  bool aliases() const override { return true; }

private:
  Value owner_;
};

// Anything callable from a script: host functions, script functions,
// lambdas and overload sets.
class Function : public Heap {
public:
  // The cost of calling with these arguments: 0 for an exact fit, higher
  // for conversions, -1 when the arguments do not fit.
  virtual int match(Engine& e, const Value* args, size_t n) const = 0;
  // Calls without checking; `args` fit (match() >= 0).
  virtual Value call(Engine& e, Value* args, size_t n) const = 0;
  // Number of parameters, -1 when it varies.
  virtual int arity() const = 0;
  // Checks the arguments, then calls; raises EvalError when they do not fit.
  virtual Value invoke(Engine& e, Value* args, size_t n) const;
};

// The script's vector: `[a, b]`, `v[i]`, `v.size()`, `for (x : v)`. Held in
// an OwnedBox like a host value type, with value semantics: storing a vector
// that another holder shares copies it, nested vectors included, so no
// vector can come to contain itself. A host's std::vector boxes as one.
struct Vector {
  std::vector<Value> items;
  Vector() = default;
  Vector(const Vector&) = default;
  Vector(Vector&&) = default;
  Vector& operator=(const Vector&) = default;
  Vector& operator=(Vector&&) = default;
  // Frees nested vectors one after another, not recursively, so a deep
  // nesting cannot overflow the stack.
  ~Vector();
};

// The vector a value holds, or null.
inline Vector* vector_of(const Value& v);

// What a script's `throw` raises. Not a std::exception on purpose: the host
// drops errors of the standard family, and a script's own value is not one.
struct Thrown {
  Value value;
};

// The text to_string gives: numbers, "true"/"false", strings as they are.
std::string to_display(const Value& v);

inline Value Value::string(std::string s) {
  Value v(Type::String);
  v.u_.h = new StringBox(std::move(s));
  v.u_.h->refs = 1;
  return v;
}
inline Value Value::object(ObjectBox* o) {
  Value v(Type::Object);
  v.u_.h = o;
  ++o->refs;
  return v;
}
inline Value Value::function(Function* f) {
  Value v(Type::Function);
  v.u_.h = f;
  ++f->refs;
  return v;
}
inline const std::string& Value::as_string() const { return static_cast<StringBox*>(u_.h)->text; }
inline ObjectBox* Value::as_object() const { return static_cast<ObjectBox*>(u_.h); }
inline Function* Value::as_function() const { return static_cast<Function*>(u_.h); }
inline Vector* vector_of(const Value& v) {
  if (v.type() != Type::Object || *v.as_object()->type != typeid(Vector)) return nullptr;
  return static_cast<Vector*>(v.as_object()->ptr);
}

}  // namespace chai
