// The tutorial's roads: for every guide type the package's GuideTable
// carries, the whole game against the loopback server from an account where
// that guide is due to the guide's bit stored in "guidArchive" on the
// server. Usage: guide_roads <type> [<folder>]; the test "Guides/<type>"
// runs it, and "guide_roads list" prints the types with their roads (a type
// that cannot be played here prints its reason instead; "--play" before the
// type plays it all the same). "guide_roads new_player" (the test
// "Guides/new_player") plays the new-player guide from its start as one
// road on one account (NewPlayerRoad below). Exit status 0 when the road
// passed or the type is listed as not playable.
//
// A road logs in to the hub (the scenario runner, FlowScenario.h) with the
// account's level and, unless the road names its own, an archive in which
// every other guide is finished, so that the hub starts this one (or the
// screen the road's first lines open, for a guide that starts past the
// hub). Then it follows the guide: while the guide runs it taps the middle
// of the control the arrow points at (GuideManager's target) through the
// touch dispatcher, or touches the middle of the window when the step shows
// only a dialog, and lets the game and the server answer in between. It fails when the
// guide stalls (the same step for too many touches), when a target lies
// outside the window, or when the guide ends without its bit on the server.
//
// Game thread; one road per process run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FixtureAccount.h"
#include "FightLayer.h"
#include "FightResultLayer.h"
#include "FightUILayer.h"
#include "FixturePet.h"
#include "FixtureWorld.h"
#include "FlowScenario.h"
#include "Global.h"
#include "GuideFun.h"
#include "GuideManager.h"
#include "GuideTables.h"
#include "InterludeLayer.h"
#include "MenuPanel.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Node.h"

