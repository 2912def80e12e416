/*
 * A recursive-descent parser that turns tokens into a tree of statements and expressions ready to
 * run. Statements choose their form by the first word; expressions descend from assignment through
 * the binary levels to unary, postfix and primary, each level calling the next tighter one. Names
 * are resolved on the way: a local becomes a slot number, other names stay symbols for lookup at
 * run time. ctx_ points at the function being parsed and must be restored after a nested one. The
 * first error throws and abandons the parse.
 */
#include "chai/Parser.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <typeinfo>
#include <utility>

#include "chai/Error.h"
#include "chai/Lexer.h"

namespace chai {
namespace detail {

namespace {

// The words identifier() refuses. The lexer delivers them as plain Ident tokens, so a new keyword
// has to be listed here as well as tested where it is parsed, or it could still be declared as a
// variable.
const char* const kKeywords[] = {"var",    "auto",  "global",   "def", "fun",   "if",    "else", "while", "for",
                                 "return", "break", "continue", "try", "catch", "throw", "true", "false", "null"};

// Good for one parse. toks_ is never changed after construction, so the `const Token&` a method
// takes from peek() or next() stays valid however far the parse moves on.
class Parser {
public:
  Parser(std::vector<Token> tokens, std::string source, Symbols& symbols)
      : toks_(std::move(tokens)), source_(std::make_shared<const std::string>(std::move(source))), syms_(symbols) {}

  std::shared_ptr<FuncInfo> program() {
    auto fn = std::make_shared<FuncInfo>();
    fn->name = "(top level)";
    fn->source = source_;
    FnCtx top{fn.get(), {}, nullptr, {}, true};
    top.scopes.emplace_back();
    ctx_ = &top;
    while (true) {
      skip_semicolons();
      if (peek().kind == Tok::End) break;
      fn->body.push_back(statement());
    }
    mark_tail(fn->body);
    return fn;
  }

private:
  struct Scope {
    std::vector<std::pair<Sym, int>> names;
  };
  struct FnCtx {
    FuncInfo* info;
    std::vector<Scope> scopes;
    FnCtx* parent;  // enclosing function of a lambda; null for defs and the top level
    // Outer names already captured, with this function's own slot for each, so a second use of the
    // name does not capture it again.
    std::vector<std::pair<Sym, int>> captured;
    bool top = false;  // the text's own code, whose outermost `var`s are globals
  };

  // ---- tokens

  const Token& peek(size_t ahead = 0) const { return toks_[std::min(pos_ + ahead, toks_.size() - 1)]; }
  // Stays on the closing End token once it is reached, as peek() does for lookahead past the end,
  // so callers need no bounds tests.
  const Token& next() {
    const Token& t = toks_[pos_];
    if (pos_ + 1 < toks_.size()) ++pos_;
    return t;
  }
  [[noreturn]] void fail(const Token& t, const std::string& msg) const {
    throw ParseError(*source_, t.line, t.column, msg);
  }
  bool accept(const char* punct) {
    if (peek().is(punct)) {
      next();
      return true;
    }
    return false;
  }
  void expect(const char* punct) {
    if (!accept(punct)) fail(peek(), std::string("expected '") + punct + "'" + found());
  }
  std::string found() const {
    const Token& t = peek();
    if (t.kind == Tok::End) return ", found end of text";
    if (t.kind == Tok::String) return ", found a string";
    if (t.kind == Tok::Int || t.kind == Tok::Double) return ", found a number";
    return ", found '" + t.text + "'";
  }
  bool is_word(const char* w, size_t ahead = 0) const {
    const Token& t = peek(ahead);
    return t.kind == Tok::Ident && t.text == w;
  }
  std::string identifier(const char* what) {
    const Token& t = peek();
    if (t.kind != Tok::Ident || is_keyword(t.text)) fail(t, std::string("expected ") + what + found());
    return next().text;
  }
  void skip_semicolons() {
    while (accept(";")) {
    }
  }

  template <class N>
  std::unique_ptr<N> node(const Token& at) {
    auto n = std::make_unique<N>();
    n->line = at.line;
    n->column = at.column;
    return n;
  }

