// The interpreter and its host API: evaluation of texts, globals, registration
// of host types and functions, conversion of script functions to
// std::function, and state snapshots.
//
// One Engine belongs to one thread; it is not locked. Values, functions and
// std::function handlers it hands out refer to it and must not outlive it.
// Host objects registered by pointer are not owned: the host keeps them alive
// while scripts may reach them.
//
//   chai::Engine e({}, {}, loader);                  // loader may be empty
//   e.add_type<Point>("Point");                      // C++ type identity
//   e.add_constructor<Point, float, float>("Point");
//   e.add_member("x", &Point::x);                    // p.x and p.x = v
//   e.add("+", &Point::operator+);                   // operators by bare symbol
//   e.add("setPosition", &Node::setPosition);        // object is the first argument
//   e.add("Sprite.create", &Sprite::create);         // any name, dots included
//   e.add_base<Sprite, Node>();                      // a Sprite passes as a Node
//   e.set_global_value("node", nodePointer);
//   int state = e.eval_as<int>("getLampState(1, 2, 0.5, 1.0, 7)");
//   auto h = e.function<void(Node*, int)>(e.eval("onEvent"));
//   chai::State saved = e.state(); ... e.set_state(saved);
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Ast.h"
#include "Error.h"
#include "Value.h"

namespace chai {

// Reads a script file: name in, file text out.
using Loader = std::function<std::string(const std::string&)>;

// The evaluator's recursion bound: nested evaluations (calls, blocks,
// operators) deeper than this raise EvalError::Kind::TooDeep. A script
// recursion level takes three or more of these and about 1.2 KB of stack in
// an optimised build, so the bound keeps the evaluator within a few hundred
// KB: the GL thread that runs scripts may have as little as 1 MB.
constexpr int kMaxEvalDepth = 600;
// Lambdas capturing lambdas form chains that are freed recursively; a chain
// longer than this is refused when the next lambda is made.
constexpr int kMaxClosureNesting = kMaxEvalDepth;

// All registrations of one name, tried by arity and argument types.
class OverloadSet final : public Function {
public:
    OverloadSet(Sym name, std::vector<Ref<Function>> fns) : name(name), fns(std::move(fns)) {}
    int match(Engine& e, const Value* args, size_t n) const override;
    Value call(Engine& e, Value* args, size_t n) const override;
    int arity() const override;
    Value invoke(Engine& e, Value* args, size_t n) const override;

    // The best candidate for these arguments, or null.
    const Function* resolve(Engine& e, const Value* args, size_t n) const;

    const Sym name;
    const std::vector<Ref<Function>> fns;
};

// A `def` or a lambda with its captured values.
class ScriptFunction final : public Function {
public:
    ScriptFunction(std::shared_ptr<const FuncInfo> info, std::vector<Value> captured);
    int match(Engine& e, const Value* args, size_t n) const override;
    Value call(Engine& e, Value* args, size_t n) const override;
    int arity() const override { return static_cast<int>(info->paramTypes.size()); }