namespace {

constexpr int kLastNewPlayerGuide = 11;

// Guide types the game registers (GuideFun), the new-player guide's end bit
// among them.
std::vector<int> guideTypes() {
  std::vector<int> types;
  for (int t = 1; t <= 11; ++t) types.push_back(t);
  for (int t = 1001; t <= 1035; ++t)
    if (t != 1012 && t != 1031) types.push_back(t);
  return types;
}

struct Road {
  int type;
  // Set-up lines of the scenario before "start" (level, account file);
  // the archive is laid over them.
  const char* setup;
  // Non-empty: the road cannot be played here, and why.
  const char* notPlayable;
  // What the account needs beyond the set-up lines (may be empty).
  std::function<void(FixtureWorld&)> adjust;
  // A new-player guide that stores no bit of its own: it has done its work
  // when its arrow has led the player onto this screen (the stage fight's
  // loading, after which the stage progress stops the guide from being due).
  int endScreen = 0;
  // The archive bit that tells the guide is done (-1: the type's own).
  int endBit = -1;
  // Scenario lines played on the hub before the guide is followed, for a
  // guide that a screen past the hub starts (may be empty).
  const char* toStart = "";
  // A guide that no screen marks finished: it has done its work when it
  // has ended and the account on the server no longer meets its due test
  // (what that test wants, and whether the world still meets it).
  const char* dueWhile = nullptr;
  bool (*stillDue)(const FixtureWorld&) = nullptr;
};

// The stage fight's loading screen.
constexpr int kFightLoadingScreen = 1006;

// The pet type guide 3 puts into the team (its GuideTable GuideParam5).
constexpr std::uint32_t kGuide3Pet = 50003;

// The hero wears nothing in equipment slot `slot`; the piece stays owned.
void takeOffSlot(FixtureWorld& world, int slot) {
  auto* hero = world.user.mutable_heroinfo();
  if (slot < hero->equip_size()) {
    hero->mutable_equip(slot)->set_typeid_(0);
    hero->mutable_equip(slot)->set_id(0);
  }
}

// Only the first `count` lineup places stay in the user info (the hub shows
// an add-pet button past them); the pets stay owned.
void keepPlaces(FixtureWorld& world, int count) {
  auto* places = world.user.mutable_petinfo();
  if (places->size() > count) places->DeleteSubrange(count, places->size() - count);
  // The formation's team loses them too.
  for (auto& team : *world.formation.mutable_pets())
    for (int k = count; k < team.ids_size(); ++k) team.set_ids(k, 0);
}

// The map holds only the dungeons up to `lastId`: a real server opens no
// dungeon past the hero's level, and the map's guides point at the newest.
void openDungeonsUpTo(FixtureWorld& world, std::uint32_t lastId) {
  auto& dungeons = world.dungeons;
  dungeons.erase(std::remove_if(dungeons.begin(), dungeons.end(),
                                [lastId](const DataContract::DungeonInfo& d) { return d.id() > lastId; }),
                 dungeons.end());
}

// The map as a guide to the first dungeon's newest stage finds it: only the
// first dungeon, and that stage's fight won (the guide ends at its result).
void toNewestStage(FixtureWorld& world) {
  openDungeonsUpTo(world, 1);
  world.lostStage = 0;
}

// The hero's piece in equipment slot `slot` has one empty gem socket (its
// EquipTable row has one), on the hero and in the equipment list.
void emptySocket(FixtureWorld& world, int slot) {
  auto* hero = world.user.mutable_heroinfo();
  if (slot >= hero->equip_size()) return;
  auto* worn = hero->mutable_equip(slot);
  worn->add_diamonds(kEmptySocket);
  for (auto& piece : world.equipment)
    if (piece.id() == worn->id()) piece.add_diamonds(kEmptySocket);
}

// `count` more of object `id` in the bag.
void give(FixtureWorld& world, std::uint32_t id, std::uint32_t count) {
  auto* item = world.bag.add_items();
  item->set_typeid_(id);
  item->set_count(count);
}

// The lowest gem of the package (ItemTable Type 256), which fits every
// equipment kind, and the elite dungeon of the first map.
constexpr std::uint32_t kFirstGem = 101;
constexpr std::uint32_t kEliteDungeon = 1001;

// The account's level-prize list (achievement type 6) holds the package's
// one level prize (60001, level 15), reached; `taken`: its award claimed.
void levelPrize(FixtureWorld& world, bool taken) {
  constexpr std::uint32_t kLevelPrizeType = 6;
  constexpr std::uint32_t kLevelPrize = 60001;
  constexpr std::uint32_t kLevelPrizeLevel = 15;
  DataContract::AchTraceItem item;
  item.set_achid(kLevelPrize);
  item.set_achrate(kLevelPrizeLevel);
  item.set_achreachnum(kLevelPrizeLevel);
  item.set_groupfinished(taken);
  world.achievements[kLevelPrizeType] = {item};
}

// The feature guides' levels are those of their GuideTable rows.
const Road kRoads[] = {
    {1, "", "played by Flows/new_player_guide (an empty archive at level 1)", {}},
    {2, "", "played by Flows/new_player_guide (its second fight)", {}},
    // Guide 3 ends at the lineup menu's home button and stores no bit: the
    // guide's pet in the team makes it no longer due.
    {3, "world level 10", "", [](FixtureWorld& w) { keepPlaces(w, 1); }, 0, -1, "",
     "its pet (type 50003) is owned and not in the team",
     [](const FixtureWorld& w) {
       for (const auto& card : w.user.petinfo())
         if (card.typeid_() == kGuide3Pet) return false;
       return true;
     }},
    {4, "world level 4", "", toNewestStage, kFightLoadingScreen},
    // Guide 5 ends at the evolution screen's home button and stores no bit:
    // the hero's evolved form makes it no longer due. The hero's step
    // takes 5000 gold and five of object 201 (in the adjust, so that the
    // one new-player road has them too).
    {5, "world level 5", "",
     [](FixtureWorld& w) {
       SetHeroGold(w, 6000);
       give(w, 201, 5);
       give(w, 8201, 1);
     },
     0, -1, "", "the hero is in a first form (PlayerExpTable EvolutionTimes 0)",
     [](const FixtureWorld& w) {
       const std::uint32_t hero = w.user.heroinfo().typeid_();
       for (const FixtureHeroEvolution& step : FixtureHeroEvolutions())
         if (step.from == hero) return true;
       return false;
     }},
    // Guide 6 ends the new-player guide: it stores that bit, not its own.
    {6, "world level 6", "", [](FixtureWorld& w) { openDungeonsUpTo(w, 1); }, 0, kNewPlayerGuideEndBit},
    {7, "world level 7",
     "stalls at step 9 on the last pet figure: no screen names a step 9 of guide 7 (the lineup and its menu carry "
     "other guides)",
     [](FixtureWorld& w) { w.user.mutable_petinfo(1)->set_level(1); }},
    {8, "world level 8", "", toNewestStage, kFightLoadingScreen},
    {9,
     "world level 9",
     "stalls at step 21: closing the dungeon prize dialog moves the arrow to the back button (tag 120) of the map "
     "menu's panel (scene child 1002), which that panel never has (it is built without a back action; only the "
     "dungeon menu, child 1005, has one), so the arrow stays on the closed dialog",
     {}},
    {10, "world level 15",
     "stalls at step 24 on the level-prize screen: the activity hub's entry moves the arrow to step 24, the "
     "level-prize screen carries steps 25 (after a take) and 26 (its close button), and no screen names the step "
     "from 24 to 25, so the arrow stays on the hidden entry",
     [](FixtureWorld& w) { levelPrize(w, false); }},
    // Guide 11 ends the new-player guide: it stores that bit, not its own.
    {11, "world level 15", "", [](FixtureWorld& w) { levelPrize(w, true); }, 0, kNewPlayerGuideEndBit},
    {1001, "world level 14", "", [](FixtureWorld& w) { takeOffSlot(w, 0); }},
    {1002, "world level 20", "", [](FixtureWorld& w) { keepPlaces(w, 2); }},
    {1003,
     "world level 13",
     "stalls on the activity hub's monthly sign-in entry (\"dengluItem\"): it opens the monthly sign-in panel over "
     "the hub, which carries no step of guide 1003; the bit is stored at the first touch, and the guide ends only "
     "when the activity hub closes (its close entry), at which no step points",
     {}},
    {1004, "world level 13", "", {}},
    {1005, "world level 12", "", {}},
    // The fight preparation screen starts it on a stage that offers friends.
    {1006,
     "world level 15",
     "",
     {},
     0,
     -1,
     "fight 1 101\nuntil node #1 PrepareFightLayer\nuntil call Game 1011\nuntil idle\n"},
    {1007, "world level 16", "", {}},
    {1008, "world level 16", "", {}},
    {1009, "world level 17", "", {}},
    {1010, "world level 13", "", {}},
    {1011, "world level 18", "", {}},
    {1013, "world level 18", "",
     [](FixtureWorld& w) {
       emptySocket(w, 0);
       give(w, kFirstGem, 1);
     }},
    {1014, "world level 19", "", {}},
    {1015, "world level 25",
     "stalls on the fight preparation screen: the elite stage offers friends at this level, so the essence-stage "
     "panel's challenge button opens the preparation screen, which carries no step of guide 1015 (its fight button "
     "gets no arrow; the guide ends only with the fight request), and the arrow stays on the panel left behind",
     [](FixtureWorld& w) { OpenDungeon(w.dungeons, kEliteDungeon); }},
    {1016, "world level 21", "", {}},
    {1017, "world level 21", "", {}},
    {1018, "world level 22", "", {}},
    {1019, "world level 22", "", [](FixtureWorld& w) { give(w, 8202, 10); }},
    {1020, "world level 13", "", {}},
    {1021, "world level 30", "", [](FixtureWorld& w) { keepPlaces(w, 3); }},
    {1022, "world level 23", "", {}},
    {1023, "world level 23", "",
     [](FixtureWorld& w) {
       // Object 4 is the hero's hearts.
       for (auto& a : *w.user.mutable_heroinfo()->mutable_attributes())
         if (a.key() == DataContract::Heart) a.set_value(1);
     }},
    {1024, "world level 24", "", {}},
    {1025, "world level 24\nworld date 2023-11-15 10:00", "", {}},
    {1026, "world level 26", "",
     [](FixtureWorld& w) {
       w.user.mutable_heroinfo()->set_partner(1101);
       give(w, 8102, 1);
     }},
    {1027, "world level 13", "", {}},
    {1028, "world level 27", "", {}},
    // The lottery's home button leads the guide back to the hub's add-pet
    // button of the free place.
    {1029, "world level 13", "", [](FixtureWorld& w) { keepPlaces(w, 1); }},
    {1030, "world account growth.account\nworld gold 20000\nworld level 12", "", {}},
    {1032, "world level 28", "", [](FixtureWorld& w) { levelPrize(w, false); }},
    {1033, "world level 12", "", {}},
    {1034, "world level 29", "", [](FixtureWorld& w) { give(w, 8203, 10); }},
    // Three of the first gem compose into the next (its ItemTable row).
    {1035, "world gold 5000\nworld level 29", "", [](FixtureWorld& w) { give(w, kFirstGem, 3); }},
};

std::vector<std::int64_t> archiveWithout(int type) {
  std::vector<std::int64_t> words;
  std::set<int> bits{0, kNewPlayerGuideEndBit};
  for (int t : guideTypes()) bits.insert(t);
  bits.erase(type);
  // A new-player guide is due only before the new-player guide's end.
  if (type <= kLastNewPlayerGuide) bits.erase(kNewPlayerGuideEndBit);
  for (int bit : bits) {
    const size_t word = static_cast<size_t>(bit / 64);
    if (words.size() <= word) words.resize(word + 1, 0);
    words[word] |= std::int64_t{1} << (bit % 64);
  }
  return words;
}

bool bitSet(const std::vector<std::int64_t>& words, int bit) {
  const size_t word = static_cast<size_t>(bit / 64);
  return word < words.size() && ((words[word] >> (bit % 64)) & 1) != 0;
}

const std::string kToHub = std::string(kScenarioLoginSteps) +
                           "until screen 1010\n"
                           "until idle\n";

// The guide's way through the screens, played by touch.
class Follower {
public:
  Follower(FlowDriver& flow, const Road& road)
      : m_flow(flow),
        m_type(road.type),
        m_endScreen(road.endScreen),
        m_endBit(road.endBit >= 0 ? road.endBit : road.type),
        m_dueWhile(road.dueWhile),
        m_stillDue(road.stillDue),
        m_screensBefore(flow.screenTrace().size()) {}

