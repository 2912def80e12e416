// The upgrade screen over the loopback server's player: the material list
// once a target is chosen, the refusals of a touch, the preview and cost,
// the cap, the auto-select, the confirm's gold check, and the result
// mirrored at the end of the animation (eaten pets gone by Id, the card and
// the gold).
#include "PetUpGradeLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <type_traits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "FixturePet.h"
#include "FixtureWorld.h"
#include "GuideTables.h"
#include "GuideTestSupport.h"
#include "HintBox.h"
#include "HubService.h"
#include "NavigatorTestSupport.h"
#include "PetListTableViewCell.h"
#include "PetUpgradeAnimations.h"
#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using tables::test::Row;

constexpr uint64_t kTarget = FixtureWorld::kFirstPetId;  // 50001 at level 10, in the team
constexpr uint64_t kTeamMate = FixtureWorld::kFirstPetId + 1;
constexpr uint64_t kCompanion = FixtureWorld::kFirstPetId + 2;  // 50004
// Materials: four green ones, a blue one, one that can never be eaten and
// a locked green one.
constexpr uint64_t kGreen[4] = {2010, 2011, 2012, 2013};
constexpr uint64_t kBlue = 2014;
constexpr uint64_t kInedible = 2015;
constexpr uint64_t kLocked = 2016;

// A pet type: quality, max level, eaten-able; every level needs 100.
Row petRow(int id, int quality, int maxLevel, int eatenAble) {
  return {{0, std::to_string(id)},
          {1, "type " + std::to_string(id)},
          {3, std::to_string(quality)},
          {7, std::to_string(maxLevel)},
          {26, "100"},
          {27, "1"},
          {28, "0"},
          {30, "-1"},
          {32, "1"},
          {55, std::to_string(eatenAble)}};
}

class UpgradeTest : public ::testing::Test {
protected:
  UpgradeTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.figureRows({0, 1, 10, 11, 12});
    w.setConfig({{3037, "5"}, {7401, "0.5"}, {9001, "50004"}});
    w.tables.pets = tables::test::LoadRows<tables::PetTable>(
        {petRow(50001, 2, 60, 1), petRow(50003, 2, 60, 1), petRow(50004, 1, 60, 1), petRow(50005, 0, 60, 0)});
    std::vector<Row> curve;
    for (int id = 100; id < 200; ++id) curve.push_back({{0, std::to_string(id)}, {1, "100"}});
    w.tables.curves = tables::test::LoadRows<tables::CurveTable>(curve);
    w.dictionary = {{2118, "locked"},      {2172, "the hero holds it back"}, {2101, "at its top"},
                    {7189, "a companion"}, {7155, "nothing more fits"},      {2046, "+%d Exp"},
                    {2027, "Lv %d"}};