    const std::shared_ptr<const FuncInfo> info;
    const std::vector<Value> captured;
    // 1, plus the longest chain of script functions among the captured values.
    int nesting = 1;
};

struct BaseConversion {
    const std::type_info* from;
    const std::type_info* to;
    void* (*cast)(void*); // from* to to*
    void* (*down)(void*); // to* to from* when the object is one (dynamic_cast), else null; null for
                          // a base that is not polymorphic
};

struct TypeTable {
    std::unordered_map<std::type_index, std::string> names;
    std::unordered_map<std::string, const std::type_info*> byName;
};

// Everything a script can define or the host can register: functions,
// globals, types and base conversions, reserved words and the record of
// files run by `use`. Copying is cheap (shared, copy-on-write parts and one
// vector entry per name); the values themselves are shared, not cloned.
struct State {
    std::vector<Value> globals;        // by symbol
    std::vector<uint8_t> defined;      // by symbol: globals[s] is set
    std::vector<Ref<OverloadSet>> functions; // by symbol
    std::shared_ptr<const TypeTable> types;
    std::shared_ptr<const std::vector<BaseConversion>> bases;
    std::shared_ptr<const std::set<std::string>> reserved;
    std::set<std::string> used;
};

// The frame of a running function.
struct Ctx {
    Engine& e;
    Value* slots;
    const FuncInfo* fn;
    Value ret;
};

namespace detail {
template <class S>
struct FunctionCast;
template <class F>
Ref<Function> make_function(F f);
template <class C, class M>
class MemberGetter;
} // namespace detail

class Engine {
public:
    // Module paths are kept for the host's record; nothing is loaded from
    // them. Use paths are prefixes tried in order for `use` (an empty list
    // tries the name as given). Without a loader, files are read from disk.
    explicit Engine(std::vector<std::string> modulePaths = {}, std::vector<std::string> usePaths = {},
                    Loader loader = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void set_loader(Loader loader) { loader_ = std::move(loader); }

    // Evaluates a text; its value is the value of its last statement.
    Value eval(std::string_view text, const std::string& source = "__EVAL__");
    // Evaluates and converts strictly: eval_as<int> fails for a double or a
    // string (ConversionError), with nothing written anywhere.
    template <class T>
    T eval_as(std::string_view text, const std::string& source = "__EVAL__") {
        return cast<T>(eval(text, source));
    }
    // Reads a file through the loader (or from disk) and evaluates it.
    Value eval_file(const std::string& name);
    // The script's use(): runs a file once; a second use of the same name
    // does nothing until a state with an older record is restored.
    Value use(const std::string& name);

    // Sets (or replaces) a global. NamingError for a reserved word or a name
    // containing "::".
    void set_global(const std::string& name, Value v);
    template <class T>
    void set_global_value(const std::string& name, T&& v) {
        set_global(name, box(std::forward<T>(v)));
    }
    // The global's value, or void when it is not set.
    Value get_global(const std::string& name);

    // ---- registration

    template <class T>
    void add_type(const std::string& name) {
        add_type_info(typeid(T), name);
    }
    // A constructor T(A...) under `name`; the script gets a copy it owns.
    template <class T, class... A>
    void add_constructor(const std::string& name) {
        add(name, [](A... a) -> T { return T(std::forward<A>(a)...); });
    }
    // A free function (pointer, lambda, functor, std::function) or a member
    // function pointer (the object becomes the first argument) under any
    // name, dotted names and operator symbols included. Several
    // registrations of one name are overloads told apart by their arguments.
    template <class F>
    void add(const std::string& name, F f) {
        add_function(name, detail::make_function(std::move(f)));
    }
    // A data member: `obj.name` reads it, `obj.name = v` writes it. A member
    // of class type reads as a view of the field, so `r.size.width = 5` and
    // member functions called on `r.size` reach the field itself.
    template <class C, class M>
    void add_member(const std::string& name, M C::*member) {
        if constexpr (std::is_class_v<M>) add_function(name, Ref<Function>(new detail::MemberGetter<C, M>(member)));
        else add(name, [member](const C& c) -> M { return c.*member; });
        add_function(setter_name(name), detail::make_function([member](C& c, const M& v) { c.*member = v; }));
    }
    // Lets a D pass where a B is expected.
    template <class D, class B>
    void add_base() {
        static_assert(std::is_base_of_v<B, D>, "B must be a base of D");
        void* (*down)(void*) = nullptr;
        if constexpr (std::is_polymorphic_v<B>)
            down = [](void* p) -> void* { return dynamic_cast<D*>(static_cast<B*>(p)); };
        add_base_conversion(typeid(D), typeid(B),
                            [](void* p) -> void* { return static_cast<B*>(static_cast<D*>(p)); }, down);
    }
    void add_function(const std::string& name, Ref<Function> fn);

    // ---- values and calls

    // C++ to script: numbers, bools, strings, host values (copied), host
    // pointers (boxed with their dynamic type when that type is registered).
    template <class T>
    Value box(T&& v);
    // Script to C++ as for a host function's parameter: numbers convert to
    // any arithmetic type, derived objects to their registered bases.
    template <class T>
    T convert(const Value& v);
    // Strict: integers only to integral types, bools only to bool.
    template <class T>
    T cast(const Value& v);
    // A callable of signature S that calls the script function `v`;
    // ConversionError when `v` is not a function.
    template <class S>
    std::function<S> function(const Value& v) {
        return detail::FunctionCast<S>::make(*this, v);
    }
    Value call(const Value& fn, std::vector<Value> args);
    Value call(const std::string& name, std::vector<Value> args);

    // ---- snapshots

    State state() const { return state_; }
    void set_state(State s) { state_ = std::move(s); }

    // ---- for the evaluator and the binding templates

    Symbols& symbols() { return syms_; }
    const std::string& name(Sym s) const { return syms_.name(s); }
    const Value* find_global(Sym s) const {
        return s < state_.defined.size() && state_.defined[s] ? &state_.globals[s] : nullptr;
    }
    Value* find_global(Sym s) { return s < state_.defined.size() && state_.defined[s] ? &state_.globals[s] : nullptr; }
    // A held reference: the set stays alive while it runs even if the code
    // it runs redefines the name or restores a state.
    Ref<OverloadSet> find_functions(Sym s) const {
        return s < state_.functions.size() ? state_.functions[s] : Ref<OverloadSet>();
    }
    void define_global(Sym s, Value v);
    void assign_global(Sym s, Value v);
    void define_function(Sym s, Ref<Function> fn, bool replaceSameSignature);
    Sym setter_sym(Sym member);
    Sym op_sym(Op op) const { return opSyms_[static_cast<int>(op)]; }

    Value binary(Op op, const Value& a, const Value& b);
    Value unary(Op op, const Value& a);
    // Stores into a variable: dispatches to a registered "=" when the
    // variable holds a host value, else rebinds (copying a shared host value).
    void assign(Value& slot, Value v);
    // A host value shared with another holder is copied; all else as is.
    static Value detach(Value v);
    Value run(const FuncInfo& fn, const std::vector<Value>* captured, Value* args, size_t n);
    Value call_value(const Value& callee, Value* args, size_t n);
    bool is_type(const Value& v, Sym typeName) const;

    int class_match(const std::type_info& have, const std::type_info& want) const;
    void* class_cast(const ObjectBox& box, const std::type_info& want) const;
    bool is_registered(const std::type_info& t) const;
    std::string describe(const Value& v) const;

    template <class C>
    Value box_pointer(C* p);

    struct DepthGuard {
        Engine& e;
        explicit DepthGuard(Engine& engine) : e(engine) {
            if (++e.depth_ > kMaxEvalDepth) {
                --e.depth_;
                throw EvalError(EvalError::Kind::TooDeep, "evaluation nested too deeply");
            }
        }
        ~DepthGuard() { --e.depth_; }
    };

private:
    void add_type_info(const std::type_info& t, const std::string& name);
    void add_base_conversion(const std::type_info& from, const std::type_info& to, void* (*cast)(void*),
                             void* (*down)(void*));
    // The most derived registered type that the object at `p` (of type `*t`)
    // is, found along the registered conversions; updates `t` and `p`.
    void most_derived(const std::type_info*& t, void*& p) const;
    std::string read_file(const std::string& name, bool withUsePaths);
    std::string setter_name(const std::string& member) const { return "set " + member; }
    void grow(Sym s);
    void add_standard_library();
    void* up(const std::type_info& have, void* p, const std::type_info& want, int depth, int* steps) const;

    std::vector<std::string> modulePaths_;
    std::vector<std::string> usePaths_;
    Loader loader_;
    Symbols syms_;
    State state_;
    Sym opSyms_[static_cast<int>(Op::Count)] = {};
    // The names a typed parameter gives for each kind ("int", ...), and the
    // second name of functions, interned once so a typed call compares
    // symbols instead of texts.
    Sym kindSyms_[static_cast<int>(Type::Function) + 1] = {};
    Sym functionClassSym_ = 0;
    std::vector<Sym> setterSyms_; // by member symbol; 0 until first asked
    int depth_ = 0;
};

// ============================================================ templates

namespace detail {

template <class T>
struct is_std_function : std::false_type {};
template <class S>
struct is_std_function<std::function<S>> : std::true_type {};
template <class T>
struct fn_sig;
template <class S>
struct fn_sig<std::function<S>> {
    using type = S;
};

template <class D>
constexpr Type natural_kind() {
    if constexpr (std::is_floating_point_v<D>) return Type::Double;
    else if constexpr (std::is_unsigned_v<D> && sizeof(D) >= 4) return Type::UInt;
    else return Type::Int;
}

// A number converted to D; doubles outside D's range saturate (NaN gives 0)
// rather than invoking undefined behaviour.
template <class D>
D num_cast(const Value& v) {
    switch (v.type()) {
    case Type::Int: return static_cast<D>(v.as_int());
    case Type::UInt: return static_cast<D>(v.as_uint());
    case Type::Bool: return static_cast<D>(v.as_bool());
    default: break;
    }
    const double d = v.as_double();
    if constexpr (std::is_floating_point_v<D>) {
        return static_cast<D>(d);
    } else {
        if (d != d) return D(0);
        if (d <= static_cast<double>(std::numeric_limits<D>::lowest())) return std::numeric_limits<D>::lowest();
        if (d >= static_cast<double>(std::numeric_limits<D>::max())) return std::numeric_limits<D>::max();
        return static_cast<D>(d);
    }
}

// Conversion of a script value to a host parameter declared as P.
template <class P>
struct Arg {
    using D = std::remove_cv_t<std::remove_reference_t<P>>;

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
            if (m < 0 && !b.ptr) return 3; // a null of any type passes as a null pointer
            return m;
        } else {
            static_assert(std::is_class_v<D>, "unsupported parameter type");
            if (v.type() != Type::Object) return -1;
            return e.class_match(*v.as_object()->type, typeid(D));
        }
    }