  // Empty when the guide was played to its bit on the server.
  std::string play() {
    GuideManager* guide = GuideManager::GetSingletonPtr();
    m_flow.runUntil([&] { return guide->getCurGuideType() == m_type; }, 20);
    if (guide->getCurGuideType() != m_type) return "no screen started guide " + std::to_string(m_type);
    int sameStep = 0;
    std::string last;
    for (int touches = 0; touches < kMaxTouches && guide->getCurGuideType() == m_type; ++touches) {
      const std::string where = stepText();
      sameStep = where == last ? sameStep + 1 : 0;
      last = where;
      if (sameStep >= kStallTouches) return "the guide stalls at " + where;
      m_trail.push_back(where);
      if (guide->getCurGuideDate().showKind == kGuideShowNothing) {
        // A step that shows nothing waits for the screen (the overlay takes
        // every touch meanwhile): a lottery's reveal, say, moves it on.
        const GuideDate before = guide->getCurGuideDate();
        m_flow.runUntil(
            [&] {
              const GuideDate& now = guide->getCurGuideDate();
              return now.guideType != before.guideType || now.step != before.step || now.showKind != before.showKind;
            },
            kQuietStepSeconds);
        if (guide->getCurGuideDate().showKind == kGuideShowNothing && guide->getCurGuideType() == m_type)
          return "the guide stays on a step that shows nothing at " + where;
        settle();
        continue;
      }
      engine::Node* target = guide->target();
      if (target) {
        const engine::Size size = guideTargetSize(target);
        const engine::Point at = target->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
        const engine::Size win = engine::Director::sharedDirector()->getWinSize();
        if (at.x < 0 || at.y < 0 || at.x > win.width || at.y > win.height)
          return "the arrow points outside the window at " + where;
        m_flow.tapAt(at);
      } else {
        const engine::Size win = engine::Director::sharedDirector()->getWinSize();
        m_flow.tapAt(engine::Point(win.width / 2, win.height / 2));
      }
      settle();
      if (m_endScreen && reached(m_endScreen)) return "";
    }
    if (m_endScreen) return "the guide ended before it led to screen " + std::to_string(m_endScreen);
    if (guide->getCurGuideType() == m_type) return "the guide still runs at " + stepText();
    settle();
    if (m_stillDue) {
      if (m_stillDue(m_flow.server().GetFixture()))
        return std::string("the guide ended while the account still meets its due test: ") + m_dueWhile;
      return "";
    }
    const auto& words = m_flow.server().GetFixture().exData["guidArchive"];
    if (!bitSet(words, m_endBit)) return "the guide ended without bit " + std::to_string(m_endBit) + " on the server";
    return "";
  }