    FixtureWorld& world = w.server.GetFixture();  // hero level 12: the cap is 17
    auto add = [&world](uint64_t id, uint32_t type, uint32_t level, uint32_t locked) {
      DataContract::CreatureBaseInfo pet = world.pets[0];
      pet.set_id(id);
      pet.set_typeid_(type);
      pet.set_level(level);
      pet.set_locked(locked);
      pet.set_name("pet " + std::to_string(id));
      world.pets.push_back(pet);
    };
    for (uint64_t id : kGreen) add(id, 50004, 2, 0);  // each gives 100
    add(kBlue, 50003, 2, 0);
    add(kInedible, 50005, 2, 0);
    add(kLocked, 50004, 2, 1);
    // No pet has experience towards its next level (the fixture's cards
    // carry some).
    for (auto& pet : world.pets) {
      bool found = false;
      for (auto& a : *pet.mutable_attributes())
        if (a.key() == DataContract::Exp) {
          a.set_value(0);
          found = true;
        }
      if (found) continue;
      auto* exp = pet.add_attributes();
      exp->set_key(DataContract::Exp);
      exp->set_value(0);
    }
    w.play.m_userInfo.CopyFrom(world.user);
    w.play.setuseInfoAttribute(DataContract::Gold, 1000);
    world.SetHeroValue(DataContract::Gold, 1000);  // the server charges the upgrades too
    for (const auto& pet : world.pets) *w.global.m_allPets.add_pets() = pet;
    w.global.m_allPets.add_currentpets(kTarget);
    w.global.m_allPets.add_currentpets(kTeamMate);
  }

  PetUpGradeLayer* open(uint64_t target) {
    engine::Scene* scene = engine::Scene::create();
    PetUpGradeLayer* layer = PetUpGradeLayer::create();
    scene->addChild(layer, 0, 2);
    engine::Director::sharedDirector()->replaceScene(scene);
    w.driver.frame();
    if (target) layer->SetSelection(target);
    return layer;
  }
  int indexOf(uint64_t id) const {
    for (int i = 0; i < w.global.m_allPets.pets_size(); ++i)
      if (w.global.m_allPets.pets(i).id() == id) return i;
    return -1;
  }
  // A touch on the row of pet `id`.
  void touch(PetUpGradeLayer* l, uint64_t id) {
    auto& order = l->source().m_order;
    auto it = std::find(order.begin(), order.end(), indexOf(id));
    ASSERT_NE(it, order.end()) << id;
    engine::TableViewCell* cell = l->source().tableCellAtIndex(nullptr, static_cast<unsigned int>(it - order.begin()));
    ASSERT_NE(cell, nullptr);
    l->tableCellTouched(l->getTableView(), cell);
  }
  std::vector<uint64_t> listed(PetUpGradeLayer* l) const {
    std::vector<uint64_t> ids;
    for (int index : l->source().m_order) ids.push_back(w.global.m_allPets.pets(index).id());
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : ""; }
  // A finger on the middle of `node`, through the touch dispatcher.
  void tapNode(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size size = node->getContentSize();
    w.driver.tap(node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
    w.driver.frame();
  }
  // The upgrade guide's GuideTable row, pointing at material pets of `type`.
  void guideRow(const std::string& type) {
    w.global.m_pGuideTable = tables::test::LoadRows<tables::GuideTable>({{{0, "30"}, {2, "1030"}, {13, type}}});
  }
  // The package's pet, curve and configuration tables in place of the
  // fixture's.
  void loadPackageTables() {
    auto load = [](auto& slot, const char* file) {
      std::ifstream in(std::string(GAME_RESOURCES_DIR) + file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      using Table = typename std::remove_reference_t<decltype(slot)>::element_type;
      slot = std::make_unique<Table>(bytes.data(), static_cast<unsigned>(bytes.size()));
    };
    load(w.tables.pets, "PetTable.csv");
    load(w.tables.curves, "CurveTable.csv");
    load(w.tables.config, "ConfigTable.csv");
  }
  engine::Node* confirm(PetUpGradeLayer* l) const {
    engine::Node* menu = l->getChildByTag(PetUpGradeLayer::kConfirmMenuTag);
    return menu ? menu->getChildByTag(PetUpGradeLayer::kConfirmTag) : nullptr;
  }

  playtest::PlayServer w;
};

// The bar leaves out the action points and keeps the gold that an upgrade
// costs.
TEST_F(UpgradeTest, TheStatusBarLeavesOutTheActionPoints) {
  navtest::StandInScreens stands;
  open(0);
  const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->statusItems == StatusBarItems{}.show(StatusItem::Ap, false));
}

TEST_F(UpgradeTest, ATargetListsOnlyPetsThatCanBeEatenLockedAndCompanionsRefusedOnTouch) {
  PetUpGradeLayer* l = open(0);
  EXPECT_EQ(l->source().m_order.size(), static_cast<size_t>(w.global.m_allPets.pets_size()));
  EXPECT_FALSE(l->autoSelectItem()->isVisible());
  l->SetSelection(kTarget);
  EXPECT_EQ(l->source().m_nTargetId, kTarget);
  EXPECT_TRUE(l->autoSelectItem()->isVisible());
  // Not the target, not its team mate, not the inedible type.
  EXPECT_EQ(listed(l), (std::vector<uint64_t>{kCompanion, kGreen[0], kGreen[1], kGreen[2], kGreen[3], kBlue, kLocked}));

  touch(l, kLocked);
  EXPECT_EQ(hint(), "locked");
  touch(l, kCompanion);
  EXPECT_EQ(hint(), "a companion");
  EXPECT_TRUE(l->source().m_chosen.empty());
  EXPECT_EQ(l->summedExp(), 0);
}

