#include "ExprEval.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GameException.h"
#include "StringUtil.h"

namespace {

// Argument i of a call, 0 when the call gave fewer.
double Arg(const std::vector<double>& args, size_t i) { return i < args.size() ? args[i] : 0.0; }

std::map<std::string, ExprEval::Function> BasicFunctionInit() {
  std::map<std::string, ExprEval::Function> functions;
  functions["Max"] = [](const std::vector<double>& a) { return Arg(a, 1) > Arg(a, 0) ? Arg(a, 1) : Arg(a, 0); };
  functions["Min"] = [](const std::vector<double>& a) { return Arg(a, 1) < Arg(a, 0) ? Arg(a, 1) : Arg(a, 0); };
  functions["Pow"] = [](const std::vector<double>& a) { return std::pow(Arg(a, 0), Arg(a, 1)); };
  functions["Sqrt"] = [](const std::vector<double>& a) { return std::sqrt(Arg(a, 0)); };
  return functions;
}

bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

void SkipSpaces(const char*& p) {
  while (*p == ' ') ++p;
}

// Reads a plain decimal number ("120", "12.500000") at `p` as strtod does,
// without strtod's cost, when that is exact: up to 15 significant digits
// and 22 decimals, the digits as an integer are exact in a double, and so
// is the power of ten, so one division rounds correctly. False (nothing
// read) for anything else: more digits, an exponent, hex, "inf".
bool FastDecimal(const char* p, double* value, const char** end) {
  uint64_t mantissa = 0;
  int digits = 0, decimals = 0;
  const char* q = p;
  for (; *q >= '0' && *q <= '9'; ++q) {
    if (mantissa != 0 || *q != '0') ++digits;
    mantissa = mantissa * 10 + static_cast<uint64_t>(*q - '0');
    if (digits > 15) return false;
  }
  if (q == p) return false;
  if (*q == '.') {
    for (++q; *q >= '0' && *q <= '9'; ++q) {
      if (mantissa != 0 || *q != '0') ++digits;
      mantissa = mantissa * 10 + static_cast<uint64_t>(*q - '0');
      if (digits > 15 || ++decimals > 22) return false;
    }
  }
  const char c = *q;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.') return false;
  static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  *value = static_cast<double>(mantissa) / kPowers[decimals];
  *end = q;
  return true;
}

// Restores "no current text-argument list" however a call is left.
struct ClearStringArgs {
  std::vector<std::string>*& slot;
  ~ClearStringArgs() { slot = nullptr; }
};

}  // namespace

std::map<std::string, ExprEval::Function> ExprEval::mFunctionMap = BasicFunctionInit();

void ExprEval::Add(const std::string& name, float value) { m_variables[name] = value; }

void ExprEval::RegisterFunction(const std::string& name, Function function) {
  mFunctionMap[name] = std::move(function);
}

void ExprEval::SetError(int code, const char* position) {
  m_error = code;
  m_errorPosition = position;
}

double ExprEval::Evaluate(const std::string& expression) {
  std::string text = expression;
  trim(text);
  if (text.empty()) return 0;
  for (;;) {
    const std::string::size_type open = text.find('[');
    if (open == std::string::npos) break;
    // Only a "]" after the "[" closes it; a stray "]" before it is left
    // to the parser, which reports it.
    const std::string::size_type close = text.find(']', open + 1);
    if (close == std::string::npos) break;
    const std::string name = text.substr(open + 1, close - open - 1);
    auto it = m_variables.find(name);
    if (it == m_variables.end()) throw GameException("can not find control expression " + name);
    text.replace(open, close - open + 1, ToString(it->second));
  }
  const double value = Eval(text.c_str());
  if (m_error != kNoError) {
    throw GameException("Semantic Error: " + std::to_string(m_error) + " : " + text);
  }
  return value;
}

double ExprEval::Eval(const char* expression) {
  m_error = kNoError;
  m_errorPosition = nullptr;
  m_depth = 0;
  mStringArgs = nullptr;
  const char* cursor = expression;
  const double value = ParseSummands(cursor);
  if (m_depth != 0 || *cursor == ')') {
    SetError(kParenthesisError, cursor);
    return 0;
  }
  if (*cursor != '\0') {
    SetError(kUnexpectedCharacter, cursor);
    return 0;
  }
  return value;
}

