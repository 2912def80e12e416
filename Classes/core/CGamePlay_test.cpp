#include "CGamePlay.h"
#include "PetService.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BattleService.h"
#include "CoreTestSupport.h"
#include "InstalledService.h"
#include "NavigatorTestSupport.h"
#include "HintBox.h"
#include "PlayTestSupport.h"
#include "ScreenCalls.h"
#include "testkit/LogCapture.h"

namespace {

using coretest::CoreWorld;
using coretest::LoadRows;
using coretest::Row;
using playtest::PlayServer;
using playtest::PlayWorld;

TEST(CGamePlay, HeroAttributes) {
  CoreWorld w;
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), -1);
  w.play.setuseInfoAttribute(DataContract::Gold, 5);  // cannot be set while absent
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), -1);
  // Two entries of one code, as a damaged record may carry: the first is read.
  for (float value : {10.9f, 3.0f}) {
    auto* entry = w.play.m_userInfo.mutable_heroinfo()->add_attributes();
    entry->set_key(DataContract::Gold);
    entry->set_value(value);
  }
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 10);
  w.play.setuseInfoAttribute(DataContract::Gold, 7);  // every item of the code
  EXPECT_EQ(w.play.m_userInfo.heroinfo().attributes(0).value(), 7);
  EXPECT_EQ(w.play.m_userInfo.heroinfo().attributes(1).value(), 7);
}

TEST(CGamePlay, InstanceIsTheInstalledOne) {
  CGamePlay* made = CGamePlay::getInstance();
  {
    CoreWorld w;
    EXPECT_EQ(CGamePlay::getInstance(), &w.play);
  }
  EXPECT_EQ(CGamePlay::getInstance(), made);
}

TEST(CGamePlay, BagSections) {
  CoreWorld w;
  w.tables.items = LoadRows<tables::ItemTable>({
      {{0, "301"}, {17, "1"}},
      {{0, "302"}, {17, "2"}},
      {{0, "303"}, {17, "1"}},
      {{0, "304"}, {17, "1"}},
  });
  w.bagItem(301, 4);
  w.bagItem(302, 1);
  w.bagItem(303, 0);  // count 0: invisible
  w.bagItem(999, 5);  // no item row: invisible
  w.bagItem(304, 2);
  w.play.m_bag.mutable_items(4)->set_uuid(77);

  EXPECT_EQ(w.play.getItemCount(1), 2);
  EXPECT_EQ(w.play.getDataIndexByIdx(0, 1), 301);
  EXPECT_EQ(w.play.getDataIndexByIdx(1, 1), 304);
  EXPECT_EQ(w.play.getItemUUidByIdx(1, 1), 77);
  EXPECT_EQ(w.play.getItemCountByIdx(1, 1), 2);
  EXPECT_EQ(w.play.getItemCountByIdx(2, 1), 0);  // past the last visible entry
  EXPECT_EQ(w.play.getDataIndexByIdx(2, 1), -1);
  EXPECT_EQ(w.play.getItemUUidByIdx(-1, 1), -1);
  EXPECT_EQ(w.play.getItemInfoByIndex(5, 1), nullptr);
  const std::vector<const DataContract::ItemInfo*> inOne = w.play.getItemsInSection(1);
  ASSERT_EQ(inOne.size(), 2u);
  EXPECT_EQ(inOne[0], w.play.getItemInfoByIndex(0, 1));
  EXPECT_EQ(inOne[1], w.play.getItemInfoByIndex(1, 1));
  EXPECT_TRUE(w.play.getItemsInSection(3).empty());
  EXPECT_EQ(w.play.getItemCountByDataIndex(999, 1), 5);   // by type: the whole bag
  EXPECT_EQ(w.play.getItemCountByDataIndex(555, 1), -1);  // not in the bag
  w.play.setItemCountByIdx(1, 9, 1);
  EXPECT_EQ(w.play.getItemCountByDataIndex(304, 0), 9);
  w.play.setItemCountByDataIndex(302, 0, 0);
  EXPECT_EQ(w.play.getItemCount(2), 0);
}

