// Test support of the modules that report bad input by raising a
// GameException: the message a call raises, so a table of bad inputs can
// state the exact text each one gives. Any thread; include from tests only.
#pragma once

#include <string>

#include "GameException.h"

// The message of the GameException `f` raises; empty when it raises none.
// Any other exception passes through.
template <class F>
std::string RaisedMessage(F&& f) {
  try {
    f();
  } catch (const GameException& e) {
    return e.what();
  }
  return "";
}
