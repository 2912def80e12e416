// The hub's figure rules and row: the slots a level opens, the bubble a tip
// bit shows, the tip bits of a pet, the row of figures and add-pet items,
// and a bubble's touch reaching the line-up screen with its bit.
#include <gtest/gtest.h>

#include <vector>

#include "BattleService.h"
#include "HubTestSupport.h"
#include "InstalledService.h"
#include "NavigatorTestSupport.h"
#include "PetService.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using hubtest::HubWorld;

class HubFiguresTest : public ::testing::Test, public HubWorld {};

TEST_F(HubFiguresTest, SlotCountByLevel) {
  const struct {
    int level;
    int slots;
  } cases[] = {{1, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {29, 3}, {30, 4}, {80, 4}};
  for (const auto& c : cases) EXPECT_EQ(hub::figureSlotCount(c.level), c.slots) << "level " << c.level;
  config.erase(2034);  // an unset step opens nothing
  EXPECT_EQ(hub::figureSlotCount(80), 3);
}

TEST_F(HubFiguresTest, EachBubbleShowsItsHighestBit) {
  auto bits = [](std::initializer_list<int> set) {
    uint32_t b = 0;
    for (int k : set) b |= 1u << k;
    return b;
  };
  const struct {
    uint32_t tips;
    int position;
    int shown;
  } cases[] = {
      {bits({0}), 0, 0},      {bits({1}), 0, -1}, {bits({1, 2}), 2, 2},
      {bits({7, 11}), 3, 11}, {bits({3}), 3, 3},  {bits({3, 7}), 3, 7},
      {bits({8, 12}), 4, 12}, {bits({6}), 6, 6},  {bits({14, 10, 6}), 6, 14},
      {bits({7, 11}), 4, -1}, {0, 3, -1},         {bits({0}), 7, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hub::tipBubbleBit(c.tips, c.position), c.shown) << "tips " << c.tips << " at " << c.position;
  EXPECT_STREQ(hub::tipBubbleSkin(3), "wuqi");
}

TEST_F(HubFiguresTest, PetTipBits) {
  heroAttr(DataContract::Gold, 100000);
  petRow(50001).MaxLevel = 60;
  // Food: a pet that may be eaten, worth plenty of experience.
  addPet(9001, 50001).set_level(30);
  // The lineup pet: at its cap (hero level 12 + 5), with a sword in slot 0
  // that can be enhanced and evolved, nothing in slot 1 but a spare helmet.
  DataContract::CreatureBaseInfo& pet = lineupPet(2001, 50001, 17);
  equipRow(20001, 1).NextId = 20002;
  equipRow(20002, 1);
  equipRow(21001, 2);
  auto* sword = pet.add_equip();
  sword->set_typeid_(20001);
  sword->set_level(3);
  sword->set_id(3001);
  pet.add_equip()->set_typeid_(0);
  auto* helmet = play.m_equipments.add_equips();
  helmet->set_typeid_(21001);
  helmet->set_id(3002);

  uint32_t tips = hub::computeTipBits(pet, false);
  EXPECT_FALSE(tips & (1u << hub::kTipUpgrade)) << "at the level cap";
  EXPECT_TRUE(tips & (1u << (hub::kTipEnhanceFirst + 0)));
  EXPECT_TRUE(tips & (1u << (hub::kTipEvolveEquipFirst + 0)));
  EXPECT_TRUE(tips & (1u << (hub::kTipEquipFirst + 1)));
  EXPECT_FALSE(tips & (1u << (hub::kTipEquipFirst + 2))) << "no spare piece for slot 2";
  EXPECT_EQ(hub::tipBubbleBit(tips, 3), hub::kTipEvolveEquipFirst);

  // Below the cap, with the food: it can be upgraded. A helmet worn by the
  // hero is no spare.
  play.m_userInfo.mutable_petinfo(0)->set_level(10);
  auto* exp = play.m_userInfo.mutable_petinfo(0)->add_attributes();
  exp->set_key(DataContract::Exp);
  exp->set_value(0);
  *play.m_userInfo.mutable_heroinfo()->add_equip() = *helmet;
  tips = hub::computeTipBits(play.m_userInfo.petinfo(0), false);
  EXPECT_TRUE(tips & (1u << hub::kTipUpgrade));
  EXPECT_FALSE(tips & (1u << (hub::kTipEquipFirst + 1)));

  // Without gold nothing that costs gold is offered.
  play.m_userInfo.mutable_heroinfo()->clear_attributes();
  tips = hub::computeTipBits(play.m_userInfo.petinfo(0), false);
  EXPECT_FALSE(tips & (1u << (hub::kTipEnhanceFirst + 0)));
  EXPECT_FALSE(tips & (1u << (hub::kTipEvolveEquipFirst + 0)));
}

// The row's children: the hero, pets, add-pet items in the pet menu.
struct Row {
  bool hero = false;
  int pets = 0;
  int blinking = 0;
  int locked = 0;
};

Row rowOf(GameMainLayer* hub) {
  Row row;
  row.hero = hub->getChildByTag(CharacterNode::kHeroTag) != nullptr;
  for (int i = 0; i < 4; ++i) row.pets += hub->getChildByTag(CharacterNode::kFirstPetTag + i) ? 1 : 0;
  engine::Node* menu = hub->getChildByTag(GameMainLayer::kPetMenuTag);
  for (int tag = 6; menu && tag <= 9; ++tag) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(tag));
    if (!item) continue;
    if (item->getChildrenCount() > 0 && dynamic_cast<engine::LabelTTF*>(item->getChildren().back()))
      ++row.locked;
    else if (item->getNormalImage()->numberOfRunningActions() > 0)
      ++row.blinking;
  }
  return row;
}