TEST(CGamePlay, RunLimitsAndDailyTasks) {
  CoreWorld w;
  w.tables.vip = LoadRows<tables::VipTable>({{{0, "2"}, {17, "6"}, {18, "3"}, {19, "7"}, {20, "5"}}});
  w.play.m_userInfo.mutable_heroinfo()->set_vip(2);
  const std::pair<int, int> cases[] = {{10101, 13}, {19999, 13}, {20101, 15}, {101, 10}, {30101, 10}};
  for (const auto& [stage, limit] : cases) EXPECT_EQ(w.play.getMaxRunPerDay(stage, 10), limit) << stage;

  w.setConfig({{4026, "12"}});
  auto task = [&](int count, int max) {
    DataContract::TaskInfo t;
    t.set_count(static_cast<uint32_t>(count));
    t.set_maxcount(static_cast<uint32_t>(max));
    w.play.m_tasks.push_back(t);
  };
  task(3, 3);
  task(1, 3);
  task(5, 4);
  w.play.m_userInfo.mutable_heroinfo()->set_level(11);
  EXPECT_FALSE(w.play.isShowDailyTask());
  EXPECT_EQ(w.play.getCompletTaskNum(), 0);
  w.play.m_userInfo.mutable_heroinfo()->set_level(12);
  EXPECT_EQ(w.play.getCompletTaskNum(), 2);
}

TEST(CGamePlay, AttackAnimations) {
  CoreWorld w;
  auto hero = [](int id, int weapon) { return Row{{0, std::to_string(id)}, {93, std::to_string(weapon)}}; };
  w.tables.playerExp = LoadRows<tables::PlayerExpTable>({hero(1, 0), hero(2, 3), hero(3, 7)});
  struct Case {
    int hero;
    const char* action;
    const char* name;
  };
  const Case cases[] = {
      {1, "attack01", "danshou_duan_attack01"},
      {1, "jumpattack", "danshou_duan_jumpattack"},
      {2, "skill03", "shu_faqi_skill03"},
      {2, "jumpattack", nullptr},
      {1, "dance", nullptr},
      {3, "attack01", nullptr},
      {9, "attack01", nullptr},
  };
  for (const auto& c : cases) {
    w.play.m_userInfo.mutable_heroinfo()->set_typeid_(static_cast<uint32_t>(c.hero));
    const char* got = w.play.getAttackAni(c.action);
    EXPECT_EQ(got ? std::string(got) : "null", c.name ? std::string(c.name) : "null") << c.hero << c.action;
  }
}

class ModifyExpTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Levels need 100, 200, 300 ... experience; curve row 10 + L - 1.
    std::vector<Row> curve;
    for (int l = 1; l <= 10; ++l) curve.push_back({{0, std::to_string(9 + l)}, {1, std::to_string(100 * l)}});
    w.tables.curves = LoadRows<tables::CurveTable>(curve);
    w.tables.playerExp = LoadRows<tables::PlayerExpTable>({{{0, "1"}, {3, "10"}, {4, "1"}, {5, "0"}}});
    w.setConfig({{2017, "5"}});
    auto* hero = w.play.m_userInfo.mutable_heroinfo();
    hero->set_typeid_(1);
    hero->set_level(2);
    w.heroAttr(DataContract::Exp, 50);
    w.play.onLevelUp = [this](int level, int gained) { levelUps.emplace_back(level, gained); };
    w.play.onStatusChanged = [this] { ++statusRefreshes; };
  }
  CoreWorld w;
  std::vector<std::pair<int, int>> levelUps;
  int statusRefreshes = 0;
};

