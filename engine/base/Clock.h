// The one seam for the wall clock and local time. Everything in the engine
// and the game that needs "now" or a local calendar time asks Clock; tests
// install a ManualClock. Installing is not thread-safe; reading is, as long
// as the installed source is.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

namespace engine {

class ClockSource {
public:
  virtual ~ClockSource() = default;
  // Nanoseconds since 1970-01-01 UTC.
  virtual int64_t nowNanoseconds() const = 0;
  // Calendar time of a moment (seconds since 1970) in the local zone.
  virtual std::tm localTime(std::time_t seconds) const = 0;
};

// The system clock and the process's time zone.
class SystemClock : public ClockSource {
public:
  int64_t nowNanoseconds() const override;
  std::tm localTime(std::time_t seconds) const override;
};

// A clock a test sets and steps; local time is UTC plus a fixed offset.
class ManualClock : public ClockSource {
public:
  explicit ManualClock(int64_t nowNanos = 0, long utcOffsetSeconds = 0) : m_now(nowNanos), m_offset(utcOffsetSeconds) {}
  int64_t nowNanoseconds() const override { return m_now; }
  std::tm localTime(std::time_t seconds) const override;
  void set(int64_t nanos) { m_now = nanos; }
  void advanceSeconds(double s) { m_now += static_cast<int64_t>(s * 1e9); }
  void setUtcOffset(long seconds) { m_offset = seconds; }

private:
  int64_t m_now;
  long m_offset;
};

class Clock {
public:
  // Null restores the system clock. The clock is shared, not copied.
  static void install(std::shared_ptr<ClockSource> source);
  static const ClockSource& source();
  static int64_t nowNanoseconds() { return source().nowNanoseconds(); }
  static int64_t nowMilliseconds() { return nowNanoseconds() / 1000000; }
  static std::time_t nowSeconds() { return static_cast<std::time_t>(nowNanoseconds() / 1000000000); }
  static std::tm localTime(std::time_t seconds) { return source().localTime(seconds); }
  static std::tm localNow() { return localTime(nowSeconds()); }
};

}  // namespace engine
