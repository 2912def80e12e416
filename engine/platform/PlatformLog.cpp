/*
 * Formats a printf-style message and hands it to the Android log on the device, or to logMessage()
 * elsewhere; a null tag is written as an empty one.
 */
#include "platform/PlatformLog.h"

#include <cstdarg>
#include <string>

#include "base/Log.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {

namespace {
char priorityLetter(LogPriority p) {
  switch (p) {
    case kLogVerbose: return 'V';
    case kLogDebug: return 'D';
    case kLogInfo: return 'I';
    case kLogWarn: return 'W';
    case kLogError: return 'E';
  }
  return '?';
}
}  // namespace

void platformLog(LogPriority priority, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
#ifdef __ANDROID__
  __android_log_vprint(priority, tag ? tag : "", format, args);
  va_end(args);
#else
  // Formatted first and then passed as a %s argument, so a percent sign in the finished text is
  // not read as a format.
  std::string text = formatText(format, args);
  va_end(args);
  logMessage("%c/%s: %s", priorityLetter(priority), tag ? tag : "", text.c_str());
#endif
}

}  // namespace engine