TEST_F(ModifyExpTest, AddsExperienceOrLevelsUp) {
  EXPECT_EQ(w.play.modifyExp(100, false), 0);  // needs 200 - 50
  EXPECT_EQ(w.heroValue(DataContract::Exp), 150);
  EXPECT_EQ(statusRefreshes, 1);
  EXPECT_EQ(w.play.modifyExp(50, false), 1);  // exactly what the level needs
  EXPECT_EQ(levelUps, (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(w.heroValue(DataContract::Exp), 150);  // the new values come from the server
  EXPECT_EQ(w.play.modifyExp(50 + 300 + 400, false), 3);
}

TEST_F(ModifyExpTest, AtTheCapNothingIsGained) {
  w.play.m_userInfo.mutable_heroinfo()->set_level(5);
  EXPECT_EQ(w.play.modifyExp(100000, false), 0);
  EXPECT_EQ(w.heroValue(DataContract::Exp), 0);
}

TEST_F(ModifyExpTest, StopsWhenTheRequirementIsNotPositive) {
  w.setConfig({{2017, "100"}});
  w.play.m_userInfo.mutable_heroinfo()->set_level(9);  // level 10 needs 1000, level 11 has no curve row
  EXPECT_EQ(w.play.modifyExp(1000000, false), 2);
  w.play.m_userInfo.mutable_heroinfo()->set_level(40);  // no row: a requirement of 0
  EXPECT_EQ(w.play.modifyExp(5, false), 0);
}

TEST(CGamePlay, StuntmanLockAndPetSync) {
  CoreWorld w;
  w.addPet(1, 50001).set_locked(0);
  w.addPet(2, 50001).set_locked(1);
  w.play.updateStuntmanLockState();  // no stuntman: nothing
  EXPECT_EQ(w.state.allPets.pets(0).locked(), 0u);
  w.play.m_userInfo.set_stuntman(1);
  w.play.updateStuntmanLockState();
  EXPECT_EQ(w.play.m_nStuntman, 1u);
  EXPECT_EQ(w.play.m_nStuntmanLock, 0);
  EXPECT_EQ(w.state.allPets.pets(0).locked(), 1u);
  w.play.updateStuntmanLockState();  // the same stuntman keeps its own lock
  EXPECT_EQ(w.play.m_nStuntmanLock, 0);
  w.play.m_userInfo.set_stuntman(9);  // not in the list
  w.play.updateStuntmanLockState();
  EXPECT_EQ(w.play.m_nStuntman, 1u);

  auto* member = w.play.m_userInfo.add_petinfo();
  member->CopyFrom(w.state.allPets.pets(1));
  member->set_level(30);
  w.play.m_userInfo.add_petinfo()->set_id(77);  // not in the list
  w.play.syncPetListWithUserPetInfo();
  EXPECT_EQ(w.state.allPets.pets(1).level(), 30u);
  EXPECT_EQ(w.state.allPets.pets_size(), 2);
}

TEST(CGamePlay, FriendByPlayerId) {
  CoreWorld w;
  auto* f = w.play.m_friends.add_info()->mutable_info();
  f->mutable_heroinfo()->set_id(42);
  EXPECT_EQ(w.play.getFriendInfoByUUID(42), f);
  EXPECT_EQ(w.play.getFriendInfoByUUID(43), nullptr);
}

// The hero's figure is the battle area's: the core asks its service for one
// of the avatar's row showing the hero, keeps it, and gives the one it
// replaces back.
struct Figures : BattleService {
  Character* createHeroFigure(int avatarId, const DataContract::CreatureBaseInfo& hero) override {
    made.emplace_back(avatarId, hero.name());
    // Never read: only kept and handed back.
    return reinterpret_cast<Character*>(&figures[made.size() % 2]);
  }
  void releaseFigure(Character* figure) override { released.push_back(figure); }
  void initAppearance(Character* figure) override { dressed.push_back(figure); }
  const DataContract::CreatureBaseInfo* fieldedCreature(Character* figure) override {
    auto it = fielded.find(figure);
    return it == fielded.end() ? nullptr : &it->second;
  }
  std::vector<std::pair<int, std::string>> made;
  std::vector<Character*> released;
  std::vector<Character*> dressed;
  std::map<Character*, DataContract::CreatureBaseInfo> fielded;
  int figures[2] = {};
};

// Installs `service` as the battle service for its lifetime.
class BattleServiceScope {
public:
  explicit BattleServiceScope(BattleService& service) : m_before(InstalledService<BattleService>::install(&service)) {}
  ~BattleServiceScope() { InstalledService<BattleService>::install(m_before); }

private:
  BattleService* m_before;
};

TEST(CGamePlay, InitUseInfoTakesTheReplyAndAsksForTheHeroFigure) {
  // The service outlives the player state, which gives its figure back.
  Figures figures;
  BattleServiceScope scope(figures);
  PlayWorld w;
  {
    w.tables.vip = LoadRows<tables::VipTable>({{{0, "3"}, {17, "2"}, {18, "25"}}});
    w.figureRows({7});
    DataContract::UserInfo reply;
    reply.mutable_heroinfo()->set_vip(3);
    reply.mutable_heroinfo()->set_avatarid(9);  // no character row
    reply.mutable_heroinfo()->set_name("Ayla");
    w.play.initUseInfo(reply);
    EXPECT_EQ(w.play.m_nVipBonus2, 25);
    EXPECT_EQ(w.play.m_userInfo.heroinfo().name(), "Ayla");

    w.play.initSuitGroup();  // no figure: nothing to dress
    EXPECT_TRUE(figures.dressed.empty());
    // An avatar without a row gets an empty one, which the figure is built from.
    w.play.initUseInfo();
    ASSERT_NE(tables::FindRecord(*w.tables.characters, 9), nullptr);
    EXPECT_TRUE(tables::FindRecord(*w.tables.characters, 9)->Skin.empty());

    reply.mutable_heroinfo()->set_avatarid(7);
    w.play.initUseInfo(reply);
    w.play.initUseInfo();
    Character* model = w.play.getHeroModel();
    EXPECT_EQ(figures.made, (std::vector<std::pair<int, std::string>>{{9, "Ayla"}, {7, "Ayla"}}));
    EXPECT_EQ(figures.released, std::vector<Character*>{reinterpret_cast<Character*>(&figures.figures[1])});
    w.play.initSuitGroup();
    EXPECT_EQ(figures.dressed, std::vector<Character*>{model});
    w.play.initUseInfo();  // a new figure replaces the old one
    EXPECT_NE(w.play.getHeroModel(), model);
    EXPECT_EQ(figures.released.back(), model);
  }
}

// Collect-pets tasks count the player's unlocked pets of the kind that are
// not on an unlocked partner place; complete tasks go first.
TEST(CGamePlay, SortCompleteTaskCountsCollectedPets) {
  struct Case {
    int partners;
    std::vector<uint32_t> counts;  // of tasks 1 to 5 afterwards
    std::vector<uint32_t> first;   // the tasks that come first, in any order
  };
  const Case cases[] = {
      {2, {2, 1, 0, 1, 4}, {2, 4, 5}},
      {0, {4, 1, 0, 1, 4}, {2, 4, 5}},
      {9, {1, 1, 0, 1, 4}, {2, 4, 5}},  // more places than the lineup has
  };
  for (const Case& c : cases) {
    PlayWorld w;
    w.play.m_nUnlockedPartners = c.partners;
    w.lineup({11, 12, 13});
    for (uint64_t id : {11, 12, 13, 14}) w.addPet(id, 50001);
    w.addPet(15, 50001, 1);  // locked
    w.addPet(16, 50002);
    auto task = [&](uint32_t id, uint32_t type, uint32_t object, uint32_t count, uint32_t max) {
      DataContract::TaskInfo t;
      t.set_taskid(id);
      t.set_tasktype(type);
      t.set_objectid(object);
      t.set_count(count);
      t.set_maxcount(max);
      w.play.m_tasks.push_back(t);
    };
    task(1, 0, 50001, 0, 5);
    task(2, 0, 50002, 0, 1);
    task(3, 1, 50001, 0, 3);  // another kind of task keeps its count
    task(4, 0, 50001, 0, 1);  // capped at the task's maximum
    task(5, 2, 0, 4, 4);
    w.play.sortCompleteTask();
    std::map<uint32_t, uint32_t> counts;
    for (const auto& t : w.play.m_tasks) counts[t.taskid()] = t.count();
    for (uint32_t id = 1; id <= 5; ++id) EXPECT_EQ(counts[id], c.counts[id - 1]) << c.partners << " task " << id;
    std::vector<uint32_t> first;
    for (size_t i = 0; i < c.first.size(); ++i) first.push_back(w.play.m_tasks[i].taskid());
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, c.first) << c.partners;
  }
}

class DropTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::vector<Row> curve;
    for (int l = 1; l <= 5; ++l) curve.push_back({{0, std::to_string(9 + l)}, {1, std::to_string(100 * l)}});
    w.tables.curves = LoadRows<tables::CurveTable>(curve);
    w.tables.playerExp = LoadRows<tables::PlayerExpTable>({{{0, "1"}, {3, "10"}, {4, "1"}, {5, "0"}}});
    auto* hero = w.play.m_userInfo.mutable_heroinfo();
    hero->set_typeid_(1);
    hero->set_level(2);  // needs 200
    w.heroAttr(DataContract::Gold, 100);
    w.heroAttr(DataContract::Exp, 50);
  }
  PlayWorld w;
};

