// The nearby-players rows' texts, free of the screen: a distance in metres
// or whole kilometres, and the time since a player was last seen in
// minutes, hours or days. Plain functions; any thread.
#pragma once

#include <cstdint>

struct NumberWithUnit {
  int64_t value = 0;
  int unitText = 0;  // dictionary text id
};

// From 1000 m on whole kilometres (text 3036), else metres (text 3037).
// The server's distance is read as the signed low 32 bits.
NumberWithUnit distanceText(uint64_t dis);

// The minutes between the player's last time and the server's: days from
// 1440 minutes (text 3000), hours from 60 (3001), else minutes, never below
// 0 (3002). The last time is read as its low 32 bits.
NumberWithUnit lastSeenText(int64_t serverTime, int64_t lastTime);
