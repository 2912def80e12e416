/*
 * Formats a line before taking the lock, then sends it to the installed hook or standard error
 * while one mutex guards both.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex g_logMutex;
std::function<void(const std::string&)>& hook() {
  static std::function<void(const std::string&)> h;
  return h;
}
}  // namespace

std::string formatText(const char* format, va_list args) {
  va_list copy;
  // Measuring consumes a va_list, so the first pass uses a copy and args stays usable for the
  // second.
  va_copy(copy, args);
  // lint: format-checked (the format of logMessage, which the compiler checks)
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (n > 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    // lint: format-checked (as above)
    std::vsnprintf(buf.data(), buf.size(), format, args);
    text.assign(buf.data(), static_cast<size_t>(n));
  }
  return text;
}

void logMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = formatText(format, args);
  va_end(args);
  // The mutex is not recursive and stays held through the hook, so a hook must not log or replace
  // itself.
  std::lock_guard<std::mutex> lock(g_logMutex);
  if (hook()) {
    hook()(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void setLogHook(std::function<void(const std::string&)> h) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  hook() = std::move(h);
}

}  // namespace engine
