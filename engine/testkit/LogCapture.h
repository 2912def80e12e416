// Captures the engine log into a caller's list of lines while it lives:
// installs the log hook on construction and restores standard error when it
// goes. One at a time (the hook is process-wide); the list must outlive it.
#pragma once

#include <string>
#include <vector>

#include "base/Log.h"

namespace engine {

class LogCapture {
public:
  explicit LogCapture(std::vector<std::string>& lines) {
    setLogHook([&lines](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { setLogHook(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
};

}  // namespace engine
