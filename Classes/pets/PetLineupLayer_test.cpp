// The lineup screen over the fixture player: its layout builds, slots open
// by level, selection by portraits and arrows, the placeholder of an empty
// slot, another player's team, the detail panel per slot, the formation
// button's partner screen and the process-wide pointer.
#include "PetLineupLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "CoreHooks.h"
#include "DipectLayer.h"
#include "FixtureWorld.h"
#include "FormationLayer.h"
#include "GainItemEffect.h"
#include "GameState.h"
#include "Global.h"
#include "GuideTables.h"
#include "GuideTestSupport.h"
#include "HintBox.h"
#include "LabelAtlas.h"
#include "LineupOperations.h"
#include "PetCell.h"
#include "PetLayer.h"
#include "PetLineupMenuLayer.h"
#include "PlayTestSupport.h"
#include "ScreenCalls.h"
#include "TipPointer.h"
#include "NavigatorTestSupport.h"
#include "base/NotificationCenter.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "testkit/LogCapture.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"
#include "views/TableView.h"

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

engine::Point centreOf(engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
}

// A button of a pop-up over the own lineup, laid where the side menu's
// foster button is, gets the tap; the side menu keeps its tag apart from
// the equipment panel's, and takes taps again once the pop-up has gone.
TEST_F(LineupTest, APopUpOverTheLineupTakesTheTapsOnItsControls) {
  setLevel(12);
  PetLineupLayer* l = open(1);
  ASSERT_NE(l, nullptr);
  auto* side = dynamic_cast<PetLineupMenuLayer*>(l->getChildByTag(PetLineupLayer::kMenuPanelTag));
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(l->getChildByTag(PetLineupLayer::kEquipTabTag), nullptr);
  ASSERT_NE(side->fosterButton(), nullptr);
  const engine::Point foster = centreOf(side->fosterButton());
  engine::Director* director = engine::Director::sharedDirector();
  const size_t scenes = director->getSceneCount();

  struct Case {
    const char* opener;
    int tag;
  };
  for (const Case& c : {Case{"changePet", PetLineupLayer::kPickListTag}, Case{"btnFormation", 0}}) {
    engine::Node* button = std::string(c.opener) == "btnFormation" ? bar(l, c.opener) : control(l, c.opener);
    ASSERT_NE(button, nullptr) << c.opener;
    w.driver.tap(centreOf(button));
    engine::Node* popup = l->getChildByTag(c.tag ? c.tag : PetLineupLayer::kPartnerTag);
    ASSERT_NE(popup, nullptr) << c.opener;
    int taps = 0;
    auto* item = engine::MenuItemImage::create("FightResultLayer/BtnClose1.png", "FightResultLayer/BtnClose2.png");
    item->setCallback([&taps](engine::Object*) { ++taps; });
    engine::Menu* menu = engine::Menu::create(item, nullptr);
    menu->setPosition(engine::Point(0, 0));
    item->setPosition(popup->convertToNodeSpace(foster));
    popup->addChild(menu, 100);
    w.driver.tap(foster);
    w.driver.frame();
    // The partner screen claims the touches it does not use itself, so only
    // the pick list's added button sees this one.
    if (c.tag) {
      EXPECT_EQ(taps, 1) << c.opener;
    }
    EXPECT_EQ(director->getSceneCount(), scenes) << c.opener << ": the side menu took the tap";
    popup->removeFromParent();
    w.driver.frame();
  }
  // With the pop-ups gone the side menu answers again.
  w.driver.tap(foster);
  w.driver.frame();
  EXPECT_EQ(director->getSceneCount(), scenes + 1);
}

// The menu bar's lineup button adds the own lineup over the running screen
// (z 10000). That screen's menus and touch layers at the lineup's priority
// registered first; while the lineup is up its portraits, formation button
// and side menu take the taps, and the screen below has them again once the
// lineup has gone. Dialogs of a lower priority stay above the lineup.
TEST_F(LineupTest, OverAnotherScreenTheLineupsControlsTakeTheTaps) {
  setLevel(12);
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  int belowTaps = 0;
  engine::MenuItem* everywhere = engine::MenuItem::create();
  everywhere->setContentSize(win);
  everywhere->setAnchorPoint(engine::Point(0, 0));
  everywhere->setPosition(engine::Point(0, 0));
  everywhere->setCallback([&belowTaps](engine::Object*) { ++belowTaps; });
  engine::Menu* hubMenu = engine::Menu::create(everywhere, nullptr);
  hubMenu->setPosition(engine::Point(0, 0));
  w.scene->addChild(hubMenu);
  struct Claimer : engine::Layer {
    int touches = 0;
    bool ccTouchBegan(engine::Touch*, engine::Event*) override { return ++touches > 0; }
  };
  auto* figure = new Claimer();
  figure->init();
  figure->autorelease();
  figure->setTouchMode(engine::kTouchesOneByOne);
  figure->setTouchPriority(PetLineupLayer::kTouchPriority);
  figure->setTouchEnabled(true);
  w.scene->addChild(figure);
  w.driver.frame();

  PetLineupLayer* l = PetLineupLayer::create(w.play.m_userInfo, 0, nullptr, lineup::kOwnLineup);
  ASSERT_NE(l, nullptr);
  w.scene->addChild(l, PetLineupLayer::kPopupZ);
  w.driver.frame();
  ASSERT_NE(bar(l, "effigy1"), nullptr);
  w.driver.tapMiddleOf(bar(l, "effigy1"));
  w.driver.frame();
  EXPECT_EQ(l->selectedSlot(), 1);
  ASSERT_NE(l->FormationBtn(), nullptr);
  w.driver.tapMiddleOf(l->FormationBtn());
  w.driver.frame();
  engine::Node* partner = l->getChildByTag(PetLineupLayer::kPartnerTag);
  ASSERT_NE(partner, nullptr);
  partner->removeFromParent();
  w.driver.frame();
  auto* side = dynamic_cast<PetLineupMenuLayer*>(l->getChildByTag(PetLineupLayer::kMenuPanelTag));
  ASSERT_NE(side, nullptr);
  ASSERT_NE(side->fosterButton(), nullptr);
  engine::Director* director = engine::Director::sharedDirector();
  const size_t scenes = director->getSceneCount();
  w.driver.tapMiddleOf(side->fosterButton());
  w.driver.frame();
  EXPECT_EQ(director->getSceneCount(), scenes + 1);
  director->popScene();
  w.driver.frame();
  EXPECT_EQ(belowTaps, 0);
  EXPECT_EQ(figure->touches, 0);

  // A dialog of a lower priority value over the lineup keeps its taps.
  int dialogTaps = 0;
  engine::MenuItem* confirm = engine::MenuItem::create();
  confirm->setContentSize(engine::Size(100, 100));
  confirm->setCallback([&dialogTaps](engine::Object*) { ++dialogTaps; });
  engine::Menu* dialog = engine::Menu::create(confirm, nullptr);
  dialog->setTouchPriority(-1000);
  dialog->setPosition(engine::Point(win.width / 2, win.height / 2));
  w.scene->addChild(dialog, PetLineupLayer::kPopupZ + 1);
  w.driver.frame();
  w.driver.tapMiddleOf(confirm);
  w.driver.frame();
  EXPECT_EQ(dialogTaps, 1);
  dialog->removeFromParent();

  l->removeFromParent();
  w.driver.frame();
  w.driver.tap(engine::Point(win.width / 2, win.height / 2));
  w.driver.frame();
  EXPECT_EQ(belowTaps + figure->touches, 1) << "the screen below takes taps again";
  EXPECT_EQ(belowTaps, 1);
}

