/*
 * Runs scripts: text is parsed into a FuncInfo, and run executes it in a frame of slots, as it
 * does for each script function called later. Names are symbols that index parallel tables of
 * globals and overload sets in state_, which snapshots share and which is therefore copied before
 * a shared part changes. Calls and operators without a built-in meaning go through
 * OverloadSet::resolve, which picks the candidate with the lowest match cost. Owned objects are
 * detached on storing, so two variables do not share one. Step and memory totals start afresh when
 * the host enters script code.
 */
#include "chai/Engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "chai/Parser.h"

namespace chai {

using namespace detail;

namespace {

// Indexed by Op, so the order must follow the enum; the assertion below checks the length alone.
// Neg and Sub share "-" and hence one symbol, and their overloads are told apart by argument
// count.
const char* const kOpNames[] = {"", "+", "-", "*", "/", "%", "==", "!=", "<", "<=", ">", ">=", "-", "!", "="};
static_assert(sizeof(kOpNames) / sizeof(kOpNames[0]) == static_cast<size_t>(Op::Count), "one name per operator");

EvalError divide_by_zero() { return EvalError(EvalError::Kind::DivideByZero, "division by zero"); }

template <class T>
Value compare(Op op, T x, T y) {
  switch (op) {
    case Op::Eq: return Value::boolean(x == y);
    case Op::Ne: return Value::boolean(x != y);
    case Op::Lt: return Value::boolean(x < y);
    case Op::Le: return Value::boolean(x <= y);
    case Op::Gt: return Value::boolean(x > y);
    case Op::Ge: return Value::boolean(x >= y);
    default: return Value();
  }
}

// Numbers: double if either is, else unsigned if either is, else int.
// Integer arithmetic wraps around; comparisons are exact across kinds.
Value arithmetic(Op op, const Value& a, const Value& b) {
  // No zero check is needed here: floating-point division by zero gives an infinity or NaN, where
  // the integer branches below throw.
  if (a.type() == Type::Double || b.type() == Type::Double) {
    const double x = a.number(), y = b.number();
    switch (op) {
      case Op::Add: return Value::real(x + y);
      case Op::Sub: return Value::real(x - y);
      case Op::Mul: return Value::real(x * y);
      case Op::Div: return Value::real(x / y);
      case Op::Mod: return Value::real(std::fmod(x, y));
      default: return compare(op, x, y);
    }
  }
  // Comparisons must come before the unsigned branch. Widened to 64 bits, -1 < 1u is true; as
  // uint32_t, -1 would be 4294967295 and the answer false.
  if (op >= Op::Eq && op <= Op::Ge) {
    const int64_t x = a.type() == Type::Int ? a.as_int() : static_cast<int64_t>(a.as_uint());
    const int64_t y = b.type() == Type::Int ? b.as_int() : static_cast<int64_t>(b.as_uint());
    return compare(op, x, y);
  }
  if (a.type() == Type::UInt || b.type() == Type::UInt) {
    const uint32_t x = a.type() == Type::Int ? static_cast<uint32_t>(a.as_int()) : a.as_uint();
    const uint32_t y = b.type() == Type::Int ? static_cast<uint32_t>(b.as_int()) : b.as_uint();
    switch (op) {
      case Op::Add: return Value::uinteger(x + y);
      case Op::Sub: return Value::uinteger(x - y);
      case Op::Mul: return Value::uinteger(x * y);
      case Op::Div:
        if (y == 0) throw divide_by_zero();
        return Value::uinteger(x / y);
      case Op::Mod:
        if (y == 0) throw divide_by_zero();
        return Value::uinteger(x % y);
      default: return Value();
    }
  }
  const int32_t x = a.as_int(), y = b.as_int();
  // Signed overflow is undefined in C++, so the sums are made on unsigned copies and converted
  // back: 2147483647 + 1 gives -2147483648.
  const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
  switch (op) {
    case Op::Add: return Value::integer(static_cast<int32_t>(ux + uy));
    case Op::Sub: return Value::integer(static_cast<int32_t>(ux - uy));
    case Op::Mul: return Value::integer(static_cast<int32_t>(ux * uy));
    case Op::Div:
      if (y == 0) throw divide_by_zero();
      // The true quotient, 2147483648, does not fit in an int and the division could trap, so the
      // wrapped result is returned directly.
      if (x == INT32_MIN && y == -1) return Value::integer(INT32_MIN);
      return Value::integer(x / y);
    case Op::Mod:
      if (y == 0) throw divide_by_zero();
      // INT32_MIN % -1 is undefined as well, and the remainder by -1 is 0 for every x.
      if (y == -1) return Value::integer(0);
      return Value::integer(x % y);
    default: return Value();
  }
}

// Reads leading digits and ignores the rest: "12abc" gives 12 and "abc" gives 0. Numbers too large
// for an int clamp to its limits.
int to_int(const std::string& s) {
  const long v = std::strtol(s.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

}  // namespace

// ------------------------------------------------------------ functions

const Function* OverloadSet::resolve(Engine& e, const Value* args, size_t n, int* cost) const {
  const Function* best = nullptr;
  int bestCost = INT_MAX;
  for (const auto& f : fns) {
    const int c = f->match(e, args, n);
    if (c >= 0 && c < bestCost) {
      best = f.get();
      bestCost = c;
      if (c == 0) break;
    }
  }
  if (cost) *cost = best ? bestCost : -1;
  return best;
}

int OverloadSet::match(Engine& e, const Value* args, size_t n) const {
  int cost = -1;
  resolve(e, args, n, &cost);
  return cost;
}

// The arity shared by all members, or -1 when they differ or the set is empty.
int OverloadSet::arity() const {
  int a = fns.empty() ? -1 : fns.front()->arity();
  for (const auto& f : fns)
    if (f->arity() != a) return -1;
  return a;
}

Value OverloadSet::call(Engine& e, Value* args, size_t n) const { return invoke(e, args, n); }

Value OverloadSet::invoke(Engine& e, Value* args, size_t n) const {
  if (const Function* f = resolve(e, args, n)) return f->call(e, args, n);
  bool arityFits = false;
  // An unknown arity, below 0, counts as fitting. If f takes one int, f(1, 2) is reported as
  // WrongArity, while f("x") goes on to NoMatchingOverload with the argument types listed.
  for (const auto& f : fns) arityFits = arityFits || f->arity() < 0 || static_cast<size_t>(f->arity()) == n;
  if (!arityFits)
    throw EvalError(EvalError::Kind::WrongArity,
                    "'" + e.name(name) + "' does not take " + std::to_string(n) + " arguments");
  std::string types;
  for (size_t i = 0; i < n; ++i) types += (i ? ", " : "") + e.describe(args[i]);
  throw EvalError(EvalError::Kind::NoMatchingOverload, "no overload of '" + e.name(name) + "' accepts (" + types + ")");
}

ScriptFunction::ScriptFunction(std::shared_ptr<const FuncInfo> info_, std::vector<Value> captured_)
    : info(std::move(info_)), captured(std::move(captured_)) {
  // A lambda that captures a lambda of nesting 3 gets nesting 4; one that captures no script
  // function stays at 1.
  for (const Value& v : captured)
    if (v.type() == Type::Function)
      if (const auto* sf = dynamic_cast<const ScriptFunction*>(v.as_function()))
        nesting = std::max(nesting, sf->nesting + 1);
}

int ScriptFunction::match(Engine& e, const Value* args, size_t n) const {
  if (n != info->paramTypes.size()) return -1;
  int cost = 0;
  for (size_t i = 0; i < n; ++i) {
    const Sym t = info->paramTypes[i];
    // An untyped parameter costs 1 and a matching typed one 0, so with both f(x) and f(int x)
    // defined, f(3) runs the typed one.
    if (t == 0)
      ++cost;
    else if (!e.is_type(args[i], t))
      return -1;
  }
  return cost;
}

Value ScriptFunction::call(Engine& e, Value* args, size_t n) const { return e.run(*info, &captured, args, n); }

// ------------------------------------------------------------ engine

Engine::Engine(std::vector<std::string> modulePaths, std::vector<std::string> usePaths, Loader loader)
    : modulePaths_(std::move(modulePaths)),
      usePaths_(std::move(usePaths)),
      loader_(std::move(loader)),
      syms_(std::make_unique<Symbols>()),
      opSyms_(static_cast<size_t>(Op::Count), 0) {
  // Must be the first name interned so that it receives symbol 0; typeless parameters and the
  // empty entries of setterSyms_ rely on no real name having it.
  syms_->intern("");  // symbol 0 stands for "none" (an untyped parameter)
  for (int i = 1; i < static_cast<int>(Op::Count); ++i) opSyms_[i] = syms_->intern(kOpNames[i]);
  // With the kind names interned ahead, is_type can compare symbols for plain values without
  // touching strings.
  for (int i = 0; i <= static_cast<int>(Type::Function); ++i)
    kindSyms_[i] = syms_->intern(type_name(static_cast<Type>(i)));
  functionClassSym_ = syms_->intern("Function");
  state_.types = std::make_shared<TypeTable>();
  state_.bases = std::make_shared<std::vector<BaseConversion>>();
  static const char* const kReserved[] = {"var",   "auto",   "global", "def",      "fun",     "if",    "else",  "while",
                                          "for",   "return", "break",  "continue", "try",     "catch", "throw", "true",
                                          "false", "null",   "attr",   "class",    "finally", "_"};
  state_.reserved = std::make_shared<std::set<std::string>>(std::begin(kReserved), std::end(kReserved));
  // Comes last because add_type_info and add_base_conversion write through the tables created
  // above.
  add_standard_library();
}

Engine::~Engine() = default;

const std::string& Engine::name(Sym s) const { return syms_->name(s); }

void Engine::add_standard_library() {
  add("to_string", [](const Value& v) { return to_display(v); });
  add("size", [](const std::string& s) { return static_cast<int>(std::min<size_t>(s.size(), INT_MAX)); });
  // A double parameter accepts the other number kinds too. The cast saturates: 1e10 gives
  // 2147483647 and NaN gives 0.
  add("to_int", [](double d) { return detail::num_cast<int>(Value::real(d)); });
  add("to_int", [](const std::string& s) { return to_int(s); });
  add("to_double", [](double d) { return d; });
  add("to_double", [](const std::string& s) { return std::strtod(s.c_str(), nullptr); });
  // Negating as unsigned avoids signed overflow; abs of the lowest int wraps and stays the lowest
  // int.
  add("abs", [](int i) { return i < 0 ? static_cast<int>(0u - static_cast<unsigned>(i)) : i; });
  add("abs", [](double d) { return std::fabs(d); });
  add("min", [](int a, int b) { return std::min(a, b); });
  // Mixed arguments land here: for min(1, 2.5) the int overload costs 0 + 2 and this one 1 + 0, so
  // the fraction is kept.
  add("min", [](double a, double b) { return std::min(a, b); });
  add("max", [](int a, int b) { return std::max(a, b); });
  add("max", [](double a, double b) { return std::max(a, b); });
  add("floor", [](double d) { return std::floor(d); });
  add("use", [this](const std::string& file) { return use(file); });
  add_type<Vector>("Vector");
  add("size", [](const Vector& v) { return static_cast<int>(std::min<size_t>(v.items.size(), INT_MAX)); });
  add("empty", [](const Vector& v) { return v.items.empty(); });
  add("push_back", [this](Vector& v, const Value& item) {
    charge(sizeof(Value));
    // The item is detached before it is stored, so pushing a vector onto itself adds a copy and
    // does not make a cycle.
    v.items.push_back(detach(item));
  });
}

Value Engine::eval(std::string_view text, const std::string& source) {
  // The whole text is parsed before the first statement runs, so a syntax error leaves the globals
  // and functions as they were. Names interned on the way stay.
  std::shared_ptr<FuncInfo> fn = parse(text, source, *syms_);
  return run(*fn, nullptr, nullptr, 0);
}

std::string Engine::read_file(const std::string& name, bool withUsePaths) {
  static const std::vector<std::string> kNoPrefix{""};
  const auto& prefixes = withUsePaths && !usePaths_.empty() ? usePaths_ : kNoPrefix;
  for (const auto& prefix : prefixes) {
    // The prefix is joined as it stands, so a directory needs its own trailing separator: "lib"
    // and "a.chai" make "liba.chai".
    const std::string path = prefix + name;
    // When a loader is set, the disk is not tried. An exception other than FileNotFound leaves the
    // search at once.
    if (loader_) {
      try {
        return loader_(path);
      } catch (const FileNotFound&) {
        continue;  // a loader says "missing" this way; try the next prefix
      }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  throw FileNotFound(name);
}

// Unlike use, this ignores the use paths and keeps no record, so the file runs on each call.
Value Engine::eval_file(const std::string& name) { return eval(read_file(name, false), name); }

// Files are remembered under the name as written, so two spellings of one path run twice. Reading
// comes before recording, so a file that was not found can be asked for again, while one that
// throws as it runs stays recorded.
Value Engine::use(const std::string& name) {
  if (state_.used.count(name)) return Value();
  std::string text = read_file(name, true);
  state_.used.insert(name);  // before running: a file that uses itself runs once
  return eval(text, name);
}

// Makes symbol s a valid index into the three parallel tables, which must keep the same length.
// Growing can move their entries, so a reference into them must not be used after a call that may
// define something. With 600 entries at full capacity and 701 symbols, the length becomes 701 and
// the room 1200.
void Engine::grow(Sym s) {
  if (s >= state_.functions.size()) {
    const size_t n = std::max<size_t>(syms_->size(), s + 1);
    // Room grows geometrically: registrations intern names one at a
    // time, and a state restored from a snapshot has no spare room. The
    // sizes stay exact, so a snapshot copies no unused entries.
    if (n > state_.functions.capacity()) {
      const size_t room = std::max(n, state_.functions.capacity() * 2);
      state_.globals.reserve(room);
      state_.defined.reserve(room);
      state_.functions.reserve(room);
    }
    state_.globals.resize(n);
    state_.defined.resize(n, 0);
    state_.functions.resize(n);
  }
}

void Engine::set_global(const std::string& name, Value v) {
  if (state_.reserved->count(name)) throw NamingError("reserved word: \"" + name + "\"");
  if (name.find("::") != std::string::npos) throw NamingError("name contains \"::\": \"" + name + "\"");
  // This replaces the old value outright; a registered "=" is used by assign_global and not here.
  define_global(syms_->intern(name), std::move(v));
}

// An unknown name and a global holding an empty Value both come back as an empty Value. Asking
// also interns the name.
Value Engine::get_global(const std::string& name) {
  const Value* g = find_global(syms_->intern(name));
  return g ? *g : Value();
}

void Engine::define_global(Sym s, Value v) {
  grow(s);
  state_.globals[s] = std::move(v);
  // The flag is what tells a global that holds an empty Value from one that was never defined.
  state_.defined[s] = 1;
}

void Engine::assign_global(Sym s, Value v) {
  if (!find_global(s))
    throw EvalError(EvalError::Kind::UnknownName, "assignment to unknown variable '" + name(s) + "'");
  // A registered "=" writes the object in place; the reference into the
  // globals is not used after it runs.
  assign(state_.globals[s], std::move(v));
}

void Engine::add_function(const std::string& name, Ref<Function> fn) {
  define_function(syms_->intern(name), std::move(fn), false);
}

void Engine::define_function(Sym s, Ref<Function> fn, bool replaceSameSignature) {
  grow(s);
  Ref<OverloadSet>& slot = state_.functions[s];
  // Only the current state holds the set: no snapshot, value or running
  // call can see it change, so it grows in place instead of being rebuilt.
  if (!slot || slot->refs != 1) {
    std::vector<Ref<Function>> fns;
    // Copies the references, not the functions, so the old set keeps serving whoever still holds
    // it.
    if (slot) fns = slot->fns;
    slot = Ref<OverloadSet>(new OverloadSet(s, std::move(fns)));
  }
  std::vector<Ref<Function>>& fns = slot->fns;
  // With this set, fn must be a ScriptFunction, as the static_cast below is unchecked. A script
  // function with the same parameter types is dropped first, so a repeated definition replaces the
  // earlier one; host functions stay, and so do overloads with other types.
  if (replaceSameSignature) {
    const auto* added = static_cast<const ScriptFunction*>(fn.get());
    fns.erase(std::remove_if(fns.begin(), fns.end(),
                             [added](const Ref<Function>& f) {
                               const auto* sf = dynamic_cast<const ScriptFunction*>(f.get());
                               return sf && sf->info->paramTypes == added->info->paramTypes;
                             }),
              fns.end());
  }
  fns.push_back(std::move(fn));
}

// Caches the symbol of a member's setter so that its name is built once. An entry of 0 means not
// looked up yet. Symbols stay valid across snapshots, so the cache does not have to follow the
// state.
Sym Engine::setter_sym(Sym member) {
  if (member >= setterSyms_.size()) setterSyms_.resize(member + 1, 0);
  if (setterSyms_[member] == 0) {
    const Sym s = syms_->intern(setter_name(name(member)));
    setterSyms_[member] = s;
  }
  return setterSyms_[member];
}

namespace {

// The part of the state to change: itself while the state is its sole
// holder, else a fresh copy the state takes over, so snapshots sharing the
// old one keep it unchanged. Parts are made non-const (make_shared of T), so
// writing through the const pointer is sound.
template <class T>
T& writable(std::shared_ptr<const T>& part) {
  if (part.use_count() != 1) part = std::make_shared<T>(*part);
  return const_cast<T&>(*part);
}

}  // namespace

void Engine::add_type_info(const std::type_info& t, const std::string& name) {
  TypeTable& table = writable(state_.types);
  // Registering a class again under a second name changes what describe prints, while both names
  // still find the type. The table can keep &t because type_info objects live as long as the
  // program.
  table.names[std::type_index(t)] = name;
  table.byName[name] = &t;
}

void Engine::add_base_conversion(const std::type_info& from, const std::type_info& to, void* (*cast)(void*),
                                 void* (*down)(void*)) {
  writable(state_.bases).push_back({&from, &to, cast, down});
}

// Moves t and p together from a base class to the most derived registered class the object really
// has. If no step succeeds, both stay as they were.
void Engine::most_derived(const std::type_info*& t, void*& p) const {
  // Each step goes one registered derivation down; hierarchies are
  // acyclic, so this ends, bounded like the upward search.
  for (int depth = 0; depth <= 16; ++depth) {
    bool stepped = false;
    for (const auto& b : *state_.bases) {
      if (*b.to != *t || !b.down) continue;
      // A null result means the object is not of this derived class, so the search goes on with
      // the next conversion.
      if (void* q = b.down(p)) {
        t = b.from;
        p = q;
        stepped = true;
        break;
      }
    }
    if (!stepped) return;
  }
}

bool Engine::is_registered(const std::type_info& t) const { return state_.types->names.count(std::type_index(t)) > 0; }

// Depth-first search along registered base conversions; applies the casts
// on the way when `p` is not null. Bounded: class hierarchies are shallow.
void* Engine::up(const std::type_info& have, void* p, const std::type_info& want, int depth, int* steps) const {
  if (depth > 16) return nullptr;
  for (const auto& b : *state_.bases) {
    if (*b.from != have) continue;
    void* q = p ? b.cast(p) : nullptr;
    if (*b.to == want) {
      *steps = depth + 1;
      // When p is null the caller asks just whether a path exists, so a non-null marker stands for
      // yes. It must not be dereferenced; class_cast avoids it by returning early for null boxes.
      return q ? q : reinterpret_cast<void*>(1);
    }
    if (void* r = up(*b.to, q, want, depth + 1, steps)) return r;
  }
  return nullptr;
}

// The cost is the number of base steps: if C derives from B and B from A, a C passed as A costs 2
// and as B costs 1, so the nearer overload wins.
int Engine::class_match(const std::type_info& have, const std::type_info& want) const {
  if (have == want) return 0;
  int steps = 0;
  return up(have, nullptr, want, 0, &steps) ? steps : -1;
}

void* Engine::class_cast(const ObjectBox& box, const std::type_info& want) const {
  if (!box.ptr || *box.type == want) return box.ptr;
  int steps = 0;
  return up(*box.type, box.ptr, want, 0, &steps);
}

std::string Engine::describe(const Value& v) const {
  if (v.type() != Type::Object) return type_name(v.type());
  const ObjectBox& b = *v.as_object();
  if (*b.type == typeid(std::nullptr_t)) return "null";
  auto it = state_.types->names.find(std::type_index(*b.type));
  const std::string name = it != state_.types->names.end() ? it->second : std::string("unregistered type");
  return b.ptr ? name : "null " + name;
}

bool Engine::is_type(const Value& v, Sym typeName) const {
  switch (v.type()) {
    case Type::Object: {
      // The name is looked up at each call, so a parameter type may be registered after the
      // function that uses it was defined. An object of a derived class is accepted for a
      // registered base.
      auto it = state_.types->byName.find(name(typeName));
      return it != state_.types->byName.end() && class_match(*v.as_object()->type, *it->second) >= 0;
    }
    case Type::Function:
      return typeName == kindSyms_[static_cast<int>(Type::Function)] || typeName == functionClassSym_;
    // Plain kinds must match exactly: an Int does not pass for a parameter typed as double,
    // although host functions would convert it.
    default: return typeName == kindSyms_[static_cast<int>(v.type())];
  }
}

// ------------------------------------------------------------ evaluation

Value Engine::detach(Value v) {
  // Copies when the box aliases another object, or owns one that someone else also holds. A fresh
  // temporary with a single holder is kept as it is, which is why callers should move values in:
  // an extra copy of the Value raises the count and forces a clone.
  if (v.type() == Type::Object && (v.as_object()->aliases() || (v.share_count() > 1 && v.as_object()->owns()))) {
    if (const Vector* items = vector_of(v)) return copy_vector(*items);
    return Value::object(v.as_object()->clone());
  }
  return v;
}

// Makes no charge against the memory budget; the callers that build vectors do so before
// allocating.
Value Engine::make_vector(std::vector<Value> items) {
  Vector v;
  v.items = std::move(items);
  return Value::object(new OwnedBox<Vector>(std::move(v)));
}

Value Engine::copy_vector(const Vector& from, int level) {
  // The copy recurses into nested vectors; past this depth it refuses
  // rather than risk the stack.
  constexpr int kMaxCopyNesting = 200;
  if (level > kMaxCopyNesting) throw EvalError(EvalError::Kind::TooDeep, "vectors nested too deeply to copy");
  charge(from.items.size() * sizeof(Value));
  std::vector<Value> items;
  items.reserve(from.items.size());
  for (const Value& x : from.items) {
    if (const Vector* inner = vector_of(x))
      items.push_back(copy_vector(*inner, level + 1));
    else if (x.type() == Type::Object && x.as_object()->owns())
      items.push_back(Value::object(x.as_object()->clone()));
    else
      items.push_back(x);
  }
  return make_vector(std::move(items));
}

void Engine::assign(Value& slot, Value v) {
  if (slot.type() == Type::Object && slot.as_object()->owns()) {
    if (const Ref<OverloadSet> set = find_functions(op_sym(Op::Assign))) {
      // Passes a copy of v, so that v can still be moved below when no overload fits. The array is
      // gone by then, and its extra references do not make detach copy.
      Value args[2] = {slot, v};
      if (const Function* f = set->resolve(*this, args, 2)) {
        f->call(*this, args, 2);
        return;
      }
    }
  }
  slot = detach(std::move(v));
}

Value Engine::binary(Op op, const Value& a, const Value& b) {
  // The built-in cases come first, so an overload registered for two numbers is not reached. Two
  // strings get here for + and comparisons; with another operator they fall through to the
  // overloads.
  if (a.is_number() && b.is_number()) return arithmetic(op, a, b);
  if (a.type() == Type::String && b.type() == Type::String) {
    const std::string& x = a.as_string();
    const std::string& y = b.as_string();
    if (op == Op::Add) {
      charge(x.size() + y.size());
      return Value::string(x + y);
    }
    if (op >= Op::Eq && op <= Op::Ge) return compare(op, x, y);
  }
  if (a.type() == Type::Bool && b.type() == Type::Bool && (op == Op::Eq || op == Op::Ne))
    return Value::boolean((a.as_bool() == b.as_bool()) == (op == Op::Eq));
  // Holding the Ref keeps the set and the chosen function alive even if the call redefines this
  // operator: define_function sees the second holder and builds a new set.
  if (const Ref<OverloadSet> set = find_functions(op_sym(op))) {
    Value args[2] = {a, b};
    if (const Function* f = set->resolve(*this, args, 2)) return f->call(*this, args, 2);
  }
  throw EvalError(EvalError::Kind::NoMatchingOverload, std::string("no operator ") + kOpNames[static_cast<int>(op)] +
                                                           " for (" + describe(a) + ", " + describe(b) + ")");
}

Value Engine::unary(Op op, const Value& a) {
  if (op == Op::Not) {
    if (a.type() != Type::Bool) throw EvalError(EvalError::Kind::BadType, "'!' needs a bool, not " + describe(a));
    return Value::boolean(!a.as_bool());
  }
  switch (a.type()) {
    // Subtracting from 0 as unsigned wraps without undefined behaviour, so the lowest int stays
    // the lowest int and -(1u) is 4294967295.
    case Type::Int: return Value::integer(static_cast<int32_t>(0u - static_cast<uint32_t>(a.as_int())));
    case Type::UInt: return Value::uinteger(0u - a.as_uint());
    case Type::Double: return Value::real(-a.as_double());
    default: break;
  }
  if (const Ref<OverloadSet> set = find_functions(op_sym(Op::Neg))) {
    Value args[1] = {a};
    if (const Function* f = set->resolve(*this, args, 1)) return f->call(*this, args, 1);
  }
  throw EvalError(EvalError::Kind::NoMatchingOverload, "no operator - for " + describe(a));
}

[[noreturn]] void Engine::over_budget(bool memory) {
  if (memory)
    throw EvalError(EvalError::Kind::OverBudget,
                    "evaluation made more than its budget of " + std::to_string(budget_.memory) + " bytes");
  throw EvalError(EvalError::Kind::OverBudget,
                  "evaluation took more than its budget of " + std::to_string(budget_.steps) + " steps");
}

Value Engine::run(const FuncInfo& fn, const std::vector<Value>* captured, Value* args, size_t n) {
  // Nested calls, callbacks through the host and files pulled in by use run with depth_ above 0,
  // so they add to the totals of the evaluation they belong to.
  if (depth_ == 0) {  // the host enters script code: a new evaluation
    steps_ = 0;
    allocated_ = 0;
  }
  step();
  DepthGuard guard(*this);
  constexpr int kInline = 16;
  Value inlineSlots[kInline];
  std::vector<Value> heapSlots;
  Value* slots = inlineSlots;
  // Frames of up to 16 slots live on the C++ stack and need no allocation; a function with 17 goes
  // to the heap.
  if (fn.slots > kInline) {
    heapSlots.resize(static_cast<size_t>(fn.slots));
    slots = heapSlots.data();
  }
  // Moves the arguments out, so the caller's array is spent afterwards. Parameters take the first
  // slots, and n must not exceed fn.slots; match has already compared n with the parameter count.
  for (size_t i = 0; i < n; ++i) slots[i] = std::move(args[i]);
  if (captured)
    for (size_t i = 0; i < fn.captures.size(); ++i) {
      // A captured vector is the function's own: each call works on a
      // copy, so nothing the call stores can come to hold the function.
      const Value& held = (*captured)[i];
      const Vector* items = vector_of(held);
      slots[fn.captures[i].inner] = items ? copy_vector(*items) : held;
    }
  Ctx c{*this, slots, &fn, Value()};
  // The first statement that does not end normally stops the body. The result is whatever was left
  // in c.ret, an empty Value if nothing was.
  for (const auto& s : fn.body)
    if (s->exec(c) != Flow::Normal) break;
  return std::move(c.ret);
}

Value Engine::call_value(const Value& callee, Value* args, size_t n) {
  if (callee.type() != Type::Function)
    throw EvalError(EvalError::Kind::BadType, "cannot call a value of type " + describe(callee));
  return callee.as_function()->invoke(*this, args, n);
}

// Takes args by value because run moves the values out of the array.
Value Engine::call(const Value& fn, std::vector<Value> args) { return call_value(fn, args.data(), args.size()); }

Value Engine::call(const std::string& name, std::vector<Value> args) {
  const Sym s = syms_->intern(name);
  // Functions take precedence over a global of the same name. The Ref keeps the set alive if the
  // called code redefines it.
  if (const Ref<OverloadSet> set = find_functions(s)) return set->invoke(*this, args.data(), args.size());
  if (const Value* g = find_global(s)) {
    // A copy is needed because the called code may assign this global or define new ones, and g
    // would then point at a replaced or moved entry.
    const Value callee = *g;
    return call_value(callee, args.data(), args.size());
  }
  throw EvalError(EvalError::Kind::UnknownName, "unknown function '" + name + "'");
}

}  // namespace chai