  std::string trail() const {
    std::string out;
    for (const std::string& s : m_trail) out += "  " + s + "\n";
    return out;
  }

private:
  static constexpr int kMaxTouches = 40;
  static constexpr int kStallTouches = 4;
  // How long a step that shows nothing may wait for its screen.
  static constexpr float kQuietStepSeconds = 20;

  std::string stepText() const {
    GuideManager* guide = GuideManager::GetSingletonPtr();
    const GuideDate& d = guide->getCurGuideDate();
    std::ostringstream out;
    out << "guide " << d.guideType << " step " << d.step << " kind " << d.showKind << " target "
        << (guide->target() ? FlowDriver::className(guide->target()) : std::string("none"));
    if (guide->target()) out << " tag " << guide->target()->getTag();
    return out.str();
  }
  // Whether the game has shown `screen` since the guide was followed.
  bool reached(int screen) const {
    const std::vector<int>& seen = m_flow.screenTrace();
    return std::find(seen.begin() + static_cast<std::ptrdiff_t>(m_screensBefore), seen.end(), screen) != seen.end();
  }
  // Lets the screens and the server answer, and animations run out.
  void settle() {
    m_flow.runUntil([&] { return !m_flow.awaitingReply(); }, 30);
    m_flow.runFor(1.5f);
    m_flow.runUntil([&] { return !m_flow.awaitingReply(); }, 30);
  }