  // Nesting guard for the recursive descent.
  struct Nest {
    Parser& p;
    Nest(Parser& parser, const Token& at) : p(parser) {
      if (++p.nesting_ > kMaxNesting) p.fail(at, "text nested too deeply");
    }
    ~Nest() { --p.nesting_; }
  };
  // Trees grown by loops (a + b + c ...) are bounded by height instead.
  void check_depth(Expr& e, std::initializer_list<const Expr*> kids) {
    int d = 0;
    for (const Expr* k : kids)
      if (k) d = std::max(d, k->depth);
    set_depth(e, d);
  }
  void check_args(Expr& e, const std::vector<ExprPtr>& args, const Expr* extra) {
    int d = extra ? extra->depth : 0;
    for (const auto& a : args) d = std::max(d, a->depth);
    set_depth(e, d);
  }
  // One above its deepest child, `childDepth`.
  void set_depth(Expr& e, int childDepth) {
    // Evaluation recurses into the children of a node, and a chain such as `a + b + c` gains a
    // level per operator without any parser recursion for Nest to count.
    e.depth = childDepth + 1;
    if (e.depth > kMaxNesting) throw ParseError(*source_, e.line, e.column, "expression nested too deeply");
  }

  // ---- scopes

  int declare_local(Sym s) {
    // Every declaration takes a new slot, even for a name already in use, so a `var x` in an inner
    // block cannot overwrite the outer x. Slots are not reused when a scope closes.
    const int slot = ctx_->info->slots++;
    ctx_->scopes.back().names.emplace_back(s, slot);
    return slot;
  }
  // Searches the innermost scope first and the latest declaration first within it, so inner names
  // hide outer ones and a redeclaration hides the earlier one. Captures come last, since they
  // stand for names outside the function.
  static int find_in(FnCtx& f, Sym s) {
    for (auto sc = f.scopes.rbegin(); sc != f.scopes.rend(); ++sc)
      for (auto it = sc->names.rbegin(); it != sc->names.rend(); ++it)
        if (it->first == s) return it->second;
    for (const auto& c : f.captured)
      if (c.first == s) return c.second;
    return -1;
  }
  // The slot of a local visible here, capturing it from enclosing lambdas'
  // frames as needed; -1 for a name that is not local.
  int resolve(FnCtx& f, Sym s) {
    const int here = find_in(f, s);
    if (here >= 0 || !f.parent) return here;
    // Works outwards by recursion, then gives each lambda on the way back its own slot. If x is
    // slot 0 of a function, and a lambda with 2 slots so far holds a lambda with 1, using x in the
    // inner one adds the capture {0, 2} to the outer lambda and {2, 1} to the inner. A def or the
    // top level has no parent and ends the walk.
    const int outer = resolve(*f.parent, s);
    if (outer < 0) return -1;
    const int slot = f.info->slots++;
    f.captured.emplace_back(s, slot);
    f.info->captures.push_back({outer, slot});
    return slot;
  }

  // ---- statements

  StmtPtr statement() {
    // An expression statement ends where the expression can go no further; semicolons are optional
    // and newlines are not tokens. `a` followed on the next line by `-b` is therefore one
    // statement, `a - b`.
    const Token& at = peek();
    Nest guard(*this, at);
    StmtPtr s;
    if (is_word("var") || is_word("auto"))
      s = var_decl(false);
    else if (is_word("global"))
      s = var_decl(true);
    else if (is_word("def"))
      s = def();
    else if (is_word("if"))
      s = if_stmt();
    else if (is_word("while"))
      s = while_stmt();
    else if (is_word("for"))
      s = for_stmt();
    else if (is_word("return")) {
      next();
      auto r = node<Return>(at);
      // With no `;`, `}` or end of text next, whatever follows is taken as the value, even from
      // the next line.
      if (!peek().is(";") && !peek().is("}") && peek().kind != Tok::End) r->value = expression();
      s = std::move(r);
    } else if (is_word("break") || is_word("continue")) {
      auto j = node<Jump>(at);
      j->flow = next().text == "break" ? Flow::Break : Flow::Continue;
      s = std::move(j);
    } else if (is_word("throw")) {
      next();
      auto t = node<Throw>(at);
      t->value = expression();
      s = std::move(t);
    } else if (is_word("try"))
      s = try_stmt();
    else if (peek().is("{"))
      s = block();
    else {
      auto e = node<ExprStmt>(at);
      e->expr = expression();
      s = std::move(e);
    }
    skip_semicolons();
    return s;
  }

