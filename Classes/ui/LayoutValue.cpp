#include "LayoutValue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include "ConfigurableNode.h"
#include "ExprEval.h"
#include "GameException.h"
#include "StringUtil.h"
#include "node/Node.h"

using engine::Node;

namespace {

const char* const kAnchorNames[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", "Top",
                                    "Left",    "Bottom",   "Right",      "Center"};

ExprEval& LayoutEvaluator() {
  static ExprEval* evaluator = new ExprEval;  // lives until the process ends
  return *evaluator;
}

// A part that is a plain decimal number ("12", "-3.5"), read as the
// evaluator would read it; false for anything else. Most parts of a file
// are such numbers, and this spares them the evaluator.
bool PlainNumber(const char* begin, const char* end, float* value) {
  const char* p = begin;
  if (p != end && *p == '-') ++p;
  if (p == end || *p < '0' || *p > '9') return false;
  for (const char* q = p; q != end; ++q)
    if ((*q < '0' || *q > '9') && *q != '.') return false;
  const std::string digits(p, end);
  char* stop = nullptr;
  const double v = std::strtod(digits.c_str(), &stop);
  if (stop != digits.c_str() + digits.size()) return false;
  // Too long for a float: left to the evaluated path, which refuses it.
  if (!(v <= std::numeric_limits<float>::max())) return false;
  *value = static_cast<float>(p == begin ? v : -v);
  return true;
}

// A value as a float, or GameException when it is none: infinite, NaN, or
// beyond a float's range. A control placed or sized by such a number would
// be unreachable, so the value is a layout error, not a position.
float Finite(double v, const std::string& text) {
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    throw GameException("\"" + text.substr(0, 64) + "\" is not a finite number");
  return static_cast<float>(v);
}

// The evaluator's value of one expression, not checked.
double EvalRaw(const ControlMap& controls, const std::string& expression);

// `finite`: a value that is no finite float raises (sizes, points,
// rectangles); colours clamp each part instead (ColorPart).
float EvalPart(const ControlMap& controls, const char* begin, const char* end, bool finite) {
  float value;
  if (PlainNumber(begin, end, &value)) return value;
  const std::string text(begin, end);
  return finite ? Eval(controls, text) : static_cast<float>(EvalRaw(controls, text));
}

// The value's ","-separated parts evaluated, exactly `count` of them (a
// trailing "," adds none, two in a row make an empty part); raises
// `message` for another number of parts.
template <size_t count>
std::array<float, count> Parts(const ControlMap& controls, const std::string& value, const char* message,
                               bool finite = true) {
  size_t parts = 0;
  for (size_t start = 0; start < value.size(); ++parts) {
    const size_t comma = value.find(',', start);
    if (comma == std::string::npos) {
      ++parts;
      break;
    }
    start = comma + 1;
  }
  if (parts != count) throw GameException(message);
  std::array<float, count> numbers{};
  const char* p = value.data();
  const char* const end = p + value.size();
  for (size_t i = 0; i < count; ++i) {
    const char* comma = std::find(p, end, ',');
    numbers[i] = EvalPart(controls, p, comma, finite);
    p = comma == end ? end : comma + 1;
  }
  return numbers;
}

// Fixed notation with six decimals, as the evaluator reads numbers back.
std::string Fixed(double v) {
  char buffer[400];  // the longest double in fixed notation fits
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

// Truncated to an unsigned integer, low 8 bits. Out-of-range values are held
// at the ends first, since converting them would be undefined.
uint8_t ColorPart(float v) {
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0f) return 0xFF;
  return static_cast<uint8_t>(static_cast<unsigned int>(v) & 0xFF);
}

// The value of one reference (the text between "[" and "]"), or no value when
// its first name is not registered.
bool ReferenceValue(const ControlMap& controls, const std::string& reference, std::string* value) {
  // The parts as split() makes them: "a" one, "a." one, "a.b" and "a.b."
  // two, anything with a further "." three or more.
  const std::string_view ref(reference);
  const size_t dot = ref.find('.');
  const std::string_view first = ref.substr(0, dot);
  auto it = controls.find(first);
  if (it == controls.end() || !it->second) return false;
  Node* control = it->second;
  std::string_view rest = dot == std::string_view::npos ? std::string_view() : ref.substr(dot + 1);
  if (rest.empty()) throw GameException("can not find control " + reference);
  std::string_view property = rest;
  if (property.back() == '.') property.remove_suffix(1);
  if (property.find('.') == std::string_view::npos) {
    if (property == "width") {
      *value = Fixed(control->getContentSize().width);
    } else if (property == "height") {
      *value = Fixed(control->getContentSize().height);
    } else if (property == "x") {
      *value = Fixed(control->getPositionX());
    } else if (property == "y") {
      *value = Fixed(control->getPositionY());
    } else if (property == "z_order") {
      *value = std::to_string(control->getZOrder());
    } else if (property == "scale") {
      *value = Fixed(control->getScale());
    } else {
      throw GameException("can not find control expression " + reference);
    }
    return true;
  }
  // Through a nested layout node; a first part that is not one counts as
  // a name that is not registered.
  auto* nested = dynamic_cast<ConfigurableNode*>(control);
  if (!nested) return false;
  std::string inner = "[" + reference.substr(first.size() + 1) + "]";
  ChangeVar(nested->getContext(), inner);
  *value = inner;
  return true;
}

}  // namespace

