// The equipment screen and panel: the screen's number, tag and the page of
// each tab (other areas' pages, stand-ins here), a tap on the current tab
// that changes nothing, the side menu built once per entry; the panel's
// property tab, its tabs, the hub tip's pointer and what takes it away, the change that opens the
// slot's pick list beside it (none for a piece the creature does not wear),
// the touch blocker it puts up and takes down, and a finished change.
#include "EquipLayer.h"

#include <gtest/gtest.h>

#include "ConfigurableNode.h"
#include "GuideTestSupport.h"
#include "EquipUpgradeLayers.h"
#include "EquipInfoLayer.h"
#include "ExchangeItemsNode.h"
#include "ItemScreens.h"
#include "NavigatorTestSupport.h"
#include "PlayTestSupport.h"
#include "ScreenCheck.h"
#include "TemplateListView.h"
#include "TipPointer.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"

namespace {

// Only slot 1 of the creature is filled (type 21001, id 3002); `worn` is a separate message with
// the same type and id. The panel therefore has to find its slot by looking through the Equip
// list, and a test can change `worn` without touching what the creature wears.
class EquipLayerTest : public ::testing::Test {
protected:
  EquipLayerTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    // Slots 0, 2 and 3 hold an entry with type and id 0, which is how an empty slot looks. With
    // the piece at index 1, code that simply took the first entry would fail the tests.
    for (int i = 0; i < 4; ++i) {
      auto* e = creature.add_equip();
      e->set_typeid_(i == 1 ? 21001 : 0);
      e->set_id(i == 1 ? 3002 : 0);
    }
    worn.set_typeid_(21001);
    worn.set_id(3002);
  }
  // The new scene is installed by the frame that follows replaceScene, so the layer is looked up
  // after it. The result is null when the child under the tag is not an EquipLayer, so a caller
  // checks it before use.
  EquipLayer* open(int tab) {
    engine::Scene* scene = EquipLayer::scene(tab);
    w.driver.director()->replaceScene(scene);
    w.driver.frame();
    return dynamic_cast<EquipLayer*>(scene->getChildByTag(EquipLayer::kSceneTag));
  }
  // The fragment exchange is this area's own page; the others stand in.
  static std::optional<ScreenId> page(EquipLayer* layer) {
    if (dynamic_cast<ShopExchange*>(layer->content())) return ScreenId::ShopExchange;
    return navtest::standInId(layer->content());
  }
  static int pageNumber(EquipLayer* layer) {
    if (dynamic_cast<ShopExchange*>(layer->content())) return ShopExchange::m_eType;
    auto* standIn = dynamic_cast<navtest::StandInLayer*>(layer->content());
    return standIn ? standIn->args.number : -1;
  }
  int menuPanels(EquipLayer* layer) const {
    int n = 0;
    for (engine::Node* child : layer->getChildren()) n += child == layer->menuPanel();
    return n;
  }

  playtest::PlayWorld w;
  DataContract::CreatureBaseInfo creature;
  DataContract::EquipmentInfo worn;
};

TEST_F(EquipLayerTest, EachTabShowsItsPageAndTheCurrentTabChangesNothing) {
  // Each row pairs a tab with the page it must open and the number passed along; the decomposition
  // tab, for example, opens DecomposePage with number 2.
  struct Case {
    int tab;
    ScreenId page;
    int number;
  } cases[] = {{EquipLayer::kEquipList, ScreenId::PetOrEquipPage, 1},
               {EquipLayer::kDecompose, ScreenId::DecomposePage, 2},
               {EquipLayer::kFragment, ScreenId::ShopExchange, 6}};
  for (const Case& c : cases) {
    EquipLayer* layer = open(c.tab);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(w.global.m_nScreenId, EquipLayer::kScreenNumber);
    EXPECT_EQ(page(layer), c.page);
    EXPECT_EQ(pageNumber(layer), c.number);
  }
  EquipLayer* layer = open(EquipLayer::kEquipList);
  engine::Node* content = layer->content();
  engine::Node* image = layer->tabItem(EquipLayer::kEquipList)->getNormalImage();
  // The same content pointer and the same normal image afterwards show that neither the page nor
  // the tab's look was rebuilt.
  w.driver.tapMiddleOf(layer->tabItem(EquipLayer::kEquipList));
  EXPECT_EQ(layer->content(), content);
  EXPECT_EQ(layer->tabItem(EquipLayer::kEquipList)->getNormalImage(), image);
  // A tap on another tab does change the page, which also shows that taps reach the side menu and
  // that the unchanged page above was not a missed tap.
  w.driver.tapMiddleOf(layer->tabItem(EquipLayer::kFragment));
  EXPECT_EQ(layer->currentTab(), EquipLayer::kFragment);
  EXPECT_EQ(page(layer), ScreenId::ShopExchange);
}

