// The pet screen against the loopback server: its list asks for the pets
// and shows the hero and the fixture's pets in order with the count, the
// tabs build their pages once, a failed re-sort keeps the order with the
// error's hint, the rows' buttons by creature and their actions, the pick
// list's rows, the fragment tab's red point redrawn for another area's
// exchange, and the guide hooks.
#include "PetLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "FixtureWorld.h"
#include "GuideTestSupport.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "PetCell.h"
#include "PetScreens.h"
#include "PetService.h"
#include "PetServices.h"
#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

using playtest::PlayServer;
using tables::test::Row;

constexpr uint64_t kFire = FixtureWorld::kFirstPetId;
constexpr uint64_t kWater = FixtureWorld::kFirstPetId + 1;
constexpr uint64_t kWood = FixtureWorld::kFirstPetId + 2;

Row petRow(int id, int quality, int aptitude, int prev = 0, int next = 0) {
  return {{0, std::to_string(id)},
          {3, std::to_string(quality)},
          {4, std::to_string(aptitude)},
          {30, std::to_string(prev)},
          {31, std::to_string(next)}};
}

class PetScreenTest : public ::testing::Test {
protected:
  PetScreenTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    // The fixture's Fire Dragon and Water Spirit are the lineup; the Wood
    // Sprite, of the best quality, is outside it and a material type.
    w.tables.pets = tables::test::LoadRows<tables::PetTable>(
        {petRow(50001, 1, 31), petRow(50003, 2, 32, -1, -1), petRow(50004, 4, 34), petRow(50005, 1, 10)});
    w.setConfig({{9001, "50004"}});
    w.dictionary = {
        {5091, "%d/%d"}, {11020, "aptitude %d"}, {11075, "in team"}, {7181, "companion"}, {6007, "no such pet"}};
    w.play.initUseInfo(w.server.GetFixture().user);
    w.play.m_nVipBonus2 = 20;
    HintBox::destroySelf();
  }
  ~PetScreenTest() override { HintBox::destroySelf(); }

  // The pet screen on `tab`, running, with its first pets reply handled.
  PetLayer* open(int tab) {
    engine::Scene* scene = PetLayer::scene(tab);
    w.driver.director()->replaceScene(scene);
    w.driver.frame();
    auto* layer = dynamic_cast<PetLayer*>(scene->getChildByTag(PetLayer::kSceneTag));
    if (layer && tab == kPetMenuList) {
      EXPECT_TRUE(w.answered(1));
    }
    w.replies.clear();
    w.driver.frame();
    return layer;
  }
  // Pumps until a reply to `method` has been handled.
  bool answeredWith(const std::string& method) {
    return servertest::PumpWithServer(
        w.network, w.server, [&] { return std::find(w.replies.begin(), w.replies.end(), method) != w.replies.end(); });
  }
  static PetCell* row(ListPetOrEquipLayer* list, unsigned int r) {
    return dynamic_cast<PetCell*>(list->tableView()->cellAtIndex(r));
  }
  static std::vector<uint64_t> rowIds(ListPetOrEquipLayer* list) {
    std::vector<uint64_t> ids;
    for (unsigned int r = 0; r < list->numberOfCellsInTableView("list", list->tableView()); ++r)
      ids.push_back(row(list, r) ? row(list, r)->creature().id() : 0);
    return ids;
  }
  static engine::MenuItem* button(PetCell* cell, const char* name) {
    return findControlIn<engine::MenuItem>(cell->layout(), name);
  }

  PlayServer w;
  navtest::StandInScreens screens;
};

TEST_F(PetScreenTest, ListsTheHeroThenThePetsInOrderWithTheCountAndCapacity) {
  PetLayer* layer = open(kPetMenuList);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(w.global.m_nScreenId, PetLayer::kScreenNumber);
  ListPetOrEquipLayer* list = ListPetOrEquipLayer::m_pPetOrEquipList;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(layer->content(), list);
  // The material Wood Sprite goes last though its quality is the highest.
  EXPECT_EQ(rowIds(list), (std::vector<uint64_t>{FixtureWorld::kHeroId, kFire, kWater, kWood}));
  EXPECT_STREQ(list->countLabel()->getString(), "3/20");

  // A new pet appears when the screen shows again (a pushed screen popped).
  DataContract::CreatureBaseInfo& fresh = w.addPet(9001, 50005);
  fresh.set_creaturetype(1);
  layer->onExit();
  layer->onEnter();
  EXPECT_EQ(rowIds(list), (std::vector<uint64_t>{FixtureWorld::kHeroId, kFire, kWater, 9001, kWood}));
}