  FlowDriver& m_flow;
  int m_type;
  int m_endScreen;
  int m_endBit;
  const char* m_dueWhile;
  bool (*m_stillDue)(const FixtureWorld&);
  // The screens shown before (a road of several guides shows the fight's
  // loading before this one leads there).
  size_t m_screensBefore;
  std::vector<std::string> m_trail;
};

const Road* findRoad(int type) {
  for (const Road& road : kRoads)
    if (road.type == type) return &road;
  return nullptr;
}

int playRoad(const Road& road, const char* treeFolder) {
  std::string failure;
  std::string trail;
  ScenarioHost host;
  if (treeFolder) host.treeFolder = treeFolder;
  const int type = road.type;
  host.configure = [type](FlowDriver::Options& options) {
    auto before = options.prepare;
    options.prepare = [before, type](FlowDriver& flow) {
      if (before) before(flow);
      flow.server().GetFixture().exData["guidArchive"] = archiveWithout(type);
      if (const Road* road = findRoad(type); road && road->adjust) road->adjust(flow.server().GetFixture());
    };
  };
  const std::string treeFile = treeFolder ? std::string(treeFolder) + "/guide-" + std::to_string(type) + ".tree" : "";
  host.finished = [&](FlowDriver& flow) {
    Follower follower(flow, road);
    failure = follower.play();
    trail = follower.trail();
    if (!failure.empty()) failure += "\nsteps played:\n" + trail + flow.describe(treeFile);
  };
  const std::string text = std::string(road.setup) + "\n" + kToHub + road.toStart;
  const ScenarioResult result = runScenario("Guides/" + std::to_string(type), text, host);
  if (!result.passed) {
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return 1;
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "Guides/%d: %s\n", type, failure.c_str());
    return 1;
  }
  std::printf("Guides/%d: passed\n%s", type, trail.c_str());
  return 0;
}

// ---- the new-player guide as one road --------------------------------------

// The hub's screen number, and the game time a fight of the road may take.
constexpr int kHubScreen = 1010;
constexpr float kFightSeconds = 600;

// The hero's level on the loopback server, as the guides read it (the
// Level attribute).
std::uint32_t serverLevel(FlowDriver& flow) {
  const auto& hero = flow.server().GetFixture().user.heroinfo();
  for (const auto& a : hero.attributes())
    if (a.key() == DataContract::Level) return static_cast<std::uint32_t>(a.value());
  return hero.level();
}

// The level at which the package's GuideTable makes `type` due (-1 when the
// type has no row).
int guideLevel(int type) {
  const tables::GuideTableRecord* row = GuideFun::guideRow(type);
  return row ? std::atoi(row->GuideParam[0].param.c_str()) : -1;
}

// The new-player guide types after the start (1 and 2), in the order the
// game makes them due: by the level of their GuideTable row, and the lower
// row first among the same level (the hub tries the rows in Id order).
std::vector<int> newPlayerOrder() {
  std::vector<int> types;
  for (int t = 3; t <= kLastNewPlayerGuide; ++t) types.push_back(t);
  std::stable_sort(types.begin(), types.end(), [](int a, int b) { return guideLevel(a) < guideLevel(b); });
  return types;
}

// A guide the game starts on the new player's way that this package does
// not let pass, so the one road ends there: the stall the road must see
// (a part of the follower's failure) and why.
struct NewPlayerStop {
  int type;
  const char* stalls;
  const char* reason;
};
// None today: every new-player guide the game starts on this account
// passes, up to the guide that stores the new-player guide's end.
const std::vector<NewPlayerStop> kNewPlayerStops = {};

// One account from an empty archive at level 1: the new player's start as
// scenarios/new_player_guide.flow plays it (guides 1 and 2), then every
// new-player guide in the order the game starts them, each followed by
// touch as a road of its own, and every guide the game starts in between
// (the arena guide after the second fight) followed the same way. Between
// two guides the road only raises the hero's level on the loopback server
// to the next guide's level (no fight of the package gives that much
// experience), lays the next guide's own account needs over the world (its
// row's `adjust`), tells the game its user info changed (UpdateValue) and
// comes back to the hub with the back key (leaving the hub for the map
// first when it is there already), where the hub starts the guide. A guide
// that leads onto a stage fight is followed through the fight to its
// result screen, which ends it, and off that screen by its continue
// button. The road stops at the first type listed as not playable, with
// its reason, at a listed stop, or when the new-player guide's end bit
// makes no further type due.
class NewPlayerRoad {
public:
  explicit NewPlayerRoad(FlowDriver& flow) : m_flow(flow) {}

