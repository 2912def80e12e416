// The evaluator: one eval/exec per syntax node.
#include "chai/Ast.h"

namespace chai {
namespace detail {

// Numbers are handed out in order of first use, so a Sym is also the index of its text in names_.
// A repeated name gets the number it had before, which lets names be compared as numbers.
Sym Symbols::intern(std::string_view name) {
  auto it = ids_.find(name);
  if (it != ids_.end()) return it->second;
  const Sym s = static_cast<Sym>(names_.size());
  names_.emplace_back(name);
  // Keyed from the stored copy, since the caller's `name` is a view whose text may be gone after
  // the call.
  ids_.emplace(names_.back(), s);
  return s;
}

namespace {

using Kind = EvalError::Kind;

// Arguments of one call, on the stack for the usual few.
class ArgBuf {
public:
  ArgBuf(Ctx& c, const std::vector<ExprPtr>& args, const Value* first = nullptr) {
    // n_ counts the receiver too and must be settled before data() is called, because data() picks
    // the storage from it: a method call with 5 arguments makes 6 values and stays inline, one
    // with 6 makes 7 and uses the heap.
    n_ = args.size() + (first ? 1 : 0);
    if (n_ > kInline) heap_.resize(n_);
    Value* out = data();
    if (first) *out++ = *first;
    for (const auto& a : args) *out++ = a->eval(c);
  }
  Value* data() { return n_ > kInline ? heap_.data() : inline_; }
  size_t size() const { return n_; }

private:
  static constexpr size_t kInline = 6;
  Value inline_[kInline];
  std::vector<Value> heap_;
  size_t n_;
};

[[noreturn]] void unknown(Ctx& c, Sym s) { throw EvalError(Kind::UnknownName, "unknown name '" + c.e.name(s) + "'"); }

// No value but a bool counts as a condition: `if (1)` raises BadType instead of being taken as
// true.
bool truth(Ctx& c, const Expr& e) {
  const Value v = e.eval(c);
  if (v.type() != Type::Bool) throw EvalError(Kind::BadType, "condition is " + c.e.describe(v) + ", not bool");
  return v.as_bool();
}

// `obj.f(args)`: calls f with obj first.
Value call_method(Ctx& c, const Value& obj, Sym f, const std::vector<ExprPtr>& args) {
  // Tested before the name is looked up and before the arguments run, so a call on a null object
  // leaves no side effects of its arguments.
  if (obj.type() == Type::Object && !obj.as_object()->ptr)
    throw EvalError(Kind::NullObject, "'" + c.e.name(f) + "' called on " + c.e.describe(obj));
  const Ref<OverloadSet> set = c.e.find_functions(f);
  if (!set) unknown(c, f);
  ArgBuf a(c, args, &obj);
  return set->invoke(c.e, a.data(), a.size());
}

// Adds the position of the failing statement to an error that has none.
template <class F>
auto located(Ctx& c, const Node& n, F&& body) -> decltype(body()) {
  // Nested statements wrap their own errors, so the innermost one sets the position and the outer
  // ones, finding located() true, leave it alone. `throw;` passes on the same object with its own
  // type, which Try::exec needs to tell the kinds apart.
  try {
    return body();
  } catch (Error& err) {
    if (!err.located()) err.locate(*c.fn->source, n.line, n.column);
    throw;
  }
}

// A statement's condition, its errors located at the statement.
bool condition(Ctx& c, const Node& n, const Expr& cond) {
  return located(c, n, [&] { return truth(c, cond); });
}

// The item `at` of the vector `obj`, raising for what is no vector or no
// index in it. The reference holds until the vector changes.
Value& element(Ctx& c, const Value& obj, const Value& at) {
  Vector* v = vector_of(obj);
  if (!v) throw EvalError(Kind::BadType, "cannot index " + c.e.describe(obj));
  if (at.type() != Type::Int && at.type() != Type::UInt)
    throw EvalError(Kind::BadType, "index is " + c.e.describe(at) + ", not an integer");
  // 64 bits hold both kinds unchanged: a UInt of 4294967295 stays a large index and fails the
  // range test, where a 32-bit cast would make it -1.
  const int64_t i = at.type() == Type::Int ? at.as_int() : static_cast<int64_t>(at.as_uint());
  if (i < 0 || static_cast<uint64_t>(i) >= v->items.size())
    throw EvalError(Kind::OutOfRange,
                    "index " + std::to_string(i) + " out of range for a vector of " + std::to_string(v->items.size()));
  return v->items[static_cast<size_t>(i)];
}

// The argument list of a member read, which passes only the object.
const std::vector<ExprPtr> kNoArgs;

}  // namespace

// ------------------------------------------------------------ expressions

Value LocalGet::eval(Ctx& c) const { return c.slots[slot]; }

Value NameGet::eval(Ctx& c) const {
  // A global variable hides a function of the same name when the name is read; CallName::eval
  // looks in the opposite order.
  if (const Value* g = c.e.find_global(sym)) return *g;
  if (Ref<OverloadSet> f = c.e.find_functions(sym)) return Value::function(f.get());
  unknown(c, sym);
}

Value DottedGet::eval(Ctx& c) const {
  if (const Value* g = c.e.find_global(object)) {
    return call_method(c, *g, member, kNoArgs);
  }
  if (Ref<OverloadSet> f = c.e.find_functions(full)) return Value::function(f.get());
  // With x undefined, `x.size` reports 'x' if a function named size exists, since the object is
  // then what is missing, and 'x.size' if not.
  unknown(c, c.e.find_functions(member) ? object : full);
}

Value MemberGet::eval(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  return call_method(c, object->eval(c), member, kNoArgs);
}

Value Call::eval(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  const Value f = callee->eval(c);
  ArgBuf a(c, args);
  return c.e.call_value(f, a.data(), a.size());
}

Value CallName::eval(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  // The arguments run before the name is looked up, so a function or global they define is found,
  // and an unknown name is reported only after their effects.
  ArgBuf a(c, args);
  if (Ref<OverloadSet> f = c.e.find_functions(sym)) return f->invoke(c.e, a.data(), a.size());
  if (const Value* g = c.e.find_global(sym)) {
    const Value callee = *g;  // held: the call may reassign the global
    return c.e.call_value(callee, a.data(), a.size());
  }
  unknown(c, sym);
}

Value CallMethod::eval(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  return call_method(c, object->eval(c), sym, args);
}

Value CallDotted::eval(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  // A global wins over a function whose name is the whole dotted text: once a global `a` exists,
  // `a.b()` calls b with a as first argument, not 'a.b'.
  if (const Value* g = c.e.find_global(object)) {
    const Value obj = *g;
    return call_method(c, obj, member, args);
  }
  const Ref<OverloadSet> f = c.e.find_functions(full);
  if (!f) unknown(c, full);
  ArgBuf a(c, args);
  return f->invoke(c.e, a.data(), a.size());
}

Value VectorLiteral::eval(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  c.e.charge(items.size() * sizeof(Value));
  std::vector<Value> made;
  made.reserve(items.size());
  for (const auto& item : items) made.push_back(c.e.detach(item->eval(c)));
  return c.e.make_vector(std::move(made));
}

Value Index::eval(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  const Value obj = object->eval(c);
  const Value at = index->eval(c);
  return element(c, obj, at);
}

Value Binary::eval(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  const Value a = left->eval(c);
  const Value b = right->eval(c);
  // Only add, subtract and the comparisons of two Ints are done here; other operators go to
  // Engine::binary. The arithmetic goes through uint32_t because signed overflow is undefined in
  // C++: 2147483647 + 1 wraps to -2147483648.
  if (a.type() == Type::Int && b.type() == Type::Int) {
    const int32_t x = a.as_int(), y = b.as_int();
    switch (op) {
      case Op::Add: return Value::integer(static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y)));
      case Op::Sub: return Value::integer(static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(y)));
      case Op::Lt: return Value::boolean(x < y);
      case Op::Le: return Value::boolean(x <= y);
      case Op::Gt: return Value::boolean(x > y);
      case Op::Ge: return Value::boolean(x >= y);
      case Op::Eq: return Value::boolean(x == y);
      case Op::Ne: return Value::boolean(x != y);
      default: break;
    }
  }
  return c.e.binary(op, a, b);
}

