// The binding templates: how host functions, members and values cross into
// scripts and back. Included by Engine.h at its end; not included on its own.
#pragma once

#include "chai/Engine.h"

namespace chai {

namespace detail {

template <class T>
struct is_std_function : std::false_type {};
template <class T>
struct is_std_vector : std::false_type {};
template <class T, class A>
struct is_std_vector<std::vector<T, A>> : std::true_type {};
template <class S>
struct is_std_function<std::function<S>> : std::true_type {};
// Declared without a body, so asking for the signature of anything but a std::function fails to
// compile.
template <class T>
struct fn_sig;
template <class S>
struct fn_sig<std::function<S>> {
  using type = S;
};

// The script kind that holds a D without conversion; Arg::match gives that kind cost 0. An
// unsigned char counts as Int, since its values fit there, while a 32-bit or wider unsigned counts
// as UInt.
template <class D>
constexpr Type natural_kind() {
  if constexpr (std::is_floating_point_v<D>)
    return Type::Double;
  else if constexpr (std::is_unsigned_v<D> && sizeof(D) >= 4)
    return Type::UInt;
  else
    return Type::Int;
}

// A whole number converted to the integer type D, clamped to D's range:
// 300 for a byte gives 255, -1 for an unsigned gives 0.
template <class D>
D clamp_int(int64_t w) {
  if constexpr (std::is_unsigned_v<D>) {
    if (w < 0) return D(0);
  } else {
    if (w < static_cast<int64_t>(std::numeric_limits<D>::lowest())) return std::numeric_limits<D>::lowest();
  }
  // An 8-byte D skips the upper check: w cannot exceed its maximum, and the maximum of an unsigned
  // 64-bit type cast to int64_t would turn into -1 and clamp every positive number.
  if constexpr (sizeof(D) < sizeof(int64_t)) {
    if (w > static_cast<int64_t>(std::numeric_limits<D>::max())) return std::numeric_limits<D>::max();
  }
  return static_cast<D>(w);
}

// A number converted to D. Integer types never wrap: whole numbers clamp to
// D's range, doubles outside it saturate (NaN gives 0) and inside it
// truncate toward zero.
template <class D>
D num_cast(const Value& v) {
  if constexpr (std::is_floating_point_v<D>) {
    switch (v.type()) {
      case Type::Int: return static_cast<D>(v.as_int());
      case Type::UInt: return static_cast<D>(v.as_uint());
      case Type::Bool: return static_cast<D>(v.as_bool());
      default: return static_cast<D>(v.as_double());
    }
  } else {
    switch (v.type()) {
      case Type::Int: return clamp_int<D>(v.as_int());
      case Type::UInt: return clamp_int<D>(v.as_uint());
      case Type::Bool: return static_cast<D>(v.as_bool());
      default: break;
    }
    const double d = v.as_double();
    // NaN is the one value unequal to itself. It has to be caught here because both range checks
    // below are false for it, and casting it to an integer is undefined.
    if (d != d) return D(0);
    if (d <= static_cast<double>(std::numeric_limits<D>::lowest())) return std::numeric_limits<D>::lowest();
    // The limits are tested before the cast because converting an out-of-range double is
    // undefined. For a 64-bit D the maximum rounds up to 2^63 as a double, so the test must be >=
    // and not >. For int, 3e9 gives 2147483647 and -1.5 passes through to give -1.
    if (d >= static_cast<double>(std::numeric_limits<D>::max())) return std::numeric_limits<D>::max();
    return static_cast<D>(d);
  }
}

// Conversion of a script value to a host parameter declared as P.
template <class P>
struct Arg {
  using D = std::remove_cv_t<std::remove_reference_t<P>>;

  // Returns the cost of passing v as a P: -1 when it does not fit, 0 for an exact fit, more for a
  // looser one. OverloadSet::resolve picks the lowest sum, so a parameter declared as Value, at
  // cost 1, accepts everything yet loses to an exact overload.
  static int match(Engine& e, const Value& v) {
    (void)e;
    (void)v;
    if constexpr (std::is_same_v<D, Value>) {
      return 1;
    } else if constexpr (std::is_same_v<D, bool>) {
      return v.type() == Type::Bool ? 0 : v.is_number() ? 2 : -1;
    } else if constexpr (std::is_arithmetic_v<D>) {
      if (!v.is_number()) return -1;
      if (v.type() == natural_kind<D>()) return 0;
      // Narrowing a double to an integer costs more than widening, so
      // f(int, int) and f(double, double) given (1.5, 2) pick the doubles.
      return v.type() == Type::Double ? 2 : 1;
    } else if constexpr (std::is_enum_v<D>) {
      return v.type() == Type::Int || v.type() == Type::UInt ? 1 : -1;
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, const char*>) {
      return v.type() == Type::String ? 0 : -1;
    } else if constexpr (is_std_function<D>::value) {
      return v.type() == Type::Function ? 0 : -1;
    } else if constexpr (std::is_pointer_v<D>) {
      using C = std::remove_cv_t<std::remove_pointer_t<D>>;
      if (v.type() != Type::Object) return -1;
      const ObjectBox& b = *v.as_object();
      const int m = e.class_match(*b.type, typeid(C));
      if (m < 0 && !b.ptr) return 3;  // a null of any type passes as a null pointer
      return m;
    } else {
      static_assert(std::is_class_v<D>, "unsupported parameter type");
      // A null box of a fitting class matches here too; get then raises NullObject, because a
      // reference or a value needs a real object.
      if (v.type() != Type::Object) return -1;
      return e.class_match(*v.as_object()->type, typeid(D));
    }
  }