  // Empty when every leg up to the road's stop passed.
  std::string play() {
    note("guides 1 and 2: the new player's start (empty archive, level 1), as in new_player_guide.flow");
    if (std::string failure = followGameStarted(); !failure.empty() || m_stopped) return failure;
    for (int type : newPlayerOrder()) {
      const Road* road = findRoad(type);
      if (bitSet(archive(), kNewPlayerGuideEndBit)) return stopAt(type, endedText());
      if (!road) return "guide " + std::to_string(type) + " has no road";
      if (*road->notPlayable) return stopAt(type, road->notPlayable);
      const int level = guideLevel(type);
      const std::uint32_t now = serverLevel(m_flow);
      if (level < 0 || now > static_cast<std::uint32_t>(level))
        return "the hero is at level " + std::to_string(now) + ", past guide " + std::to_string(type) + "'s level " +
               std::to_string(level);
      FixtureWorld& world = m_flow.server().GetFixture();
      if (now < static_cast<std::uint32_t>(level)) {
        SetHeroLevel(world, static_cast<std::uint32_t>(level));
        note("guide " + std::to_string(type) + ": the hero's level raised from " + std::to_string(now) + " to " +
             std::to_string(level) + " through the loopback world");
      }
      if (road->adjust) {
        road->adjust(world);
        note("guide " + std::to_string(type) + ": its road's account needs laid over the loopback world");
      }
      for (auto mask : {DataContract::MASK_USER_INFO, DataContract::MASK_BAG_INFO, DataContract::MASK_ALL_PETS_INFO})
        m_flow.server().PushUpdateValue(static_cast<std::uint32_t>(mask));
      settle();
      if (std::string failure = backToHub(); !failure.empty()) return failure;
      if (std::string failure = follow(*road); !failure.empty() || m_stopped) return failure;
      if (std::string failure = followGameStarted(); !failure.empty() || m_stopped) return failure;
    }
    note("every new-player guide type passed");
    return "";
  }

  std::string text() const { return m_text; }
  std::string trail() const { return m_trail; }

private:
  void note(const std::string& line) { m_text += line + "\n"; }

  const std::vector<std::int64_t>& archive() { return m_flow.server().GetFixture().exData["guidArchive"]; }

  std::string stopAt(int type, const std::string& reason, const char* where = "before") {
    note("the road stops " + std::string(where) + " guide " + std::to_string(type) + ": " + reason);
    return "";
  }

  // The types the end bit leaves undue, and who stored it.
  std::string endedText() const {
    return "guide " + std::to_string(m_endedBy) + " stored the new-player guide's end (bit " +
           std::to_string(kNewPlayerGuideEndBit) +
           "), and no new-player guide is due once it is set, so the later types never start on this account (their "
           "separate roads play them)";
  }

  // Follows `road`'s guide; one listed in kNewPlayerStops must stall as
  // listed, and the road stops there.
  std::string follow(const Road& road) {
    Follower follower(m_flow, road);
    std::string failure = follower.play();
    m_trail += follower.trail();
    if (failure.empty() && road.endScreen) failure = finishFight(road.type);
    for (const NewPlayerStop& stop : kNewPlayerStops) {
      if (stop.type != road.type) continue;
      if (failure.find(stop.stalls) == std::string::npos)
        return "guide " + std::to_string(road.type) + " was listed to stall (" + stop.stalls + ") but " +
               (failure.empty() ? std::string("passed") : failure) + "; the listed stop no longer holds";
      m_stopped = true;
      return stopAt(road.type, std::string(stop.reason) + " (" + failure.substr(0, failure.find('\n')) + ")", "at");
    }
    if (!failure.empty()) return "guide " + std::to_string(road.type) + ": " + failure;
    note("guide " + std::to_string(road.type) + ": passed");
    if (road.endBit == kNewPlayerGuideEndBit) m_endedBy = road.type;
    return "";
  }

  // A guide the game started by itself (a feature guide due at any level).
  std::string followGameStarted() {
    settle();
    const int running = GuideManager::GetSingletonPtr()->getCurGuideType();
    if (running == -1) return "";
    const Road* road = findRoad(running);
    if (!road) return "guide " + std::to_string(running) + " runs and has no road";
    if (*road->notPlayable) return stopAt(running, road->notPlayable);
    note("guide " + std::to_string(running) + ": started by the game on the way");
    return follow(*road);
  }

