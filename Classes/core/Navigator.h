// Opens screens by id, so that the core and one area reach another area's
// screens without including them. Each area adds its factories at start-up
// (one registration function per area, declared in that area's <Area>Area.h
// and called by the host's, the JNI entry's and the whole-game tests'
// start-up); a screen without a factory opens nothing.
//
// The navigator is also the one place that writes the "screen call" trace
// (ScreenCalls.h): opening a screen records its line ("GameMainLayer::scene",
// "PrepareFightLayer::scene 3 -1", ...) before the factory runs, whether a
// factory is there or not.
//
// Game thread only. navigator() is a thin accessor over one object: the
// process's own until a test installs a navigator it built fresh.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace DataContract {
class AchievementTraceList;
class CreatureBaseInfo;
class EquipmentInfo;
class UserInfo;
}  // namespace DataContract
namespace engine {
class Node;
class Scene;
}  // namespace engine

// A screen: its screen number where the game gives it one, else a name
// (numbered from 1, below every screen number).
enum class ScreenId : int {
  // -- screens without a number
  Logo = 1,           // the first logo scene
  Achievement,        // the achievement scene
  PrepareFightStart,  // the fight's preparation before the battle record (opens the fight loading when done)
  Sweep,              // the sweep layer
  PvPResult,          // the arena result after a challenge
  Trial,              // the trial hub overlay
  PetList,            // the pet screen on a tab
  PlayerLineup,       // the lineup and details layer of a player
  PetDetails,         // the lineup and details layer of a pet type
  PetSort,            // the pet sort-choice layer
  EquipInfo,          // the equipment details layer
  Lottery,
  ShopBuyDiamond,  // the top-up screen on a page
  LackRes,         // the lack-of-resource layer over the running scene
  LackResDialog,   // the redirect dialog for a lacking item type
  Exchange,        // the exchange house
  Help,            // the help layer over the running scene
  System,          // the settings panel over the running scene (not traced)
  ActivityMain,    // the hub's activity overlay, for the caller to place
  FirstRecharge,   // the first top-up offer, for the caller to place
  WonderfulActivity,
  LevelPrize,             // the level prizes, for the caller to place
  OpenServerActivity,     // the opening-days activity, shown by itself
  SignUp,                 // the daily sign-in of a day
  ContinuousLoginReward,  // the monthly sign-in calendar, for the caller to place
  StatusBar,              // the status bar of the player's resources, refreshed, for the caller to place (not traced)
  LevelUp,                // the level-up panel for the caller to place (not traced)
  ShopExchange,           // an exchange shop of a kind as a page, for the caller to place
  FormationShare,         // the formation-sharing panel, for the caller to place
  ShopBuyDiamondPanel,    // the top-up panel, for the caller to place
  TemplateList,           // the pick list of pets or equipment over the lineup, for the caller to place
  ComRanking,             // the common ranking list of a type over the running scene
  EquipTab,               // the equipment panel of a worn piece, for the caller to place
  PetOrEquipPage,         // the sorted pet or equipment list of a list type as a page, for the caller to place
  DecomposePage,          // the decomposition list of pets or equipment as a page, for the caller to place
  SlotMachine,            // the slot machine over the running scene
  ShopAuction,            // the auction
  ActivityTask,           // a timed event's screen over the running scene, taking touches
  Invitation,             // the invitation screen's scene
  Announcement,           // the announcement panel that closing only removes, for the caller to place
  GiftPackageExchange,    // the gift-code panel over the running scene
  LevelPrizeLite,         // the one-prize panel over the caller's level prizes, for the caller to place
  // -- screens with their screen numbers
  Encyclopedia = 1004,
  Fight = 1005,
  FightLoading = 1006,
  FightRank = 1007,
  FightRecord = 1008,
  Hub = 1010,
  GameShop = 1011,
  Loading = 1012,
  LoginOK = 1015,  // the enter-game screen over the running scene
  Mail = 1018,
  Packet = 1019,
  PrepareFight = 1026,
  Social = 1033,
  Task = 1034,
  WorldMap = 1035,
  QibaoTower = 1037,
  MysteriousShop = 1041,
  NearbyPlayers = 1043,
  Equip = 1044,
  FightResultFriend = 1045,
  GeneralShop = 1047,
  PetLineup = 1052,
  WorldBoss = 1058,
};

