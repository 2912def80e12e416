// The engine log: printf-style lines to standard error, or to a hook that a
// test installs to capture them. Any thread; the hook is called under a lock.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

// Formats and writes one line (no trailing newline needed).
void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats a printf-style text from an argument list the caller owns (it is
// read once, not ended here).
std::string formatText(const char* format, va_list args);

// Replaces the sink; an empty function restores standard error.
void setLogHook(std::function<void(const std::string&)> hook);

}  // namespace engine
