// The interpreter and its host API: evaluation of texts, globals, registration
// of host types and functions, conversion of script functions to
// std::function, and state snapshots.
//
// One Engine belongs to one thread; it is not locked. Values, functions and
// std::function handlers it hands out refer to it and must not outlive it.
// Host objects registered by pointer are not owned: the host keeps them alive
// while scripts may reach them.
//
// Errors: every failure of the interpreter is a chai::Error, so of the
// standard family. A host function's exception of the standard family passes
// unchanged; one of any other type is wrapped into HostError where the script
// called the function, so a script's `try` catches it (as its message) and
// the host's catch of std::exception sees it; HostError::original() gives
// the original back. A script's own `throw` raises chai::Thrown, which is not
// of the standard family: a host that must contain every failure of a script
// catches Thrown as well.
//
// Numbers given for a host's integer parameter (or converted to an integer
// type by convert, cast, eval_as and the results of function()) never wrap:
// they clamp to the type's range, so opacity 300 reaches a byte parameter as
// 255 and -1 an unsigned one as 0. Doubles truncate toward zero first.
//
// `null` in a script is a null pointer: it passes where a host function takes
// any pointer, and calling a member on it is an EvalError (NullObject).
//
//   chai::Engine e({}, {}, loader);                  // loader may be empty
//   e.add_type<Point>("Point");                      // C++ type identity
//   e.add_constructor<Point, float, float>("Point");
//   e.add_member("x", &Point::x);                    // p.x and p.x = v
//   e.add("+", &Point::operator+);                   // operators by bare symbol
//   e.add("setPosition", &Node::setPosition);        // object is the first argument
//   e.add("Sprite.create", &Sprite::create);         // any name, dots included
//   e.add_base<Sprite, Node>();                      // a Sprite passes as a Node
//   e.add("getChildren", &Node::getChildren);        // a std::vector result is a script vector
//   e.set_global_value("node", nodePointer);
//   int state = e.eval_as<int>("getLampState(1, 2, 0.5, 1.0, 7)");
//   auto h = e.function<void(Node*, int)>(e.eval("onEvent"));
//   chai::State saved = e.state(); ... e.set_state(saved);
//
// A host includes this header only: it brings the host API and the binding
// templates (Bind.h). The syntax tree, the parser and the evaluator live in
// chai::detail behind headers a host does not include, so names such as Node
// or Block never meet the host's own.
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

#include "chai/Error.h"
#include "chai/Value.h"

namespace chai {

namespace detail {
using Sym = uint32_t;  // an interned name
class Symbols;
struct FuncInfo;
enum class Op : uint8_t;
template <class S>
struct FunctionCast;
template <class F>
Ref<Function> make_function(F f);
template <class C, class M>
class MemberGetter;
}  // namespace detail

// What one evaluation may spend: from the host's entry into script code
// (eval, eval_file, call, a callable made by function()) until it returns,
// nested entries included. Past either bound the evaluation ends with
// EvalError::Kind::OverBudget, which a script's `try` does not catch. The
// defaults leave ample room for the game's scripts (a handler or an
// animation takes some hundred steps and a few KB) while a runaway loop ends
// within a second or so.
struct Budget {
  uint64_t steps = 10'000'000;       // function calls and loop iterations
  size_t memory = size_t(64) << 20;  // bytes of strings (and vectors) made, freed ones included
};

// Reads a script file: name in, file text out.
using Loader = std::function<std::string(const std::string&)>;

// The evaluator's recursion bound: nested evaluations (calls, blocks,
// operators) deeper than this raise EvalError::Kind::TooDeep. A script
// recursion level takes three or more of these and about 1.2 KB of stack in
// an optimised build, so the bound keeps the evaluator within a few hundred
// KB: the GL thread that runs scripts may have as little as 1 MB.
constexpr int kMaxEvalDepth = 600;
namespace detail {

// All registrations of one name, tried by arity and argument types. A set
// is changed in place only while the engine's current state is its only
// holder (Engine::define_function); one held by a snapshot, a value or a
// running call stays as it is.
class OverloadSet final : public Function {
public:
  OverloadSet(Sym name, std::vector<Ref<Function>> fns) : name(name), fns(std::move(fns)) {}
  int match(Engine& e, const Value* args, size_t n) const override;
  Value call(Engine& e, Value* args, size_t n) const override;
  int arity() const override;
  Value invoke(Engine& e, Value* args, size_t n) const override;

  // The best candidate for these arguments, or null; *cost (when given) is
  // its match cost, or -1 when none fits.
  const Function* resolve(Engine& e, const Value* args, size_t n, int* cost = nullptr) const;