TEST_F(UpgradeTest, TouchingPreviewsTheLevelAndTheGoldAndTheCapRefusesMore) {
  w.global.m_allPets.mutable_pets(indexOf(kTarget))->set_level(15);  // two levels below the cap
  PetUpGradeLayer* l = open(kTarget);
  touch(l, kGreen[0]);
  EXPECT_EQ(l->summedExp(), 100);
  EXPECT_EQ(l->previewLevel(), 16);  // an exact pool levels up
  EXPECT_EQ(std::string(l->costLabel()->getString()), "50");
  EXPECT_FALSE(l->source().m_bCapped);
  touch(l, kGreen[1]);
  EXPECT_EQ(l->previewLevel(), 17);
  EXPECT_TRUE(l->source().m_bCapped);
  // Full: one more is refused, the hero's level holds the pet back.
  touch(l, kGreen[2]);
  EXPECT_EQ(hint(), "the hero holds it back");
  EXPECT_EQ(l->source().m_chosen.size(), 2u);
  // Unticking one opens the cap again and switches the auto-select off.
  touch(l, kGreen[1]);
  EXPECT_EQ(l->source().m_chosen.size(), 1u);
  EXPECT_FALSE(l->source().m_bCapped);
  EXPECT_EQ(l->previewLevel(), 16);
  // The gain in the panel is the smaller of the cost and the experience.
  ASSERT_NE(l->leftPanel()->gainLabel(), nullptr);
  EXPECT_EQ(std::string(l->leftPanel()->gainLabel()->getString()), "+50 Exp");
}

// While the cost exceeds the gold the cost and the status bar's gold figure
// turn red; within the gold the cost is drawn in the text colour and the
// figure white. The touch and the auto-select colour both; a lock
// notification only the cost.
TEST_F(UpgradeTest, TheCostAndTheStatusBarsGoldTurnRedWhileTheCostExceedsTheGold) {
  struct GoldColours : HubService {
    std::vector<engine::Node*> bars;
    std::vector<engine::Color3B> colours;
    void colourStatusBarGold(engine::Node* bar, const engine::Color3B& colour) override {
      bars.push_back(bar);
      colours.push_back(colour);
    }
  } hub;
  installHubService(&hub);
  navtest::StandInScreens stands;
  w.play.setuseInfoAttribute(DataContract::Gold, 60);
  w.global.m_allPets.mutable_pets(indexOf(kTarget))->set_level(10);
  PetUpGradeLayer* l = open(kTarget);
  const engine::Color3B red(255, 65, 54), white(255, 255, 255), text(255, 224, 193);
  hub.colours.clear();
  hub.bars.clear();
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* cost;
    engine::Color3B costColour;
    std::vector<engine::Color3B> bar;
  };
  const Step steps[] = {
      {"50 of 60", [&] { touch(l, kGreen[0]); }, "50", text, {white}},
      {"100 of 60", [&] { touch(l, kGreen[1]); }, "100", red, {red}},
      {"back to 50", [&] { touch(l, kGreen[1]); }, "50", text, {white}},
      {"the auto-select", [&] { l->onSelection(nullptr); }, "200", red, {red}},
      {"a lock notification",
       [&] {
         engine::String* id = engine::String::create(std::to_string(kGreen[0]));
         engine::NotificationCenter::sharedNotificationCenter()->postNotification("pet_lock_unlock_event", id);
       },
       "150",
       red,
       {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(std::string(l->costLabel()->getString()), step.cost);
    EXPECT_EQ(l->costLabel()->getColor(), step.costColour);
    EXPECT_EQ(hub.colours, step.bar);
    for (engine::Node* bar : hub.bars) {
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->getParent(), l);
    }
    hub.colours.clear();
    hub.bars.clear();
  }
  installHubService(nullptr);
}