TEST_F(DropTest, GoldExperienceAndStaleBag) {
  struct Case {
    const char* drop;
    int gold;
    int exp;
    bool bagStale;
  };
  const Case cases[] = {
      {"", 100, 50, false},
      {"X1:0:5", 100, 50, false},
      {"G1:0:25", 125, 50, false},
      {"G1", 101, 50, false},
      {"G1:25", 101, 50, false},
      {"G3:0:150", 100, 200, false},
      {"G8000", 100, 50, true},
      {"G19999:0:2", 100, 50, true},
      {"G1:0:2147483647", 2147483647, 50, false},  // the sum stops at the int range
  };
  for (const Case& c : cases) {
    w.play.setuseInfoAttribute(DataContract::Gold, 100);
    w.play.setuseInfoAttribute(DataContract::Exp, 50);
    w.global.m_state.netMask = 0;
    w.play.updateInfoByDrop(c.drop);
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), c.gold) << c.drop;
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Exp), c.exp) << c.drop;
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_BAG_INFO), c.bagStale) << c.drop;
    EXPECT_FALSE(w.global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO)) << c.drop;
  }
  EXPECT_TRUE(screenCalls().empty());

  // Without the hero's experience row no level-up can be told: it is added.
  w.play.m_userInfo.mutable_heroinfo()->set_typeid_(9);
  w.play.updateInfoByDrop("G3:0:500");
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Exp), 550);
  EXPECT_TRUE(screenCalls().empty());
}