TEST_F(PetScreenTest, TabsBuildTheirPageOnceAndTheListGoesWithItsPage) {
  PetLayer* layer = open(kPetMenuList);
  ASSERT_NE(layer, nullptr);
  engine::Node* page = layer->content();
  w.driver.tapMiddleOf(layer->tabItem(kPetMenuList));  // the current tab: nothing is rebuilt
  EXPECT_EQ(layer->content(), page);

  w.driver.tapMiddleOf(layer->tabItem(kPetMenuDecompose));
  EXPECT_EQ(layer->currentTab(), kPetMenuDecompose);
  auto* decompose = dynamic_cast<DecomposeDataLayer*>(layer->content());
  ASSERT_NE(decompose, nullptr);
  EXPECT_EQ(ListPetOrEquipLayer::m_pPetOrEquipList, nullptr);
  EXPECT_EQ(decompose->kind(), 1) << "the pets' decomposition";

  w.driver.tapMiddleOf(layer->tabItem(kPetMenuFragment));
  EXPECT_TRUE(screens.wasOpened(ScreenId::ShopExchange));
  EXPECT_EQ(screenCalls().back(), "ShopExchange::create 5");
  EXPECT_NE(layer->content(), nullptr);
  EXPECT_EQ(layer->content()->getTag(), PetLayer::kContentTag);
}

TEST_F(PetScreenTest, AFailedResortKeepsTheOrderAndShowsTheError) {
  open(kPetMenuList);
  ListPetOrEquipLayer* list = ListPetOrEquipLayer::m_pPetOrEquipList;
  ASSERT_NE(list, nullptr);
  // The replies to the screen's opening calls all come in first.
  ASSERT_TRUE(w.settled());
  const std::vector<int> before = list->petOrder();
  w.script.petsError = DataContract::ERR_CHAR_NOT_EXIST;
  w.global.resetNetMask(DataContract::MASK_ALL_PETS_INFO);
  w.replies.clear();
  list->reloadData();
  ASSERT_TRUE(answeredWith("GetAllPetsInfo"));
  EXPECT_EQ(list->petOrder(), before);
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "no such pet");

  // A reply that comes after the reload re-sorts and redraws the table.
  w.script.petsError = DataContract::ERR_OK;
  w.global.resetNetMask(DataContract::MASK_ALL_PETS_INFO);
  w.server.GetFixture().pets.pop_back();  // the Wood Sprite is gone
  w.replies.clear();
  list->reloadData();
  ASSERT_TRUE(answeredWith("GetAllPetsInfo"));
  EXPECT_EQ(rowIds(list), (std::vector<uint64_t>{FixtureWorld::kHeroId, kFire, kWater}));
  EXPECT_FLOAT_EQ(list->tableView()->getContainer()->getContentSize().height, 3 * ListPetOrEquipLayer::kRowHeight);
}