TEST_F(UpgradeTest, AutoSelectTicksFreeGreenPetsUpToTheCapAndOffRemovesThem) {
  w.global.m_allPets.mutable_pets(indexOf(kTarget))->set_level(15);
  PetUpGradeLayer* l = open(kTarget);
  touch(l, kBlue);  // a hand-picked blue pet stays through both
  l->onSelection(nullptr);
  EXPECT_TRUE(l->autoSelect());
  EXPECT_TRUE(l->autoSelectMark()->isVisible());
  // 100 from the blue one; the auto walk needs more than 100 for a level:
  // two green ones reach the cap.
  EXPECT_EQ(l->source().m_chosen.size(), 3u);
  EXPECT_TRUE(l->source().m_bCapped);
  for (int index : l->source().m_chosen) {
    const auto& pet = w.global.m_allPets.pets(index);
    EXPECT_NE(pet.id(), kLocked);
    EXPECT_NE(pet.id(), kCompanion);
  }
  l->onSelection(nullptr);
  EXPECT_FALSE(l->autoSelect());
  ASSERT_EQ(l->source().m_chosen.size(), 1u);
  EXPECT_EQ(w.global.m_allPets.pets(l->source().m_chosen[0]).id(), kBlue);

  // At the cap with nothing chosen: the hint.
  w.global.m_allPets.mutable_pets(indexOf(kTarget))->set_level(17);
  PetUpGradeLayer* full = open(kTarget);
  EXPECT_TRUE(full->source().m_bCapped);
  full->onSelection(nullptr);
  EXPECT_EQ(hint(), "nothing more fits");
}

TEST_F(UpgradeTest, ConfirmChecksTheGoldAndTheAnimationsEndMirrorsTheResultByPetId) {
  PetUpGradeLayer* l = open(kTarget);
  touch(l, kGreen[0]);
  touch(l, kGreen[2]);
  ASSERT_EQ(l->getCostGold(), 100);
  w.play.setuseInfoAttribute(DataContract::Gold, 99);
  l->onMenu(nullptr);
  EXPECT_TRUE(w.settled());
  EXPECT_TRUE(w.replies.empty());

  w.play.setuseInfoAttribute(DataContract::Gold, 100);
  l->onMenu(nullptr);
  ASSERT_TRUE(w.answered(1));
  PetUpgradeAnimation* animation = nullptr;
  for (engine::Node* child : l->getChildren())
    if (auto* a = dynamic_cast<PetUpgradeAnimation*>(child)) animation = a;
  ASSERT_NE(animation, nullptr);
  // Until its end the cached list still holds the eaten pets.
  EXPECT_NE(indexOf(kGreen[0]), -1);
  // The list is read again meanwhile and comes in another order.
  auto* pets = w.global.m_allPets.mutable_pets();
  std::reverse(pets->begin(), pets->end());
  animation->ccTouchEnded(nullptr, nullptr);
  animation->ccTouchEnded(nullptr, nullptr);  // applied once
  EXPECT_EQ(indexOf(kGreen[0]), -1);
  EXPECT_EQ(indexOf(kGreen[2]), -1);
  EXPECT_NE(indexOf(kGreen[1]), -1);
  EXPECT_NE(indexOf(kGreen[3]), -1);
  EXPECT_EQ(w.global.m_allPets.pets(indexOf(kTarget)).level(), w.server.GetFixture().pets[0].level());
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 0);
  EXPECT_TRUE(l->source().m_chosen.empty());
  EXPECT_EQ(l->source().m_nTargetId, kTarget);
  EXPECT_EQ(w.global.m_allPets.pets(l->source().m_nTarget).id(), kTarget);
}