// More experience than the level needs: the user info comes through the
// cache, becomes the battle's upgraded info, and the level-up panel opens
// over the running scene with the old level and one level gained.
TEST_F(DropTest, ExperienceBeyondTheLevelOpensTheLevelUp) {
  navtest::StandInScreens screens;
  w.play.updateInfoByDrop("G3:0:151");
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Exp), 50);
  EXPECT_EQ(w.play.m_currentBattle.upgradeduserinfo().heroinfo().level(), 2u);
  navtest::StandInLayer* panel = nullptr;
  for (engine::Node* child : w.scene->getChildren())
    if (auto* p = dynamic_cast<navtest::StandInLayer*>(child)) panel = p;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->id, ScreenId::LevelUp);
  EXPECT_EQ(panel->args.number, 2);
  EXPECT_EQ(panel->args.second, 1);
  EXPECT_EQ(panel->getZOrder(), 10000);
}

class TaskFightTest : public ::testing::Test {
protected:
  void SetUp() override {
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    w.play.m_userInfo.Clear();
    Row d1{{0, "1"}, {4, "5"}};
    const int stages[] = {101, 102, 103};
    for (int k = 0; k < 128; ++k) d1[5 + k] = k < 3 ? std::to_string(stages[k]) : "-1";
    w.tables.dungeons = LoadRows<tables::DungeonTable>({d1});
    w.tables.stages = LoadRows<tables::StageTable>({stage(101), stage(102), stage(103)});
    w.tables.mainTasks = LoadRows<tables::MainTaskTable>({{{0, "7"}, {5, "103"}}, {{0, "8"}, {5, "201"}}});
    w.dictionary[1012] = "Reach level %d first";
    w.dictionary[1003] = "No runs left today";
    w.play.m_userInfo.mutable_heroinfo()->set_level(5);
    w.heroAttr(DataContract::ActionPoints, 6);
    w.global.m_state.mainTaskId = 7;
    auto* d = dezi::dungeonInfoCache.info.add_info();
    d->set_id(1);
    d->set_laststage(2);
    for (int id : {101, 102, 103}) {
      auto* s = d->add_info();
      s->set_id(static_cast<uint32_t>(id));
      s->set_playedcnt(0);
      s->set_starcnt(0);
      s->set_totalplayed(0);
    }
  }
  // Six action points, three runs a day.
  static Row stage(int id) { return {{0, std::to_string(id)}, {6, "3"}, {9, "6"}}; }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : ""; }
  PlayWorld w;
};