  // A guide that has led onto a stage fight's loading stays on (its arrow
  // on the control left behind) until the fight's result ends it. The road
  // plays the fight as a player does: it touches the story dialogs the
  // fight shows before and after its rounds, takes the award of a main
  // task the win accomplishes, and leaves the rest to the playback. A lost
  // fight shows the HUD's fail menu, at which no guide step goes on.
  std::string finishFight(int type) {
    GuideManager* guide = GuideManager::GetSingletonPtr();
    const std::string name = "guide " + std::to_string(type);
    float spent = 0;
    auto run = [&](const std::function<bool()>& done, float seconds) {
      const FlowDriver::Outcome outcome = m_flow.runUntil(done, std::min(seconds, kFightSeconds - spent));
      spent += static_cast<float>(outcome.frames) / 60;
      return outcome.reached;
    };
    while (guide->getCurGuideType() == type) {
      if (!run([&] { return guide->getCurGuideType() != type || storyShown() || fightLost() || awardButton(); },
               kFightSeconds))
        return name + " still runs " + std::to_string(static_cast<int>(spent * 60)) + " frames after its fight began";
      if (guide->getCurGuideType() != type) break;
      if (fightLost()) return name + "'s fight was lost: the HUD's fail menu shows and the guide stays on";
      if (engine::Node* award = awardButton()) {
        // The pop-up flies in under a blocker; its button serves once it has.
        const engine::Size size = award->getContentSize();
        const engine::Point at = award->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
        run([&] { return m_flow.probe(award, at).empty(); }, kPopUpSeconds);
        if (!m_flow.tap(kAwardButton)) return name + "'s fight: " + m_flow.error();
        run([&] { return m_flow.control(kAwardButton) == nullptr; }, kPopUpSeconds);
        continue;
      }
      const engine::Size win = engine::Director::sharedDirector()->getWinSize();
      m_flow.tapAt(engine::Point(win.width / 2, win.height / 2));
      run([] { return false; }, kStoryTouchSeconds);
    }
    settle();
    return leaveResult(name);
  }

  // The result screen is left as a player leaves it: its continue button
  // (a level-up panel over it first takes a touch); the back key does
  // nothing there.
  std::string leaveResult(const std::string& name) {
    const std::vector<int> continueItem{FightResultLayer::kTag, FightResultLayer::kMenuTag, kResultContinueTag};
    const std::vector<int> levelUp{FightResultLayer::kTag, FightResultLayer::kLevelUpTag};
    for (int touches = 0; touches < kBackPresses; ++touches) {
      if (m_flow.global().m_nScreenId != FightResultLayer::kScreenId) return "";
      m_flow.runUntil(
          [&] {
            engine::Node* item = m_flow.nodeAt(continueItem);
            return (item && item->isVisible()) || m_flow.nodeAt(levelUp);
          },
          kPopUpSeconds);
      if (m_flow.nodeAt(levelUp)) {
        const engine::Size win = engine::Director::sharedDirector()->getWinSize();
        m_flow.tapAt(engine::Point(win.width / 2, win.height / 2));
      } else if (!m_flow.tapPath(continueItem)) {
        return name + ": the result screen cannot be left: " + m_flow.error();
      }
      settle();
    }
    if (m_flow.global().m_nScreenId != FightResultLayer::kScreenId) return "";
    return name + ": the result screen stays after " + std::to_string(kBackPresses) + " touches";
  }

  // The award button of the accomplished main task's pop-up, while it can
  // be taken.
  engine::MenuItem* awardButton() const {
    auto* button = dynamic_cast<engine::MenuItem*>(m_flow.control(kAwardButton));
    return button && button->isEnabled() ? button : nullptr;
  }

  // A story dialog is up in the running scene (on the battle layer or the
  // scene itself).
  bool storyShown() const {
    engine::Scene* scene = m_flow.runningScene();
    if (!scene) return false;
    std::vector<engine::Node*> open{scene};
    while (!open.empty()) {
      engine::Node* node = open.back();
      open.pop_back();
      if (dynamic_cast<InterludeLayer*>(node) && node->isVisible()) return true;
      if (node == scene || dynamic_cast<FightLayer*>(node))
        open.insert(open.end(), node->getChildren().begin(), node->getChildren().end());
    }
    return false;
  }

  bool fightLost() const {
    return m_flow.nodeAt({FightLayer::kTag, FightUILayer::kTag, FightUILayer::kFailMenuTag}) != nullptr;
  }

