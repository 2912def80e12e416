#include "ScreenCalls.h"

std::vector<std::string>& screenCalls() {
  static std::vector<std::string> calls;
  return calls;
}

void recordScreenCall(const std::string& call) { screenCalls().push_back(call); }
