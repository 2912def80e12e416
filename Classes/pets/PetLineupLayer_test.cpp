// The lineup screen over the fixture player: its layout builds, slots open
// by level, selection by portraits and arrows, the placeholder of an empty
// slot, another player's team, the detail panel per slot, the formation
// button's partner screen and the process-wide pointer.
#include "PetLineupLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "DipectLayer.h"
#include "FixtureWorld.h"
#include "FormationLayer.h"
#include "Global.h"
#include "LabelAtlas.h"
#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "testkit/LogCapture.h"
#include "text/Label.h"

namespace {

using playtest::PlayWorld;

class LineupTest : public ::testing::Test {
protected:
  LineupTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.figureRows({0, 1, 10, 11, 12});
    w.setConfig({{2031, "5"}, {2032, "10"}, {2033, "20"}, {2034, "30"}, {2042, "50004"}, {1041, "1"}});
    w.tables.pets = tables::test::LoadRows<tables::PetTable>({petRow(50001, 2), petRow(50003, 3), petRow(50004, 1)});
    w.play.m_userInfo.CopyFrom(fixture.user);
    for (const auto& pet : fixture.pets) *w.global.m_allPets.add_pets() = pet;
  }
  ~LineupTest() override { PetLineupLayer::m_pPetLineupLayer = nullptr; }

  // A PetTable row: id, name, quality, profession 1.
  static tables::test::Row petRow(int id, int quality) {
    return {{0, std::to_string(id)}, {1, "pet " + std::to_string(id)}, {3, std::to_string(quality)}, {32, "1"}};
  }
  void setLevel(int level) { w.play.m_userInfo.mutable_heroinfo()->set_level(static_cast<uint32_t>(level)); }
  PetLineupLayer* open(int slot, int mode = 0) {
    engine::Scene* scene = PetLineupLayer::scene(w.play.m_userInfo, slot, nullptr, mode);
    engine::Director::sharedDirector()->replaceScene(scene);
    w.driver.frame();
    return dynamic_cast<PetLineupLayer*>(scene->getChildByTag(PetLineupLayer::kSceneTag));
  }
  static engine::Node* bar(PetLineupLayer* l, const std::string& name) {
    auto* teamBar = l->layout()->findControl<ConfigurableNode>("teamBar");
    return teamBar ? teamBar->findControl(name) : nullptr;
  }
  static engine::Node* control(PetLineupLayer* l, const std::string& name) { return l->layout()->findControl(name); }

  FixtureWorld fixture;
  PlayWorld w;
};

TEST_F(LineupTest, TheOwnLineupOpensOnItsSlotWithEveryControlOfItsLayout) {
  setLevel(12);  // two open slots
  std::vector<std::string> lines;
  PetLineupLayer* l = nullptr;
  {
    engine::LogCapture log(lines);
    l = open(1);
  }
  ASSERT_NE(l, nullptr);
  // The layout files build whole: no line names one of them.
  for (const std::string& line : lines)
    if (line.find(".xml") != std::string::npos) ADD_FAILURE() << line;
  EXPECT_EQ(w.global.m_nScreenId, PetLineupLayer::kScreenNumber);
  EXPECT_EQ(PetLineupLayer::m_pPetLineupLayer, l);
  EXPECT_EQ(l->openSlots(), 2);
  EXPECT_EQ(l->selectedSlot(), 1);
  EXPECT_EQ(l->shownCreature().id(), FixtureWorld::kFirstPetId);

  // The portraits: hero, two pets, two closed slots hidden, the page button.
  std::vector<int> tags;
  std::vector<bool> shown;
  for (int k = 0; k < 6; ++k) {
    engine::Node* item = bar(l, "effigy" + std::to_string(k));
    ASSERT_NE(item, nullptr);
    tags.push_back(item->getTag());
    shown.push_back(item->isVisible());
  }
  EXPECT_EQ(tags, (std::vector<int>{0, 1, 2, -1, -1, 6}));
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false, true}));
  EXPECT_TRUE(bar(l, "btnFormation")->isVisible());
  EXPECT_EQ(l->FormationBtn(), bar(l, "btnFormation"));

  // The power label: the fixture's creatures have no Power attribute.
  engine::Node* power = bar(l, "power");
  ASSERT_EQ(power->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<LabelAtlas*>(power->getChildren().front()), nullptr);

  // A pet's view: the change button, the lock toggle of an own pet, a pet
  // detail panel.
  EXPECT_TRUE(control(l, "changePet")->isVisible());
  EXPECT_TRUE(control(l, "lock")->isVisible());
  auto* panel = dynamic_cast<DipectLayer*>(l->detailPanel());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->kind(), DipectLayer::kPet);
}