TEST_F(TaskFightTest, TheMainTasksStageDecides) {
  struct Case {
    const char* name;
    std::function<void(PlayWorld&)> arrange;
    std::string hint;
    std::vector<std::string> calls;
    int stage;  // made current; 0: none
  };
  auto played = [](int stage, int count) {
    return [=](PlayWorld&) { findStageMutableInfo(stage)->set_playedcnt(static_cast<uint32_t>(count)); };
  };
  const Case cases[] = {
      {"runs left", [](PlayWorld&) {}, "", {"PrepareFightLayer::prepareBeforeFight 0 0 -1"}, 103},
      {"level too low",
       [](PlayWorld& p) { p.play.m_userInfo.mutable_heroinfo()->set_level(4); },
       "Reach level 5 first",
       {},
       0},
      {"action points lacking",
       [](PlayWorld& p) { p.play.setuseInfoAttribute(DataContract::ActionPoints, 5); },
       "",
       {"LackResLayer::show 3 false"},
       0},
      {"runs used up", played(103, 3), "No runs left today", {}, 0},
      {"newest stage not opened",
       [](PlayWorld&) { dezi::dungeonInfoCache.info.mutable_info(0)->mutable_info()->RemoveLast(); },
       "",
       {"PrepareFightLayer::prepareBeforeFight 0 0 -1"},
       102},
      {"a stage without its row is passed over",
       [](PlayWorld& p) { p.tables.stages = LoadRows<tables::StageTable>({stage(101)}); },
       "",
       {"PrepareFightLayer::prepareBeforeFight 0 0 -1"},
       101},
      {"a later dungeon not cached falls back",
       [](PlayWorld& p) { p.global.m_state.mainTaskId = 8; },
       "",
       {"PrepareFightLayer::prepareBeforeFight 0 0 -1"},
       103},
      {"a refused level text shows as it stands",
       [](PlayWorld& p) {
         p.dictionary[1012] = "%n level";
         p.play.m_userInfo.mutable_heroinfo()->set_level(1);
       },
       "%n level 5",
       {},
       0},
      {"no main task row", [](PlayWorld& p) { p.global.m_state.mainTaskId = 99; }, "", {}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    c.arrange(w);
    w.global.m_nBattleType = 0;
    w.global.m_nCurStageId = 0;
    w.play.enterTaskPreFight();
    EXPECT_EQ(hint(), c.hint) << c.name;
    EXPECT_EQ(screenCalls(), c.calls) << c.name;
    EXPECT_EQ(w.global.m_nCurStageId, c.stage) << c.name;
    if (c.stage) {
      EXPECT_EQ(w.global.m_nCurDungeonId, 1) << c.name;
      EXPECT_EQ(w.global.m_nBattleType, 2) << c.name;
    }
    HintBox::destroySelf();
    screenCalls().clear();
  }
}

TEST(CGamePlay, TickEndsTheSessionOnAFaultInsideTheNetworkPass) {
  PlayWorld w;
  std::vector<std::string> log;
  engine::LogCapture capture(log);
  int passes = 0;
  w.network.RegisterEndTickCallback([&] { ++passes; });
  w.play.tick(0);
  EXPECT_EQ(passes, 1);
  EXPECT_TRUE(screenCalls().empty());

  w.global.m_bNetErrorShown = true;
  w.network.RegisterEndTickCallback([] { throw std::runtime_error("broken reply"); });
  w.play.tick(0);
  EXPECT_NE(std::find(log.begin(), log.end(), "********************ERROR INSIDE**************************"), log.end());
  // The kick-off's confirmation: back to the loading scene.
  EXPECT_NE(std::find(screenCalls().begin(), screenCalls().end(), "LoadingLayer::scene"), screenCalls().end());
  EXPECT_FALSE(w.global.m_bNetErrorShown);
}

// The six units of the battle preparation write the lineup's positions; the
// formation goes to the loopback server and into the user info at once.
// Which units stand on the field the battle service tells.
TEST(CGamePlayServer, SendNewFormationSavesThePlacedUnits) {
  Figures figures;
  BattleServiceScope scope(figures);
  PlayServer w;
  w.global.m_allPets.add_currentpets(21);
  w.global.m_allPets.add_currentpets(0);
  w.global.m_allPets.add_currentpets(23);
  w.global.m_allPets.add_currentpets(24);  // no unit: its entries stay
  w.lineup({21, 0, 23, 24});
  w.formation(0, {1, 9, 9, 9, 9, 4}, {0, 7, 0, 24});
  w.global.m_nSavedFightPos = 4;
  w.figureRows({1});
  // The battle service reads a fielded unit's record; its Position is its
  // place. The units are never read by the core: only handed on.
  int storage[3] = {};
  int next = 0;
  auto unit = [&](uint64_t id, uint32_t position, bool placed) {
    auto* c = reinterpret_cast<Character*>(&storage[next++]);
    DataContract::CreatureBaseInfo record;
    record.set_id(id);
    record.set_position(position);
    if (placed) figures.fielded[c] = record;
    return c;
  };
  Character* a = unit(21, 2, true);
  Character* b = unit(23, 5, false);  // not placed: does not count
  Character* c = unit(23, 6, true);
  Character* units[6] = {nullptr, b, a, nullptr, c, nullptr};
  w.play.sendNewFormation(units);

  // At once: the user info follows the formation.
  EXPECT_EQ(w.play.m_userInfo.heroinfo().position(), 1u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(0).position(), 2u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(2).position(), 6u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(3).position(), 9u);
  ASSERT_TRUE(w.answered(1));
  ASSERT_EQ(w.script.saved.size(), 1u);
  const DataContract::FormationInfo& saved = w.script.saved[0];
  EXPECT_EQ(std::vector<int>(saved.info(0).items().begin(), saved.info(0).items().end()),
            (std::vector<int>{1, 2, -1, 6, 9, -1}));  // 4 is not among the first five: none
  EXPECT_EQ(std::vector<uint64_t>(saved.pets(0).ids().begin(), saved.pets(0).ids().end()),
            (std::vector<uint64_t>{21, 0, 23, 24}));
  EXPECT_TRUE(w.hints.empty());

  // A kept marker found among the first five stays; a refusal is shown.
  w.global.m_nSavedFightPos = 6;
  w.script.saveError = DataContract::ERR_UNKNOWN;
  w.play.sendNewFormation(units);
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(w.script.saved[1].info(0).items(5), 6);
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_UNKNOWN});
}