// Guide 1030 from the lineup's upgrade button: the arrow at the first
// material row of the guide's pet type, then at the confirm button once the
// row is ticked; nothing shows while the server answers, and after the
// animation the closing dialog waits for a touch that ends the guide.
// With the package's pet, curve and configuration tables the screen's price
// of an upgrade is the loopback server's: the server charges what the
// screen showed, and once the level-up has played the client's gold is the
// server's.
TEST_F(UpgradeTest, WithThePackagesTablesTheClientAndTheServerChargeTheSameGold) {
  loadPackageTables();
  FixtureWorld& world = w.server.GetFixture();
  world.SetHeroValue(DataContract::Gold, 20000);
  w.play.setuseInfoAttribute(DataContract::Gold, 20000);
  // A grown material: level 20 gives more than the target takes up to
  // its cap (level 10 to 17).
  for (auto& pet : world.pets)
    if (pet.id() == kGreen[0]) pet.set_level(20);
  w.global.m_allPets.mutable_pets(indexOf(kGreen[0]))->set_level(20);
  PetUpGradeLayer* l = open(kTarget);
  touch(l, kGreen[0]);
  const int cost = l->getCostGold();
  EXPECT_GT(cost, 0);
  std::vector<const DataContract::CreatureBaseInfo*> eaten;
  const DataContract::CreatureBaseInfo* target = nullptr;
  for (const auto& pet : world.pets) {
    if (pet.id() == kGreen[0]) eaten.push_back(&pet);
    if (pet.id() == kTarget) target = &pet;
  }
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(static_cast<int>(UpgradeGoldCost(world, *target, eaten)), cost);

  tapNode(confirm(l));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(world.HeroValue(DataContract::Gold), 20000 - cost);
  PetUpgradeAnimation* animation = nullptr;
  for (engine::Node* child : l->getChildren())
    if (auto* a = dynamic_cast<PetUpgradeAnimation*>(child)) animation = a;
  ASSERT_NE(animation, nullptr);
  animation->ccTouchEnded(nullptr, nullptr);
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 20000 - cost);

  // Too little gold on the server's side: refused, nothing eaten or paid.
  // The target is back below its cap, which the first upgrade reached.
  w.play.setuseInfoAttribute(DataContract::Gold, 20000);
  world.SetHeroValue(DataContract::Gold, 1);
  for (auto& pet : world.pets) {
    if (pet.id() == kGreen[1]) pet.set_level(20);
    if (pet.id() == kTarget) pet.set_level(10);
  }
  w.global.m_allPets.mutable_pets(indexOf(kGreen[1]))->set_level(20);
  w.global.m_allPets.mutable_pets(indexOf(kTarget))->set_level(10);
  w.replies.clear();
  l = open(kTarget);
  touch(l, kGreen[1]);
  ASSERT_GT(l->getCostGold(), 1);
  tapNode(confirm(l));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(world.HeroValue(DataContract::Gold), 1);
  EXPECT_NE(indexOf(kGreen[1]), -1);
  bool kept = false;
  for (const auto& pet : world.pets) kept = kept || pet.id() == kGreen[1];
  EXPECT_TRUE(kept);
}

// With the package's tables the loopback server's card comes back at the
// level the screen previewed, with the experience the preview leaves over
// in it (none at the cap), and the client keeps that card.
TEST_F(UpgradeTest, WithThePackagesTablesTheServersCardReachesThePreviewedLevel) {
  loadPackageTables();
  struct Case {
    const char* what;
    uint32_t materialLevel;
    float targetExp;  // of the level-10 target
    uint32_t level;   // previewed and answered
    float exp;        // left on the card
  };
  // Hero level 12, cap 17. A level-12 material gives 25300 points; levels
  // 10 to 13 need 5000, 6050, 7200 and 8450.
  const Case cases[] = {
      {"between two levels", 12, 0, 13, 7050},
      {"the target's own experience counts", 12, 2000, 14, 600},
      {"up to the cap", 20, 0, 17, 0},
  };
  FixtureWorld& world = w.server.GetFixture();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const uint64_t material = kGreen[i];
    auto setUp = [&c, material](DataContract::CreatureBaseInfo& pet) {
      if (pet.id() == material) pet.set_level(c.materialLevel);
      if (pet.id() != kTarget) return;
      pet.set_level(10);
      for (auto& a : *pet.mutable_attributes())
        if (a.key() == DataContract::Exp) a.set_value(c.targetExp);
    };
    for (auto& pet : world.pets) setUp(pet);
    for (auto& pet : *w.global.m_allPets.mutable_pets()) setUp(pet);
    world.SetHeroValue(DataContract::Gold, 20000);
    w.play.setuseInfoAttribute(DataContract::Gold, 20000);
    w.replies.clear();
    PetUpGradeLayer* l = open(kTarget);
    touch(l, material);
    EXPECT_EQ(l->previewLevel(), static_cast<int>(c.level));
    tapNode(confirm(l));
    ASSERT_TRUE(w.answered(1));
    const DataContract::CreatureBaseInfo* answered = nullptr;
    for (const auto& pet : world.pets)
      if (pet.id() == kTarget) answered = &pet;
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->level(), c.level);
    EXPECT_EQ(getAttribute(answered->attributes(), DataContract::Exp), c.exp);
    PetUpgradeAnimation* animation = nullptr;
    for (engine::Node* child : l->getChildren())
      if (auto* a = dynamic_cast<PetUpgradeAnimation*>(child)) animation = a;
    ASSERT_NE(animation, nullptr);
    animation->ccTouchEnded(nullptr, nullptr);
    const DataContract::CreatureBaseInfo& kept = w.global.m_allPets.pets(indexOf(kTarget));
    EXPECT_EQ(kept.level(), c.level);
    EXPECT_EQ(getAttribute(kept.attributes(), DataContract::Exp), c.exp);
  }
}

