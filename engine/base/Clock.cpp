/*
 * Holds the installed time source behind the static Clock calls and turns seconds into calendar
 * fields.
 */
#include "base/Clock.h"

#include <chrono>

namespace engine {

namespace {
std::shared_ptr<ClockSource>& installed() {
  static std::shared_ptr<ClockSource> s = std::make_shared<SystemClock>();
  return s;
}
}  // namespace

int64_t SystemClock::nowNanoseconds() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::tm SystemClock::localTime(std::time_t seconds) const {
  std::tm out{};
  localtime_r(&seconds, &out);
  return out;
}

std::tm ManualClock::localTime(std::time_t seconds) const {
  // Shifting first and then using gmtime_r keeps the host's time zone out: 86400 with an offset of
  // 28800 becomes 115200, which reads as 08:00 on the second day.
  std::time_t shifted = seconds + m_offset;
  std::tm out{};
  gmtime_r(&shifted, &out);
  return out;
}

void Clock::install(std::shared_ptr<ClockSource> source) {
  installed() = source ? std::move(source) : std::make_shared<SystemClock>();
}

const ClockSource& Clock::source() { return *installed(); }

}  // namespace engine