  StmtPtr var_decl(bool global) {
    const Token& at = next();
    auto v = node<VarDecl>(at);
    const Sym sym = syms_.intern(identifier("a variable name"));
    v->sym = sym;
    if (accept("=")) v->init = expression();
    // A `var` at the top level of a text, and every `global`, is a global;
    // other variables are locals of their block. The slot is declared
    // after the initialiser so `var x = x` reads the outer x.
    if (!global && !(ctx_->top && ctx_->scopes.size() == 1)) v->slot = declare_local(sym);
    return v;
  }

  std::vector<Sym> params(FnCtx& f) {
    std::vector<Sym> types;
    expect("(");
    if (!accept(")")) {
      do {
        Sym type = 0;
        std::string name = identifier("a parameter name");
        // Two words in a row are a type and a name, as in `(int n)`; with a single word the type
        // stays 0 and the word is the name.
        if (peek().kind == Tok::Ident && !is_keyword(peek().text)) {
          type = syms_.intern(name);
          name = identifier("a parameter name");
        }
        const Sym s = syms_.intern(name);
        f.scopes.back().names.emplace_back(s, f.info->slots++);
        types.push_back(type);
      } while (accept(","));
      expect(")");
    }
    return types;
  }

  // Parses the parameters and body of a function into `fn`.
  void function_body(FuncInfo& fn, FnCtx* parent, const std::vector<std::string>& explicitCaptures) {
    FnCtx f{&fn, {}, parent, {}, false};
    f.scopes.emplace_back();
    // f lives on the stack, so ctx_ has to point back to the enclosing function before this call
    // returns.
    FnCtx* saved = ctx_;
    ctx_ = &f;
    // Listed captures are resolved first and so take the lowest slots: `fun[a, b](x)` gives a slot
    // 0, b slot 1 and x slot 2. The list does not limit the body, as primary() captures unlisted
    // locals on use.
    for (const auto& name : explicitCaptures) {
      const Sym s = syms_.intern(name);
      if (resolve(f, s) < 0) {
        ctx_ = saved;
        fail(peek(), "captured name '" + name + "' is not a local variable");
      }
    }
    fn.paramTypes = params(f);
    // No new scope: the body shares the one that holds the parameters, so a `var` named like a
    // parameter hides it from then on.
    auto b = block_in_scope(false);
    fn.body = std::move(b->body);
    mark_tail(fn.body);
    ctx_ = saved;
  }

  StmtPtr def() {
    const Token& at = next();
    auto d = node<Def>(at);
    const std::string name = identifier("a function name");
    d->sym = syms_.intern(name);
    auto fn = std::make_shared<FuncInfo>();
    fn->name = name;
    fn->source = source_;
    fn->line = at.line;
    // No parent, even for a def inside a block or lambda: its body sees its own parameters and
    // locals, and other names are looked up at run time.
    function_body(*fn, nullptr, {});
    d->fn = std::move(fn);
    return d;
  }

  std::unique_ptr<Block> block() { return block_in_scope(true); }

  std::unique_ptr<Block> block_in_scope(bool newScope) {
    const Token& at = peek();
    Nest guard(*this, at);
    expect("{");
    auto b = node<Block>(at);
    if (newScope) ctx_->scopes.emplace_back();
    while (true) {
      skip_semicolons();
      if (accept("}")) break;
      if (peek().kind == Tok::End) fail(peek(), "expected '}'" + found());
      b->body.push_back(statement());
    }
    if (newScope) ctx_->scopes.pop_back();
    return b;
  }

  ExprPtr condition() {
    expect("(");
    ExprPtr c = expression();
    expect(")");
    return c;
  }