// The tag under which a screen's scene holds the screen's own layer, where
// the core and the other areas look for it: the hub's is kHubLayerTag.
constexpr int kSceneLayerTag = 1;
constexpr int kHubLayerTag = 2;

// The items of the status bar of the player's resources, in the bar's own
// order; the add buttons of gold, diamonds and the PvP count are items of
// their own (shown only with their item).
enum class StatusItem : int {
  Help,
  Setting,
  PvpRank,
  Level,
  Ap,
  Gold,
  GoldAdd,
  Diamond,
  BindDiamond,
  AllDiamond,
  DiamondAdd,
  AchPoint,
  Heart,
  Item8212,
  PvpCount,
  PvpCountAdd,
  Item7,
  TaskMedal,
  Item9022,
  Item14,
  Item8202,
  Item8201,
  Item8203,
  Item8204,
  Item15,
  Count
};

// What a screen changes of the status bar's own choice of items: each item
// is switched on, switched off, or left as the bar has it.
class StatusBarItems {
public:
  // Only `shown` on, every other item off.
  static StatusBarItems only(std::initializer_list<StatusItem> shown) {
    StatusBarItems items;
    items.m_off = kAll;
    for (StatusItem item : shown) items.show(item, true);
    return items;
  }
  StatusBarItems& show(StatusItem item, bool shown) {
    const uint32_t bit = bitOf(item);
    m_on = shown ? m_on | bit : m_on & ~bit;
    m_off = shown ? m_off & ~bit : m_off | bit;
    return *this;
  }
  // True or false where the screen chose, else `current` (the bar's own).
  bool shown(StatusItem item, bool current) const {
    const uint32_t bit = bitOf(item);
    if (m_on & bit) return true;
    if (m_off & bit) return false;
    return current;
  }
  bool empty() const { return m_on == 0 && m_off == 0; }
  bool operator==(const StatusBarItems& other) const { return m_on == other.m_on && m_off == other.m_off; }
  bool operator!=(const StatusBarItems& other) const { return !(*this == other); }

private:
  static constexpr uint32_t kAll = (1u << static_cast<int>(StatusItem::Count)) - 1;
  static uint32_t bitOf(StatusItem item) {
    const int n = static_cast<int>(item);
    return n >= 0 && n < static_cast<int>(StatusItem::Count) ? 1u << n : 0u;
  }
  uint32_t m_on = 0;
  uint32_t m_off = 0;
};

// What a screen is opened with. Each screen reads only the fields its
// entry below names; the pointers are not owned and are read only while the
// screen is built, except `returnTo`, which the screen keeps unretained, and
// `prizes`, which it keeps and writes.
struct ScreenArgs {
  // Tab, page, list, battle type, mode, day or kind: the screen's first
  // number (see ScreenId's entries in screenCallLine).
  int number = 0;
  // The second number: revenge index, stage group, slot, kind, view type,
  // the equipment panel's hub tip (0 for none).
  int second = 0;
  // The third and fourth numbers: the preparation's revenge index, the
  // arena result's rankings.
  int third = 0;
  int fourth = 0;
  bool flag = false;
  engine::Point position{0, 0};
  engine::Node* returnTo = nullptr;
  // The preparation a new one replaces, whose stage group it keeps.
  engine::Node* previous = nullptr;
  const DataContract::UserInfo* user = nullptr;
  const DataContract::EquipmentInfo* equipment = nullptr;
  const DataContract::CreatureBaseInfo* wearer = nullptr;
  // The caller's level prizes, which the one-prize panel keeps and marks
  // taken: the caller owns that panel, so the list outlives it.
  DataContract::AchievementTraceList* prizes = nullptr;
  // A creature's 64-bit id (the pet a pick list changes).
  int64_t id = 0;
  // The status bar's items a screen switches on or off.
  StatusBarItems statusItems{};