  // Expects a value that match has accepted, since the object branches read as_object() without
  // checking the type again. The return type is decltype(auto) so that class parameters come back
  // as references to the boxed object and a host function taking C& changes the script's object
  // itself.
  static decltype(auto) get(Engine& e, const Value& v) {
    (void)e;
    if constexpr (std::is_same_v<D, Value>) {
      // The parentheses make the deduced type a reference, so the Value is not copied.
      return (v);
    } else if constexpr (std::is_arithmetic_v<D>) {
      if constexpr (std::is_same_v<D, bool>) {
        if (v.type() == Type::Bool) return v.as_bool();
        return v.number() != 0;
      } else {
        return num_cast<D>(v);
      }
    } else if constexpr (std::is_enum_v<D>) {
      // Going through the underlying type saturates the number to that type's range; it does not
      // check that the result is a declared enumerator.
      return static_cast<D>(num_cast<std::underlying_type_t<D>>(v));
    } else if constexpr (std::is_same_v<D, std::string>) {
      return v.as_string();
    } else if constexpr (std::is_same_v<D, const char*>) {
      return v.as_string().c_str();
    } else if constexpr (is_std_function<D>::value) {
      return e.template function<typename fn_sig<D>::type>(v);
    } else if constexpr (std::is_pointer_v<D>) {
      using C = std::remove_cv_t<std::remove_pointer_t<D>>;
      const ObjectBox& b = *v.as_object();
      if (!b.ptr) return static_cast<D>(nullptr);
      return static_cast<D>(e.class_cast(b, typeid(C)));
    } else {
      D* p = static_cast<D*>(e.class_cast(*v.as_object(), typeid(D)));
      if (!p) throw EvalError(EvalError::Kind::NullObject, "null object where a value is needed");
      return *p;
    }
  }
};

// Wraps a host callable F so that scripts can call it. The parameter list A fixes the arity, the
// matching and the conversions, and R fixes how the result is boxed. call does not check the
// argument count or types again, so it must follow a successful match.
template <class F, class R, class... A>
class Native final : public Function {
public:
  explicit Native(F f) : f_(std::move(f)) {}
  int match(Engine& e, const Value* args, size_t n) const override {
    if (n != sizeof...(A)) return -1;
    return match_all(e, args, std::index_sequence_for<A...>{});
  }
  Value call(Engine& e, Value* args, size_t) const override {
    // The try also covers the argument conversions, so a NullObject error from Arg::get takes the
    // same path as an exception thrown by the host function.
    try {
      return call_all(e, args, std::index_sequence_for<A...>{});
    } catch (...) {
      rethrow_from_host();
    }
  }
  int arity() const override { return static_cast<int>(sizeof...(A)); }

private:
  static bool add_cost(int& total, int m) {
    if (m < 0) return false;
    total += m;
    return true;
  }
  template <size_t... I>
  int match_all(Engine& e, const Value* args, std::index_sequence<I...>) const {
    (void)e;
    (void)args;
    // Costs add up from left to right, and the && stops matching after the first argument that
    // does not fit. For f(int, double) given two Ints the total is 0 + 1 = 1; with no parameters
    // it is 0.
    int total = 0;
    bool ok = true;
    ((ok = ok && add_cost(total, Arg<A>::match(e, args[I]))), ...);
    return ok ? total : -1;
  }
  template <size_t... I>
  Value call_all(Engine& e, Value* args, std::index_sequence<I...>) const {
    (void)args;
    if constexpr (std::is_void_v<R>) {
      f_(Arg<A>::get(e, args[I])...);
      return Value();
    } else {
      // R is named explicitly so that a host function returning a reference reaches box as an
      // lvalue. A returned object is then copied and not moved out of the host.
      return e.template box<R>(f_(Arg<A>::get(e, args[I])...));
    }
  }
  F f_;
};

template <class C, class M>
class MemberGetter final : public Function {
public:
  explicit MemberGetter(M C::*member) : member_(member) {}
  int match(Engine& e, const Value* args, size_t n) const override {
    return n == 1 ? Arg<const C&>::match(e, args[0]) : -1;
  }
  Value call(Engine& e, Value* args, size_t) const override {
    C& c = const_cast<C&>(Arg<const C&>::get(e, args[0]));
    // The box gets the address of the member inside the object, not a copy of it, together with
    // the object's own value.
    return Value::object(new MemberBox<M>(args[0], &(c.*member_)));
  }
  int arity() const override { return 1; }

private:
  M C::*member_;
};

// Binds a callable taking A... and returning R.
template <class R, class... A>
struct SigOf {
  template <class F>
  static Ref<Function> make(F f) {
    return new Native<F, R, A...>(std::move(f));
  }
};
// A lambda or functor takes its signature from operator(), so one whose operator() is overloaded
// or a template cannot be bound. The specializations below strip const and noexcept until each
// form reaches SigOf.
template <class T>
struct Sig : Sig<decltype(&T::operator())> {};
template <class C, class R, class... A>
struct Sig<R (C::*)(A...) const> : SigOf<R, A...> {};
template <class C, class R, class... A>
struct Sig<R (C::*)(A...)> : Sig<R (C::*)(A...) const> {};
template <class C, class R, class... A>
struct Sig<R (C::*)(A...) const noexcept> : Sig<R (C::*)(A...) const> {};
template <class C, class R, class... A>
struct Sig<R (C::*)(A...) noexcept> : Sig<R (C::*)(A...) const> {};
template <class R, class... A>
struct Sig<R (*)(A...)> : SigOf<R, A...> {};
template <class R, class... A>
struct Sig<R (*)(A...) noexcept> : Sig<R (*)(A...)> {};

// The object becomes the first parameter of the bound function, which is what lets obj.f(x) run as
// f(obj, x). A method with one parameter therefore has arity 2.
template <class R, class C, class... A>
Ref<Function> make_member_impl(R (C::*m)(A...)) {
  auto f = [m](C& c, A... a) -> R { return (c.*m)(std::forward<A>(a)...); };
  return new Native<decltype(f), R, C&, A...>(f);
}
template <class R, class C, class... A>
Ref<Function> make_member_impl(R (C::*m)(A...) const) {
  auto f = [m](const C& c, A... a) -> R { return (c.*m)(std::forward<A>(a)...); };
  return new Native<decltype(f), R, const C&, A...>(f);
}
// noexcept members are bound as the plain ones (the pointer converts).
template <class R, class C, class... A>
Ref<Function> make_member_impl(R (C::*m)(A...) noexcept) {
  return make_member_impl(static_cast<R (C::*)(A...)>(m));
}
template <class R, class C, class... A>
Ref<Function> make_member_impl(R (C::*m)(A...) const noexcept) {
  return make_member_impl(static_cast<R (C::*)(A...) const>(m));
}
template <class M>
Ref<Function> make_member(M m) {
  return make_member_impl(m);
}

template <class F>
Ref<Function> make_function(F f) {
  if constexpr (std::is_member_function_pointer_v<F>) {
    return make_member(f);
  } else {
    return Sig<F>::make(std::move(f));
  }
}

template <class R, class... A>
struct FunctionCast<R(A...)> {
  // The script's result lives in a local Value of the closure below, so a reference into it would
  // dangle after the return.
  static_assert(!std::is_reference_v<R>, "a script result cannot be returned by reference");
  static std::function<R(A...)> make(Engine& e, const Value& v) {
    if (v.type() != Type::Function) throw ConversionError("cannot convert " + e.describe(v) + " to a function");
    // The closure copies the function value but keeps a plain pointer to the engine, so the engine
    // must outlive every std::function made here.
    Engine* engine = &e;
    Value fn = v;
    return [engine, fn](A... a) -> R {
      // The extra element keeps the array from having length zero when the signature has no
      // parameters; the true count is what goes to invoke.
      Value args[sizeof...(A) + 1] = {engine->box(std::forward<A>(a))...};
      Value r = fn.as_function()->invoke(*engine, args, sizeof...(A));
      if constexpr (!std::is_void_v<R>)
        return engine->template convert<R>(r);
      else
        (void)r;
    };
  }
};

}  // namespace detail

template <class C>
Value Engine::box_pointer(C* p) {
  using U = std::remove_cv_t<C>;
  void* raw = const_cast<void*>(static_cast<const void*>(p));
  const std::type_info* t = &typeid(U);
  if constexpr (std::is_polymorphic_v<U>) {
    // typeid(*p) on a null pointer throws, so a null keeps its static type and is boxed as a typed
    // null.
    if (p) {
      const std::type_info& dyn = typeid(*p);
      if (dyn != typeid(U)) {
        if (is_registered(dyn)) {
          t = &dyn;
          // With multiple inheritance p may point into the middle of the object. The cast to void
          // yields the start of the whole object, which is the address that belongs with the
          // dynamic type in t.
          raw = const_cast<void*>(dynamic_cast<const void*>(p));
        } else {
          // A class of the host's own (a game screen, say) derived
          // from registered ones: boxed as the nearest of those.
          most_derived(t, raw);
        }
      }
    }
  }
  return Value::object(new ObjectBox(*t, raw));
}

template <class T>
Value Engine::box(T&& v) {
  using D = std::remove_cv_t<std::remove_reference_t<T>>;
  if constexpr (std::is_same_v<D, Value>) {
    return v;
  } else if constexpr (std::is_same_v<D, bool>) {
    return Value::boolean(v);
  } else if constexpr (std::is_floating_point_v<D>) {
    return Value::real(static_cast<double>(v));
  } else if constexpr (std::is_integral_v<D>) {
    if constexpr (sizeof(D) < 4 || (sizeof(D) == 4 && std::is_signed_v<D>)) {
      return Value::integer(static_cast<int32_t>(v));
    } else if constexpr (sizeof(D) == 4) {
      return Value::uinteger(static_cast<uint32_t>(v));
    } else {
      // A 64-bit number keeps an integer kind while it fits in 32 bits and becomes a double beyond
      // that: 5000000000 is boxed as 5000000000.0. Above 2^53 a double can lose the low digits.
      if constexpr (std::is_signed_v<D>) {
        if (v >= INT32_MIN && v <= INT32_MAX) return Value::integer(static_cast<int32_t>(v));
      } else {
        if (v <= UINT32_MAX) return Value::uinteger(static_cast<uint32_t>(v));
      }
      return Value::real(static_cast<double>(v));
    }
  } else if constexpr (std::is_enum_v<D>) {
    return Value::integer(static_cast<int32_t>(v));
  } else if constexpr (std::is_same_v<D, std::string>) {
    charge(v.size());
    return Value::string(std::forward<T>(v));
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    return Value::string(v ? std::string(v) : std::string());
  } else if constexpr (std::is_array_v<D>) {
    return Value::string(std::string(v));
  } else if constexpr (detail::is_std_function<D>::value) {
    // An empty std::function becomes an empty Value, so no script function exists that would throw
    // when called.
    if (!v) return Value();
    return Value::function(detail::make_function(D(v)).get());
  } else if constexpr (std::is_pointer_v<D>) {
    return box_pointer(v);
  } else if constexpr (detail::is_std_vector<D>::value) {
    std::vector<Value> items;
    // Charged before the reserve, so a vector over the budget is refused before its memory is
    // taken. The elements are boxed one by one into a new script vector, and pushing to that
    // vector does not reach the host's.
    charge(v.size() * sizeof(Value));
    items.reserve(v.size());
    for (const auto& item : v) items.push_back(box(item));
    return make_vector(std::move(items));
  } else if constexpr (std::is_copy_constructible_v<D>) {
    // A copyable object is copied into the box, which then owns it. The branch below boxes the
    // address of a type that cannot be copied, so that object must outlive its box.
    return Value::object(new OwnedBox<D>(std::forward<T>(v)));
  } else {
    return box_pointer(&v);
  }
}

template <class T>
T Engine::convert(const Value& v) {
  using A = detail::Arg<T>;
  // The checked way from a script value to a T: match runs first because get relies on it. An
  // EvalError from get, such as a null object where a value is needed, is turned into a
  // ConversionError so callers have one kind to catch.
  if (A::match(*this, v) < 0) throw ConversionError("cannot convert " + describe(v) + " to the type asked for");
  try {
    return A::get(*this, v);
  } catch (const EvalError& err) {
    throw ConversionError(err.message());
  }
}

// Stricter than convert for bools and integers: convert<int> turns 1.5 into 1, while cast<int>
// throws. The size is still clamped, so cast<int> of the UInt 4000000000 gives 2147483647.
template <class T>
T Engine::cast(const Value& v) {
  using D = std::remove_cv_t<std::remove_reference_t<T>>;
  if constexpr (std::is_same_v<D, bool>) {
    if (v.type() != Type::Bool) throw ConversionError("cannot convert " + describe(v) + " to bool");
    return v.as_bool();
  } else if constexpr (std::is_integral_v<D>) {
    if (v.type() != Type::Int && v.type() != Type::UInt)
      throw ConversionError("cannot convert " + describe(v) + " to an integer");
    return detail::num_cast<D>(v);
  } else {
    return convert<T>(v);
  }
}

}  // namespace chai
