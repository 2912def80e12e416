// The formation screens against the loopback server: units dragged from
// slot to slot by injected touches and the record saved on closing, the
// change flag that makes a failed save go out again, a pet dragged out of
// the panel, placing unplaced pets, and the guide's preset save.
#include "FormationLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "FixtureWorld.h"
#include "PlayTestSupport.h"
#include "SpineAnimation.h"
#include "VisualEffects.h"
#include "base/FileUtils.h"
#include "director/Director.h"

namespace {

using playtest::PlayServer;

constexpr uint64_t kHero = FixtureWorld::kHeroId;
constexpr uint64_t kFire = FixtureWorld::kFirstPetId;
constexpr uint64_t kWater = FixtureWorld::kFirstPetId + 1;
constexpr uint64_t kWood = FixtureWorld::kFirstPetId + 2;

struct Removed : IFormationDelegate {
  void onFormationUnitRemoved(const DataContract::CreatureBaseInfo& creature) override { ids.push_back(creature.id()); }
  std::vector<uint64_t> ids;
};

class FormationTest : public ::testing::Test {
protected:
  FormationTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.figureRows({0, 1, 10, 11, 12});
    w.play.initUseInfo(w.server.GetFixture().user);
    w.formation(0, {0, 2, 4, -1, -1, -1}, {kFire, kWater, 0, 0});
    w.global.m_nSavedFightPos = -1;
    FormationLayer::s_bFormationChanged = false;
  }
  ~FormationTest() override { FormationLayer::s_bFormationChanged = false; }

  PetPartnerLayer* openPartner() {
    PetPartnerLayer* layer = PetPartnerLayer::create();
    if (layer) w.scene->addChild(layer, 10000);
    w.driver.frame();
    return layer;
  }
  // The creature id on each slot (0 for an empty one).
  static std::vector<uint64_t> slots(const FormationLayer* layer) {
    std::vector<uint64_t> ids;
    for (int s = 0; s < formation::kSlots; ++s) ids.push_back(layer->unit(s) ? layer->unit(s)->creature().id() : 0);
    return ids;
  }
  static engine::Point slotCentre(FormationLayer* layer, int slot) {
    engine::Node* control = layer->formationNode()->findControl("unit" + std::to_string(slot));
    const engine::Size s = control->getContentSize();
    return control->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2));
  }
  void drag(const engine::Point& from, const engine::Point& to) {
    const int id = w.driver.touchBegin(from);
    w.driver.touchMove(id, engine::Point((from.x + to.x) / 2, (from.y + to.y) / 2));
    w.driver.touchMove(id, to);
    w.driver.touchEnd(id);
  }
  std::vector<int> savedItems(size_t i) const {
    const auto& f = w.script.saved.at(i);
    const auto& items = f.info(f.index()).items();
    return std::vector<int>(items.begin(), items.end());
  }

  PlayServer w;
};

// Each step drags by touches and checks every slot; closing sends the new
// positions once and mirrors them into the cached team.
TEST_F(FormationTest, DraggedUnitsMoveOrSwapAndClosingSavesTheirPositions) {
  PetPartnerLayer* layer = openPartner();
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(slots(layer), (std::vector<uint64_t>{kHero, kFire, kWater, 0, 0, 0}));

  const engine::Point offPanel(-500, -500);
  struct Step {
    const char* name;
    int from;  // -1: a touch on no unit (the middle of the frame's top)
    int to;    // -1: off the panel; -2: inside the panel on no slot
    std::vector<uint64_t> after;
  };
  const std::vector<Step> steps = {
      {"onto an empty slot", 1, 3, {kHero, 0, kWater, kFire, 0, 0}},
      {"onto an occupied slot", 0, 2, {kWater, 0, kHero, kFire, 0, 0}},
      {"onto its own slot", 2, 2, {kWater, 0, kHero, kFire, 0, 0}},
      {"a pet off the panel, no delegate", 3, -1, {kWater, 0, kHero, kFire, 0, 0}},
      {"the hero off the panel", 2, -1, {kWater, 0, kHero, kFire, 0, 0}},
      {"inside the panel on no slot", 0, -2, {kWater, 0, kHero, kFire, 0, 0}},
      {"a touch on no unit", -1, 4, {kWater, 0, kHero, kFire, 0, 0}},
  };
  ConfigurableNode* panel = layer->formationNode();
  const engine::Rect box = panel->boundingBoxInWorld();
  const engine::Point panelTop(box.getMidX(), box.getMaxY() - 5);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const engine::Point from = step.from >= 0 ? slotCentre(layer, step.from) : panelTop;
    const engine::Point to = step.to >= 0 ? slotCentre(layer, step.to) : step.to == -1 ? offPanel : panelTop;
    drag(from, to);
    EXPECT_EQ(layer->draggedSlot(), -1);
    EXPECT_EQ(slots(layer), step.after);
    for (int s = 0; s < formation::kSlots; ++s) {
      FormationUnit* unit = layer->unit(s);
      if (!unit) continue;
      EXPECT_EQ(unit->getBattlePosition(), 2 * s);
      EXPECT_TRUE(unit->detail()->isVisible());
    }
  }
  EXPECT_TRUE(w.script.saved.empty());

  layer->OnClose(nullptr);
  for (engine::Node* child : w.scene->getChildren()) EXPECT_EQ(dynamic_cast<PetPartnerLayer*>(child), nullptr);
  ASSERT_TRUE(w.answered(1));
  ASSERT_EQ(w.script.saved.size(), 1u);
  EXPECT_EQ(savedItems(0), (std::vector<int>{4, 6, 0, -1, -1, -1}));
  EXPECT_FALSE(FormationLayer::s_bFormationChanged);
  EXPECT_EQ(w.play.m_userInfo.heroinfo().position(), 4u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(0).position(), 6u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(1).position(), 0u);
}