Value Logical::eval(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  const bool l = truth(c, *left);
  // When the left side settles the result, the right side is neither evaluated nor type-checked:
  // `false && 1` is false, while `true && 1` raises BadType.
  if (isAnd ? !l : l) return Value::boolean(l);
  return Value::boolean(truth(c, *right));
}

Value Unary::eval(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  return c.e.unary(op, operand->eval(c));
}

// `a op= b` with the common int case inline.
Value combine(Ctx& c, Op op, const Value& a, const Value& b) {
  if (a.type() == Type::Int && b.type() == Type::Int) {
    const uint32_t x = static_cast<uint32_t>(a.as_int()), y = static_cast<uint32_t>(b.as_int());
    if (op == Op::Add) return Value::integer(static_cast<int32_t>(x + y));
    if (op == Op::Sub) return Value::integer(static_cast<int32_t>(x - y));
  }
  return c.e.binary(op, a, b);
}

// Each target evaluates its right side before it reads the old value for `op=`. With x at 1, `x +=
// (x = 5)` therefore gives 10, both sides seeing 5, while `x + (x = 5)` gives 6.
Value Assign::eval(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  switch (target) {
    case Target::Local: {
      Value v = value->eval(c);
      Value& dst = c.slots[slot];
      if (op != Op::None) v = combine(c, op, dst, v);
      if (dst.type() != Type::Object && v.type() != Type::Object)
        dst = std::move(v);
      else
        c.e.assign(dst, std::move(v));
      return dst;
    }
    case Target::Global: {
      // The globals may move while host code runs (a new global grows
      // them), so each step looks its variable up again.
      Value v = value->eval(c);
      const Value* cur = c.e.find_global(sym);
      // Assignment never creates a variable: with no global y, `y = 1` raises, though its right
      // side has already run.
      if (!cur) throw EvalError(Kind::UnknownName, "assignment to unknown variable '" + c.e.name(sym) + "'");
      if (op != Op::None) {
        const Value old = *cur;
        v = combine(c, op, old, v);
      }
      Value* dst = c.e.find_global(sym);
      if (dst->type() != Type::Object && v.type() != Type::Object) {
        *dst = std::move(v);
        return *dst;
      }
      c.e.assign_global(sym, std::move(v));
      return *c.e.find_global(sym);
    }
    case Target::Member: {
      const Value obj = object->eval(c);
      Value v = value->eval(c);
      // A compound assignment reads through the function named like the member and writes through
      // the setter: with p.x at 3, `p.x += 2` calls x(p), gets 5 from the addition, then calls the
      // setter with p and 5. The expression's value is that 5, not a fresh read of the member.
      if (op != Op::None) v = c.e.binary(op, call_method(c, obj, sym, kNoArgs), v);
      if (obj.type() == Type::Object && !obj.as_object()->ptr)
        throw EvalError(Kind::NullObject, "member '" + c.e.name(sym) + "' set on " + c.e.describe(obj));
      const Sym setter = c.e.setter_sym(sym);
      const Ref<OverloadSet> set = c.e.find_functions(setter);
      if (!set) throw EvalError(Kind::UnknownName, "no member '" + c.e.name(sym) + "' to assign");
      Value args[2] = {obj, v};
      set->invoke(c.e, args, 2);
      return v;
    }
    case Target::Element: {
      // The vector may change while the value is worked out, so the item
      // is looked up again before each use.
      const Value obj = object->eval(c);
      // Object and index are evaluated once even for `op=`, so `v[f()] += 1` calls f a single
      // time.
      const Value at = index->eval(c);
      Value v = value->eval(c);
      if (op != Op::None) {
        const Value old = element(c, obj, at);
        v = combine(c, op, old, v);
      }
      c.e.assign(element(c, obj, at), std::move(v));
      return element(c, obj, at);
    }
  }
  return Value();
}