TEST_F(LineupTest, PortraitsAndArrowsSelectSlotsAndAnEmptySlotShowsThePlaceholder) {
  setLevel(20);  // three open slots, two pets
  PetLineupLayer* l = open(0);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->shownCreature().id(), FixtureWorld::kHeroId);
  EXPECT_FALSE(control(l, "changePet")->isVisible());
  EXPECT_FALSE(control(l, "lock")->isVisible());
  EXPECT_EQ(dynamic_cast<DipectLayer*>(l->detailPanel())->kind(), DipectLayer::kHero);

  auto* left = dynamic_cast<engine::MenuItem*>(control(l, "showLeftOne"));
  auto* right = dynamic_cast<engine::MenuItem*>(control(l, "showRightOne"));
  right->activate();  // from the hero: ignored
  EXPECT_EQ(l->selectedSlot(), 0);
  left->activate();
  left->activate();
  EXPECT_EQ(l->selectedSlot(), 2);
  left->activate();  // slot 3 is open but empty
  EXPECT_EQ(l->selectedSlot(), 3);
  EXPECT_EQ(l->flags() & 5, 5);
  EXPECT_EQ(l->shownCreature().typeid_(), 50004u);
  EXPECT_EQ(l->detailPanel(), nullptr);
  EXPECT_FALSE(control(l, "lock")->isVisible());
  auto* name = dynamic_cast<engine::LabelTTF*>(l->layout()->getByNameChain("imageBg.name"));
  ASSERT_NE(name, nullptr);
  EXPECT_FALSE(name->isVisible());
  left->activate();  // past the open slots: the companion page
  EXPECT_EQ(l->selectedSlot(), 6);
  EXPECT_TRUE(control(l, "companionNode")->isVisible());
  EXPECT_FALSE(control(l, "infoNode")->isVisible());
  EXPECT_EQ(dynamic_cast<DipectLayer*>(l->detailPanel())->kind(), DipectLayer::kTeam);
  right->activate();  // asks for 5: the page again
  EXPECT_EQ(l->selectedSlot(), 6);

  dynamic_cast<engine::MenuItem*>(bar(l, "effigy2"))->activate();
  EXPECT_EQ(l->selectedSlot(), 2);
  EXPECT_EQ(l->shownCreature().id(), FixtureWorld::kFirstPetId + 1);
  EXPECT_EQ(l->flags() & 5, 0);
  l->setId(7);
  l->setId(-1);
  EXPECT_EQ(l->selectedSlot(), 2);
}

TEST_F(LineupTest, ANewPlayerHasOnlyTheHeroAndTheCompanionPage) {
  setLevel(3);
  PetLineupLayer* l = open(0);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->openSlots(), 0);
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(bar(l, "effigy" + std::to_string(k))->isVisible()) << k;
  dynamic_cast<engine::MenuItem*>(control(l, "showLeftOne"))->activate();
  EXPECT_EQ(l->selectedSlot(), 6);
}