  StmtPtr if_stmt() {
    const Token& at = next();
    auto s = node<If>(at);
    s->cond = condition();
    s->then = block();
    if (is_word("else")) {
      next();
      if (is_word("if")) {
        // An else-if chain recurses here without passing through statement(), so it counts its own
        // nesting.
        Nest guard(*this, peek());
        s->otherwise = if_stmt();
      } else
        s->otherwise = block();
    }
    return s;
  }

  StmtPtr while_stmt() {
    const Token& at = next();
    auto s = node<While>(at);
    s->cond = condition();
    s->body = block();
    return s;
  }

  StmtPtr for_stmt() {
    const Token& at = next();
    expect("(");
    // Two tokens decide the form: a word followed by `:`, after an optional `var` or `auto`, is a
    // loop over a range. Nothing is consumed by the test, so the other form can still be read from
    // the start.
    const size_t name = is_word("var") || is_word("auto") ? 1 : 0;
    if (peek(name).kind == Tok::Ident && peek(name + 1).is(":")) return for_each(at);
    auto s = node<For>(at);
    ctx_->scopes.emplace_back();  // the loop variable's scope
    if (!peek().is(";")) {
      if (is_word("var") || is_word("auto")) {
        s->init = var_decl(false);  // local: the loop has its own scope
      } else {
        auto e = node<ExprStmt>(peek());
        e->expr = expression();
        s->init = std::move(e);
      }
    }
    expect(";");
    if (!peek().is(";")) s->cond = expression();
    expect(";");
    if (!peek().is(")")) s->step = expression();
    expect(")");
    s->body = block();
    ctx_->scopes.pop_back();
    return s;
  }

  // `for (x : range)`, after the "(": the variable is a local of the loop,
  // declared after the range so `for (x : x)` reads the outer x.
  StmtPtr for_each(const Token& at) {
    auto s = node<ForEach>(at);
    if (is_word("var") || is_word("auto")) next();
    const Sym sym = syms_.intern(identifier("a variable name"));
    expect(":");
    s->range = expression();
    expect(")");
    ctx_->scopes.emplace_back();
    s->slot = declare_local(sym);
    s->body = block();
    ctx_->scopes.pop_back();
    return s;
  }

  StmtPtr try_stmt() {
    const Token& at = next();
    auto s = node<Try>(at);
    s->body = block();
    if (!is_word("catch")) fail(peek(), "expected 'catch'" + found());
    next();
    // The scope of the caught name, opened after the body so that the body cannot see it.
    ctx_->scopes.emplace_back();
    if (accept("(")) {
      s->slot = declare_local(syms_.intern(identifier("a variable name")));
      expect(")");
    }
    s->handler = block();
    ctx_->scopes.pop_back();
    return s;
  }

  // The value of a body is the value of its last statement: mark it (and
  // the last statements of a final if/else) so they hand it back.
  static void mark_tail(std::vector<StmtPtr>& body) {
    if (body.empty()) return;
    Stmt* last = body.back().get();
    if (auto* e = dynamic_cast<ExprStmt*>(last))
      e->tail = true;
    else if (auto* v = dynamic_cast<VarDecl*>(last))
      v->tail = true;
    else if (auto* i = dynamic_cast<If*>(last))
      mark_tail_if(*i);
    else if (auto* b = dynamic_cast<Block*>(last))
      mark_tail(b->body);
    else if (auto* t = dynamic_cast<Try*>(last)) {
      mark_tail(t->body->body);
      mark_tail(t->handler->body);
    }
  }
  static void mark_tail_if(If& i) {
    mark_tail(i.then->body);
    // An If without else has a null otherwise; dynamic_cast of null gives null, so neither arm
    // applies.
    if (auto* b = dynamic_cast<Block*>(i.otherwise.get()))
      mark_tail(b->body);
    else if (auto* e = dynamic_cast<If*>(i.otherwise.get()))
      mark_tail_if(*e);
  }

  // ---- expressions

  ExprPtr expression() {
    Nest guard(*this, peek());
    return assignment();
  }

