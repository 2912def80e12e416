// The platform log: one line with a priority and a tag, as the Android log
// takes it. On the device it goes to the Android log; elsewhere it becomes
// an engine log line "<P>/<tag>: <text>" (P one of V D I W E), so tests
// capture it with the engine's log hook. Any thread.
#pragma once

namespace engine {

// The Android log's priority numbers.
enum LogPriority {
  kLogVerbose = 2,
  kLogDebug = 3,
  kLogInfo = 4,
  kLogWarn = 5,
  kLogError = 6,
};

void platformLog(LogPriority priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace engine