TEST_F(PetScreenTest, RowsShowTheirButtonsLabelsAndLockByCreature) {
  w.play.m_userInfo.add_companion(kWater);
  open(kPetMenuList);
  ListPetOrEquipLayer* list = ListPetOrEquipLayer::m_pPetOrEquipList;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->numberOfCellsInTableView("list", list->tableView()), 4u);

  PetCell* hero = row(list, 0);
  ASSERT_NE(hero, nullptr);
  EXPECT_FALSE(button(hero, "button3")->isVisible());
  EXPECT_TRUE(button(hero, "button2")->isVisible());
  EXPECT_LT(button(hero, "button2")->getPositionX(), button(hero, "button1")->getPositionX());
  EXPECT_FALSE(findControlIn(hero->layout(), "text")->isVisible());

  PetCell* fire = row(list, 1);
  auto* teamIn = findControlIn<engine::LabelTTF>(fire->layout(), "teamIn");
  EXPECT_TRUE(teamIn->isVisible());
  EXPECT_STREQ(teamIn->getString(), "in team");
  EXPECT_STREQ(findControlIn<engine::LabelTTF>(fire->layout(), "text")->getString(), "aptitude 31");
  EXPECT_TRUE(button(fire, "button2")->isEnabled());

  // In the lineup and a companion: the companion label; no other form: no
  // evolution.
  PetCell* water = row(list, 2);
  EXPECT_STREQ(findControlIn<engine::LabelTTF>(water->layout(), "teamIn")->getString(), "companion");
  EXPECT_TRUE(button(water, "button2")->isVisible());
  EXPECT_FALSE(button(water, "button2")->isEnabled());

  PetCell* wood = row(list, 3);  // a material type: no buttons
  for (const char* name : {"button1", "button2", "button3"}) EXPECT_FALSE(button(wood, name)->isVisible()) << name;

  // A locked pet's row shows the lock beside its name.
  w.global.m_allPets.mutable_pets(0)->set_locked(1);
  PetCell* locked = PetCell::create(w.global.m_allPets.pets(0), engine::Size(600, 125), PetCell::kPetScreenRow);
  auto* name = findControlIn<engine::LabelTTF>(locked->layout(), "name");
  size_t sprites = 0;
  for (engine::Node* child : name->getParent()->getChildren())
    if (dynamic_cast<engine::Sprite*>(child) && !dynamic_cast<engine::LabelTTF*>(child)) ++sprites;
  PetCell* unlocked = PetCell::create(w.global.m_allPets.pets(1), engine::Size(600, 125), PetCell::kPetScreenRow);
  size_t plain = 0;
  for (engine::Node* child : findControlIn(unlocked->layout(), "name")->getParent()->getChildren())
    if (dynamic_cast<engine::Sprite*>(child) && !dynamic_cast<engine::LabelTTF*>(child)) ++plain;
  EXPECT_EQ(sprites, plain + 1);
}

TEST_F(PetScreenTest, RowButtonsOpenTheirScreens) {
  open(kPetMenuList);
  ListPetOrEquipLayer* list = ListPetOrEquipLayer::m_pPetOrEquipList;
  ASSERT_NE(list, nullptr);
  PetCell* fire = row(list, 1);
  ASSERT_NE(fire, nullptr);
  struct Case {
    const char* button;
    int screen;
    std::string call;
  };
  const std::vector<Case> cases = {
      {"button1", 1038, "FosterLayer::scene " + std::to_string(kFire)},
      {"button2", 1021, ""},
      {"button3", 1025, ""},
  };
  auto screen = [&]() -> engine::Node* {
    w.driver.frame();
    return engine::Director::sharedDirector()->getRunningScene()->getChildByTag(2);
  };
  for (const Case& c : cases) {
    w.driver.tapMiddleOf(button(fire, c.button));
    EXPECT_EQ(w.global.m_nScreenId, c.screen) << c.button;
    if (!c.call.empty()) {
      EXPECT_EQ(screenCalls().back(), c.call) << c.button;
    }
  }
  row(list, 0)->onMenuEvolution(nullptr);
  EXPECT_EQ(w.global.m_nScreenId, 1021);

  // The portrait opens the creature's detail over the running scene.
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  fire->onMenuShowInfo(nullptr);
  auto* detail = dynamic_cast<PetLineupLayer*>(running->getChildren().back());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->getZOrder(), PetCell::kDetailZ);
  EXPECT_EQ(detail->m_nMode, lineup::kCreatureDetail);
  EXPECT_EQ(detail->shownCreature().id(), kFire);
  // The scene pushed last is the hero's evolution.
  auto* hero = dynamic_cast<PetEvolutionLayer*>(screen());
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(hero->showsHero());
}