  // Chained setters: ScreenArgs{3}.withFlag(true).
  ScreenArgs& withFlag(bool value) {
    flag = value;
    return *this;
  }
  ScreenArgs& withPosition(const engine::Point& value) {
    position = value;
    return *this;
  }
  ScreenArgs& withReturnTo(engine::Node* node) {
    returnTo = node;
    return *this;
  }
  ScreenArgs& withPrevious(engine::Node* node) {
    previous = node;
    return *this;
  }
  ScreenArgs& withStatusItems(const StatusBarItems& value) {
    statusItems = value;
    return *this;
  }
  ScreenArgs& withStatusItem(StatusItem item, bool shown) {
    statusItems.show(item, shown);
    return *this;
  }
  ScreenArgs& withPrizes(DataContract::AchievementTraceList& value) {
    prizes = &value;
    return *this;
  }
  ScreenArgs& withId(int64_t value) {
    id = value;
    return *this;
  }
  ScreenArgs& withUser(const DataContract::UserInfo& value) {
    user = &value;
    return *this;
  }
  ScreenArgs& withEquipment(const DataContract::EquipmentInfo& value, const DataContract::CreatureBaseInfo* by) {
    equipment = &value;
    wearer = by;
    return *this;
  }
};

// The trace line of opening `id` with `args`; empty for a screen whose
// opening is not traced.
std::string screenCallLine(ScreenId id, const ScreenArgs& args);

class Navigator {
public:
  // Builds the screen: a new scene, a layer for the caller to place, or
  // null (a screen that shows itself, or one that could not be built).
  using Factory = std::function<engine::Node*(const ScreenArgs&)>;
  // True when `node` is this screen's own layer or scene.
  using Recogniser = std::function<bool(engine::Node*)>;

  // Replaces what `id` had.
  void add(ScreenId id, Factory factory, Recogniser recogniser = {});
  bool has(ScreenId id) const;

  // Records the call, then builds the screen (null without a factory).
  engine::Node* open(ScreenId id, const ScreenArgs& args = {});
  // open() as a scene: null when the screen built no scene.
  engine::Scene* scene(ScreenId id, const ScreenArgs& args = {});
  // Opens `id` and makes it the running scene; false when it built no scene.
  bool replaceScene(ScreenId id, const ScreenArgs& args = {});
  // Opens `id` and adds it to the running scene at `zOrder`; the layer, or
  // null (no running scene, or nothing built).
  engine::Node* addToRunning(ScreenId id, const ScreenArgs& args, int zOrder);

  // True when `node` is screen `id` (false for null or an unrecognised id).
  bool is(ScreenId id, engine::Node* node) const;

  // The trace, oldest first.
  std::vector<std::string>& calls() { return m_calls; }
  // Appends a line of a stand-in's own member call (not an opening).
  void record(const std::string& line) { m_calls.push_back(line); }

private:
  struct Entry {
    Factory factory;
    Recogniser recogniser;
  };
  std::map<ScreenId, Entry> m_entries;
  std::vector<std::string> m_calls;
};

// The recogniser of a screen class: true for a node of class T.
template <class T>
Navigator::Recogniser recognise() {
  return [](engine::Node* node) { return dynamic_cast<T*>(node) != nullptr; };
}

// The shared navigator.
Navigator& navigator();
// Makes `nav` the shared navigator (null: the process's own again); returns
// the one it replaces. `nav` must outlive its installation.
Navigator* installNavigator(Navigator* nav);