Value Lambda::eval(Ctx& c) const {
  std::vector<Value> captured;
  captured.reserve(fn->captures.size());
  // The outer slots are read once, when the `fun` expression runs, in the order of fn->captures,
  // so captured[i] belongs to captures[i].
  for (const auto& cap : fn->captures) captured.push_back(c.e.detach(c.slots[cap.outer]));
  Ref<ScriptFunction> f(new ScriptFunction(fn, std::move(captured)));
  if (f->nesting > kMaxClosureNesting) throw EvalError(Kind::TooDeep, "lambdas captured inside each other too deeply");
  return Value::function(f.get());
}

// ------------------------------------------------------------ statements

Flow ExprStmt::exec(Ctx& c) const {
  return located(c, *this, [&] {
    Value v = expr->eval(c);
    // The parser marks the last statement of a body as tail; its value leaves through c.ret as if
    // by `return`.
    if (!tail) return Flow::Normal;
    c.ret = std::move(v);
    return Flow::Return;
  });
}

Flow VarDecl::exec(Ctx& c) const {
  return located(c, *this, [&] {
    // Without an initialiser an empty Value is stored, so `var x;` in a loop body resets x on each
    // turn.
    Value v = init ? c.e.detach(init->eval(c)) : Value();
    if (slot >= 0)
      c.slots[slot] = v;
    else
      c.e.define_global(sym, v);
    if (!tail) return Flow::Normal;
    c.ret = std::move(v);
    return Flow::Return;
  });
}