// A detail view zooms in from the portrait onto the whole window: its close
// button lies inside it and a tap there closes the view.
TEST_F(LineupTest, ADetailViewZoomsOntoTheWindowAndItsCloseButtonClosesIt) {
  std::map<int, std::string> config = {{1054, "0.3"}, {1055, "0.3"}, {1056, "0.2"}};
  setConfigDataLookup([&config](int id) { return config.count(id) ? config[id] : std::string(); });
  auto* portrait = engine::Node::create();
  portrait->setContentSize(engine::Size(80, 80));
  portrait->setPosition(engine::Point(100, 100));
  w.scene->addChild(portrait);
  PetLineupLayer* l = PetLineupLayer::create(fixture.pets[0], portrait, 0, lineup::kCreatureDetail);
  ASSERT_NE(l, nullptr);
  w.scene->addChild(l, PetLineupLayer::kPopupZ);
  l->resetTouchPriority();
  engine::NodeHandle<PetLineupLayer> shown(l);
  w.driver.runFor(0.4f);
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Point corner = l->convertToWorldSpace(engine::Point(0, 0));
  EXPECT_NEAR(corner.x, 0, 0.5f);
  EXPECT_NEAR(corner.y, 0, 0.5f);
  ASSERT_NE(l->closeMenu(), nullptr);
  engine::Node* close = l->closeMenu()->getChildren().front();
  const engine::Point middle = centreOf(close);
  EXPECT_TRUE(engine::Rect(0, 0, win.width, win.height).containsPoint(middle));
  w.driver.tap(middle);
  w.driver.frame();
  EXPECT_FALSE(shown.alive() && shown.alive()->getParent());
  setConfigDataLookup(nullptr);
}

// The own lineup's detail panel follows a finger that drags it.
TEST_F(LineupTest, TheOwnLineupsDetailPanelScrollsUnderAFinger) {
  setLevel(12);
  // A long introduction: the panel is taller than its view.
  tables::test::Row row = petRow(50001, 2);
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "A line of the introduction of this pet, long enough to wrap. ";
  row[2] = lines;
  w.tables.pets = tables::test::LoadRows<tables::PetTable>({row, petRow(50003, 3), petRow(50004, 1)});
  PetLineupLayer* l = open(1);
  ASSERT_NE(l, nullptr);
  auto* scroll = dynamic_cast<engine::ScrollView*>(control(l, "scroll"));
  ASSERT_NE(scroll, nullptr);
  ASSERT_GT(scroll->getContentSize().height, scroll->getViewSize().height);
  const engine::Rect view = scroll->getViewRect();
  const engine::Point from(view.origin.x + view.size.width / 2, view.origin.y + view.size.height / 2);
  const float before = scroll->getContentOffset().y;
  const int id = w.driver.touchBegin(from);
  for (int i = 1; i <= 10; ++i) {
    w.driver.touchMove(id, engine::Point(from.x, from.y + 8 * i));
    w.driver.frame();
  }
  w.driver.touchEnd(id);
  w.driver.frame();
  EXPECT_GT(scroll->getContentOffset().y, before + 40);
}

// A detail view of a type that an exchange offers tells what it costs; the
// encyclopedia's preview and a type no offer names do not.
TEST_F(LineupTest, ADetailViewShowsTheFragmentsItsTypeIsExchangedFor) {
  tables::test::Row offer{{0, "1"}, {3, "50003"}, {4, "1"}, {12, "401"}, {13, "10;20"}};
  tables::test::Row free = offer;
  free[0] = "2";
  free[3] = "50001";
  free[13] = "0";
  for (int g = 1; g < 5; ++g) offer[12 + 3 * g] = free[12 + 3 * g] = "-1";
  w.tables.exchanges = tables::test::LoadRows<tables::ExchangeTable>({offer, free});
  w.dictionary[7182] = "%d shards for %s";
  const auto hintOf = [this](int type, int mode) -> std::string {
    PetLineupLayer* l = PetLineupLayer::createWithPetTypeId(type, nullptr, 0, mode);
    if (!l) return "no layer";
    engine::Node* corner = control(l, "leftBg");
    auto* label =
        corner ? dynamic_cast<engine::LabelTTF*>(corner->getChildByTag(PetLineupLayer::kExchangeHintTag)) : nullptr;
    return label ? label->getString() : "";
  };
  EXPECT_EQ(hintOf(50003, lineup::kCreatureDetail), "10 shards for pet 50003");
  EXPECT_EQ(hintOf(50003, lineup::kEncyclopediaPreview), "");
  EXPECT_EQ(hintOf(50001, lineup::kCreatureDetail), "") << "an offer of no cost";
  EXPECT_EQ(hintOf(50004, lineup::kCreatureDetail), "") << "no offer";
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
  auto* partner = dynamic_cast<PetPartnerLayer*>(l->getChildByTag(46));
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(partner->getZOrder(), PetLineupLayer::kPopupZ);
  EXPECT_NE(partner->unit(0), nullptr);
  EXPECT_NE(partner->unit(1), nullptr);
  EXPECT_NE(partner->unit(2), nullptr);

  // Below the hero level of configuration 9202 the screen stays shut.
  partner->removeFromParent();
  w.dictionary[11078] = "from level %d";
  w.setConfig({{2031, "5"}, {2032, "10"}, {2033, "20"}, {2034, "30"}, {2042, "50004"}, {1041, "1"}, {9202, "13"}});
  l->FormationBtn()->activate();
  EXPECT_EQ(l->getChildByTag(46), nullptr);
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "from level 13");
}

TEST_F(LineupTest, AHubTipsPointerGoesToItsControlAndCarriesOnIntoTheEquipmentPanel) {
  setLevel(12);
  // The fixture's hero wears 20001, 21001 and 22001 in slots 0 to 2.
  w.tables.equips = tables::test::LoadRows<tables::EquipTable>(
      {{{0, "20001"}, {10, "1"}}, {{0, "21001"}, {10, "2"}}, {{0, "22001"}, {10, "3"}}});
  w.setConfig({{2031, "5"},
               {2032, "10"},
               {2033, "20"},
               {2034, "30"},
               {2042, "50004"},
               {1041, "1"},
               {5042, "600"},
               {5043, "1"}});
  hubTipPoints().start = engine::Point(100, 100);
  auto equip = [](PetLineupLayer* l, int slot) {
    return l->layout()->findControl<ConfigurableNode>("equip")->findControl<engine::MenuItem>("equip" +
                                                                                              std::to_string(slot + 1));
  };

  // Opened from the hub: the layer is not on the stage yet, so the pointer
  // starts with its first frames.
  engine::Scene* scene = PetLineupLayer::scene(w.play.m_userInfo, 0, nullptr, 0);
  engine::Director::sharedDirector()->replaceScene(scene);
  auto* l = dynamic_cast<PetLineupLayer*>(scene->getChildByTag(PetLineupLayer::kSceneTag));
  ASSERT_NE(l, nullptr);
  l->doNextAction(8);  // enhance the piece in slot 1
  EXPECT_EQ(l->pointer(), nullptr);
  w.driver.frames(2);
  ASSERT_NE(l->pointer(), nullptr);
  EXPECT_EQ(l->pointerCode(), 8);
  EXPECT_EQ(l->pointer()->getParent(), l);
  w.driver.frames(90);
  engine::Node* target = equip(l, 1);
  const engine::Point centre = tipTargetCentre(target, 5);
  const engine::Size size = target->getContentSize();
  const float radius = (size.width + size.height) * target->getScale() * 0.25f;
  const engine::Point at = l->pointer()->getPosition();
  EXPECT_NEAR(std::hypot(at.x - centre.x, at.y - centre.y), radius, 1.0f);

  // The slot's piece: its panel at tag 47, told the pointer's code, which
  // starts from where the pointer was.
  equip(l, 1)->activate();
  auto* panel = dynamic_cast<navtest::StandInLayer*>(l->getChildByTag(47));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->id, ScreenId::EquipTab);
  EXPECT_EQ(panel->args.number, 2);
  EXPECT_EQ(panel->args.second, 8);
  EXPECT_EQ(l->pointer(), nullptr);
  EXPECT_EQ(l->pointerCode(), -1);
  EXPECT_EQ(hubTipPoints().start, at);
  panel->removeFromParent();

  // Without a pointer the panel gets no tip; an empty slot opens its pick list.
  equip(l, 0)->activate();
  panel = dynamic_cast<navtest::StandInLayer*>(l->getChildByTag(47));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->args.second, -1);
  panel->removeFromParent();
  equip(l, 3)->activate();
  auto* list = dynamic_cast<navtest::StandInLayer*>(l->getChildByTag(45));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->id, ScreenId::TemplateList);
  EXPECT_EQ(list->args.number, 5);

  // The menu panel's buttons: the hero has no upgrade button, so no pointer.
  struct Case {
    int code;
    bool shown;
  } cases[] = {{0, false}, {15, false}, {1, true}, {2, true}};
  for (const Case& c : cases) {
    l->doNextAction(c.code);
    EXPECT_EQ(l->pointer() != nullptr, c.shown) << c.code;
    EXPECT_EQ(l->pointerCode(), c.code);
  }
  // A touch on the pointed control takes the pointer away.
  l->doNextAction(2);
  postTipButtonClicked(2);
  EXPECT_EQ(l->pointer(), nullptr);
}

