// Fuzzes the expression evaluator: any text, evaluated with both argument
// separators, with variables and through the layout-expression path, must
// end without a fault; only GameException may leave it. The first byte
// chooses the separator.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExprEval.h"
#include "GameException.h"
#include "LayoutValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  ExprEval eval;
  eval.SetArgumentSeparator(data[0] % 2 ? ':' : ',');
  eval.Add("Level", 10);
  eval.Add("Arg0", -2.5f);
  try {
    eval.Evaluate(text);
  } catch (const GameException&) {
  }
  try {
    eval.Eval(text.c_str());
  } catch (const GameException&) {
  }
  // Nothing may stay pointing into a finished call.
  if (eval.mStringArgs) __builtin_trap();
  try {
    Eval(ControlMap{}, text);
  } catch (const GameException&) {
  }
  return 0;
}