// Closing without a move sends nothing; a refused save keeps the flag, so
// the next closing sends again even without a move, until one succeeds.
TEST_F(FormationTest, AFailedSaveIsSentAgainByTheNextClosing) {
  PetPartnerLayer* first = openPartner();
  ASSERT_NE(first, nullptr);
  first->OnClose(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_TRUE(w.script.saved.empty());

  w.script.saveError = DataContract::ERR_UNKNOWN;
  PetPartnerLayer* second = openPartner();
  drag(slotCentre(second, 1), slotCentre(second, 4));
  second->OnClose(nullptr);
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(w.hints, (std::vector<int>{DataContract::ERR_UNKNOWN}));
  EXPECT_TRUE(FormationLayer::s_bFormationChanged);

  w.script.saveError = DataContract::ERR_OK;
  PetPartnerLayer* third = openPartner();
  EXPECT_EQ(slots(third), (std::vector<uint64_t>{kHero, 0, kWater, 0, kFire, 0}));
  third->OnClose(nullptr);
  ASSERT_TRUE(w.answered(2));
  ASSERT_EQ(w.script.saved.size(), 2u);
  EXPECT_EQ(savedItems(1), (std::vector<int>{0, 8, 4, -1, -1, -1}));
  EXPECT_FALSE(FormationLayer::s_bFormationChanged);

  PetPartnerLayer* fourth = openPartner();
  fourth->OnClose(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(w.script.saved.size(), 2u);
}

// With a delegate a pet dragged off the panel leaves it and is reported;
// the hero returns home.
TEST_F(FormationTest, APetDraggedOutOfAPanelWithADelegateLeavesIt) {
  Removed removed;
  FormationLayer* layer = FormationLayer::create(engine::Size(700, 420), &removed);
  ASSERT_NE(layer, nullptr);
  layer->setPosition(engine::Point(100, 100));
  w.scene->addChild(layer);
  w.driver.frame();
  const DataContract::UserInfo& user = w.play.m_userInfo;
  layer->setupUnit(0, user.heroinfo(), DataContract::UT_PLAYER);
  layer->setupUnitForPet(2, user.petinfo(0));
  drag(slotCentre(layer, 2), engine::Point(20, 20));
  EXPECT_EQ(removed.ids, (std::vector<uint64_t>{kFire}));
  EXPECT_EQ(slots(layer), (std::vector<uint64_t>{kHero, 0, 0, 0, 0, 0}));
  drag(slotCentre(layer, 0), engine::Point(20, 20));
  EXPECT_EQ(removed.ids.size(), 1u);
  EXPECT_EQ(slots(layer), (std::vector<uint64_t>{kHero, 0, 0, 0, 0, 0}));

  // clearUnit by creature, and a slot outside the panel takes the lowest
  // free one.
  layer->setupUnitForPet(9, user.petinfo(1));
  EXPECT_EQ(slots(layer), (std::vector<uint64_t>{kHero, kWater, 0, 0, 0, 0}));
  layer->clearUnit(kWater, user.petinfo(1).typeid_(), user.petinfo(1).creaturetype());
  EXPECT_EQ(slots(layer), (std::vector<uint64_t>{kHero, 0, 0, 0, 0, 0}));
}

// A lineup pet without a position (-1) lands on the lowest free slot and the
// hero stays; with every slot taken it is left out, never put over a unit.
TEST_F(FormationTest, UnplacedPetsTakeTheLowestFreeSlotAndNeverTheHeros) {
  DataContract::CreatureBaseInfo wood = w.server.GetFixture().pets[2];
  *w.play.m_userInfo.mutable_petinfo(2) = wood;
  w.formation(0, {0, -1, 4, -1, -1, -1}, {kFire, kWater, kWood, 0});
  PetPartnerLayer* layer = openPartner();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(slots(layer), (std::vector<uint64_t>{kHero, kFire, kWater, kWood, 0, 0}));

  FormationLayer* full = FormationLayer::create(engine::Size(700, 420), nullptr);
  ASSERT_NE(full, nullptr);
  for (int s = 0; s < formation::kSlots; ++s) full->setupUnitForPet(s, w.play.m_userInfo.petinfo(s % 2));
  full->setupUnitForPet(-1, wood);
  for (int s = 0; s < formation::kSlots; ++s) EXPECT_NE(full->unit(s)->creature().id(), kWood) << s;
}

// The hero's unit is dressed as its type's row says (suit, weapons, hat and
// the bones its weapon effects hang on) and wears the aura its gems earn;
// a pet's unit wears none of them.
TEST_F(FormationTest, TheHerosUnitWearsItsSuitAndItsGemsAura) {
  // Hero type 1: skin "2", a sword, a hat, weapon-effect mount row 1.
  w.tables.playerExp = tables::test::LoadRows<tables::PlayerExpTable>(
      {{{0, "1"}, {88, "weapon/sword1.png"}, {91, "hat/hat1.png"}, {92, "2"}, {94, "1"}}});
  w.global.m_pEffectMountTable = tables::test::LoadRows<tables::EffectMountTable>(
      {{{0, "1"}, {2, "blade"}, {3, "right-arm"}, {4, "30"}, {5, "0"}}});
  // One worn piece, every socket holding a gem of level 3.
  DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
  hero.clear_equip();
  DataContract::EquipmentInfo* piece = hero.add_equip();
  piece->set_id(7);
  piece->set_typeid_(20001);
  piece->add_diamonds(1003);
  PetPartnerLayer* layer = openPartner();
  ASSERT_NE(layer, nullptr);
  auto figureOf = [](FormationUnit* unit) -> SpineAnimation* {
    for (engine::Node* child : unit->getChildren())
      if (auto* figure = dynamic_cast<SpineAnimation*>(child)) return figure;
    return nullptr;
  };
  ASSERT_NE(layer->unit(0), nullptr);
  SpineAnimation* figure = figureOf(layer->unit(0));
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->getSkinName(), "2");
  EXPECT_EQ(figure->getAttachment("right-weapon"), "weapon/sword1.png");
  EXPECT_EQ(figure->getAttachment("hat"), "hat/hat1.png");
  engine::Point blade, arm;
  ASSERT_TRUE(figure->getBonePosition("blade", &blade));
  ASSERT_TRUE(figure->getBonePosition("right-arm", &arm));
  EXPECT_EQ(blade, arm + engine::Point(30, 0));
  EXPECT_NE(figure->getChildByTag(kGemAuraTag), nullptr);

  ASSERT_NE(layer->unit(1), nullptr);
  SpineAnimation* pet = figureOf(layer->unit(1));
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->getAttachment("hat"), "");
  EXPECT_EQ(pet->getChildByTag(kGemAuraTag), nullptr);
}