TEST_F(HubFiguresTest, TheRowShowsFiguresFreeAndLockedSlots) {
  petRow(50001);
  // Level 12: two slots, one pet: the hero, the pet, one free and one locked slot.
  lineupPet(2001, 50001, 5);
  GameMainLayer* hub = enterHub();
  ASSERT_NE(hub, nullptr);
  Row row = rowOf(hub);
  EXPECT_TRUE(row.hero);
  EXPECT_EQ(row.pets, 1);
  EXPECT_EQ(row.blinking, 1);
  EXPECT_EQ(row.locked, 1);
  auto* locked = dynamic_cast<engine::MenuItem*>(hub->getChildByTag(GameMainLayer::kPetMenuTag)->getChildByTag(8));
  ASSERT_NE(locked, nullptr);
  auto* text = dynamic_cast<engine::LabelTTF*>(locked->getChildren().back());
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->getString(), "Lv 20") << "the level that opens slot 3";

  // Level 30: four slots, four pets: no add-pet item.
  for (uint64_t id : {2002, 2003, 2004}) lineupPet(id, 50001, 5);
  play.m_userInfo.mutable_heroinfo()->set_level(30);
  hub = enterHub();
  row = rowOf(hub);
  EXPECT_EQ(row.pets, 4);
  EXPECT_EQ(row.blinking + row.locked, 0);
  EXPECT_EQ(play.m_nUnlockedPartners, 4);
}

TEST_F(HubFiguresTest, ABubbleTouchOpensTheLineupOnItsBit) {
  heroAttr(DataContract::Gold, 100000);
  petRow(50001);
  DataContract::CreatureBaseInfo& pet = lineupPet(2001, 50001, 17);
  equipRow(20001, 1).NextId = 20002;
  auto* sword = pet.add_equip();
  sword->set_typeid_(20001);
  sword->set_level(3);
  sword->set_id(3001);
  GameMainLayer* hub = enterHub();
  auto* figure = dynamic_cast<CharacterNode*>(hub->getChildByTag(CharacterNode::kFirstPetTag));
  ASSERT_NE(figure, nullptr);
  engine::Node* menu = figure->body()->getChildByTag(CharacterNode::kFirstBubbleMenuTag + 3);
  ASSERT_NE(menu, nullptr) << "the slot-0 bubble";
  auto* bubble = dynamic_cast<TipMenuItem*>(menu->getChildren().front());
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->getTag(), hub::kTipEvolveEquipFirst);
  // The pets' lineup takes the tip's action; here it is only written down.
  struct Lineup : PetService {
    std::vector<int> actions;
    void lineupNextAction(engine::Node*, int tipBit) override { actions.push_back(tipBit); }
  } pets;
  PetService* installed = InstalledService<PetService>::install(&pets);
  // The lineup scene holds the player's lineup layer at tag 2.
  navtest::StandInScreens screens;
  screens.nav.add(ScreenId::PetLineup, [](const ScreenArgs& a) -> engine::Node* {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(navtest::StandInLayer::create(ScreenId::PlayerLineup, a), 0, 2);
    return scene;
  });
  bubble->activate();
  InstalledService<PetService>::install(installed);
  EXPECT_TRUE(called("PetLineupLayer::scene 1 0"));
  EXPECT_EQ(pets.actions, std::vector<int>{hub::kTipEvolveEquipFirst});
}

TEST_F(HubFiguresTest, WithoutTipsThePlateStaysAndNoBubbleShows) {
  petRow(50001);
  lineupPet(2001, 50001, 17);
  GameMainLayer* hub = enterHub();
  auto* figure = dynamic_cast<CharacterNode*>(hub->getChildByTag(CharacterNode::kFirstPetTag));
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->tips(), 0u);
  driver.runFor(3);
  ASSERT_NE(figure->plate(), nullptr);
  EXPECT_TRUE(figure->plate()->isVisible());
  for (int p = 0; p < hub::kTipBubbleCount; ++p)
    EXPECT_EQ(figure->body()->getChildByTag(CharacterNode::kFirstBubbleMenuTag + p), nullptr);
}

TEST_F(HubFiguresTest, TheHeroModelOutlivesTheHub) {
  GameMainLayer* hub = enterHub();
  auto* hero = dynamic_cast<CharacterNode*>(hub->getChildByTag(CharacterNode::kHeroTag));
  ASSERT_NE(hero, nullptr);
  engine::Node* model = battleService().heroFigure();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(hero->figure(), model);
  driver.director()->replaceScene(engine::Scene::create());
  driver.frames(2);
  // The model is back without a parent and still usable by the next screen.
  EXPECT_EQ(model->getParent(), nullptr);
  EXPECT_EQ(battleService().heroFigure(), model);
  hub = enterHub();
  hero = dynamic_cast<CharacterNode*>(hub->getChildByTag(CharacterNode::kHeroTag));
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->figure()->getParent(), hero);
}

}  // namespace