int ToAnchor(const std::string& name) {
  for (int code = 0; code < 9; ++code)
    if (name == kAnchorNames[code]) return code;
  throw GameException("bad anchor point: " + name + "\n");
}

engine::Size ToCCSize(const ControlMap& controls, const std::string& value) {
  const auto p = Parts<2>(controls, value, "bad size argument.");
  return engine::Size(p[0], p[1]);
}

engine::Point ToCCPoint(const ControlMap& controls, const std::string& value) {
  const auto p = Parts<2>(controls, value, "bad point argument.");
  return engine::Point(p[0], p[1]);
}

engine::Rect ToRect(const ControlMap& controls, const std::string& value) {
  const auto p = Parts<4>(controls, value, "bad rect argument.");
  return engine::Rect(p[0], p[1], p[2], p[3]);
}

engine::Color3B ToColor3B(const ControlMap& controls, const std::string& value) {
  const auto p = Parts<3>(controls, value, "bad size argument.", false);
  return engine::Color3B(ColorPart(p[0]), ColorPart(p[1]), ColorPart(p[2]));
}

engine::Color4B ToColor4B(const ControlMap& controls, const std::string& value) {
  const auto p = Parts<4>(controls, value, "bad color4b argument.", false);
  return engine::Color4B(ColorPart(p[0]), ColorPart(p[1]), ColorPart(p[2]), ColorPart(p[3]));
}

void ChangeVar(const ControlMap& controls, std::string& expression) {
  for (;;) {
    const std::string::size_type open = expression.find('[');
    const std::string::size_type close = expression.find(']');
    if (open == std::string::npos || close == std::string::npos) return;
    // A "]" before the "[" would make a negative length; that text has
    // no reference to replace.
    if (close < open) return;
    std::string value;
    if (!ReferenceValue(controls, expression.substr(open + 1, close - open - 1), &value)) {
      expression = "0";
      return;
    }
    expression.replace(open, close - open + 1, value);
  }
}

namespace {
double EvalRaw(const ControlMap& controls, const std::string& expression) {
  std::string text = expression;
  ChangeVar(controls, text);
  ExprEval& evaluator = LayoutEvaluator();
  evaluator.SetArgumentSeparator(':');
  return evaluator.Eval(text.c_str());
}
}  // namespace

float Eval(const ControlMap& controls, const std::string& expression) {
  return Finite(EvalRaw(controls, expression), expression);
}