TEST_F(EquipLayerTest, ReenteringRebuildsTheSideMenuOnce) {
  EquipLayer* layer = open(EquipLayer::kEquipList);
  ASSERT_NE(layer->menuPanel(), nullptr);
  // Exit and enter are called directly, so the layer keeps the children of its first entry while
  // onEnter builds the menu again.
  layer->onExit();
  layer->onEnter();
  EXPECT_EQ(menuPanels(layer), 1);
  // Comparing with menuPanel() finds only the current panel. One left over from the first entry
  // would be a further Sprite child, so the sprites are counted as well.
  int panels = 0;
  for (engine::Node* child : layer->getChildren()) panels += dynamic_cast<engine::Sprite*>(child) != nullptr;
  EXPECT_EQ(panels, 1);
}

TEST_F(EquipLayerTest, PanelShowsThePropertyTabAndItsTabs) {
  EquipTabLayer* panel = EquipTabLayer::create(worn, &creature, 2, nullptr);
  ASSERT_NE(panel, nullptr);
  w.scene->addChild(panel);
  EXPECT_EQ(EquipTabLayer::instance, panel);
  EXPECT_NE(w.scene->getTemporaryBlockingLayer(), nullptr);
  EXPECT_EQ(panel->shownTab(), EquipTabLayer::kProperty);
  auto* info = dynamic_cast<EquipInfoLayer*>(panel->tabContent());
  ASSERT_NE(info, nullptr);
  // The view type given to create has to arrive unchanged at the property layer.
  EXPECT_EQ(info->m_nViewType, 2);

  // By finger, over the scene's touch blocker: the tabs, then the shown
  // tab's close button.
  w.driver.frames(60);
  // Taps the middle of the node's box on the screen and runs one frame so that the tab change is
  // done before the next check. A failed ASSERT in here leaves only the lambda; the test itself
  // goes on.
  auto tapOn = [&](engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Rect box = screenBox(node);
    w.driver.tap(engine::Point(box.getMidX(), box.getMidY()));
    w.driver.frame();
  };
  tapOn(panel->panel()->findControl("enhance"));
  EXPECT_NE(dynamic_cast<EquipEnhanceLayer*>(panel->tabContent()), nullptr);
  tapOn(panel->panel()->findControl("evolution"));
  auto* evolution = dynamic_cast<EquipEvolutionLayer*>(panel->tabContent());
  ASSERT_NE(evolution, nullptr);
  // The property tab is opened again last because the close button tapped next is looked up in
  // that tab's layout.
  tapOn(panel->panel()->findControl("property"));
  EXPECT_NE(dynamic_cast<EquipInfoLayer*>(panel->tabContent()), nullptr);

  tapOn(findControlIn(dynamic_cast<EquipInfoLayer*>(panel->tabContent())->layout(), "closeItem"));
  // Closing has to undo both things the panel set up: the scene's blocker and the static
  // `instance`.
  EXPECT_EQ(w.scene->getTemporaryBlockingLayer(), nullptr);
  EXPECT_EQ(EquipTabLayer::instance, nullptr);
}