// A piece put on from the pick list comes back in the cached user info
// (the equipment cell's answer) and the lineup is redrawn through its link:
// the shown creature wears it, so a finger on the slot opens the piece's
// panel, not the pick list again.
TEST_F(LineupTest, APiecePutOnThroughThePickListShowsInItsSlotAndOpensItsPanel) {
  w.tables.equips = tables::test::LoadRows<tables::EquipTable>({{{0, "20001"}, {10, "1"}}});
  auto* hero = w.play.m_userInfo.mutable_heroinfo();
  const DataContract::EquipmentInfo piece = hero->equip(0);
  hero->mutable_equip(0)->set_typeid_(0);
  hero->mutable_equip(0)->set_id(0);
  PetLineupLayer* l = open(0);
  ASSERT_NE(l, nullptr);
  engine::MenuItem* slot = l->layout()->findControl<ConfigurableNode>("equip")->findControl<engine::MenuItem>("equip1");
  ASSERT_NE(slot, nullptr);
  w.driver.tapMiddleOf(slot);
  auto* list = dynamic_cast<navtest::StandInLayer*>(l->getChildByTag(45));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->id, ScreenId::TemplateList);

  // The server's answer, as the pick list's cell mirrors it, then the list goes.
  *w.play.m_userInfo.mutable_heroinfo()->mutable_equip(0) = piece;
  EXPECT_EQ(areaLinks().refreshLineup(), l);
  EXPECT_EQ(l->shownCreature().equip(0).id(), piece.id());
  list->removeFromParent();
  w.driver.frame();
  w.driver.tapMiddleOf(slot);
  auto* panel = dynamic_cast<navtest::StandInLayer*>(l->getChildByTag(47));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->id, ScreenId::EquipTab);
}

// The lineup's operations against the loopback server: the fixture's
// player, its two team pets and the companion, and a fourth pet of a type
// of its own limit group.
class LineupServerTest : public ::testing::Test {
protected:
  static constexpr uint64_t kNewPet = 2010;
  LineupServerTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.figureRows({0, 1, 10, 11, 12});
    w.setConfig({{2031, "5"}, {2032, "10"}, {2033, "20"}, {2034, "30"}, {2042, "50004"}, {1041, "1"}});
    // Limit groups: 50001 and 50005 are of group 3; the others of none.
    w.tables.pets = tables::test::LoadRows<tables::PetTable>(
        {petRow(50001, 3), petRow(50003, -1), petRow(50004, -1), petRow(50005, 3)});
    w.dictionary[2183] = "%s cannot join";
    w.dictionary[2126] = "the stuntman stays locked";
    FixtureWorld& world = w.server.GetFixture();
    w.play.m_userInfo.CopyFrom(world.user);
    w.play.m_userInfo.mutable_heroinfo()->set_level(20);  // three open slots
    world.user.mutable_heroinfo()->set_level(20);
    DataContract::CreatureBaseInfo extra = world.pets[0];
    extra.set_id(kNewPet);
    extra.set_typeid_(50003);
    extra.set_name("Newcomer");
    world.pets.push_back(extra);
    for (const auto& pet : world.pets) *w.global.m_allPets.add_pets() = pet;
    w.formation(0, {0, 2, 4, 6, 8}, {FixtureWorld::kFirstPetId, FixtureWorld::kFirstPetId + 1, 0, 0});
    // Slot 3 is empty in the client's record, as the client first sees it.
    petService().formation().mutable_info(0)->set_items(3, -1);
    petService().formation().mutable_info(0)->set_items(4, -1);
  }
  ~LineupServerTest() override { PetLineupLayer::m_pPetLineupLayer = nullptr; }

  static tables::test::Row petRow(int id, int limit) {
    return {
        {0, std::to_string(id)}, {1, "type " + std::to_string(id)}, {30, "-1"}, {32, "1"}, {58, std::to_string(limit)}};
  }
  PetLineupLayer* open(int slot) {
    engine::Scene* scene = PetLineupLayer::scene(w.play.m_userInfo, slot, nullptr, 0);
    engine::Director::sharedDirector()->replaceScene(scene);
    w.driver.frame();
    // The lineup reads the pets and the equipment again as it opens.
    EXPECT_TRUE(w.settled());
    w.replies.clear();
    return dynamic_cast<PetLineupLayer*>(scene->getChildByTag(PetLineupLayer::kSceneTag));
  }
  const DataContract::CreatureBaseInfo& cached(uint64_t id) {
    for (const auto& p : w.global.m_allPets.pets())
      if (p.id() == id) return p;
    static const DataContract::CreatureBaseInfo none;
    return none;
  }
  std::vector<int> positions() {
    const auto& items = petService().formation().info(0).items();
    return std::vector<int>(items.begin(), items.end());
  }
  std::vector<uint64_t> ids() {
    const auto& list = petService().formation().pets(0).ids();
    return std::vector<uint64_t>(list.begin(), list.end());
  }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : ""; }

  playtest::PlayServer w;
};

TEST_F(LineupServerTest, FillingAnEmptySlotTakesAFreePositionAndAServerErrorPutsTheRecordBack) {
  PetLineupLayer* l = open(3);
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(lineup::isPlaceholder(l->flags()));
  l->onChangePet(nullptr);
  EXPECT_EQ(screenCalls().back(), "TemplateListView::create 0 true");

  // The server refuses: the record is as it was.
  w.server.GamePeer(0)->Answer("ChangePet", [](const DataContract::__RPC_Game_ChangePet_ARG_IdList_ids__&) {
    DataContract::UserInfoMsg reply;
    reply.set_error(DataContract::ERR_PET_NOT_EXIST);
    return reply;
  });
  ASSERT_TRUE(l->doChangePet(cached(kNewPet)));
  // Positions 0, 2 and 4 are taken (the hero, two pets): slot 3 takes 6.
  EXPECT_EQ(positions(), (std::vector<int>{0, 2, 4, 6, -1}));
  EXPECT_EQ(ids(), (std::vector<uint64_t>{FixtureWorld::kFirstPetId, FixtureWorld::kFirstPetId + 1, kNewPet, 0}));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(positions(), (std::vector<int>{0, 2, 4, -1, -1}));
  EXPECT_EQ(ids(), (std::vector<uint64_t>{FixtureWorld::kFirstPetId, FixtureWorld::kFirstPetId + 1, 0, 0}));
  EXPECT_EQ(w.hints, (std::vector<int>{DataContract::ERR_PET_NOT_EXIST}));
}