// The program form of a layout expression. It follows ExprEval's grammar
// step for step (sums of products of atoms; an atom is a signed number,
// a parenthesised sum, a call of a registered function with ':' between
// its arguments, or here a reference "[name.property]" standing alone), and
// refuses anything else, which then stays text. A reference stands for the
// number its value is written as (six decimals, read back), so where the
// text form would read "[a.x]" as "-3.000000" the program reads -3: the
// substituted text parses to the same tree, its sign taken as the atom's.
namespace {

enum class Property : uint8_t { Width, Height, X, Y, ZOrder, Scale };

struct Reference {
  std::string name;
  Property property;
  // Where the name was found in the control map last (ControlMap::find);
  // the document's values serve every screen built from it, each with its
  // controls in the same order. Game thread only, as the values are.
  mutable size_t hint = SIZE_MAX;
};

enum class Op : uint8_t { Number, Ref, Neg, Add, Sub, Mul, Div, Call };

struct Step {
  Op op;
  int index = 0;  // a reference's, or a call's argument count
  double number = 0;
  const ExprEval::Function* function = nullptr;  // into ExprEval's table, whose entries stay in place
};

bool EndsRun(char c) {
  return c == '\0' || c == ' ' || c == ')' || c == ':' || c == '+' || c == '-' || c == '*' || c == '/' || c == '(' ||
         c == '\'';
}

bool PropertyOf(std::string_view name, Property* property) {
  static const std::pair<const char*, Property> kProperties[] = {
      {"width", Property::Width}, {"height", Property::Height},  {"x", Property::X},
      {"y", Property::Y},         {"z_order", Property::ZOrder}, {"scale", Property::Scale}};
  for (const auto& [text, value] : kProperties)
    if (name == text) {
      *property = value;
      return true;
    }
  return false;
}

class Compiler {
public:
  Compiler(const char* text, std::vector<Step>& steps, std::vector<Reference>& references)
      : m_p(text), m_steps(steps), m_references(references) {}

  // False when the text is outside the program form.
  bool compile() {
    if (!summands()) return false;
    return *m_p == '\0' && m_depth == 0;
  }

private:
  void skipSpaces() {
    while (*m_p == ' ') ++m_p;
  }
  void emit(Op op, double number = 0, int index = 0, const ExprEval::Function* function = nullptr) {
    Step step;
    step.op = op;
    step.number = number;
    step.index = index;
    step.function = function;
    m_steps.push_back(step);
  }
  bool summands() {
    if (!factors()) return false;
    for (;;) {
      skipSpaces();
      const char op = *m_p;
      if (op != '+' && op != '-') return true;
      ++m_p;
      if (!factors()) return false;
      emit(op == '+' ? Op::Add : Op::Sub);
    }
  }
  bool factors() {
    if (!atom()) return false;
    for (;;) {
      skipSpaces();
      const char op = *m_p;
      if (op != '*' && op != '/') return true;
      ++m_p;
      if (!atom()) return false;
      emit(op == '*' ? Op::Mul : Op::Div);
    }
  }
  bool atom() {
    skipSpaces();
    bool negative = false;
    if (*m_p == '-') {
      negative = true;
      ++m_p;
    }
    if (*m_p == '+') ++m_p;
    const char* run = m_p;
    while (!EndsRun(*m_p)) ++m_p;
    const std::string_view word(run, static_cast<size_t>(m_p - run));
    if (*m_p == '(') {
      if (m_depth >= ExprEval::kMaxDepth) return false;
      if (word.empty()) {
        ++m_p;
        ++m_depth;
        if (!summands() || *m_p != ')') return false;
        ++m_p;
        --m_depth;
      } else {
        const auto it = ExprEval::mFunctionMap.find(std::string(word));
        if (it == ExprEval::mFunctionMap.end()) return false;
        ++m_p;
        ++m_depth;
        int arguments = 1;
        if (!summands()) return false;
        while (*m_p == ':') {
          ++m_p;
          if (!summands()) return false;
          ++arguments;
        }
        if (*m_p != ')') return false;
        ++m_p;
        --m_depth;
        emit(Op::Call, 0, arguments, &it->second);
      }
    } else if (!word.empty() && word[0] >= '0' && word[0] <= '9') {
      // The number as the evaluator reads it: the run alone parses the
      // same (what ends a run cannot continue a number).
      ExprEval alone;
      alone.SetArgumentSeparator(':');
      const double value = alone.Eval(std::string(word).c_str());
      if (alone.GetErrorCode() != ExprEval::kNoError) return false;
      emit(Op::Number, value);
    } else if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
      const std::string_view inside = word.substr(1, word.size() - 2);
      if (inside.find_first_of("[]") != std::string_view::npos) return false;
      const size_t dot = inside.find('.');
      if (dot == std::string_view::npos) return false;
      std::string_view property = inside.substr(dot + 1);
      if (property.empty()) return false;
      if (property.back() == '.') property.remove_suffix(1);
      Reference reference{std::string(inside.substr(0, dot)), Property::Width, SIZE_MAX};
      if (!PropertyOf(property, &reference.property)) return false;
      m_references.push_back(std::move(reference));
      emit(Op::Ref, 0, static_cast<int>(m_references.size() - 1));
    } else {
      return false;
    }
    if (negative) emit(Op::Neg);
    return true;
  }