  ExprPtr assignment() {
    ExprPtr left = logical_or();
    const Token& at = peek();
    Op op;
    if (at.is("="))
      op = Op::None;
    else if (at.is("+="))
      op = Op::Add;
    else if (at.is("-="))
      op = Op::Sub;
    else if (at.is("*="))
      op = Op::Mul;
    else if (at.is("/="))
      op = Op::Div;
    else if (at.is("%="))
      op = Op::Mod;
    else
      return left;
    next();
    // Recursing on itself makes assignment group to the right, `a = b = c` as `a = (b = c)`, and
    // bypasses the guard in expression(), hence this one.
    Nest guard(*this, at);
    ExprPtr value = assignment();
    return make_assign(at, std::move(left), op, std::move(value));
  }

  ExprPtr make_assign(const Token& at, ExprPtr target, Op op, ExprPtr value) {
    // The left side was parsed as a read; its node type now picks the kind of target, and its
    // parts are moved into the Assign. Anything else, such as `f() = 1` or `1 = 2`, fails at the
    // operator.
    auto a = node<Assign>(at);
    a->op = op;
    if (auto* l = dynamic_cast<LocalGet*>(target.get())) {
      a->target = Assign::Target::Local;
      a->slot = l->slot;
    } else if (auto* n = dynamic_cast<NameGet*>(target.get())) {
      a->target = Assign::Target::Global;
      a->sym = n->sym;
    } else if (auto* m = dynamic_cast<MemberGet*>(target.get())) {
      a->target = Assign::Target::Member;
      a->object = std::move(m->object);
      a->sym = m->member;
    } else if (auto* x = dynamic_cast<Index*>(target.get())) {
      a->target = Assign::Target::Element;
      a->object = std::move(x->object);
      a->index = std::move(x->index);
    } else if (auto* d = dynamic_cast<DottedGet*>(target.get())) {
      a->target = Assign::Target::Member;
      auto obj = node<NameGet>(at);
      obj->sym = d->object;
      a->object = std::move(obj);
      a->sym = d->member;
    } else {
      fail(at, "cannot assign to this expression");
    }
    check_depth(*a, {a->object.get(), a->index.get(), value.get()});
    a->value = std::move(value);
    return a;
  }

  ExprPtr logical_or() { return logical(false); }
  ExprPtr logical_and() { return logical(true); }
  // `a || b || ...` over `&&` terms, or `a && b && ...` over equalities.
  ExprPtr logical(bool isAnd) {
    // && binds tighter than ||, so `a || b && c` is `a || (b && c)`; each loop groups to the left.
    auto operand = [&] { return isAnd ? equality() : logical_and(); };
    ExprPtr left = operand();
    while (peek().is(isAnd ? "&&" : "||")) {
      const Token& at = next();
      auto n = node<Logical>(at);
      n->isAnd = isAnd;
      n->left = std::move(left);
      n->right = operand();
      check_depth(*n, {n->left.get(), n->right.get()});
      left = std::move(n);
    }
    return left;
  }

  // One precedence level: `operand` parses the next tighter one, and ops lists this level's marks.
  // Op::None means that no mark matched, which ends the chain. Each turn makes the tree so far the
  // left child, so `a - b - c` is `(a - b) - c`, and `1 < 2 < 3` compares the bool of `1 < 2` with
  // 3.
  ExprPtr binary_loop(ExprPtr (Parser::*operand)(), std::initializer_list<std::pair<const char*, Op>> ops) {
    ExprPtr left = (this->*operand)();
    while (true) {
      Op op = Op::None;
      for (const auto& o : ops)
        if (peek().is(o.first)) op = o.second;
      if (op == Op::None) return left;
      const Token& at = next();
      auto n = node<Binary>(at);
      n->op = op;
      n->left = std::move(left);
      n->right = (this->*operand)();
      check_depth(*n, {n->left.get(), n->right.get()});
      left = std::move(n);
    }
  }
  ExprPtr equality() { return binary_loop(&Parser::comparison, {{"==", Op::Eq}, {"!=", Op::Ne}}); }
  ExprPtr comparison() {
    return binary_loop(&Parser::additive, {{"<", Op::Lt}, {"<=", Op::Le}, {">", Op::Gt}, {">=", Op::Ge}});
  }
  ExprPtr additive() { return binary_loop(&Parser::multiplicative, {{"+", Op::Add}, {"-", Op::Sub}}); }
  ExprPtr multiplicative() { return binary_loop(&Parser::unary, {{"*", Op::Mul}, {"/", Op::Div}, {"%", Op::Mod}}); }