TEST_F(LineupServerTest, AChangedPetIsMirroredFromTheServersAnswer) {
  PetLineupLayer* l = open(3);
  ASSERT_NE(l, nullptr);
  l->onChangePet(nullptr);
  ASSERT_TRUE(l->doChangePet(cached(kNewPet)));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(ids(), (std::vector<uint64_t>{FixtureWorld::kFirstPetId, FixtureWorld::kFirstPetId + 1, kNewPet, 0}));
  EXPECT_EQ(positions(), (std::vector<int>{0, 2, 4, 6, 8}));
  ASSERT_GE(w.play.m_userInfo.petinfo_size(), 3);
  EXPECT_EQ(w.play.m_userInfo.petinfo(2).id(), kNewPet);
  EXPECT_EQ(w.server.GetFixture().user.petinfo(2).id(), kNewPet);
  // The lineup now shows the new pet in its slot.
  EXPECT_EQ(l->shownCreature().id(), kNewPet);
  EXPECT_FALSE(lineup::isPlaceholder(l->flags()));
}

TEST_F(LineupServerTest, ALineupLimitRefusalSendsNothingAndLeavesTheRecordAsItWas) {
  // A second pet of group 3 beside the dragon (50001, group 3).
  w.global.m_allPets.mutable_pets(3)->set_typeid_(50005);
  w.server.GetFixture().pets[3].set_typeid_(50005);  // the lineup reads the pets again
  PetLineupLayer* l = open(3);
  ASSERT_NE(l, nullptr);
  l->onChangePet(nullptr);
  const std::vector<int> before = positions();
  EXPECT_FALSE(l->doChangePet(cached(kNewPet)));
  EXPECT_EQ(positions(), before);
  EXPECT_EQ(ids(), (std::vector<uint64_t>{FixtureWorld::kFirstPetId, FixtureWorld::kFirstPetId + 1, 0, 0}));
  EXPECT_EQ(hint(), "Newcomer cannot join");
  EXPECT_TRUE(w.settled());
  EXPECT_TRUE(w.replies.empty());

  // Replacing the dragon itself by it passes: the group stays one pet.
  l->setId(1);
  l->onChangePet(nullptr);
  EXPECT_TRUE(l->doChangePet(cached(kNewPet)));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(ids()[0], kNewPet);
}

TEST_F(LineupServerTest, LockingTogglesThePetAndTellsTheOtherScreensButNeverTheStuntman) {
  PetLineupLayer* l = open(1);
  ASSERT_NE(l, nullptr);
  std::vector<std::string> events;
  struct Observer : engine::Object {
    std::vector<std::string>* seen = nullptr;
    void on(engine::Object* o) { seen->push_back(static_cast<engine::String*>(o)->getString()); }
  } observer;
  observer.seen = &events;
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(&observer, callfuncO_selector(Observer::on),
                                                                      "pet_lock_unlock_event", nullptr);
  l->onPetLockClicked(nullptr);
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(cached(FixtureWorld::kFirstPetId).locked(), 1u);
  EXPECT_EQ(w.server.GetFixture().pets[0].locked(), 1u);
  EXPECT_EQ(events, (std::vector<std::string>{std::to_string(FixtureWorld::kFirstPetId)}));

  // The stuntman: a hint, the toggle back on locked, nothing sent.
  w.play.m_userInfo.set_stuntman(FixtureWorld::kFirstPetId);
  w.replies.clear();
  l->onPetLockClicked(nullptr);
  EXPECT_EQ(hint(), "the stuntman stays locked");
  EXPECT_TRUE(w.settled());
  EXPECT_TRUE(w.replies.empty());
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(&observer, "pet_lock_unlock_event");
}

// The RestorePet reply, in and out: an error shows its text and marks and
// sends nothing; a success shows a banner for each returned object but the
// ones of ObjectId -1 (one second apart, in order), marks the bag, the user
// info and the pets stale and reads the user info again (and nothing else).
TEST_F(LineupServerTest, TheRestoreRepliesEffectsWhole) {
  w.tables.items = tables::test::LoadRows<tables::ItemTable>({{{0, "201"}, {1, "stone"}}, {{0, "8202"}, {1, "seal"}}});
  struct Case {
    const char* what;
    DataContract::ErrorCodes error;
    std::vector<std::pair<int64_t, uint32_t>> items;  // object, count
    std::vector<std::string> banners;                 // in the order they show
  };
  const Case cases[] = {
      {"refused", DataContract::ERR_PET_NOT_EXIST, {{201, 2}}, {}},
      {"nothing returned", DataContract::ERR_OK, {}, {}},
      {"two objects and a blank", DataContract::ERR_OK, {{201, 2}, {-1, 5}, {8202, 1}}, {"stone", "seal"}},
  };
  PetLineupLayer* l = open(1);
  ASSERT_NE(l, nullptr);
  const int bits[] = {DataContract::MASK_BAG_INFO, DataContract::MASK_USER_INFO, DataContract::MASK_ALL_PETS_INFO};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.server.GamePeer(0)->Answer("RestorePet", [&c](const DataContract::__RPC_Game_RestorePet_ARG_IdList_ids__&) {
      DataContract::ItemRecievedMsg reply;
      reply.set_error(c.error);
      for (const auto& [object, count] : c.items) {
        auto* item = reply.add_items();
        item->set_objectid(object);
        item->set_count(count);
      }
      return reply;
    });
    for (int bit : bits) GameState::current().netMask &= ~(1u << bit);
    w.hints.clear();
    w.replies.clear();
    engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
    std::vector<engine::Node*> before(running->getChildren().begin(), running->getChildren().end());
    l->onPetRenascence(FixtureWorld::kFirstPetId);
    l->RestorePet();
    ASSERT_TRUE(w.answered(1));
    EXPECT_TRUE(w.settled());
    std::vector<engine::Sprite*> banners;
    for (engine::Node* child : running->getChildren())
      if (child->getZOrder() == GainItemEffect::kZOrder &&
          std::find(before.begin(), before.end(), child) == before.end())
        if (auto* banner = dynamic_cast<engine::Sprite*>(child)) banners.push_back(banner);
    ASSERT_EQ(banners.size(), c.banners.size());
    for (size_t i = 0; i < banners.size(); ++i) {
      std::string text;
      for (engine::Node* part : banners[i]->getChildren())
        if (auto* label = dynamic_cast<engine::LabelTTF*>(part)) text = label->getString();
      EXPECT_EQ(text.rfind(c.banners[i], 0), 0u) << text;
    }
    if (c.error != DataContract::ERR_OK) {
      EXPECT_EQ(w.hints, (std::vector<int>{c.error}));
      EXPECT_EQ(w.replies, (std::vector<std::string>{"RestorePet"}));
      for (int bit : bits) EXPECT_FALSE(GameState::current().isStale(bit)) << bit;
      continue;
    }
    EXPECT_TRUE(w.hints.empty());
    EXPECT_EQ(w.replies, (std::vector<std::string>{"RestorePet", "GetUserInfo"}));
    // The user info came back fresh; the bag and the pets wait for their
    // next reads.
    EXPECT_TRUE(GameState::current().isStale(DataContract::MASK_BAG_INFO));
    EXPECT_TRUE(GameState::current().isStale(DataContract::MASK_ALL_PETS_INFO));
    // One second apart: the first shows after 1 s, the second after 2 s.
    if (banners.size() == 2) {
      w.driver.runFor(1.1f, 0.05f);
      EXPECT_TRUE(banners[0]->isVisible() || !banners[0]->getParent());
      EXPECT_FALSE(banners[1]->isVisible());
      w.driver.runFor(1.0f, 0.05f);
      EXPECT_TRUE(banners[1]->isVisible() || !banners[1]->getParent());
    }
  }
}