  const char* m_p;
  int m_depth = 0;
  std::vector<Step>& m_steps;
  std::vector<Reference>& m_references;
};

// The number a reference's value is written as and read back: six
// decimals. False for a value that is not finite (the text form reads
// such words its own way).
bool AsWritten(float value, double* out) {
  const double v = value;
  if (!std::isfinite(v)) return false;
  if (v == std::trunc(v)) {
    *out = v;
    return true;
  }
  char buffer[400];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
  return std::from_chars(buffer, written.ptr, *out).ec == std::errc();
}

}  // namespace

struct CompiledLayoutValue::Part {
  enum Kind { kPlain, kProgram, kText } kind = kText;
  float plain = 0;
  std::vector<Step> steps;
  std::vector<Reference> references;
  std::string text;
  size_t depth = 0;  // the most values the program holds at once

  // The program's value; false when it must be read from its text.
  // Raises nothing: every reference it holds is one the text form
  // resolves without raising. `zero` is set when a name is not
  // registered (the text form's whole "0").
  bool run(const ControlMap& controls, double* value, bool* zero) const {
    double resolved[16];
    std::vector<double> more;
    double* values = resolved;
    if (references.size() > 16) {
      more.resize(references.size());
      values = more.data();
    }
    for (size_t i = 0; i < references.size(); ++i) {
      const Reference& r = references[i];
      const auto it = controls.find(r.name, &r.hint);
      if (it == controls.end() || !it->second) {
        *zero = true;
        return true;
      }
      const Node* control = it->second;
      switch (r.property) {
        case Property::Width:
          if (!AsWritten(control->getContentSize().width, &values[i])) return false;
          break;
        case Property::Height:
          if (!AsWritten(control->getContentSize().height, &values[i])) return false;
          break;
        case Property::X:
          if (!AsWritten(control->getPositionX(), &values[i])) return false;
          break;
        case Property::Y:
          if (!AsWritten(control->getPositionY(), &values[i])) return false;
          break;
        case Property::ZOrder: values[i] = control->getZOrder(); break;
        case Property::Scale:
          if (!AsWritten(control->getScale(), &values[i])) return false;
          break;
      }
    }
    double stackSpace[32];
    std::vector<double> bigger;
    double* stack = stackSpace;
    if (depth > 32) {
      bigger.resize(depth);
      stack = bigger.data();
    }
    size_t top = 0;
    for (const Step& step : steps) {
      switch (step.op) {
        case Op::Number: stack[top++] = step.number; break;
        case Op::Ref: stack[top++] = values[step.index]; break;
        case Op::Neg: stack[top - 1] = -stack[top - 1]; break;
        case Op::Add:
          --top;
          stack[top - 1] = stack[top - 1] + stack[top];
          break;
        case Op::Sub:
          --top;
          stack[top - 1] = stack[top - 1] - stack[top];
          break;
        case Op::Mul:
          --top;
          stack[top - 1] = stack[top - 1] * stack[top];
          break;
        case Op::Div:
          if (stack[top - 1] == 0) return false;  // the evaluator's error, and its way on from there
          --top;
          stack[top - 1] = stack[top - 1] / stack[top];
          break;
        case Op::Call: {
          const std::vector<double> arguments(stack + top - step.index, stack + top);
          top -= static_cast<size_t>(step.index);
          // The function may register others and so change the
          // table; call a copy, as the evaluator does.
          const ExprEval::Function function = *step.function;
          stack[top++] = function(arguments);
          break;
        }
      }
    }
    *value = stack[0];
    return true;
  }
};

