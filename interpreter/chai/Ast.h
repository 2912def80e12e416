// The syntax tree the parser builds and the evaluator walks. Names are
// resolved ahead: a local variable is a slot number in its function's frame,
// every other name an interned symbol looked up when the code runs (so a
// function sees globals published after its definition). A tree is immutable
// once built; functions made from it share it through FuncInfo.
// Internal to the interpreter: hosts include Engine.h, never this.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chai/Engine.h"

namespace chai {
namespace detail {

// Lambdas capturing lambdas form chains that are freed recursively; a chain
// longer than this is refused when the next lambda is made.
constexpr int kMaxClosureNesting = kMaxEvalDepth;

// Interned names. Grows for the life of its interpreter; never shrinks, so a
// symbol stays valid across state snapshots.
class Symbols {
public:
  Sym intern(std::string_view name);
  const std::string& name(Sym s) const { return names_[s]; }
  size_t size() const { return names_.size(); }

private:
  std::deque<std::string> names_;  // stable addresses: ids_ keys view them
  std::unordered_map<std::string_view, Sym> ids_;
};

struct Ctx;

struct Node {
  virtual ~Node() = default;
  int line = 0;
  int column = 0;
};

struct Expr : Node {
  virtual Value eval(Ctx& c) const = 0;
  int depth = 1;  // height of the subtree, bounded by the parser
};
using ExprPtr = std::unique_ptr<Expr>;

enum class Flow : uint8_t { Normal, Break, Continue, Return };

struct Stmt : Node {
  virtual Flow exec(Ctx& c) const = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;

enum class Op : uint8_t { None, Add, Sub, Mul, Div, Mod, Eq, Ne, Lt, Le, Gt, Ge, Neg, Not, Assign, Count };

// One function's code: a `def`, a lambda, or a whole evaluated text.
struct FuncInfo {
  std::string name;
  std::shared_ptr<const std::string> source;
  int line = 0;
  std::vector<Sym> paramTypes;  // one per parameter; 0 when untyped
  int slots = 0;                // frame size: parameters, captures, locals
  struct Capture {
    int outer;  // slot in the enclosing frame
    int inner;  // slot in this frame
  };
  std::vector<Capture> captures;
  std::vector<StmtPtr> body;
};

// The frame of a running function.
struct Ctx {
  Engine& e;
  Value* slots;
  const FuncInfo* fn;
  Value ret;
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

// ---- expressions

struct Literal final : Expr {
  Value value;
  Value eval(Ctx&) const override { return value; }
};

struct LocalGet final : Expr {
  int slot = 0;
  Value eval(Ctx& c) const override;
};

// A name that is not a local: a global, else a function (as a value).
struct NameGet final : Expr {
  Sym sym = 0;
  Value eval(Ctx& c) const override;
};

// `X.y` where X is no local: the member y of global X, else the function "X.y".
struct DottedGet final : Expr {
  Sym object = 0, member = 0, full = 0;
  Value eval(Ctx& c) const override;
};

// `obj.y`: the function (or data member) y applied to obj.
struct MemberGet final : Expr {
  ExprPtr object;
  Sym member = 0;
  Value eval(Ctx& c) const override;
};

struct Call final : Expr {  // callee(args) for any callee expression
  ExprPtr callee;
  std::vector<ExprPtr> args;
  Value eval(Ctx& c) const override;
};

struct CallName final : Expr {  // f(args), f not a local
  Sym sym = 0;
  std::vector<ExprPtr> args;
  Value eval(Ctx& c) const override;
};

struct CallMethod final : Expr {  // obj.f(args) is f(obj, args)
  ExprPtr object;
  Sym sym = 0;
  std::vector<ExprPtr> args;
  Value eval(Ctx& c) const override;
};

struct CallDotted final : Expr {  // X.f(args), X not a local
  Sym object = 0, member = 0, full = 0;
  std::vector<ExprPtr> args;
  Value eval(Ctx& c) const override;
};

struct VectorLiteral final : Expr {  // [a, b, ...]
  std::vector<ExprPtr> items;
  Value eval(Ctx& c) const override;
};

struct Index final : Expr {  // v[i]
  ExprPtr object, index;
  Value eval(Ctx& c) const override;
};

struct Binary final : Expr {
  Op op = Op::None;
  ExprPtr left, right;
  Value eval(Ctx& c) const override;
};

struct Logical final : Expr {
  bool isAnd = true;
  ExprPtr left, right;
  Value eval(Ctx& c) const override;
};

struct Unary final : Expr {
  Op op = Op::Neg;
  ExprPtr operand;
  Value eval(Ctx& c) const override;
};

struct Assign final : Expr {
  enum class Target : uint8_t { Local, Global, Member, Element } target = Target::Local;
  int slot = 0;      // Local
  Sym sym = 0;       // Global name, or the member's name
  ExprPtr object;    // Member, Element
  ExprPtr index;     // Element
  Op op = Op::None;  // None for "=", else the operator of "+=" and friends
  ExprPtr value;
  Value eval(Ctx& c) const override;
};

struct Lambda final : Expr {
  std::shared_ptr<const FuncInfo> fn;
  Value eval(Ctx& c) const override;
};

// ---- statements

struct ExprStmt final : Stmt {
  ExprPtr expr;
  bool tail = false;  // last statement of a body: its value is the result
  Flow exec(Ctx& c) const override;
};

struct VarDecl final : Stmt {
  int slot = -1;  // -1: a global (a top-level `var`, or `global`)
  Sym sym = 0;
  ExprPtr init;  // may be null
  bool tail = false;
  Flow exec(Ctx& c) const override;
};

struct Def final : Stmt {
  Sym sym = 0;
  std::shared_ptr<const FuncInfo> fn;
  Flow exec(Ctx& c) const override;
};

struct Block final : Stmt {
  std::vector<StmtPtr> body;
  Flow exec(Ctx& c) const override;
};

struct If final : Stmt {
  ExprPtr cond;
  std::unique_ptr<Block> then;
  StmtPtr otherwise;  // a Block, an If, or null
  Flow exec(Ctx& c) const override;
};

struct While final : Stmt {
  ExprPtr cond;
  std::unique_ptr<Block> body;
  Flow exec(Ctx& c) const override;
};

struct For final : Stmt {
  StmtPtr init;  // may be null
  ExprPtr cond;  // may be null: loops until break
  ExprPtr step;  // may be null
  std::unique_ptr<Block> body;
  Flow exec(Ctx& c) const override;
};

struct ForEach final : Stmt {  // for (x : v)
  int slot = 0;                // the loop variable
  ExprPtr range;
  std::unique_ptr<Block> body;
  Flow exec(Ctx& c) const override;
};

struct Return final : Stmt {
  ExprPtr value;  // may be null
  Flow exec(Ctx& c) const override;
};

struct Jump final : Stmt {  // break or continue
  Flow flow = Flow::Break;
  Flow exec(Ctx&) const override { return flow; }
};

struct Throw final : Stmt {
  ExprPtr value;
  Flow exec(Ctx& c) const override;
};

struct Try final : Stmt {
  std::unique_ptr<Block> body;
  int slot = -1;  // the catch variable, -1 when none
  std::unique_ptr<Block> handler;
  Flow exec(Ctx& c) const override;
};

}  // namespace detail
}  // namespace chai
