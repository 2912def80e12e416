// How many times the player can pay for each offer of an exchange shop, and
// the listed offers of the pet and equipment exchanges, with the red-dot
// cues of the affordable offers. Results go to GameState::current(); offers
// come from GameTables::current(), holdings from ObjectRules.h.
//
// Game thread only.
#pragma once

#include <functional>

// The cues are the tutorial guide's; start-up points this at its cue list.
struct ShopCueSink {
  std::function<void(int cueType)> clear;
  std::function<void(int cueType, int times, int position)> push;
};
void setShopCueSink(ShopCueSink sink);

// Recounts shop `shop`; without an argument shops 4, 5 and 6.
void calculateShopExchangeAvailable(int shop);
void calculateShopExchangeAvailable();