  ExprPtr unary() {
    const Token& at = peek();
    if (at.is("-") || at.is("!") || at.is("+") || at.is("++") || at.is("--")) {
      next();
      Nest guard(*this, at);
      ExprPtr operand = unary();
      if (at.is("+")) return operand;
      if (at.is("++") || at.is("--")) {
        // `++x` is built as `x += 1`, so its operand has to be assignable and its value is the new
        // one.
        auto one = node<Literal>(at);
        one->value = Value::integer(1);
        return make_assign(at, std::move(operand), at.is("++") ? Op::Add : Op::Sub, std::move(one));
      }
      if (at.is("-")) {
        if (auto* lit = dynamic_cast<Literal*>(operand.get())) {
          const Value& v = lit->value;
          if (v.type() == Type::Int) {
            // Negated as unsigned to avoid signed overflow when the literal is already INT32_MIN,
            // as in `- -2147483648`, which stays -2147483648.
            lit->value = Value::integer(static_cast<int32_t>(0u - static_cast<uint32_t>(v.as_int())));
            return operand;
          }
          if (v.type() == Type::Double) {
            lit->value = Value::real(-v.as_double());
            return operand;
          }
          // The lexer knows no negative numbers, so -2147483648 arrives as `-` and 2147483648,
          // which exceeds INT32_MAX and was read as a UInt. Folding it here makes the smallest Int
          // writable as an Int.
          if (v.type() == Type::UInt && v.as_uint() == 2147483648u) {
            lit->value = Value::integer(INT32_MIN);
            return operand;
          }
        }
      }
      auto n = node<Unary>(at);
      n->op = at.is("-") ? Op::Neg : Op::Not;
      n->operand = std::move(operand);
      check_depth(*n, {n->operand.get()});
      return n;
    }
    return postfix();
  }

  std::vector<ExprPtr> arguments() {
    std::vector<ExprPtr> args;
    expect("(");
    if (!accept(")")) {
      do args.push_back(expression());
      while (accept(","));
      expect(")");
    }
    return args;
  }

  ExprPtr postfix() {
    ExprPtr e = primary();
    while (true) {
      const Token& at = peek();
      if (at.is("(")) {
        std::vector<ExprPtr> args = arguments();
        // The callee's node is taken apart rather than kept: a name, a dotted name and a member
        // read each get a call node of their own, because the evaluator handles them differently
        // from a plain read. Any other callee is evaluated first and its value called.
        if (auto* n = dynamic_cast<NameGet*>(e.get())) {
          auto c = node<CallName>(at);
          c->sym = n->sym;
          c->args = std::move(args);
          check_args(*c, c->args, nullptr);
          e = std::move(c);
        } else if (auto* d = dynamic_cast<DottedGet*>(e.get())) {
          auto c = node<CallDotted>(at);
          c->object = d->object;
          c->member = d->member;
          c->full = d->full;
          c->args = std::move(args);
          check_args(*c, c->args, nullptr);
          e = std::move(c);
        } else if (auto* m = dynamic_cast<MemberGet*>(e.get())) {
          auto c = node<CallMethod>(at);
          c->object = std::move(m->object);
          c->sym = m->member;
          c->args = std::move(args);
          check_args(*c, c->args, c->object.get());
          e = std::move(c);
        } else {
          auto c = node<Call>(at);
          c->callee = std::move(e);
          c->args = std::move(args);
          check_args(*c, c->args, c->callee.get());
          e = std::move(c);
        }
      } else if (at.is("[")) {
        next();
        auto x = node<Index>(at);
        x->object = std::move(e);
        x->index = expression();
        expect("]");
        check_depth(*x, {x->object.get(), x->index.get()});
        e = std::move(x);
      } else if (at.is(".")) {
        next();
        const std::string member = identifier("a member name");
        // `a.b` with a not local could mean member b of a global a or a function named 'a.b', so
        // the node keeps both readings for run time. In `(a).b` the parentheses force a member
        // read.
        if (auto* n = dynamic_cast<NameGet*>(e.get()); n && !parenthesised_) {
          auto d = node<DottedGet>(at);
          d->object = n->sym;
          d->member = syms_.intern(member);
          d->full = syms_.intern(syms_.name(n->sym) + "." + member);
          e = std::move(d);
        } else {
          auto m = node<MemberGet>(at);
          m->member = syms_.intern(member);
          m->object = std::move(e);
          check_depth(*m, {m->object.get()});
          e = std::move(m);
        }
      } else {
        return e;
      }
      parenthesised_ = false;
    }
  }