// The UpgradePet reply, in and out: an error shows its text and changes
// nothing (the choice stays for another try); success plays the level-up
// and changes nothing until it ends; then the gold is taken, the target's
// card (cache and team) is the reply's, the eaten pets are gone, the choice
// and cost are cleared, and nothing more is sent.
TEST_F(UpgradeTest, TheUpgradeRepliesEffectsWholeAsTheScreenAppliesThem) {
  struct Case {
    const char* what;
    DataContract::ErrorCodes error;
    uint32_t level;  // of the reply's card
  };
  const Case cases[] = {
      {"not enough gold on the server", DataContract::ERR_NOT_ENOUGH_MONEY, 0},
      {"a material the server refuses", DataContract::ERR_PET_EATEN_NOT_RIGHT, 0},
      {"success, one level up", DataContract::ERR_OK, 11},
      {"success, up to the cap", DataContract::ERR_OK, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.global.m_allPets.Clear();
    for (const auto& pet : w.server.GetFixture().pets) *w.global.m_allPets.add_pets() = pet;
    w.global.m_allPets.add_currentpets(kTarget);
    w.global.m_allPets.add_currentpets(kTeamMate);
    w.play.m_userInfo.CopyFrom(w.server.GetFixture().user);
    w.play.setuseInfoAttribute(DataContract::Gold, 1000);
    // The reply's card: the target's, renamed and at the case's level.
    DataContract::CreatureBaseInfo upgraded = w.global.m_allPets.pets(indexOf(kTarget));
    upgraded.set_name("upgraded");
    upgraded.set_level(c.level);
    w.server.GamePeer(0)->Answer(
        "UpgradePet", [&c, upgraded](const DataContract::__RPC_Game_UpgradePet_ARG_uint64_petId_IdList_ids__&) {
          DataContract::PetInfoMsg reply;
          reply.set_error(c.error);
          reply.mutable_info()->CopyFrom(upgraded);
          return reply;
        });
    w.hints.clear();
    PetUpGradeLayer* l = open(kTarget);
    touch(l, kGreen[0]);
    touch(l, kGreen[2]);
    const int cost = l->getCostGold();
    ASSERT_EQ(cost, 100);
    const int pets = w.global.m_allPets.pets_size();
    w.replies.clear();
    tapNode(confirm(l));
    ASSERT_TRUE(w.answered(1));
    PetUpgradeAnimation* animation = nullptr;
    for (engine::Node* child : l->getChildren())
      if (auto* a = dynamic_cast<PetUpgradeAnimation*>(child)) animation = a;
    // Until the level-up has played (or for an error, at all) nothing moves.
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 1000);
    EXPECT_EQ(w.global.m_allPets.pets_size(), pets);
    EXPECT_EQ(w.global.m_allPets.pets(indexOf(kTarget)).level(), 10u);
    if (c.error != DataContract::ERR_OK) {
      EXPECT_EQ(animation, nullptr);
      EXPECT_EQ(w.hints, (std::vector<int>{c.error}));  // the error's text, with its redirect
      EXPECT_EQ(l->source().m_chosen.size(), 2u);
      EXPECT_EQ(std::string(l->costLabel()->getString()), "100");
      EXPECT_TRUE(w.settled());
      EXPECT_EQ(w.replies.size(), 1u);
      continue;
    }
    ASSERT_NE(animation, nullptr);
    animation->ccTouchEnded(nullptr, nullptr);
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 1000 - cost);
    EXPECT_EQ(w.global.m_allPets.pets_size(), pets - 2);
    EXPECT_EQ(indexOf(kGreen[0]), -1);
    EXPECT_EQ(indexOf(kGreen[2]), -1);
    ASSERT_NE(indexOf(kTarget), -1);
    EXPECT_EQ(w.global.m_allPets.pets(indexOf(kTarget)).level(), c.level);
    EXPECT_EQ(w.global.m_allPets.pets(indexOf(kTarget)).name(), "upgraded");
    bool mirrored = false;
    for (const auto& card : w.play.m_userInfo.petinfo())
      if (card.id() == kTarget) mirrored = card.level() == c.level;
    EXPECT_TRUE(mirrored) << "the team's card follows";
    EXPECT_TRUE(l->source().m_chosen.empty());
    EXPECT_EQ(l->summedExp(), 0);
    EXPECT_EQ(std::string(l->costLabel()->getString()), "0");
    EXPECT_FALSE(l->autoSelect());
    EXPECT_EQ(w.global.m_allPets.pets(l->source().m_nTarget).id(), kTarget);
    EXPECT_TRUE(w.hints.empty());
    EXPECT_TRUE(w.settled());
    EXPECT_EQ(w.replies.size(), 1u) << "nothing more is asked";
  }
}

