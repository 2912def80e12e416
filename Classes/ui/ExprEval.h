// A recursive-descent evaluator of the small arithmetic texts the game keeps:
// the attribute formulas of the tables (variables in square brackets), the
// item and VIP scripts (calls of functions screens register, with quoted text
// arguments) and, with ':' between arguments, the layout expressions of the
// layout files. Doubles throughout; the four operations, unary signs,
// parentheses and named functions.
//
// An evaluator is a small value its user builds (on the stack, or one per
// process for the layout expressions) and keeps for one or more evaluations.
// The function table is process-wide. Game thread only: neither the table nor
// an evaluator is guarded.
//
// Limits: parentheses and calls nest at most kMaxDepth deep (deeper ones stop
// with a parenthesis error instead of exhausting the stack); a function reads
// the arguments it was given, and one it was not given counts as 0.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class ExprEval {
public:
  using Function = std::function<double(const std::vector<double>& args)>;

  enum Error {
    kNoError = 0,
    kParenthesisError = 1,
    kUnexpectedCharacter = 2,
    kDivisionByZero = 3,
  };
  static constexpr int kMaxDepth = 64;

  ExprEval() = default;

  // Sets or replaces the value that "[name]" stands for.
  void Add(const std::string& name, float value);

  // Substitutes the variables and evaluates. Raises GameException with
  // "can not find control expression <name>" for an unknown variable,
  // "<name> can not find!" for an unknown function and
  // "Semantic Error: <code> : <substituted text>" for a syntax error.
  double Evaluate(const std::string& expression);

  // Evaluates a NUL-terminated text as it stands (no variables). Syntax
  // errors set the error code and position instead of raising; an unknown
  // function still raises.
  double Eval(const char* expression);

  int GetErrorCode() const { return m_error; }
  // Into the text last given to Eval; null when there was no error.
  const char* GetErrorPosition() const { return m_errorPosition; }

  void SetArgumentSeparator(char separator) { m_separator = separator; }
  char GetArgumentSeparator() const { return m_separator; }

  // Inserts or replaces a function of the process-wide table. A function
  // that needs the quoted arguments of its call captures the evaluator and
  // reads its mStringArgs while it runs.
  static void RegisterFunction(const std::string& name, Function function);

  // The grammar's three levels; each advances the cursor past what it read.
  double ParseSummands(const char*& cursor);
  double ParseFactors(const char*& cursor);
  double ParseAtom(const char*& cursor);

  // The text arguments of the call being evaluated; null outside a call.
  std::vector<std::string>* mStringArgs = nullptr;

  // Name -> function; filled at start-up with Max, Min, Pow and Sqrt.
  static std::map<std::string, Function> mFunctionMap;

private:
  void SetError(int code, const char* position);
  double ParseCall(const std::string& name, const char*& cursor);
  static bool EndsRun(char c, char separator);

  int m_error = kNoError;
  const char* m_errorPosition = nullptr;
  int m_depth = 0;
  std::map<std::string, float> m_variables;
  char m_separator = ',';
};
