// The arena's rules, apart from its nodes: how a rank reads, which heads
// are drawn big and with which frame, what a tap on a head or on the VS
// button leads to, the offered opponents beyond the ten heads, the map's
// bounds, the spirit-stone storehouse's gather button and count-up, the
// spirit-stone ranking's rows and reward icons, the PvP result's rank marks
// and the battle-video link of chat text. Pure functions and plain values;
// any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "base/Geometry.h"

namespace arena {

// Ranks are 0-based; above this one a rank reads "5000+".
constexpr int kTopRanks = 5000;
// The best players drawn as heads; the ranking reply's later entries are
// the opponents the server offers.
constexpr int kHeads = 10;
// Up to this rank the player challenges only better players and sees the
// challenge marks.
constexpr int kMarkedRanks = 19;
// The map's own size (points, before its scale).
constexpr float kMapWidth = 1136;
constexpr float kMapHeight = 2400;
// A touch that moves this far in x or y is a drag, not a tap.
constexpr float kTapSlop = 15;

// "No.<rank + 1>" up to kTopRanks, "5000+" above.
std::string rankText(int rank);

// Places 0-2 and the player's own place have big heads.
bool bigHead(int place, int myRank);
// The frame of the head at `place` (0-based).
std::string headFrame(int place, bool own);

// What a tap on a head does.
enum class HeadTap { kOwnHead, kBuyChallenges, kPrepare };
HeadTap tapHead(bool own, int challengesLeft, int myRank, int theirRank);
// The VS button opens the offered opponents while a challenge is left.
bool vsOpens(int challengesLeft);
// The heads drawn for a ranking reply of `entries`.
int headCount(int entries);
// The offered opponents: the entries beyond the heads.
std::vector<DataContract::UserInfo> offeredOpponents(const DataContract::FriendListMsg& ranking);

// A touch from `began` to `ended` that is a tap.
bool isTap(const engine::Point& began, const engine::Point& ended);
// The map position kept inside the window: x in [window width - map width x
// scale, 0], y likewise.
engine::Point clampMap(const engine::Point& position, const engine::Size& window, float scale);

// The storehouse's counters: the two server values are 32-bit unsigned,
// read in that width and summed wide; each is held at the largest count the
// game keeps (an int), so none ever reads negative.
struct StorehouseCounts {
  int unrobbable = 0;
  int total = 0;
};
StorehouseCounts storehouseCounts(const DataContract::PvPPointStorehouse& storehouse);

// The gather button of the storehouse: shown only with a capacity, stones
// in it and the own rank mark drawn; the full picture at capacity (or
// beyond), else a fill of this height (points).
struct GatherButton {
  bool shown = false;
  bool full = false;
  float fillHeight = 0;
};
GatherButton gatherButton(int total, int capacity, bool ownMarkDrawn);

// True while the storehouse's production rests: strictly between today's
// `fromHour`:00 and `toHour`:00 local time (configuration "h1;h2").
bool productionPaused(std::int64_t now, const std::string& hours);

// The status bar's count-up after a gathering: the stones still to count,
// in sixty steps.
struct StoneCountUp {
  float left = 0;
  float step = 0;
};
constexpr int kCountUpSteps = 60;
StoneCountUp startCountUp(int gathered);
// One tick: false once nothing is left (the bar then shows the real
// count); else `shown` gets the count to show while counting up to `held`.
bool countUpTick(StoneCountUp& count, int held, int& shown);

// The spirit-stone ranking lists at most this many rows.
constexpr int kRankingRows = 50;
int rankingRows(int replied);
// A reward bracket's text: "%d" for one rank, "%d - %d" for a range.
std::string awardRankText(int from, int to);
// The icon of a reward object.
enum class RewardIcon { kItem, kEquipment, kPetEffigy };
RewardIcon rewardIcon(std::int64_t objectId, bool petFlag);

// The PvP result's rank mark: the place picture for ranks 0-9, else the
// rank text.
bool rankMarkIsPicture(int rank);
std::string rankPicture(int rank);
// The result shows success only when the rank improved.
bool rankImproved(int oldRank, int newRank);

// The battle-video link of chat text "name:id": true only for a decimal id
// (digits only) of a record, 1 to the largest 64-bit signed value; else the
// text stays text.
bool parseVideoLink(const std::string& text, std::string& name, std::int64_t& recordId);
// The chat input that shares a record: "%%{v<name>:<id>}".
std::string shareToken(const std::string& name, std::uint64_t recordId);
// A record's local time "year:month:day  hour:minute" without leading
// zeros.
std::string recordTimeText(std::uint64_t seconds);

}  // namespace arena