TEST(CGamePlayServer, SendNewFormationWithoutItsListsSendsNothing) {
  PlayServer w;
  w.global.m_allPets.add_currentpets(21);
  w.lineup({21});
  w.formation(0, {1, 2}, {21});  // shorter than the lineup's places
  Character* units[6] = {};
  w.play.sendNewFormation(units);
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(w.script.saved[0].info(0).items_size(), 2);

  petService().formation().set_index(3);  // no lists at that index
  w.play.sendNewFormation(units);
  w.play.sendNewFormation(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(w.replies.size(), 1u);
  EXPECT_EQ(w.script.saved.size(), 1u);
}

// Drops that name a pet refresh the pets from the server and lock the
// stuntman again; a refusal is shown instead.
TEST(CGamePlayServer, PetDropsFetchThePets) {
  PlayServer w;
  w.play.m_userInfo.set_stuntman(FixtureWorld::kFirstPetId + 2);
  w.play.updateInfoByDrop("G50004:0:1");
  EXPECT_TRUE(w.global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO));
  ASSERT_TRUE(w.answered(1));
  const auto* stuntman = getPetInfo(w.global.m_allPets.pets(), FixtureWorld::kFirstPetId + 2);
  ASSERT_NE(stuntman, nullptr);
  EXPECT_EQ(stuntman->locked(), 1u);
  EXPECT_TRUE(w.hints.empty());

  w.script.petsError = DataContract::ERR_UNKNOWN;
  w.play.updateInfoByDrop("G20001");
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_UNKNOWN});

  // The task count keeps the old counts when the pets cannot be fetched.
  DataContract::TaskInfo t;
  t.set_tasktype(0);
  t.set_objectid(50001);
  t.set_count(0);
  t.set_maxcount(1);
  w.play.m_tasks.push_back(t);
  w.global.m_state.resetNetMask(DataContract::MASK_ALL_PETS_INFO);
  w.play.sortCompleteTask();
  ASSERT_TRUE(w.answered(3));
  EXPECT_EQ(w.play.m_tasks[0].count(), 0u);
  EXPECT_EQ(w.hints.size(), 2u);
}

}  // namespace