TEST_F(LineupTest, AnotherPlayersTeamIsReadOnly) {
  DataContract::UserInfo other = fixture.user;
  other.mutable_heroinfo()->set_id(77);
  other.mutable_heroinfo()->set_level(30);
  PetLineupLayer* l = PetLineupLayer::create(other, 0, nullptr, 1);
  ASSERT_NE(l, nullptr);
  w.scene->addChild(l, PetLineupLayer::kPopupZ);
  w.driver.frame();
  EXPECT_FALSE(bar(l, "btnFormation")->isVisible());
  EXPECT_EQ(l->FormationBtn(), bar(l, "btnFormation"));
  EXPECT_EQ(l->openSlots(), 4);
  // Its close button and, for a stranger, the add-friend button.
  int buttons = 0;
  for (engine::Node* child : l->getChildren())
    if (auto* menu = dynamic_cast<engine::Menu*>(child)) buttons += static_cast<int>(menu->getChildrenCount());
  EXPECT_EQ(buttons, 2);
  // The equipment slots take no touches.
  auto* equip = l->layout()->findControl<ConfigurableNode>("equip");
  ASSERT_NE(equip, nullptr);
  EXPECT_FALSE(equip->findControl<engine::Menu>("menu")->isEnabled());
  // Changes to a copy: the player's own team stays as it was.
  EXPECT_EQ(w.play.m_userInfo.heroinfo().id(), FixtureWorld::kHeroId);
}

TEST_F(LineupTest, DetailViewsHideTheLineupBarAndLiftOverAModalScreen) {
  PetLineupLayer* l = PetLineupLayer::createWithPetTypeId(50003, nullptr, 0, 2);
  ASSERT_NE(l, nullptr);
  w.scene->addChild(l, PetLineupLayer::kPopupZ);
  w.driver.frame();
  EXPECT_EQ(l->selectedSlot(), 1);
  EXPECT_EQ(l->shownCreature().typeid_(), 50003u);
  EXPECT_FALSE(control(l, "teamBar")->isVisible());
  EXPECT_EQ(dynamic_cast<DipectLayer*>(l->detailPanel())->kind(), DipectLayer::kPet);
  l->resetTouchPriority();
  l->resetTouchPriority();
  auto* blocker = dynamic_cast<engine::Layer*>(l->getChildByTag(PetLineupLayer::kBlockerTag));
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->getTouchPriority(), PetLineupLayer::kLiftedBlockerPriority);
  EXPECT_EQ(l->layout()->findControl<engine::Layer>("scroll")->getTouchPriority(), PetLineupLayer::kLiftedMenuPriority);

  PetLineupLayer* hero = PetLineupLayer::create(w.play.m_userInfo.heroinfo(), nullptr, 2, 4);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(dynamic_cast<DipectLayer*>(hero->detailPanel()), nullptr);  // drawn on entering
  w.scene->addChild(hero);
  w.driver.frame();
  EXPECT_EQ(dynamic_cast<DipectLayer*>(hero->detailPanel())->kind(), DipectLayer::kHero);
}

// The pointer names the newest lineup; an older one going away leaves it.
TEST_F(LineupTest, OnlyTheNamedLineupClearsTheSharedPointer) {
  PetLineupLayer* first = PetLineupLayer::createWithPetTypeId(50001, nullptr, 0, 3);
  first->retain();
  PetLineupLayer* second = PetLineupLayer::createWithPetTypeId(50003, nullptr, 0, 3);
  second->retain();
  w.driver.frame();  // the creations' pending releases
  EXPECT_EQ(PetLineupLayer::m_pPetLineupLayer, second);
  first->release();
  EXPECT_EQ(PetLineupLayer::m_pPetLineupLayer, second);
  second->release();
  EXPECT_EQ(PetLineupLayer::m_pPetLineupLayer, nullptr);
}

TEST_F(LineupTest, TheFormationButtonOpensThePartnerScreen) {
  setLevel(12);
  w.formation(0, {0, 2, 4, -1, -1, -1}, {FixtureWorld::kFirstPetId, FixtureWorld::kFirstPetId + 1, 0, 0});
  PetLineupLayer* l = open(0);
  ASSERT_NE(l, nullptr);
  l->FormationBtn()->activate();
  PetPartnerLayer* partner = nullptr;
  for (engine::Node* child : engine::Director::sharedDirector()->getRunningScene()->getChildren())
    if (auto* p = dynamic_cast<PetPartnerLayer*>(child)) partner = p;
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(partner->getZOrder(), PetLineupLayer::kPopupZ);
  EXPECT_NE(partner->unit(0), nullptr);
  EXPECT_NE(partner->unit(1), nullptr);
  EXPECT_NE(partner->unit(2), nullptr);
}

}  // namespace