double ExprEval::ParseSummands(const char*& cursor) {
  double value = ParseFactors(cursor);
  for (;;) {
    SkipSpaces(cursor);
    const char op = *cursor;
    if (op != '+' && op != '-') return value;
    ++cursor;
    const double next = ParseFactors(cursor);
    value = op == '+' ? value + next : value - next;
  }
}

double ExprEval::ParseFactors(const char*& cursor) {
  double value = ParseAtom(cursor);
  for (;;) {
    SkipSpaces(cursor);
    const char op = *cursor;
    if (op != '*' && op != '/') return value;
    const char* opPosition = cursor;
    ++cursor;
    const double next = ParseAtom(cursor);
    if (op == '*') {
      value *= next;
    } else {
      if (next == 0) {
        SetError(kDivisionByZero, opPosition);
        return 0;
      }
      value /= next;
    }
  }
}

bool ExprEval::EndsRun(char c, char separator) {
  return c == '\0' || c == ' ' || c == ')' || c == separator || IsOperator(c) || c == '(' || c == '\'';
}

double ExprEval::ParseAtom(const char*& cursor) {
  SkipSpaces(cursor);
  bool negative = false;
  if (*cursor == '-') {
    negative = true;
    ++cursor;
  }
  if (*cursor == '+') ++cursor;

  const char* run = cursor;
  while (!EndsRun(*cursor, m_separator)) ++cursor;
  const bool emptyRun = run == cursor;
  double value = 0;

  if (*cursor == '(') {
    // Each nesting level costs stack; past the bound the text is refused
    // as a parenthesis error, and the levels above unwind with it.
    if (m_depth >= kMaxDepth) {
      SetError(kParenthesisError, cursor);
      return 0;
    }
    if (emptyRun) {
      ++cursor;
      ++m_depth;
      value = ParseSummands(cursor);
      if (*cursor != ')') {
        SetError(kParenthesisError, cursor);
        return 0;
      }
      ++cursor;
      --m_depth;
    } else {
      value = ParseCall(std::string(run, cursor), cursor);
    }
  } else if (!emptyRun && *run >= '0' && *run <= '9') {
    const char* end = nullptr;
    if (!FastDecimal(run, &value, &end)) {
      char* stop = nullptr;
      value = std::strtod(run, &stop);
      end = stop;
    }
    if (end != cursor) {
      SetError(kUnexpectedCharacter, run);
      return 0;
    }
  } else if (emptyRun && *cursor == '\'') {
    const char* text = cursor + 1;
    const char* close = std::strchr(text, '\'');
    // An unclosed quote runs to the end of the text.
    const char* end = close ? close : text + std::strlen(text);
    if (mStringArgs) mStringArgs->emplace_back(text, end);
    cursor = close ? close + 1 : end;
  } else {
    char* end = nullptr;
    const double number = std::strtod(cursor, &end);
    if (end != cursor) {
      value = number;
      cursor = end;
    } else {
      // A word: the run taken on over any quotes to the next delimiter.
      while (*cursor != '\0' && *cursor != ' ' && *cursor != ')' && *cursor != m_separator && !IsOperator(*cursor) &&
             *cursor != '(') {
        ++cursor;
      }
      if (mStringArgs) mStringArgs->emplace_back(run, cursor);
    }
  }
  return negative ? -value : value;
}

double ExprEval::ParseCall(const std::string& name, const char*& cursor) {
  ++cursor;  // the "("
  ++m_depth;
  std::vector<double> numbers;
  std::vector<std::string> texts;
  ClearStringArgs guard{mStringArgs};
  mStringArgs = &texts;
  numbers.push_back(ParseSummands(cursor));
  mStringArgs = &texts;
  while (*cursor == m_separator) {
    ++cursor;
    numbers.push_back(ParseSummands(cursor));
    mStringArgs = &texts;
  }
  if (*cursor != ')') {
    SetError(kParenthesisError, cursor);
    return 0;
  }
  auto it = mFunctionMap.find(name);
  if (it == mFunctionMap.end()) throw GameException(name + " can not find!");
  // The function may register others and so change the table; call a copy.
  const Function function = it->second;
  const double value = function(numbers);
  texts.clear();
  ++cursor;
  --m_depth;
  return value;
}