  const Sym name;
  std::vector<Ref<Function>> fns;
};

struct BaseConversion {
  const std::type_info* from;
  const std::type_info* to;
  void* (*cast)(void*);  // from* to to*
  void* (*down)(void*);  // to* to from* when the object is one (dynamic_cast), else null; null for
                         // a base that is not polymorphic
};

struct TypeTable {
  std::unordered_map<std::type_index, std::string> names;
  std::unordered_map<std::string, const std::type_info*> byName;
};

}  // namespace detail

// Everything a script can define or the host can register: functions,
// globals, types and base conversions, reserved words and the record of
// files run by `use`. Copying is cheap (shared, copy-on-write parts and one
// vector entry per name); the values themselves are shared, not cloned. A
// shared part is changed in place only while the engine's state is its sole
// holder, so a copy never sees what is registered after it was taken.
struct State {
  std::vector<Value> globals;                       // by symbol
  std::vector<uint8_t> defined;                     // by symbol: globals[s] is set
  std::vector<Ref<detail::OverloadSet>> functions;  // by symbol
  std::shared_ptr<const detail::TypeTable> types;
  std::shared_ptr<const std::vector<detail::BaseConversion>> bases;
  std::shared_ptr<const std::set<std::string>> reserved;
  std::set<std::string> used;
};

class Engine {
public:
  // The evaluator's names, as this class's declarations use them.
  using Sym = detail::Sym;
  using Op = detail::Op;
  using OverloadSet = detail::OverloadSet;
  using FuncInfo = detail::FuncInfo;
  using Symbols = detail::Symbols;

  // Module paths are kept for the host's record; nothing is loaded from
  // them. Use paths are prefixes tried in order for `use` (an empty list
  // tries the name as given). Without a loader, files are read from disk.
  explicit Engine(std::vector<std::string> modulePaths = {}, std::vector<std::string> usePaths = {},
                  Loader loader = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void set_loader(Loader loader) { loader_ = std::move(loader); }
  void set_budget(Budget b) { budget_ = b; }
  const Budget& budget() const { return budget_; }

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
    if constexpr (std::is_class_v<M>)
      add_function(name, Ref<Function>(new detail::MemberGetter<C, M>(member)));
    else
      add(name, [member](const C& c) -> M { return c.*member; });
    add_function(setter_name(name), detail::make_function([member](C& c, const M& v) { c.*member = v; }));
  }
  // Lets a D pass where a B is expected.
  template <class D, class B>
  void add_base() {
    static_assert(std::is_base_of_v<B, D>, "B must be a base of D");
    void* (*down)(void*) = nullptr;
    if constexpr (std::is_polymorphic_v<B>)
      down = [](void* p) -> void* { return dynamic_cast<D*>(static_cast<B*>(p)); };
    add_base_conversion(
        typeid(D), typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<D*>(p)); }, down);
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

  Symbols& symbols() { return *syms_; }
  const std::string& name(Sym s) const;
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
  // A host value or vector shared with another holder is copied; all else
  // as is.
  Value detach(Value v);
  // A deep copy of a vector (its host values and nested vectors copied),
  // charged to the budget.
  Value copy_vector(const Vector& from, int level = 0);
  // A new vector of these items, charged to the budget.
  Value make_vector(std::vector<Value> items);
  Value run(const FuncInfo& fn, const std::vector<Value>* captured, Value* args, size_t n);
  Value call_value(const Value& callee, Value* args, size_t n);
  bool is_type(const Value& v, Sym typeName) const;

  int class_match(const std::type_info& have, const std::type_info& want) const;
  void* class_cast(const ObjectBox& box, const std::type_info& want) const;
  bool is_registered(const std::type_info& t) const;
  std::string describe(const Value& v) const;

  template <class C>
  Value box_pointer(C* p);

  // Counts one step (a call, a loop iteration) and `bytes` made against the
  // budget; OverBudget past either.
  void step() {
    if (++steps_ > budget_.steps) over_budget(false);
  }
  void charge(size_t bytes) {
    if (depth_ == 0) return;  // the host's own values are not an evaluation's
    allocated_ += bytes;
    if (allocated_ > budget_.memory) over_budget(true);
  }
  // Counts work a host function does for the evaluation that called it
  // (nodes made, cells laid out) as that many steps; nothing outside an
  // evaluation. OverBudget past the bound, as step().
  void spend(uint64_t steps) {
    if (depth_ == 0) return;
    steps_ += steps;
    if (steps_ > budget_.steps) over_budget(false);
  }
  // True while script code runs (the host is inside eval, call or a
  // callable made by function()).
  bool evaluating() const { return depth_ > 0; }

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
  std::unique_ptr<Symbols> syms_;
  State state_;
  std::vector<Sym> opSyms_;  // by operator
  // The names a typed parameter gives for each kind ("int", ...), and the
  // second name of functions, interned once so a typed call compares
  // symbols instead of texts.
  Sym kindSyms_[static_cast<int>(Type::Function) + 1] = {};
  Sym functionClassSym_ = 0;
  std::vector<Sym> setterSyms_;  // by member symbol; 0 until first asked
  [[noreturn]] void over_budget(bool memory);

  int depth_ = 0;
  Budget budget_;
  uint64_t steps_ = 0;    // of the current evaluation
  size_t allocated_ = 0;  // of the current evaluation
};

}  // namespace chai

#include "chai/Bind.h"