// The LockPet reply, in and out, on the own lineup and on a pet's detail
// view: success toggles the cached pet's Locked (0 to 1, 1 and any other
// value to 0), tells the other screens and, on the detail view only, shows
// the lock hint exactly when the pet is now locked; an error puts the
// toggle back on the pet's unchanged state, shows its text and tells no one.
TEST_F(LineupServerTest, TheLockRepliesEffectsWhole) {
  std::vector<std::string> events;
  struct Observer : engine::Object {
    std::vector<std::string>* seen = nullptr;
    void on(engine::Object* o) { seen->push_back(static_cast<engine::String*>(o)->getString()); }
  } observer;
  observer.seen = &events;
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(&observer, callfuncO_selector(Observer::on),
                                                                      "pet_lock_unlock_event", nullptr);
  struct Case {
    const char* what;
    int mode;
    uint32_t locked;  // before
    DataContract::ErrorCodes error;
    uint32_t after;
    unsigned toggle;  // the toggle's selected index after the reply
  };
  const Case cases[] = {
      {"locks", lineup::kOwnLineup, 0, DataContract::ERR_OK, 1, 1},
      {"unlocks", lineup::kOwnLineup, 1, DataContract::ERR_OK, 0, 0},
      {"another value unlocks", lineup::kOwnLineup, 5, DataContract::ERR_OK, 0, 0},
      {"refused while unlocked", lineup::kOwnLineup, 0, DataContract::ERR_PET_NOT_EXIST, 0, 0},
      {"refused while locked", lineup::kOwnLineup, 1, DataContract::ERR_PET_NOT_EXIST, 1, 1},
      {"locks on the detail view", lineup::kCreatureDetail, 0, DataContract::ERR_OK, 1, 1},
      {"unlocks on the detail view", lineup::kCreatureDetail, 1, DataContract::ERR_OK, 0, 0},
  };
  const uint64_t id = FixtureWorld::kFirstPetId;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.server.GamePeer(0)->Answer("LockPet",
                                 [&c](const DataContract::__RPC_Game_LockPet_ARG_IdList_ids__&) { return c.error; });
    // Both sides: the lineup reads the pets again as it opens.
    for (auto& pet : *w.global.m_allPets.mutable_pets())
      if (pet.id() == id) pet.set_locked(c.locked);
    for (auto& pet : w.server.GetFixture().pets)
      if (pet.id() == id) pet.set_locked(c.locked);
    PetLineupLayer* l = nullptr;
    if (c.mode == lineup::kOwnLineup) {
      l = open(1);
    } else {
      l = PetLineupLayer::create(cached(id), nullptr, 0, c.mode);
      ASSERT_NE(l, nullptr);
      engine::Director::sharedDirector()->getRunningScene()->addChild(l, PetLineupLayer::kPopupZ);
      w.driver.frame();
      EXPECT_TRUE(w.settled());
    }
    ASSERT_NE(l, nullptr);
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(l->layout()->findControl("lock"));
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isVisible());
    engine::Node* lockHint = l->layout()->findControl("lockHintText");
    ASSERT_NE(lockHint, nullptr);
    const bool hintBefore = lockHint->isVisible();
    events.clear();
    w.hints.clear();
    w.replies.clear();
    w.driver.tapMiddleOf(toggle);  // the finger flips the toggle at once
    ASSERT_TRUE(w.answered(1));
    EXPECT_TRUE(w.settled());
    EXPECT_EQ(w.replies, (std::vector<std::string>{"LockPet"}));
    EXPECT_EQ(cached(id).locked(), c.after);
    EXPECT_EQ(toggle->getSelectedIndex(), c.toggle);
    if (c.error != DataContract::ERR_OK) {
      EXPECT_EQ(w.hints, (std::vector<int>{c.error}));
      EXPECT_TRUE(events.empty());
      EXPECT_EQ(lockHint->isVisible(), hintBefore);
    } else {
      EXPECT_TRUE(w.hints.empty());
      EXPECT_EQ(events, (std::vector<std::string>{std::to_string(id)}));
      if (c.mode == lineup::kCreatureDetail)
        EXPECT_EQ(lockHint->isVisible(), c.after != 0);
      else
        EXPECT_EQ(lockHint->isVisible(), hintBefore);
    }
    if (c.mode != lineup::kOwnLineup) l->removeFromParent();
  }
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(&observer, "pet_lock_unlock_event");
}