// The side bar's encyclopedia button, tapped where it shows, pushes the
// encyclopedia over the pet screen.
TEST_F(PetScreenTest, TheSideBarsEncyclopediaButtonPushesTheEncyclopedia) {
  PetLayer* layer = open(kPetMenuList);
  ASSERT_NE(layer, nullptr);
  engine::MenuItemImage* found = nullptr;
  std::vector<engine::Node*> stack{layer};
  while (!stack.empty() && !found) {
    engine::Node* node = stack.back();
    stack.pop_back();
    if (auto* item = dynamic_cast<engine::MenuItemImage*>(node))
      if (item->getNormalFile() == "CommonRes/encyclopedia_normal.png") found = item;
    for (engine::Node* child : node->getChildren()) stack.push_back(child);
  }
  ASSERT_NE(found, nullptr);
  const engine::Size size = found->getContentSize();
  w.driver.tap(found->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
  w.driver.frame();
  EXPECT_TRUE(screens.wasOpened(ScreenId::Encyclopedia));
  EXPECT_EQ(engine::Director::sharedDirector()->getSceneCount(), 2u);
}

TEST_F(PetScreenTest, PickListRowsMarkTheChangedPetAndReachTheLineup) {
  const auto& pets = w.server.GetFixture().pets;
  PetCell::s_uCurPetId[0] = static_cast<int64_t>(kFire);
  PetCell* current = PetCell::create(pets[0], engine::Size(600, 125), PetCell::kChangePet);
  EXPECT_TRUE(findControlIn(current->layout(), "select")->isVisible());
  EXPECT_FALSE(button(current, "button1")->isVisible());

  PetCell* other = PetCell::create(pets[2], engine::Size(600, 125), PetCell::kChangePet);
  w.scene->addChild(other);
  EXPECT_FALSE(findControlIn(other->layout(), "select")->isVisible());
  EXPECT_TRUE(button(other, "button1")->isVisible());
  // The pet just moved out of the lineup is free: the companion list offers
  // it with its button, not marked as the one being changed.
  PetCell* freed = PetCell::create(pets[0], engine::Size(600, 125), PetCell::kChangeCompanion);
  EXPECT_FALSE(findControlIn(freed->layout(), "select")->isVisible());
  EXPECT_TRUE(button(freed, "button1")->isVisible());
  // Without a lineup above it the button does nothing.
  screenCalls().clear();
  w.driver.tapMiddleOf(button(other, "button1"));
  EXPECT_TRUE(screenCalls().empty());

  // Inside the lineup's pick list: the lineup changes the companion and the
  // list closes.
  PetLineupLayer* lineup = PetLineupLayer::create(w.play.m_userInfo, 0, nullptr, lineup::kOwnLineup);
  ASSERT_NE(lineup, nullptr);
  w.scene->addChild(lineup);
  engine::Node* slot = engine::Node::create();
  slot->setTag(0);
  lineup->onChangeCompanion(slot);  // companion slot 0's pick list
  EXPECT_EQ(screenCalls().back(), "TemplateListView::create 1 false");
  if (engine::Node* opened = lineup->getChildByTag(PetCell::kPickListTag)) opened->removeFromParent();
  engine::Node* pickList = engine::Layer::create();
  lineup->addChild(pickList, 0, PetCell::kPickListTag);
  PetCell* companion = PetCell::create(pets[2], engine::Size(600, 125), PetCell::kChangeCompanion);
  pickList->addChild(companion);
  EXPECT_TRUE(w.settled());
  w.replies.clear();
  // The handler itself: the cell stands in a bare stand-in list here, not
  // on a screen a finger reaches it on.
  button(companion, "button1")->activate();
  EXPECT_EQ(lineup->getChildByTag(PetCell::kPickListTag), nullptr);
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(w.replies.back(), "SetCompanion");
  ASSERT_EQ(w.play.m_userInfo.companion_size(), 6);
  EXPECT_EQ(w.play.m_userInfo.companion(0), kWood);
  PetCell::s_uCurPetId[0] = -1;
}

// A fragment exchange elsewhere asks through the core: the running pet
// screen redraws its fragment tab's mark, and nothing happens without it.
TEST_F(PetScreenTest, AnExchangeElsewhereRedrawsTheRunningScreensFragmentMark) {
  // Offer 1: pet 50005 for ten of fragment 401, in the fragment exchange.
  Row offer{{0, "1"}, {3, "50005"}, {4, "1"}, {12, "401"}, {13, "10"}};
  for (int g = 1; g < 5; ++g) offer[12 + 3 * g] = "-1";
  w.tables.exchanges = tables::test::LoadRows<tables::ExchangeTable>({offer});
  w.global.m_state.shopExchanges[PetLayer::kFragmentExchange] = {1};
  coretest::CueCounts cues;
  installPetServices();
  PetLayer* layer = open(kPetMenuList);
  ASSERT_NE(layer, nullptr);
  engine::Node* tab = layer->tabItem(kPetMenuFragment);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->getChildByTag(CueService::kMarkTag), nullptr);

  w.bagItem(401, 10);
  petService().refreshPetScreenRedPoint();
  EXPECT_EQ(cues.counts[PetLayer::kFragmentCue], 1);
  EXPECT_NE(tab->getChildByTag(CueService::kMarkTag), nullptr);

  w.driver.director()->replaceScene(engine::Scene::create());
  w.driver.frame();
  petService().refreshPetScreenRedPoint();  // no pet screen: nothing asked
  EXPECT_EQ(cues.counts[PetLayer::kFragmentCue], 1);
  // The area's service stays installed, as the program's start-up left it:
  // the screens of the tests after this one share its formation.
}

