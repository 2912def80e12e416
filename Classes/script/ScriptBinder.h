// How the script host hands engine objects to scripts and registers its
// interface: a value that refers to an engine object holds a reference to it
// (retained when the value is made, released when the last script value
// that holds it goes), handlers made from script functions box their
// arguments the same way, and `ScriptBinder` makes every registration and
// counts them, so the host can tell how many each group made.
//
// Game thread only, like the interpreter and the engine. A binder refers to
// its interpreter and lives only while a group registers; what it registers
// lives as long as the interpreter.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/Object.h"
#include "chai/Engine.h"

namespace script {

// A host object held by pointer that keeps its engine object alive: the box
// takes one reference when made and drops it when the last value holding
// it goes. `object` is the same object as `ptr`, seen as its engine base.
class RetainedBox final : public chai::ObjectBox {
public:
  RetainedBox(const std::type_info& type, void* ptr, engine::Object* object)
      : chai::ObjectBox(type, ptr), m_object(object) {
    m_object->retain();
  }
  ~RetainedBox() override { m_object->release(); }

private:
  engine::Object* m_object;
};

// The engine object behind a host pointer, or null when there is none (a
// null pointer, or a class that is not an engine object, like a data source
// the host did not make).
template <class C>
engine::Object* engineObjectOf(C* p) {
  using U = std::remove_cv_t<C>;
  if (!p) return nullptr;
  if constexpr (std::is_base_of_v<engine::Object, U>) {
    return const_cast<U*>(p);
  } else if constexpr (std::is_polymorphic_v<U>) {
    return dynamic_cast<engine::Object*>(const_cast<U*>(p));
  } else {
    return nullptr;
  }
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// C++ to script, as the interpreter boxes values, except that a pointer to
// an engine object becomes a value that retains it, also as an item of a
// vector (a node's children, say).
template <class T>
chai::Value toScript(chai::Engine& e, T&& v) {
  using D = std::remove_cv_t<std::remove_reference_t<T>>;
  if constexpr (IsVector<D>::value) {
    std::vector<chai::Value> items;
    items.reserve(v.size());
    for (const auto& item : v) items.push_back(toScript(e, item));
    return e.make_vector(std::move(items));
  } else if constexpr (std::is_pointer_v<D> && std::is_class_v<std::remove_pointer_t<D>>) {
    chai::Value boxed = e.box(v);
    engine::Object* object = engineObjectOf(v);
    if (!object) return boxed;
    const chai::ObjectBox& b = *boxed.as_object();
    return chai::Value::object(new RetainedBox(*b.type, b.ptr, object));
  } else {
    return e.box(std::forward<T>(v));
  }
}

// A callable of signature void(A...) that calls the script function `fn`
// with its arguments boxed by toScript. ConversionError when `fn` is not a
// function. The callable refers to `e`; it must not be called after `e` is
// gone. Whatever the script raises passes to the caller.
template <class... A>
std::function<void(A...)> scriptHandler(chai::Engine& e, const chai::Value& fn) {
  if (fn.type() != chai::Type::Function)
    throw chai::ConversionError("cannot convert " + e.describe(fn) + " to a function");
  chai::Engine* engine = &e;
  return [engine, fn](A... a) {
    chai::Value args[sizeof...(A) + 1] = {toScript(*engine, a)...};
    fn.as_function()->invoke(*engine, args, sizeof...(A));
  };
}

// As scriptHandler, for a script function whose result is converted to R.
template <class R, class... A>
std::function<R(A...)> scriptFunction(chai::Engine& e, const chai::Value& fn) {
  if (fn.type() != chai::Type::Function)
    throw chai::ConversionError("cannot convert " + e.describe(fn) + " to a function");
  chai::Engine* engine = &e;
  return [engine, fn](A... a) -> R {
    chai::Value args[sizeof...(A) + 1] = {toScript(*engine, a)...};
    return engine->template convert<R>(fn.as_function()->invoke(*engine, args, sizeof...(A)));
  };
}

// A script's integer as an engine enumeration whose codes run from `lo` to
// `hi`: codes outside are held at the nearer end, since a value outside an
// enumeration's range is not one of its values.
template <class E>
E enumCode(int code, E lo, E hi) {
  if (code < static_cast<int>(lo)) return lo;
  if (code > static_cast<int>(hi)) return hi;
  return static_cast<E>(code);
}

namespace detail {

template <class D>
constexpr bool isObjectPointer() {
  return std::is_pointer_v<D> && std::is_class_v<std::remove_pointer_t<D>>;
}
template <class R>
constexpr bool returnsObjectPointer() {
  using D = std::remove_cv_t<std::remove_reference_t<R>>;
  if constexpr (IsVector<D>::value)
    return isObjectPointer<typename D::value_type>();
  else
    return isObjectPointer<D>();
}

// A callable whose object-pointer result is boxed by toScript; other
// results pass unchanged.
template <class R, class... A>
struct Retaining {
  template <class F>
  static auto wrap(chai::Engine* e, F f) {
    if constexpr (returnsObjectPointer<R>()) {
      return [e, f](A... a) -> chai::Value { return toScript(*e, f(std::forward<A>(a)...)); };
    } else {
      return f;
    }
  }
};

template <class T>
struct CallSig : CallSig<decltype(&T::operator())> {};
template <class C, class R, class... A>
struct CallSig<R (C::*)(A...) const> : Retaining<R, A...> {};
template <class C, class R, class... A>
struct CallSig<R (C::*)(A...)> : Retaining<R, A...> {};
template <class R, class... A>
struct CallSig<R (*)(A...)> : Retaining<R, A...> {};

template <class R, class C, class... A>
auto memberCall(chai::Engine* e, R (C::*m)(A...)) {
  auto f = [m](C& c, A... a) -> R { return (c.*m)(std::forward<A>(a)...); };
  return Retaining<R, C&, A...>::wrap(e, f);
}
template <class R, class C, class... A>
auto memberCall(chai::Engine* e, R (C::*m)(A...) const) {
  auto f = [m](const C& c, A... a) -> R { return (c.*m)(std::forward<A>(a)...); };
  return Retaining<R, const C&, A...>::wrap(e, f);
}

}  // namespace detail

// Registrations of one interpreter, counted. Every call is one registration
// of the script interface's kinds: a type, a constructor, a member function,
// a data member (its read and its write), a free function, a base
// conversion.
class ScriptBinder {
public:
  explicit ScriptBinder(chai::Engine& e) : m_engine(e) {}
  ScriptBinder(const ScriptBinder&) = delete;
  ScriptBinder& operator=(const ScriptBinder&) = delete;

  chai::Engine& engine() { return m_engine; }
  // Registrations made through this binder so far.
  size_t count() const { return m_count; }

  template <class T>
  void type(const std::string& name) {
    m_engine.add_type<T>(name);
    ++m_count;
  }
  template <class T, class... A>
  void constructor(const std::string& name) {
    m_engine.add_constructor<T, A...>(name);
    ++m_count;
  }
  // A free function or member function (pointer or lambda); results that
  // are engine objects come back to the script retained.
  template <class F>
  void fn(const std::string& name, F f) {
    if constexpr (std::is_member_function_pointer_v<F>) {
      m_engine.add(name, detail::memberCall(&m_engine, f));
    } else if constexpr (std::is_pointer_v<F>) {
      m_engine.add(name, detail::CallSig<F>::wrap(&m_engine, f));
    } else {
      m_engine.add(name, detail::CallSig<F>::wrap(&m_engine, std::move(f)));
    }
    ++m_count;
  }
  template <class C, class M>
  void member(const std::string& name, M C::*field) {
    m_engine.add_member(name, field);
    ++m_count;
  }
  template <class D, class B>
  void base() {
    m_engine.add_base<D, B>();
    ++m_count;
  }

private:
  chai::Engine& m_engine;
  size_t m_count = 0;
};

}  // namespace script
