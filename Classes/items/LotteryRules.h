// The lottery's rules, apart from its screen: what each draw kind costs and
// sends, when a draw is free, how long a free draw's cool-down is, where the
// result cards land and in which order pets and items are dealt.
//
// Draw kinds: 0 ticket draw, 1 excellent draw, 2 perfect draw, 3 perfect
// ten-draw, 4 the hwao draw that button 2 becomes once the hwao points held
// reach their full mark. Buttons 0 to 2 have a free draw after a cool-down.
//
// Free functions reading the configuration table in use (GameTables) and
// nothing else; game thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/Geometry.h"

namespace lottery {

enum Kind { kTicketDraw = 0, kExcellentDraw = 1, kPerfectDraw = 2, kPerfectTenDraw = 3, kHwaoDraw = 4 };

// Buttons 0 to 2 have a free draw.
constexpr int kFreeButtons = 3;
// The draw index sent for a free draw is the kind plus this.
constexpr int kFreeIndexOffset = 10;
constexpr int kTicketObject = 8212;
constexpr int kHwaoObject = 14;
constexpr int kBoundDiamondObject = 11;
// Configuration: what a hwao draw spends (the counter's full mark), what
// one card of a perfect draw earns, the free draws' cool-downs in hours
// (kinds 0, 1 and 2 at 4060 to 4062) and the flying balls' speed.
constexpr int kHwaoFullConfig = 6601;
constexpr int kHwaoPerCardConfig = 6602;
constexpr int kCooldownConfig = 4060;
constexpr int kBallSpeedConfig = 2041;
// A hwao draw's points fly to the card as this many balls.
constexpr int kHwaoBalls = 7;
// The eleventh card of a draw stands in the middle of the two rows.
constexpr int kCentreCard = 10;
constexpr int kCardsPerRow = 5;

struct Cost {
  int objectId = 0;
  int count = 0;
};

// The price of a kind (the ten-draw's is ten times its configured count);
// none for a kind out of range.
Cost drawCost(int kind);
// The hwao points a hwao draw spends; 0 when the configuration lacks it.
int hwaoFullMark();
// Kind 2 becomes the hwao draw while `hwaoHeld` reaches the full mark; a
// full mark of 0 or less (no configuration) never turns it.
int effectiveKind(int kind, int64_t hwaoHeld);
// The FreeDraw index of a draw.
inline int drawIndex(int kind, bool free) { return kind + (free ? kFreeIndexOffset : 0); }
// Kinds 0 to 2 draw for free while their countdown is 0 or less.
bool isFreeDraw(int kind, const std::array<int, kFreeButtons>& countdowns);
// A free draw's cool-down in seconds: the hwao draw shares kind 2's, kinds
// above 2 have none (0).
int cooldownSeconds(int kind);
// Seconds from `now` to `freeAt` (server seconds), at least 0 and at most
// what an int holds.
int countdownFrom(int64_t freeAt, int64_t now);
// The qualities a kind's button shows.
std::vector<int> buttonQualities(int kind);
// The points each ball of a hwao draw takes (the full mark / 7).
int hwaoPerBall();

struct Clock {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};
// A countdown as hours (not wrapped), minutes and seconds; 0 for a
// negative one.
Clock splitCountdown(int seconds);

// Where card `j` of `n` lands, around the result menu's centre: one card in
// the middle; else two arched rows of five (the first above, the second
// below) and the eleventh in the middle.
engine::Point cardTarget(int j, int n, const engine::Point& centre);

// Whether the next card dealt is a pet: a random even bit deals a pet while
// more than one pet is left to deal, and once every item is dealt the rest
// are pets.
bool dealPetCard(bool evenBit, int pets, int petsDealt, int items, int itemsDealt);

// What a paid draw lacks before it is sent.
enum class Shortage {
  kNone,
  kDiamonds,  // bound diamonds: the top-up
  kTickets,   // anything else: the ticket's redirect
};
Shortage paidDrawShortage(const Cost& cost, int64_t held);

}  // namespace lottery