TEST_F(PetScreenTest, GuideHooksPointAtTheirControls) {
  coretest::RecordingGuide guide;
  guide.run(1017);
  PetLayer* layer = open(kPetMenuList);
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(guide.resets.size(), 1u);
  EXPECT_EQ(guide.resets[0].target, layer->tabItem(kPetMenuDecompose));
  EXPECT_EQ(guide.resets[0].date.showKind, kGuideShowDialogAndArrow);
  EXPECT_EQ(guide.resets[0].date.dialogTrigger, kGuideDialogTriggerFeature);

  ListPetOrEquipLayer* list = ListPetOrEquipLayer::m_pPetOrEquipList;
  ASSERT_NE(list, nullptr);
  guide.run(1019);
  list->reloadData();
  ASSERT_EQ(guide.resets.size(), 2u);
  EXPECT_EQ(guide.resets[1].target, button(row(list, 0), "button1"));
  EXPECT_EQ(guide.resets[1].date.showKind, kGuideShowArrow);

  guide.run(1016);  // the Water Spirit, row 2, is the first pet above quality 1
  list->reloadData();
  ASSERT_EQ(guide.resets.size(), 3u);
  EXPECT_EQ(guide.resets[2].target, findControlIn(row(list, 2)->layout(), "icon"));
  EXPECT_EQ(guide.resets[2].date.arrowDir, engine::Point(-1, 1));

  w.tables.pets = tables::test::LoadRows<tables::PetTable>({petRow(50001, 1, 1), petRow(50003, 1, 1)});
  guide.run(1016);
  list->reloadData();
  EXPECT_EQ(guide.ended, 1);
}

// The list's pets can come after a reload has returned (the cached list was
// stale): the table then reloads again and its old cells go. The guides'
// row steps follow onto the new rows, so a finger on the arrow's control
// reaches a row of the table.
TEST_F(PetScreenTest, TheGuidesRowStepsFollowALateResortOntoTheNewRows) {
  coretest::RecordingGuide guide;
  open(kPetMenuList);
  ListPetOrEquipLayer* list = ListPetOrEquipLayer::m_pPetOrEquipList;
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(w.settled());
  struct Case {
    int guide;
    unsigned int row;
    const char* control;
  } const cases[] = {{1019, 0, "button1"}, {1016, 2, "icon"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guide);
    guide.run(c.guide);
    w.global.resetNetMask(DataContract::MASK_ALL_PETS_INFO);
    w.replies.clear();
    list->reloadData();
    ASSERT_TRUE(answeredWith("GetAllPetsInfo"));
    w.driver.frame();
    ASSERT_FALSE(guide.resets.empty());
    // The recording guide holds no reference: an old row's control may be
    // gone, so the target is only compared until it is the live one.
    engine::Node* target = guide.resets.back().target;
    ASSERT_NE(row(list, c.row), nullptr);
    ASSERT_EQ(target, findControlIn(row(list, c.row)->layout(), c.control));
    ASSERT_NE(target, nullptr);
  }
  // The Water Spirit's portrait, where the arrow points, opens its detail.
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  w.driver.tapMiddleOf(guide.resets.back().target);
  w.driver.frame();
  auto* detail = dynamic_cast<PetLineupLayer*>(running->getChildren().back());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->shownCreature().id(), kWater);
}

}  // namespace