// The guide's preset: unchanged answers 0 at once, a missing entry or a
// record without its lists 149 at once, a change after the server's answer
// (mirrored into the team on success, shown on failure).
TEST_F(FormationTest, APresetIsSavedOnlyWhenItChangesTheFormation) {
  w.setConfig({{5021, "2;0;4;-1;-1;-1"}, {5022, "0;2;4;-1;-1;-1"}, {5023, "4;0;2;-1;-1;-1"}});
  std::vector<int> answers;
  auto record = [&answers](DataContract::ErrorCodes code) { answers.push_back(code); };

  FormationLayer::saveFormation(5022, record);
  FormationLayer::saveFormation(5999, record);
  FormationLayer::saveFormation(-1, record);
  EXPECT_EQ(answers, (std::vector<int>{0, 149, 149}));

  FormationLayer::saveFormation(5021, record);
  EXPECT_EQ(answers.size(), 3u);
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(answers.back(), 0);
  ASSERT_EQ(w.script.saved.size(), 1u);
  EXPECT_EQ(savedItems(0), (std::vector<int>{2, 0, 4, -1, -1, -1}));
  EXPECT_EQ(w.play.m_userInfo.heroinfo().position(), 2u);

  w.script.saveError = DataContract::ERR_UNKNOWN;
  FormationLayer::saveFormation(5023, record);
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(answers.back(), DataContract::ERR_UNKNOWN);
  EXPECT_EQ(w.hints, (std::vector<int>{DataContract::ERR_UNKNOWN}));

  // The record has no lists of its active formation: refused, nothing sent.
  FormationLayer::getFormationInfo()->set_index(3);
  FormationLayer::saveFormation(5021, record);
  EXPECT_EQ(answers.back(), DataContract::ERR_UNKNOWN);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(w.script.saved.size(), 2u);
}

}  // namespace