Flow Def::exec(Ctx& c) const {
  // A function exists from the moment its `def` runs, not from parsing. The capture list is empty
  // because the parser gives a def no enclosing function to capture from.
  c.e.define_function(sym, Ref<Function>(new ScriptFunction(fn, {})), true);
  return Flow::Normal;
}

Flow Block::exec(Ctx& c) const {
  Engine::DepthGuard guard(c.e);
  for (const auto& s : body) {
    const Flow f = s->exec(c);
    if (f != Flow::Normal) return f;
  }
  return Flow::Normal;
}

Flow If::exec(Ctx& c) const {
  if (condition(c, *this, *cond)) return then->exec(c);
  return otherwise ? otherwise->exec(c) : Flow::Normal;
}

Flow While::exec(Ctx& c) const {
  while (condition(c, *this, *cond)) {
    located(c, *this, [&] { c.e.step(); });
    // Break ends here and is not passed on; Continue needs no test, since the next turn follows
    // anyway.
    const Flow f = body->exec(c);
    if (f == Flow::Break) break;
    if (f == Flow::Return) return f;
  }
  return Flow::Normal;
}

Flow For::exec(Ctx& c) const {
  if (init) {
    const Flow f = init->exec(c);
    if (f == Flow::Return) return f;
  }
  while (!cond || condition(c, *this, *cond)) {
    located(c, *this, [&] { c.e.step(); });
    const Flow f = body->exec(c);
    if (f == Flow::Break) break;
    if (f == Flow::Return) return f;
    // Reached after Continue as well, so `continue` still advances the loop.
    if (step) located(c, *this, [&] { step->eval(c); });
  }
  return Flow::Normal;
}

Flow ForEach::exec(Ctx& c) const {
  const Value held = located(c, *this, [&] { return range->eval(c); });  // keeps the vector alive
  const Vector* items = vector_of(held);
  if (!items) {
    located(c, *this, [&] { throw EvalError(Kind::BadType, "cannot loop over " + c.e.describe(held)); });
  }
  // By index, so a body that grows or shrinks the vector is safe.
  for (size_t i = 0; i < items->items.size(); ++i) {
    located(c, *this, [&] { c.e.step(); });
    c.slots[slot] = items->items[i];
    const Flow f = body->exec(c);
    if (f == Flow::Break) break;
    if (f == Flow::Return) return f;
  }
  return Flow::Normal;
}

Flow Return::exec(Ctx& c) const {
  return located(c, *this, [&] {
    c.ret = value ? value->eval(c) : Value();
    return Flow::Return;
  });
}

Flow Throw::exec(Ctx& c) const {
  Value v = located(c, *this, [&] { return value->eval(c); });
  throw Thrown{std::move(v)};
}

Flow Try::exec(Ctx& c) const {
  Value caught;
  try {
    return body->exec(c);
  } catch (const Thrown& t) {
    caught = t.value;
  } catch (const EvalError& err) {
    if (err.kind() == Kind::OverBudget) throw;  // the host's limit, not the script's to handle
    caught = Value::string(err.what());
  } catch (const std::exception& err) {
    // Errors of the interpreter and of host functions reach the script
    // as their message.
    caught = Value::string(err.what());
  }
  if (slot >= 0) c.slots[slot] = caught;
  // Runs after the catch clauses have ended, so an error raised in the handler goes to an
  // enclosing try and not back to this one.
  return handler->exec(c);
}

}  // namespace detail
}  // namespace chai