    static decltype(auto) get(Engine& e, const Value& v) {
        (void)e;
        if constexpr (std::is_same_v<D, Value>) {
            return (v);
        } else if constexpr (std::is_arithmetic_v<D>) {
            if constexpr (std::is_same_v<D, bool>) {
                if (v.type() == Type::Bool) return v.as_bool();
                return v.number() != 0;
            } else {
                return num_cast<D>(v);
            }
        } else if constexpr (std::is_enum_v<D>) {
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

template <class F, class R, class... A>
class Native final : public Function {
public:
    explicit Native(F f) : f_(std::move(f)) {}
    int match(Engine& e, const Value* args, size_t n) const override {
        if (n != sizeof...(A)) return -1;
        return match_all(e, args, std::index_sequence_for<A...>{});
    }
    Value call(Engine& e, Value* args, size_t) const override {
        return call_all(e, args, std::index_sequence_for<A...>{});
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
    static Ref<Function> make(F f) { return new Native<F, R, A...>(std::move(f)); }
};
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
    static_assert(!std::is_reference_v<R>, "a script result cannot be returned by reference");
    static std::function<R(A...)> make(Engine& e, const Value& v) {
        if (v.type() != Type::Function)
            throw ConversionError("cannot convert " + e.describe(v) + " to a function");
        Engine* engine = &e;
        Value fn = v;
        return [engine, fn](A... a) -> R {
            Value args[sizeof...(A) + 1] = {engine->box(std::forward<A>(a))...};
            Value r = fn.as_function()->invoke(*engine, args, sizeof...(A));
            if constexpr (!std::is_void_v<R>) return engine->template convert<R>(r);
            else (void)r;
        };
    }
};

} // namespace detail

template <class C>
Value Engine::box_pointer(C* p) {
    using U = std::remove_cv_t<C>;
    void* raw = const_cast<void*>(static_cast<const void*>(p));
    const std::type_info* t = &typeid(U);
    if constexpr (std::is_polymorphic_v<U>) {
        if (p) {
            const std::type_info& dyn = typeid(*p);
            if (dyn != typeid(U)) {
                if (is_registered(dyn)) {
                    t = &dyn;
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
        return Value::string(std::forward<T>(v));
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return Value::string(v ? std::string(v) : std::string());
    } else if constexpr (std::is_array_v<D>) {
        return Value::string(std::string(v));
    } else if constexpr (detail::is_std_function<D>::value) {
        if (!v) return Value();
        return Value::function(detail::make_function(D(v)).get());
    } else if constexpr (std::is_pointer_v<D>) {
        return box_pointer(v);
    } else if constexpr (std::is_copy_constructible_v<D>) {
        return Value::object(new OwnedBox<D>(std::forward<T>(v)));
    } else {
        return box_pointer(&v);
    }
}

template <class T>
T Engine::convert(const Value& v) {
    using A = detail::Arg<T>;
    if (A::match(*this, v) < 0)
        throw ConversionError("cannot convert " + describe(v) + " to the type asked for");
    try {
        return A::get(*this, v);
    } catch (const EvalError& err) {
        throw ConversionError(err.message());
    }
}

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

} // namespace chai