TEST_F(EquipLayerTest, AHubTipsPointerFliesToItsTabAndOnlyThatTabOrLeavingTakesItAway) {
  // A known start point lets the check after the entrance tell a pointer that has moved from one
  // that never left.
  hubTipPoints().start = engine::Point(10, 10);
  // Each tip the lineup may pass, and whether a pointer shows after the
  // entrance; an enhancement tip survives the evolution tab and vice versa.
  struct Case {
    // Tips 7 to 10 and 11 to 14 name a tab. The values -1 and 3 lie below both ranges and 15 above
    // them, so no pointer may appear for these.
    int tip;
    const char* tab;
  } cases[] = {{-1, nullptr}, {3, nullptr}, {8, "enhance"}, {12, "evolution"}, {15, nullptr}};
  for (const Case& c : cases) {
    EquipTabLayer* panel = EquipTabLayer::create(worn, &creature, 2, nullptr);
    ASSERT_NE(panel, nullptr);
    // The tip is set before the panel joins the scene, because the entrance is what starts the
    // pointer.
    panel->startTipGyude(c.tip);
    w.scene->addChild(panel);
    w.driver.frames(60);
    if (!c.tab) {
      EXPECT_EQ(panel->tipParticle(), nullptr) << c.tip;
      panel->onClose(nullptr);
      continue;
    }
    ASSERT_NE(panel->tipParticle(), nullptr) << c.tip;
    EXPECT_EQ(panel->tipParticle()->getParent(), panel);
    // It has left the start point and circles the tab's centre, 5 below.
    engine::Node* tab = panel->panel()->findControl(c.tab);
    const engine::Point centre = tipTargetCentre(tab, -5);
    EXPECT_EQ(hubTipPoints().centre, centre);
    const engine::Point at = panel->tipParticle()->getPosition();
    EXPECT_NE(at, hubTipPoints().start);

    // Only tips 8 and 12 get this far, so one comparison is enough: 8 is at most 10 and means
    // enhancement, 12 means evolution.
    const bool enhance = c.tip <= EquipTabLayer::kLastEnhanceTip;
    if (enhance)
      panel->onEvoEquipTab(nullptr);
    else
      panel->onEnhanceEquipTab(nullptr);
    // The tab the tip does not name was opened first, and it must leave both the pointer and the
    // tip number alone. Opening the named tab then clears both, the tip going back to -1.
    EXPECT_NE(panel->tipParticle(), nullptr) << c.tip;
    EXPECT_EQ(panel->tip(), c.tip);
    if (enhance)
      panel->onEnhanceEquipTab(nullptr);
    else
      panel->onEvoEquipTab(nullptr);
    EXPECT_EQ(panel->tipParticle(), nullptr) << c.tip;
    EXPECT_EQ(panel->tip(), -1);
    panel->onClose(nullptr);
  }

  // A change or a close takes a pointer away too.
  EquipTabLayer* panel = EquipTabLayer::create(worn, &creature, 2, nullptr);
  panel->startTipGyude(9);
  w.scene->addChild(panel);
  w.driver.frames(60);
  ASSERT_NE(panel->tipParticle(), nullptr);
  panel->onChangeEquip(nullptr);
  EXPECT_EQ(panel->tipParticle(), nullptr);
  EXPECT_EQ(panel->tip(), -1);
  // The entrance is already over, so the callback is called by hand to put up a second pointer for
  // the close to take away.
  panel->startTipGyude(13);
  panel->startTipCheckCallBack();
  ASSERT_NE(panel->tipParticle(), nullptr);
  engine::Node* particle = panel->tipParticle();
  // The extra reference keeps the pointer alive after the panel drops it, so its parent can still
  // be read; the release below balances it.
  particle->retain();
  panel->onClose(nullptr);
  EXPECT_EQ(particle->getParent(), nullptr);
  particle->release();
}

TEST_F(EquipLayerTest, ChangeOpensTheSlotsPickListBesideThePanelOnlyForAWornPiece) {
  // The pick list is added to the panel's parent, so a plain layer plays the lineup and its
  // children show what was opened.
  engine::Layer* lineup = engine::Layer::create();
  w.scene->addChild(lineup);
  DataContract::EquipmentInfo stranger = worn;
  // The type stays the same and only the id differs, so the creature does not wear this piece and
  // the panel has no slot for it.
  stranger.set_id(9999);
  EquipTabLayer* other = EquipTabLayer::create(stranger, &creature, 2, nullptr);
  lineup->addChild(other);
  other->onChangeEquip(nullptr);
  // The one child is the panel itself: no list was opened, and the blocker stays up.
  EXPECT_EQ(lineup->getChildrenCount(), 1u);
  EXPECT_NE(w.scene->getTemporaryBlockingLayer(), nullptr);
  other->onClose(nullptr);

  EquipTabLayer* panel = EquipTabLayer::create(worn, &creature, 2, nullptr);
  lineup->addChild(panel);
  panel->startTipGyude(9);
  panel->onChangeEquip(nullptr);
  EXPECT_EQ(panel->tip(), -1);
  auto* list = dynamic_cast<TemplateListView*>(lineup->getChildren().back());
  ASSERT_NE(list, nullptr);
  // The list type is the first slot's type plus the slot index, here 1 because the piece sits in
  // the creature's second entry.
  EXPECT_EQ(list->type(), TemplateListView::kEquipSlot0 + 1);
  EXPECT_EQ(w.scene->getTemporaryBlockingLayer(), nullptr);

  // Moving to the enhancement tab first makes the return to the property tab a real switch and not
  // a state left from creation.
  panel->onEnhanceEquipTab(nullptr);
  panel->changeEquipFinished();
  EXPECT_NE(w.scene->getTemporaryBlockingLayer(), nullptr);
  EXPECT_EQ(panel->shownTab(), EquipTabLayer::kProperty);
}

}  // namespace