  ExprPtr primary() {
    const Token& at = peek();
    parenthesised_ = false;
    switch (at.kind) {
      case Tok::Int:
        // Digits get the first type that holds them: 42 is an Int, 3000000000 a UInt, 4294967296 a
        // Double.
        if (at.integer <= INT32_MAX) return literal(Value::integer(static_cast<int32_t>(at.integer)));
        if (at.integer <= UINT32_MAX) return literal(Value::uinteger(static_cast<uint32_t>(at.integer)));
        return literal(Value::real(at.real));
      case Tok::Double: return literal(Value::real(at.real));
      case Tok::String: return literal(Value::string(at.text));
      case Tok::Ident: {
        if (at.text == "true" || at.text == "false") return literal(Value::boolean(at.text == "true"));
        if (at.text == "null") return literal(Value::object(new ObjectBox(typeid(std::nullptr_t), nullptr)));
        if (at.text == "fun") return lambda();
        const std::string name = identifier("an expression");
        const Sym s = syms_.intern(name);
        // May add captures to the enclosing lambdas as a side effect. A name that is no local is
        // not an error here: it becomes a NameGet, and only evaluation finds out whether it
        // exists.
        const int slot = resolve(*ctx_, s);
        if (slot >= 0) {
          auto l = node<LocalGet>(at);
          l->slot = slot;
          return l;
        }
        auto n = node<NameGet>(at);
        n->sym = s;
        return n;
      }
      case Tok::Punct:
        if (at.is("[")) {
          next();
          auto v = node<VectorLiteral>(at);
          if (!accept("]")) {
            do v->items.push_back(expression());
            while (accept(","));
            expect("]");
          }
          check_args(*v, v->items, nullptr);
          return v;
        }
        if (at.is("(")) {
          next();
          ExprPtr e = expression();
          expect(")");
          // Set last, because parsing the inner expression resets it.
          parenthesised_ = true;
          return e;
        }
        break;
      case Tok::End: break;
    }
    fail(at, "expected an expression" + found());
  }

  // The current token as a literal of value `v`.
  ExprPtr literal(Value v) {
    auto l = node<Literal>(next());
    l->value = std::move(v);
    return l;
  }

  ExprPtr lambda() {
    const Token& at = next();
    std::vector<std::string> captures;
    if (accept("[")) {
      if (!accept("]")) {
        do captures.push_back(identifier("a captured name"));
        while (accept(","));
        expect("]");
      }
    }
    auto fn = std::make_shared<FuncInfo>();
    fn->name = "(lambda)";
    fn->source = source_;
    fn->line = at.line;
    function_body(*fn, ctx_, captures);
    auto l = node<Lambda>(at);
    l->fn = std::move(fn);
    return l;
  }

  std::vector<Token> toks_;
  size_t pos_ = 0;
  std::shared_ptr<const std::string> source_;
  Symbols& syms_;
  FnCtx* ctx_ = nullptr;
  int nesting_ = 0;
  bool parenthesised_ = false;
};

}  // namespace

bool is_keyword(std::string_view word) {
  for (const char* k : kKeywords)
    if (word == k) return true;
  return false;
}

std::shared_ptr<FuncInfo> parse(std::string_view text, const std::string& source, Symbols& symbols) {
  // The whole text is split before parsing starts, so a bad character on the last line is reported
  // ahead of a syntax error on the first. Names interned before a failure stay in `symbols`.
  Parser p(tokenize(text, source), source, symbols);
  return p.program();
}

}  // namespace detail
}  // namespace chai
