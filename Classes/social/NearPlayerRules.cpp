/*
 * Picks the largest unit that a distance or a time span fills and pairs the whole number of it
 * with that unit's text id.
 */
#include "NearPlayerRules.h"

#include <algorithm>

namespace {

constexpr int kKilometresText = 3036, kMetresText = 3037;
constexpr int kDaysText = 3000, kHoursText = 3001, kMinutesText = 3002;
constexpr int64_t kMinutesPerDay = 1440, kMinutesPerHour = 60;

int32_t low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

NumberWithUnit distanceText(uint64_t dis) {
  const int32_t metres = low32(static_cast<int64_t>(dis));
  if (metres >= 1000) return {metres / 1000, kKilometresText};
  return {metres, kMetresText};
}

NumberWithUnit lastSeenText(int64_t serverTime, int64_t lastTime) {
  // Only lastTime is cut to 32 bits, serverTime stays whole. The division drops spare seconds: 119
  // seconds count as 1 minute.
  const int64_t minutes = (serverTime - low32(lastTime)) / 60;
  if (minutes >= kMinutesPerDay) return {minutes / kMinutesPerDay, kDaysText};
  if (minutes < kMinutesPerHour) return {std::max<int64_t>(minutes, 0), kMinutesText};
  return {minutes / kMinutesPerHour, kHoursText};
}