// The ChangePet reply, in and out, for the empty slot 3 filled with the
// newcomer: an error puts the formation record back and shows its text;
// success writes each of the reply's team pets into the record (id and
// position, 0 and -1 past the last), takes the reply's user info and shows
// slot 3 anew. Nothing more is sent either way.
TEST_F(LineupServerTest, TheChangePetRepliesEffectsWhole) {
  const uint64_t fire = FixtureWorld::kFirstPetId, water = FixtureWorld::kFirstPetId + 1;
  struct Case {
    const char* what;
    DataContract::ErrorCodes error;
    std::vector<std::pair<uint64_t, uint32_t>> team;  // the reply's team: id, position
    std::vector<uint64_t> ids;
    std::vector<int> positions;
    bool placeholder;  // slot 3 after the reply
  };
  const Case cases[] = {
      {"refused", DataContract::ERR_PET_NOT_EXIST, {}, {fire, water, 0, 0}, {0, 2, 4, -1, -1}, true},
      {"three in the team",
       DataContract::ERR_OK,
       {{fire, 2}, {water, 4}, {kNewPet, 6}},
       {fire, water, kNewPet, 0},
       {0, 2, 4, 6, -1},
       false},
      {"the server keeps only one", DataContract::ERR_OK, {{fire, 8}}, {fire, 0, 0, 0}, {0, 8, -1, -1, -1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.formation(0, {0, 2, 4, 6, 8}, {fire, water, 0, 0});
    petService().formation().mutable_info(0)->set_items(3, -1);
    petService().formation().mutable_info(0)->set_items(4, -1);
    w.play.m_userInfo.CopyFrom(w.server.GetFixture().user);
    w.play.m_userInfo.mutable_heroinfo()->set_level(20);
    DataContract::UserInfo answer = w.play.m_userInfo;
    answer.clear_petinfo();
    for (const auto& [id, position] : c.team) {
      DataContract::CreatureBaseInfo card = cached(id);
      card.set_position(position);
      *answer.add_petinfo() = card;
    }
    answer.mutable_heroinfo()->set_name("renamed by the server");
    w.server.GamePeer(0)->Answer("ChangePet", [&c, answer](const DataContract::__RPC_Game_ChangePet_ARG_IdList_ids__&) {
      DataContract::UserInfoMsg reply;
      reply.set_error(c.error);
      reply.mutable_info()->CopyFrom(answer);
      return reply;
    });
    PetLineupLayer* l = open(3);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(lineup::isPlaceholder(l->flags()));
    const std::string name = w.play.m_userInfo.heroinfo().name();
    const int team = w.play.m_userInfo.petinfo_size();
    w.hints.clear();
    ASSERT_TRUE(l->doChangePet(cached(kNewPet)));
    ASSERT_TRUE(w.answered(1));
    EXPECT_TRUE(w.settled());
    EXPECT_EQ(w.replies, (std::vector<std::string>{"ChangePet"}));
    EXPECT_EQ(ids(), c.ids);
    EXPECT_EQ(positions(), c.positions);
    EXPECT_EQ(lineup::isPlaceholder(l->flags()), c.placeholder);
    if (c.error != DataContract::ERR_OK) {
      EXPECT_EQ(w.hints, (std::vector<int>{c.error}));
      EXPECT_EQ(w.play.m_userInfo.heroinfo().name(), name);
      EXPECT_EQ(w.play.m_userInfo.petinfo_size(), team);
      continue;
    }
    EXPECT_TRUE(w.hints.empty());
    EXPECT_EQ(w.play.m_userInfo.heroinfo().name(), "renamed by the server");
    ASSERT_EQ(w.play.m_userInfo.petinfo_size(), static_cast<int>(c.team.size()));
    for (size_t i = 0; i < c.team.size(); ++i) {
      EXPECT_EQ(w.play.m_userInfo.petinfo(static_cast<int>(i)).id(), c.team[i].first);
      EXPECT_EQ(w.play.m_userInfo.petinfo(static_cast<int>(i)).position(), c.team[i].second);
    }
    if (!c.placeholder) {
      EXPECT_EQ(l->shownCreature().id(), kNewPet);
    }
  }
}

// The SetCompanion reply, in and out, for the newcomer in companion slot
// 2: an error shows its text and leaves the companions; success takes the
// reply's user info, pads its companions with zeros to six and puts the
// newcomer in slot 2 whatever the reply listed there. Nothing more is sent.
TEST_F(LineupServerTest, TheCompanionRepliesEffectsWhole) {
  const uint64_t sprite = FixtureWorld::kFirstPetId + 2;
  struct Case {
    const char* what;
    DataContract::ErrorCodes error;
    std::vector<uint64_t> listed;  // the reply's companions
    std::vector<uint64_t> after;   // the player's companions
  };
  const Case cases[] = {
      {"refused", DataContract::ERR_PET_NOT_EXIST, {}, {}},
      {"a short list is padded", DataContract::ERR_OK, {sprite}, {sprite, 0, kNewPet, 0, 0, 0}},
      {"slot 2 is the newcomer's", DataContract::ERR_OK, {sprite, 0, sprite, 0, 0, 0}, {sprite, 0, kNewPet, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.play.m_userInfo.CopyFrom(w.server.GetFixture().user);
    w.play.m_userInfo.mutable_heroinfo()->set_level(20);
    DataContract::UserInfo answer = w.play.m_userInfo;
    answer.clear_companion();
    for (uint64_t id : c.listed) answer.add_companion(id);
    w.server.GamePeer(0)->Answer("SetCompanion",
                                 [&c, answer](const DataContract::__RPC_Game_SetCompanion_ARG_IdList_ids__&) {
                                   DataContract::UserInfoMsg reply;
                                   reply.set_error(c.error);
                                   reply.mutable_info()->CopyFrom(answer);
                                   return reply;
                                 });
    PetLineupLayer* l = open(0);
    ASSERT_NE(l, nullptr);
    const std::vector<uint64_t> before(w.play.m_userInfo.companion().begin(), w.play.m_userInfo.companion().end());
    engine::Node* slot = engine::Node::create();
    slot->setTag(2);
    l->onChangeCompanion(slot);
    if (engine::Node* list = l->getChildByTag(PetLineupLayer::kPickListTag)) list->removeFromParent();
    w.hints.clear();
    l->doChangeCompanion(kNewPet);
    ASSERT_TRUE(w.answered(1));
    EXPECT_TRUE(w.settled());
    EXPECT_EQ(w.replies, (std::vector<std::string>{"SetCompanion"}));
    const std::vector<uint64_t> now(w.play.m_userInfo.companion().begin(), w.play.m_userInfo.companion().end());
    if (c.error != DataContract::ERR_OK) {
      EXPECT_EQ(w.hints, (std::vector<int>{c.error}));
      EXPECT_EQ(now, before);
      continue;
    }
    EXPECT_TRUE(w.hints.empty());
    EXPECT_EQ(now, c.after);
  }
}

// The SwapProfession reply, in and out: the swap flag is up while the call
// is out and down after either reply; an error shows its text and keeps the
// hero; success takes the reply's user info, shows the new hero and reports
// the rope drag. A hero type without another profession sends nothing.
TEST_F(LineupServerTest, TheProfessionSwapRepliesEffectsWhole) {
  // Hero types 1 and 2 swap; type 3 has no other profession.
  w.tables.playerExp = tables::test::LoadRows<tables::PlayerExpTable>(
      {{{0, "1"}, {85, "2"}}, {{0, "2"}, {85, "1"}}, {{0, "3"}, {85, "-1"}}});
  struct Case {
    const char* what;
    uint32_t heroType;
    DataContract::ErrorCodes error;
    bool sent;
    uint32_t after;  // the hero's type after the reply
  };
  const Case cases[] = {
      {"swapped", 1, DataContract::ERR_OK, true, 2},
      {"swapped back", 2, DataContract::ERR_OK, true, 1},
      {"refused", 1, DataContract::ERR_ARGUMNET_ERROR, true, 1},
      {"no other profession", 3, DataContract::ERR_OK, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.play.m_userInfo.CopyFrom(w.server.GetFixture().user);
    w.play.m_userInfo.mutable_heroinfo()->set_level(20);
    w.play.m_userInfo.mutable_heroinfo()->set_typeid_(c.heroType);
    DataContract::UserInfo answer = w.play.m_userInfo;
    answer.mutable_heroinfo()->set_typeid_(c.heroType == 1 ? 2 : 1);
    w.server.GamePeer(0)->Answer("SwapProfession", [&c, answer] {
      DataContract::UserInfoMsg reply;
      reply.set_error(c.error);
      reply.mutable_info()->CopyFrom(answer);
      return reply;
    });
    PetLineupLayer* l = open(0);
    ASSERT_NE(l, nullptr);
    w.hints.clear();
    screenCalls().clear();
    CGamePlay::getInstance()->m_bSuitChanged = false;
    l->onChangeSuit(nullptr);
    EXPECT_EQ(CGamePlay::getInstance()->m_bSuitChanged, c.sent);
    if (c.sent) {
      ASSERT_TRUE(w.answered(1));
    }
    EXPECT_TRUE(w.settled());
    EXPECT_EQ(w.replies, c.sent ? std::vector<std::string>{"SwapProfession"} : std::vector<std::string>{});
    EXPECT_FALSE(CGamePlay::getInstance()->m_bSuitChanged);
    EXPECT_EQ(w.play.m_userInfo.heroinfo().typeid_(), c.after);
    EXPECT_EQ(l->shownCreature().typeid_(), c.after);
    const bool reported = std::find(screenCalls().begin(), screenCalls().end(),
                                    "TDCCTalkingDataGA::onEvent rope-drag") != screenCalls().end();
    EXPECT_EQ(reported, c.sent && c.error == DataContract::ERR_OK);
    EXPECT_EQ(w.hints, c.sent && c.error != DataContract::ERR_OK ? std::vector<int>{c.error} : std::vector<int>{});
    // The rope the redraw hung on the hero's panel must not keep the
    // lineup alive once its scene goes.
    engine::NodeHandle<PetLineupLayer> lineup(l);
    engine::Director::sharedDirector()->replaceScene(engine::Scene::create());
    w.driver.frame();
    EXPECT_EQ(lineup.alive(), nullptr);
  }
}

// The GetUserInfo reply of the lineup's re-read, in and out: an error shows
// its text and keeps the user info; success takes the reply's user info,
// copies its team cards into the pet list and redraws the open lineup on
// the new cards. Nothing more is sent.
TEST_F(LineupServerTest, TheUserInfoReReadsRepliesEffectsWhole) {
  const uint64_t fire = FixtureWorld::kFirstPetId;
  const DataContract::ErrorCodes cases[] = {DataContract::ERR_CHAR_NOT_EXIST, DataContract::ERR_OK};
  for (DataContract::ErrorCodes error : cases) {
    SCOPED_TRACE(error);
    w.play.m_userInfo.CopyFrom(w.server.GetFixture().user);
    w.play.m_userInfo.mutable_heroinfo()->set_level(20);
    DataContract::UserInfo answer = w.play.m_userInfo;
    answer.mutable_petinfo(0)->set_level(33);
    answer.mutable_heroinfo()->set_level(21);
    w.server.GamePeer(0)->Answer("GetUserInfo", [error, answer] {
      DataContract::UserInfoMsg reply;
      reply.set_error(error);
      reply.mutable_info()->CopyFrom(answer);
      return reply;
    });
    PetLineupLayer* l = open(1);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->shownCreature().id(), fire);
    const uint32_t level = cached(fire).level();
    w.hints.clear();
    PetLineupLayer::upUserInfoFromNetwork();
    ASSERT_TRUE(w.answered(1));
    EXPECT_TRUE(w.settled());
    EXPECT_EQ(w.replies, (std::vector<std::string>{"GetUserInfo"}));
    if (error != DataContract::ERR_OK) {
      EXPECT_EQ(w.hints, (std::vector<int>{error}));
      EXPECT_EQ(w.play.m_userInfo.heroinfo().level(), 20u);
      EXPECT_EQ(cached(fire).level(), level);
      EXPECT_EQ(l->shownCreature().level(), level);
      continue;
    }
    EXPECT_TRUE(w.hints.empty());
    EXPECT_EQ(w.play.m_userInfo.heroinfo().level(), 21u);
    EXPECT_EQ(w.play.m_userInfo.petinfo(0).level(), 33u);
    EXPECT_EQ(cached(fire).level(), 33u);
    EXPECT_EQ(l->shownCreature().level(), 33u);
  }
}

// The friend request's result, in and out, from another player's team: the
// request names that player's hero; 0 shows text 2019 in green, any other
// code its error text. Nothing more is sent.
TEST_F(LineupServerTest, TheFriendRequestsResultsEffectsWhole) {
  w.dictionary[2019] = "request sent";
  DataContract::UserInfo other = w.server.GetFixture().user;
  other.mutable_heroinfo()->set_id(77);
  const DataContract::ErrorCodes cases[] = {DataContract::ERR_OK, DataContract::ERR_CHAR_NOT_EXIST};
  for (DataContract::ErrorCodes result : cases) {
    SCOPED_TRACE(result);
    uint64_t asked = 0;
    w.server.GamePeer(0)->Answer(
        "SendFriendRequestByUUID",
        [result, &asked](const DataContract::__RPC_Game_SendFriendRequestByUUID_ARG_uint64_uuid__& arg) {
          asked = arg.uuid();
          return result;
        });
    PetLineupLayer* l = PetLineupLayer::create(other, 0, nullptr, lineup::kOtherTeam);
    ASSERT_NE(l, nullptr);
    engine::Director::sharedDirector()->getRunningScene()->addChild(l, PetLineupLayer::kPopupZ);
    w.driver.frame();
    EXPECT_TRUE(w.settled());
    ASSERT_NE(l->closeMenu(), nullptr);
    ASSERT_EQ(l->closeMenu()->getChildrenCount(), 2u);  // close, add friend
    HintBox::destroySelf();
    w.hints.clear();
    w.replies.clear();
    l->resetTouchPriority();
    w.driver.tapMiddleOf(l->closeMenu()->getChildren().back());
    ASSERT_TRUE(w.answered(1));
    EXPECT_TRUE(w.settled());
    EXPECT_EQ(w.replies, (std::vector<std::string>{"SendFriendRequestByUUID"}));
    EXPECT_EQ(asked, 77u);
    if (result == DataContract::ERR_OK) {
      ASSERT_NE(HintBox::current(), nullptr);
      EXPECT_EQ(HintBox::current()->getHint(), "request sent");
      EXPECT_EQ(HintBox::current()->getType(), 1);
      EXPECT_TRUE(w.hints.empty());
    } else {
      EXPECT_EQ(w.hints, (std::vector<int>{result}));
    }
    l->removeFromParent();
  }
}

TEST_F(LineupServerTest, ARestoreIsConfirmedFirstAndAFreshPetIsNotSent) {
  PetLineupLayer* l = open(1);
  ASSERT_NE(l, nullptr);
  w.dictionary[11068] = "nothing to restore";
  // The dragon at level 10: its restore is offered by the lack-of-resource
  // layer of kind 8 with its diamond cost, whose confirmation restores the
  // pet the lineup shows; the server takes it back to level 1 and the user
  // info is read again.
  {
    navtest::StandInScreens stands;
    l->onPetRenascence(FixtureWorld::kFirstPetId);
    const std::optional<ScreenArgs> offer = stands.lastOpened(ScreenId::LackRes);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->number, 8);
    EXPECT_EQ(offer->second, lineupops::restoreCost(static_cast<int>(cached(FixtureWorld::kFirstPetId).typeid_())));
    EXPECT_TRUE(w.settled());
    EXPECT_TRUE(w.replies.empty()) << "nothing is sent before the player confirms";
  }
  areaLinks().restoreLineupPet();
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(w.replies, (std::vector<std::string>{"RestorePet", "GetUserInfo"}));
  EXPECT_EQ(w.server.GetFixture().pets[0].level(), 1u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(0).level(), 1u);

  // A pet id beyond 32 bits is restored whole.
  const uint64_t big = 0x100000007ULL;
  DataContract::CreatureBaseInfo grown = w.server.GetFixture().pets[1];
  grown.set_id(big);
  grown.set_level(6);
  w.server.GetFixture().pets.push_back(grown);
  *w.global.m_allPets.add_pets() = grown;
  w.replies.clear();
  l->onPetRenascence(big);
  l->RestorePet();
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(w.server.GetFixture().pets.back().level(), 1u);

  // A level-1 pet with nothing grown: the hint, and nothing is sent.
  w.global.m_allPets.mutable_pets(0)->set_level(1);
  w.replies.clear();
  l->onPetRenascence(FixtureWorld::kFirstPetId);
  l->RestorePet();
  EXPECT_EQ(hint(), "nothing to restore");
  EXPECT_TRUE(w.settled());
  EXPECT_TRUE(w.replies.empty());
}

// The guide's steps on the lineup, each played by touch from the step
// before it.
class LineupGuideTest : public LineupTest {
protected:
  void tapNode(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size size = node->getContentSize();
    w.driver.tap(node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
    w.driver.frame();
  }
  coretest::RecordingGuide guide;
};

// The creature view's steps: which guide at which step points where.
TEST_F(LineupGuideTest, TheCreatureViewContinuesEachGuideAtItsStep) {
  setLevel(12);
  const struct {
    int type, step, slot;
    const char* target;  // "" for a dialog without target
    int next;
    bool onScene;
  } cases[] = {
      {3, 0, 1, "changePet", 1, false},  {1001, 31, 0, "equip1", 32, false}, {1011, 32, 0, "equip1", 32, false},
      {1001, 33, 0, "equip1", 34, true}, {1013, 31, 0, "equip1", 32, false}, {1002, 31, 1, "", 31, false},
      {1021, 40, 1, "", 40, false},
  };
  for (const auto& c : cases) {
    guide.resets.clear();
    guide.run(c.type, c.step);
    PetLineupLayer* l = open(c.slot);
    ASSERT_NE(l, nullptr);
    ASSERT_FALSE(guide.resets.empty()) << c.type << " " << c.step;
    const auto& reset = guide.resets.back();
    EXPECT_EQ(reset.date.step, c.next) << c.type;
    EXPECT_EQ(reset.parent, c.onScene ? static_cast<engine::Node*>(w.driver.runningScene()) : l) << c.type;
    if (*c.target) {
      auto* equip = l->layout()->findControl<ConfigurableNode>("equip");
      engine::Node* target = std::string(c.target) == "equip1" ? equip->findControl("equip1") : control(l, c.target);
      EXPECT_EQ(reset.target, target) << c.type;
      EXPECT_EQ(reset.date.showKind, kGuideShowArrow) << c.type;
    } else {
      EXPECT_EQ(reset.target, nullptr) << c.type;
      EXPECT_EQ(reset.date.showKind, kGuideShowDialog) << c.type;
      EXPECT_EQ(reset.date.dialogTrigger, kGuideDialogTriggerFeature) << c.type;
      ASSERT_TRUE(guide.stepAction) << c.type;
      const int ended = guide.ended;
      guide.stepAction();
      EXPECT_EQ(guide.ended, ended + 1) << c.type;
    }
  }
  // The lottery guide's last step ends here; other steps of it stay.
  guide.resets.clear();
  guide.ended = 0;
  guide.run(1029, 34);
  open(1);
  guide.run(1001, 35);
  open(0);
  EXPECT_TRUE(guide.resets.empty());
  EXPECT_EQ(guide.ended, 0);
  guide.run(1029, 35);
  open(1);
  EXPECT_EQ(guide.ended, 1);
}

// A pick list of two rows, the second of the new-player guide's pet type.
class PickRows : public engine::TableViewDataSource {
public:
  explicit PickRows(std::vector<DataContract::CreatureBaseInfo> pets) : m_pets(std::move(pets)) {}
  engine::Size cellSizeForTable(engine::TableView*) override { return engine::Size(600, 125); }
  engine::TableViewCell* tableCellAtIndex(engine::TableView*, unsigned int idx) override {
    return PetCell::create(m_pets[idx], engine::Size(600, 125), PetCell::kChangePet);
  }
  unsigned int numberOfCellsInTableView(engine::TableView*) override {
    return static_cast<unsigned int>(m_pets.size());
  }

private:
  std::vector<DataContract::CreatureBaseInfo> m_pets;
};

// Guide 3: the arrow at the change button, whose tap opens the pick list,
// where the arrow moves to the row of the guide's pet type.
TEST_F(LineupGuideTest, TheNewPlayerPetGuideGoesFromTheChangeButtonToItsPetsRow) {
  setLevel(12);
  w.global.m_pGuideTable = tables::test::LoadRows<tables::GuideTable>({{{0, "3"}, {2, "3"}, {13, "50003"}}});
  DataContract::CreatureBaseInfo other = fixture.pets[0];
  other.set_id(2020);
  DataContract::CreatureBaseInfo wanted = fixture.pets[0];
  wanted.set_id(2021);
  wanted.set_typeid_(50003);
  PickRows rows({other, wanted});
  navtest::StandInScreens screens;
  screens.nav.add(
      ScreenId::TemplateList,
      [&rows](const ScreenArgs&) -> engine::Node* {
        engine::Layer* list = engine::Layer::create();
        engine::TableView* table = engine::TableView::create(&rows, engine::Size(600, 400));
        table->setVerticalFillOrder(engine::kTableViewFillTopDown);
        list->addChild(table);
        table->reloadData();
        return list;
      },
      [](engine::Node*) { return false; });
  guide.run(3, 0);
  PetLineupLayer* l = open(1);
  ASSERT_FALSE(guide.resets.empty());
  EXPECT_EQ(guide.resets.back().target, control(l, "changePet"));
  tapNode(control(l, "changePet"));
  engine::Node* list = l->getChildByTag(PetCell::kPickListTag);
  ASSERT_NE(list, nullptr);
  const auto& reset = guide.resets.back();
  EXPECT_EQ(reset.date.step, 2);
  EXPECT_EQ(reset.date.showKind, kGuideShowDialogAndArrow);
  EXPECT_EQ(reset.date.dialogIndex, 1);
  EXPECT_EQ(reset.date.arrowDir, engine::Point(0, 1));
  EXPECT_EQ(reset.parent, nullptr);
  ASSERT_NE(reset.target, nullptr);
  auto* cell = dynamic_cast<PetCell*>(reset.target->getParent());
  for (engine::Node* n = reset.target; n && !cell; n = n->getParent()) cell = dynamic_cast<PetCell*>(n);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->creature().id(), 2021u);
  EXPECT_EQ(reset.target, cell->layout()->findControl("button1"));
}

// Guide 1033: the lineup bar's formation button, whose tap opens the
// partner screen with the guide's closing dialog; opening it marks the
// guide finished.
TEST_F(LineupGuideTest, TheFormationGuideGoesThroughTheFormationButtonToThePartnerScreensDialog) {
  setLevel(12);
  w.formation(0, {0, 2, 4, -1, -1, -1}, {FixtureWorld::kFirstPetId, FixtureWorld::kFirstPetId + 1, 0, 0});
  guide.run(1033, 31);
  PetLineupLayer* l = open(0);
  ASSERT_FALSE(guide.resets.empty());
  EXPECT_EQ(guide.resets.back().target, l->FormationBtn());
  EXPECT_EQ(guide.resets.back().date.step, 32);
  EXPECT_EQ(guide.resets.back().date.showKind, kGuideShowDialogAndArrow);
  EXPECT_EQ(guide.resets.back().date.arrowDir, engine::Point(0, 1));
  tapNode(l->FormationBtn());
  auto* partner = dynamic_cast<PetPartnerLayer*>(l->getChildByTag(46));
  ASSERT_NE(partner, nullptr);
  const auto& reset = guide.resets.back();
  EXPECT_EQ(reset.parent, partner);
  EXPECT_EQ(reset.target, nullptr);
  EXPECT_EQ(reset.date.step, 33);
  EXPECT_EQ(reset.date.showKind, kGuideShowDialog);
  EXPECT_EQ(reset.date.dialogIndex, 1);
  EXPECT_EQ(guide.finished, (std::vector<int>{1033}));
  ASSERT_TRUE(guide.stepAction);
  guide.stepAction();
  EXPECT_EQ(guide.ended, 1);
  // Without the guide the screen still counts it as played.
  partner->removeFromParent();
  l->FormationBtn()->activate();
  EXPECT_EQ(guide.finished, (std::vector<int>{1033, 1033}));
}

// Guide 1016 on a pet's detail view: its dialog, then at the next touch the
// arrow at the close button; closing ends the guide unless the
// decomposition guide is due, which then takes over on the pet screen.
TEST_F(LineupGuideTest, TheRestoreGuidesDialogLeadsToTheCloseButtonAndOnToTheDecompositionGuide) {
  for (bool decompositionDue : {false, true}) {
    guide.resets.clear();
    guide.ended = 0;
    guide.due.clear();
    if (decompositionDue) guide.due.push_back(1017);
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    engine::Director::sharedDirector()->replaceScene(scene);
    PetLayer* pets = PetLayer::create(0);
    ASSERT_NE(pets, nullptr);
    scene->addChild(pets, 0, PetLayer::kSceneTag);
    w.driver.frame();
    guide.run(1016, -1);
    PetLineupLayer* l = PetLineupLayer::create(fixture.pets[0], nullptr, 0, 2);
    ASSERT_NE(l, nullptr);
    scene->addChild(l, PetLineupLayer::kPopupZ);
    l->resetTouchPriority();  // over the pet screen, as its list opens it
    w.driver.frame();
    ASSERT_EQ(guide.resets.size(), 1u);
    EXPECT_EQ(guide.resets[0].parent, scene);
    EXPECT_EQ(guide.resets[0].target, nullptr);
    EXPECT_EQ(guide.resets[0].date.showKind, kGuideShowDialog);
    EXPECT_EQ(guide.resets[0].date.dialogTrigger, kGuideDialogTriggerFeature);
    ASSERT_TRUE(guide.stepAction);
    guide.stepAction();
    ASSERT_EQ(guide.resets.size(), 2u);
    engine::Node* close = guide.resets[1].target;
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(guide.resets[1].date.showKind, kGuideShowArrow);
    EXPECT_EQ(guide.resets[1].date.arrowDir, engine::Point(1, 0));
    tapNode(close);
    EXPECT_EQ(PetLineupLayer::m_pPetLineupLayer, nullptr);  // closed and gone
    EXPECT_EQ(engine::Director::sharedDirector()->getRunningScene(), scene);
    if (decompositionDue) {
      EXPECT_EQ(guide.ended, 0);
      EXPECT_EQ(guide.current.guideType, 1017);
    } else {
      EXPECT_EQ(guide.ended, 1);
    }
    scene->release();
  }
}

}  // namespace