TEST_F(UpgradeTest, TheUpgradeGuideLeadsFromItsMaterialRowToTheConfirmAndEndsAfterTheUpgrade) {
  coretest::RecordingGuide guide;
  guideRow("50004");
  guide.run(1030, 32);
  PetUpGradeLayer* l = open(kTarget);
  ASSERT_EQ(guide.resets.size(), 1u);
  auto* row = dynamic_cast<PetListTableViewCell*>(guide.resets[0].target);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(w.global.m_allPets.pets(row->index()).typeid_(), 50004u);
  EXPECT_EQ(guide.resets[0].parent, l);
  EXPECT_EQ(guide.resets[0].date.step, 33);
  EXPECT_EQ(guide.resets[0].date.showKind, kGuideShowArrow);
  EXPECT_EQ(guide.resets[0].date.arrowDir, engine::Point(-1, 1));

  tapNode(row->checkBox());  // the row's tick box passes the tap to the table
  EXPECT_EQ(hint(), "");     // neither the locked one nor the companion of that type
  ASSERT_EQ(l->source().m_chosen.size(), 1u);
  ASSERT_EQ(guide.resets.size(), 2u);
  EXPECT_EQ(guide.resets[1].target, confirm(l));
  EXPECT_EQ(guide.resets[1].date.step, 34);
  EXPECT_EQ(guide.resets[1].date.arrowDir, engine::Point(1, -1));

  tapNode(confirm(l));
  EXPECT_EQ(guide.finished, (std::vector<int>{1030}));
  ASSERT_EQ(guide.resets.size(), 3u);
  EXPECT_EQ(guide.resets[2].target, nullptr);
  EXPECT_EQ(guide.resets[2].date.showKind, kGuideShowNothing);
  EXPECT_EQ(guide.resets[2].date.step, 34);
  EXPECT_FALSE(guide.resets[2].dim);

  ASSERT_TRUE(w.answered(1));
  w.driver.frame();
  // The level-up animation claims the touches and ends on them.
  for (int k = 0; k < 3 && guide.resets.size() == 3u; ++k) {
    w.driver.tap(engine::Point(480, 320));
    w.driver.frame();
  }
  ASSERT_EQ(guide.resets.size(), 4u);
  EXPECT_EQ(guide.resets[3].date.step, 35);
  EXPECT_EQ(guide.resets[3].date.showKind, kGuideShowDialog);
  EXPECT_EQ(guide.resets[3].date.dialogIndex, 1);
  EXPECT_EQ(guide.resets[3].target, nullptr);
  ASSERT_TRUE(guide.stepAction);
  EXPECT_EQ(guide.ended, 0);
  guide.stepAction();
  EXPECT_EQ(guide.ended, 1);
}

// A guide whose pet type is not among the materials ends at once; another
// guide's step is left alone.
TEST_F(UpgradeTest, TheUpgradeGuideEndsWithoutARowOfItsTypeAndLeavesOtherSteps) {
  coretest::RecordingGuide guide;
  guideRow("59999");
  guide.run(1030, 32);
  open(kTarget);
  EXPECT_EQ(guide.ended, 1);
  EXPECT_TRUE(guide.resets.empty());

  guide.run(1030, 31);
  PetUpGradeLayer* l = open(kTarget);
  touch(l, kGreen[0]);
  guide.run(1029, 33);
  touch(l, kGreen[1]);
  EXPECT_TRUE(guide.resets.empty());
  EXPECT_EQ(guide.ended, 1);
}

}  // namespace