namespace {

std::unique_ptr<CompiledLayoutValue::Part> CompilePart(const char* begin, const char* end, bool plainAllowed) {
  auto part = std::make_unique<CompiledLayoutValue::Part>();
  part->text.assign(begin, end);
  if (plainAllowed && PlainNumber(begin, end, &part->plain)) {
    part->kind = CompiledLayoutValue::Part::kPlain;
    return part;
  }
  Compiler compiler(part->text.c_str(), part->steps, part->references);
  const size_t brackets = static_cast<size_t>(
      std::count_if(part->text.begin(), part->text.end(), [](char c) { return c == '[' || c == ']'; }));
  if (compiler.compile() && brackets == 2 * part->references.size()) {
    part->kind = CompiledLayoutValue::Part::kProgram;
    size_t depth = 0, most = 0;
    for (const Step& step : part->steps) {
      if (step.op == Op::Number || step.op == Op::Ref)
        ++depth;
      else if (step.op == Op::Call)
        depth = depth - static_cast<size_t>(step.index) + 1;
      else if (step.op != Op::Neg)
        --depth;
      most = std::max(most, depth);
    }
    part->depth = most;
  } else {
    part->steps.clear();
    part->references.clear();
  }
  return part;
}

float EvaluatePart(const ControlMap& controls, const CompiledLayoutValue::Part& part, bool finite) {
  if (part.kind == CompiledLayoutValue::Part::kPlain) return part.plain;
  if (part.kind == CompiledLayoutValue::Part::kProgram) {
    double value = 0;
    bool zero = false;
    if (part.run(controls, &value, &zero))
      return zero ? 0.0f : finite ? Finite(value, part.text) : static_cast<float>(value);
  }
  return finite ? Eval(controls, part.text) : static_cast<float>(EvalRaw(controls, part.text));
}

}  // namespace

CompiledLayoutValue::CompiledLayoutValue(const char* text, size_t parts) {
  const std::string_view value(text);
  if (parts == 0) {
    m_values.push_back(CompilePart(value.data(), value.data() + value.size(), false));
    return;
  }
  // Counted as Parts counts them.
  size_t count = 0;
  for (size_t start = 0; start < value.size(); ++count) {
    const size_t comma = value.find(',', start);
    if (comma == std::string_view::npos) {
      ++count;
      break;
    }
    start = comma + 1;
  }
  m_countMatches = count == parts;
  if (!m_countMatches) return;
  const char* p = value.data();
  const char* const end = p + value.size();
  for (size_t i = 0; i < parts; ++i) {
    const char* comma = std::find(p, end, ',');
    m_values.push_back(CompilePart(p, comma, true));
    p = comma == end ? end : comma + 1;
  }
  m_allPlain = parts <= kMaxPlainParts;
  for (size_t i = 0; i < m_values.size() && m_allPlain; ++i) {
    m_allPlain = m_values[i]->kind == Part::kPlain;
    m_plain[i] = m_values[i]->plain;
  }
}

CompiledLayoutValue::~CompiledLayoutValue() = default;

void CompiledLayoutValue::evaluate(const ControlMap& controls, float* out, const char* countMessage,
                                   bool finite) const {
  if (!m_countMatches) throw GameException(countMessage);
  if (m_allPlain) {
    std::copy(m_plain, m_plain + m_values.size(), out);
    return;
  }
  for (size_t i = 0; i < m_values.size(); ++i) out[i] = EvaluatePart(controls, *m_values[i], finite);
}

const CompiledLayoutValue& LayoutExpressions::get(const char* text, size_t parts) {
  std::unique_ptr<CompiledLayoutValue>& slot = m_values[Key{text, parts}];
  if (!slot) slot = std::make_unique<CompiledLayoutValue>(text, parts);
  return *slot;
}

engine::Size ToCCSize(const ControlMap& controls, const CompiledLayoutValue& value) {
  float p[2];
  value.evaluate(controls, p, "bad size argument.");
  return engine::Size(p[0], p[1]);
}

engine::Point ToCCPoint(const ControlMap& controls, const CompiledLayoutValue& value) {
  float p[2];
  value.evaluate(controls, p, "bad point argument.");
  return engine::Point(p[0], p[1]);
}

float Eval(const ControlMap& controls, const CompiledLayoutValue& value) {
  float v = 0;
  value.evaluate(controls, &v, "");
  return v;
}

engine::Color3B ToColor3B(const ControlMap& controls, const CompiledLayoutValue& value) {
  float p[3];
  value.evaluate(controls, p, "bad size argument.", false);
  return engine::Color3B(ColorPart(p[0]), ColorPart(p[1]), ColorPart(p[2]));
}