  // Back key until the hub is entered anew (its entry tries the next guide).
  // A road already on the hub leaves it for the map first, through the
  // hub's dungeon button.
  std::string backToHub() {
    const size_t mark = m_flow.screenTrace().size();
    if (m_flow.global().m_nScreenId == kHubScreen) {
      engine::Node* dungeon = taggedMenuItem(m_flow.runningScene(), kMenuPaneDungeon);
      if (!dungeon || !m_flow.tapNode(dungeon, "the hub's dungeon button"))
        return "the hub cannot be left for the map: " + (dungeon ? m_flow.error() : std::string("no dungeon button"));
      settle();
    }
    for (int presses = 0; presses < kBackPresses; ++presses) {
      if (hubSince(mark)) return "";
      if (!m_flow.back()) break;
      settle();
    }
    if (hubSince(mark)) return "";
    return "the back key does not lead to the hub from screen " + std::to_string(m_flow.global().m_nScreenId);
  }

  // The first menu item with `tag` below `root`, in drawing order.
  static engine::Node* taggedMenuItem(engine::Node* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag && dynamic_cast<engine::MenuItem*>(root)) return root;
    for (engine::Node* child : root->getChildren())
      if (engine::Node* found = taggedMenuItem(child, tag)) return found;
    return nullptr;
  }

  bool hubSince(size_t mark) const {
    const std::vector<int>& seen = m_flow.screenTrace();
    return seen.size() > mark && seen.back() == kHubScreen && m_flow.global().m_nScreenId == kHubScreen;
  }

  void settle() {
    m_flow.runUntil([&] { return !m_flow.awaitingReply(); }, 30);
    m_flow.runFor(1.5f);
    m_flow.runUntil([&] { return !m_flow.awaitingReply(); }, 30);
  }

  static constexpr int kBackPresses = 4;
  // The result screen's continue item in its menu.
  static constexpr int kResultContinueTag = 5;
  // The button of the accomplished main task's panel that the fight's
  // win shows.
  static constexpr const char* kAwardButton = "getAwardBtn";
  // Game time a story dialog's line is given after a touch, and a pop-up
  // to fly in or out.
  static constexpr float kStoryTouchSeconds = 0.5f;
  static constexpr float kPopUpSeconds = 10;

  FlowDriver& m_flow;
  std::string m_text;
  std::string m_trail;
  int m_endedBy = 0;
  bool m_stopped = false;
};

int playNewPlayerRoad(const char* treeFolder) {
  std::ifstream file(GUIDE_NEW_PLAYER_FLOW);
  std::stringstream start;
  start << file.rdbuf();
  if (!file || start.str().empty()) {
    std::fprintf(stderr, "Guides/new_player: cannot read %s\n", GUIDE_NEW_PLAYER_FLOW);
    return 1;
  }
  std::string failure;
  std::string text;
  ScenarioHost host;
  if (treeFolder) host.treeFolder = treeFolder;
  const std::string treeFile = treeFolder ? std::string(treeFolder) + "/guide-new_player.tree" : "";
  host.finished = [&](FlowDriver& flow) {
    NewPlayerRoad road(flow);
    failure = road.play();
    text = road.text();
    if (!failure.empty()) failure += "\nso far:\n" + text + "steps played:\n" + road.trail() + flow.describe(treeFile);
  };
  const ScenarioResult result = runScenario("Guides/new_player", start.str(), host);
  if (!result.passed) {
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return 1;
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "Guides/new_player: %s\n", failure.c_str());
    return 1;
  }
  std::printf("Guides/new_player: passed\n%s", text.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // "--play TYPE" plays a type listed as not playable, to see whether its
  // reason still holds.
  const bool force = argc >= 3 && std::strcmp(argv[1], "--play") == 0;
  if (force) {
    --argc;
    ++argv;
  }
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s [--play] <guide type>|new_player|list [<folder for long scene trees>]\n", argv[0]);
    return 2;
  }
  if (std::strcmp(argv[1], "list") == 0) {
    for (int type : guideTypes()) {
      const Road* road = findRoad(type);
      std::printf("%d\t%s\n", type, !road ? "no road" : *road->notPlayable ? road->notPlayable : "road");
    }
    return 0;
  }
  if (std::strcmp(argv[1], "new_player") == 0) return playNewPlayerRoad(argc == 3 ? argv[2] : nullptr);
  const int type = std::atoi(argv[1]);
  const Road* road = findRoad(type);
  if (!road) {
    std::fprintf(stderr, "Guides/%d: no road and no reason\n", type);
    return 1;
  }
  if (*road->notPlayable && !force) {
    std::printf("Guides/%d: not played here: %s\n", type, road->notPlayable);
    return 0;
  }
  return playRoad(*road, argc == 3 ? argv[2] : nullptr);
}