TEST_F(EquipLayerTest, TheTabsCloseButtonsCloseThePanelAndEachTabStartsFromTheListedPiece) {
  w.tables.equips = tables::test::LoadRows<tables::EquipTable>({{{0, "21001"}, {10, "2"}, {25, "1"}}});
  // set_diamonds below replaces an existing entry, so the list needs one before `worn` is copied.
  worn.add_diamonds(0);
  DataContract::EquipmentInfo listed = worn;
  listed.set_level(6);
  listed.set_diamonds(0, 101);  // a gem the property tab mounted
  *w.play.m_equipments.add_equips() = listed;
  // The panel is given `worn`, which has no level and an empty gem entry, while the user's
  // equipment list holds the same id at level 6 with gem 101. Both tabs must show the listed
  // values.
  EquipTabLayer* panel = EquipTabLayer::create(worn, &creature, 2, nullptr);
  w.scene->addChild(panel);
  auto* info = dynamic_cast<EquipInfoLayer*>(panel->tabContent());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_equipment.level(), 6u);
  EXPECT_EQ(info->m_equipment.diamonds(0), 101u);
  panel->onEnhanceEquipTab(nullptr);
  auto* enhance = dynamic_cast<EquipEnhanceLayer*>(panel->tabContent());
  ASSERT_NE(enhance, nullptr);
  EXPECT_EQ(enhance->equipment().level(), 6u);

  // The handler itself: the tab panel stands over the screen here.
  findControlIn<engine::MenuItem>(enhance->layout(), "closeItem")->activate();
  EXPECT_EQ(panel->getParent(), nullptr);
  EXPECT_EQ(w.scene->getTemporaryBlockingLayer(), nullptr);
}

TEST_F(EquipLayerTest, GuidesPointAtTheDecompositionTabAndFromThePropertyTabOn) {
  coretest::RecordingGuide guide;
  // The guide stands at step 31 when the screen opens, and the screen is expected to point at the
  // decomposition tab with the following step, 32.
  guide.run(1014, 31);
  EquipLayer* layer = open(EquipLayer::kEquipList);
  ASSERT_EQ(guide.resets.size(), 1u);
  EXPECT_EQ(guide.resets[0].target, layer->tabItem(EquipLayer::kDecompose));
  EXPECT_EQ(guide.resets[0].date.step, 32);
  EXPECT_EQ(guide.resets[0].date.arrowDir, engine::Point(1, 0));
  engine::Scene* scene = w.driver.director()->getRunningScene();  // the equipment screen's

  struct Case {
    int guide;
    const char* target;
  } cases[] = {{1001, "enhance"}, {1011, "evolution"}};
  for (const Case& c : cases) {
    // Clearing the record first makes the count below cover this panel alone.
    guide.resets.clear();
    guide.run(c.guide, 34);
    EquipTabLayer* panel = EquipTabLayer::create(worn, &creature, 2, nullptr);
    scene->addChild(panel);
    ASSERT_EQ(guide.resets.size(), 1u) << c.guide;
    // Both guides stand at step 34 here and move to 35; the guide's number decides which tab is
    // pointed at.
    EXPECT_EQ(guide.resets[0].target, panel->panel()->findControl(c.target)) << c.guide;
    EXPECT_EQ(guide.resets[0].date.step, 35) << c.guide;
    panel->onClose(nullptr);
  }
  guide.resets.clear();
  // Guide 1001 was answered at step 34 above, so silence at 33 shows that the guide's number alone
  // is not enough.
  guide.run(1001, 33);  // another step of the guide
  EquipTabLayer* panel = EquipTabLayer::create(worn, &creature, 2, nullptr);
  scene->addChild(panel);
  EXPECT_TRUE(guide.resets.empty());
}
