// The status bar over a running scene with the game's pictures and fonts:
// the placement of its panels for each set of flags, the values they show,
// the touch tips and add buttons, and the count requests to the loopback
// server.
#include "CharInfoLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCProgerssBar.h"
#include "HintBox.h"
#include "Navigator.h"
#include "PlayTestSupport.h"
#include "SceneTestSupport.h"
#include "VendorSdk.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

namespace {

using Item = CharInfoLayer::Item;

class StatusBarTest : public ::testing::Test {
protected:
  StatusBarTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    // Panel sizes (width;height) by configuration key.
    w.setConfig({{2000, "150;40"},
                 {2001, "140;40"},
                 {2002, "120;40"},
                 {2003, "100;40"},
                 {2011, "90;40"},
                 {4004, "110;40"},
                 {4005, "80;40"},
                 {4014, "80;40"},
                 {7001, "70;40"},
                 {7000, "70;40"},
                 {7002, "70;40"},
                 {7005, "100;40"},
                 {7103, "60;40"},
                 {6601, "50"}});
    w.dictionary = {{5003, "exp %d/%d"}, {5004, "ap %d/%d"}, {5006, "diamonds %d = %d + %d"},
                    {5022, "pvp %d"},    {8016, "ach %d"},   {2233, "tickets "}};
    w.heroAttr(DataContract::Exp, 30);
    w.heroAttr(DataContract::ActionPoints, 45);
    w.heroAttr(DataContract::MaxActionPoints, 90);
    w.heroAttr(DataContract::Gold, 1234);
    w.heroAttr(DataContract::Diamond, 20);
    w.heroAttr(DataContract::BindedDiamond, 7);
    w.heroAttr(DataContract::AchPoint, 66);
    w.play.m_userInfo.mutable_heroinfo()->set_level(3);
    clearVendorSdkCalls();
  }
  // A bar with the given items shown (everything else off), in the scene.
  CharInfoLayer* bar(const std::vector<Item>& items) {
    CharInfoLayer* b = CharInfoLayer::create();
    bool* flags[] = {&b->m_bShowHelp,       &b->m_bShowSetting,  &b->m_bShowPvpRank,   &b->m_bShowLevel,
                     &b->m_bShowAp,         &b->m_bShowGold,     &b->m_bShowDiamond,   &b->m_bShowBindDiamond,
                     &b->m_bShowAllDiamond, &b->m_bShowAchPoint, &b->m_bShowHeart,     &b->m_bShowItem8212,
                     &b->m_bShowPvpCount,   &b->m_bShowItem7,    &b->m_bShowTaskMedal, &b->m_bShowItem9022,
                     &b->m_bShowItem14,     &b->m_bShowItem8202, &b->m_bShowItem8201,  &b->m_bShowItem8203,
                     &b->m_bShowItem8204,   &b->m_bShowItem15};
    for (bool* f : flags) *f = false;
    for (Item i : items) *flags[i] = true;
    w.scene->addChild(b);
    w.driver.frame();
    b->refresh();
    return b;
  }
  static engine::Point bottomLeft(engine::Node* n) {
    const engine::Rect r = n->boundingBox();
    return r.origin;
  }
  static engine::Point worldCentre(engine::Node* n) {
    const engine::Rect r = n->boundingBoxInWorld();
    return engine::Point(r.getMidX(), r.getMidY());
  }
  std::string hint() const {
    HintBox* box = HintBox::current();
    return box ? box->getHint() : "";
  }

  playtest::PlayServer w;
};

TEST_F(StatusBarTest, PanelsArePlacedByTheirFlags) {
  struct Row {
    const char* name;
    std::vector<Item> shown;
    Item first;               // the first panel, placed on the bar
    engine::Point firstAt;    // its bottom left in the bar
    std::vector<float> gaps;  // gap from each panel's right edge to the next one's left
  } rows[] = {
      {"gold only", {CharInfoLayer::kGold}, CharInfoLayer::kGold, {28, 15}, {}},
      {"no settings",
       {CharInfoLayer::kLevel, CharInfoLayer::kAp, CharInfoLayer::kGold, CharInfoLayer::kAllDiamond},
       CharInfoLayer::kLevel,
       {28, 25},
       {40, 28, 28}},
      {"action points first", {CharInfoLayer::kAp, CharInfoLayer::kGold}, CharInfoLayer::kAp, {40, 15}, {28}},
      {"second group first", {CharInfoLayer::kItem7, CharInfoLayer::kTaskMedal}, CharInfoLayer::kItem7, {28, 0}, {28}},
      {"settings", {CharInfoLayer::kSetting, CharInfoLayer::kLevel}, CharInfoLayer::kSetting, {5, 15}, {28}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CharInfoLayer* b = bar(r.shown);
    engine::Node* first = b->itemNode(r.first);
    ASSERT_NE(first, nullptr);
    engine::Point at = first->boundingBox().origin;
    if (r.first == CharInfoLayer::kSetting) {
      // A menu item inside a menu at the bar's origin.
      at = b->convertToNodeSpace(first->convertToWorldSpace(engine::Point(0, 0)));
    }
    EXPECT_NEAR(at.x, r.firstAt.x, 0.01);
    EXPECT_NEAR(at.y, r.firstAt.y, 0.01);
    for (size_t k = 0; k + 1 < r.shown.size(); ++k) {
      engine::Node* a = b->itemNode(r.shown[k]);
      engine::Node* c = b->itemNode(r.shown[k + 1]);
      const engine::Rect ra = a->boundingBoxInWorld(), rc = c->boundingBoxInWorld();
      EXPECT_NEAR(rc.getMinX() - ra.getMaxX(), r.gaps[k], 0.01) << k;
      EXPECT_NEAR(rc.getMidY(), ra.getMidY(), 0.01) << k;  // centred on the previous one
    }
    // Only the shown panels are visible; the bar ends 10 past the last.
    for (int i = 0; i < CharInfoLayer::kItemCount; ++i) {
      engine::Node* n = b->itemNode(static_cast<Item>(i));
      if (!n) continue;
      const bool shown = std::find(r.shown.begin(), r.shown.end(), static_cast<Item>(i)) != r.shown.end();
      EXPECT_EQ(n->isVisible(), shown) << i;
    }
    engine::Node* last = b->itemNode(r.shown.back());
    EXPECT_NEAR(b->getContentSize().width,
                last->boundingBoxInWorld().getMaxX() - b->boundingBoxInWorld().getMinX() + 10, 0.01);
    EXPECT_EQ(b->getContentSize().height, 70);
    b->removeFromParent();
  }

  // With nothing shown the bar keeps its size.
  CharInfoLayer* b = bar({CharInfoLayer::kGold});
  const engine::Size before = b->getContentSize();
  b->m_bShowGold = false;
  b->refresh();
  EXPECT_FALSE(b->itemNode(CharInfoLayer::kGold)->isVisible());
  EXPECT_EQ(b->getContentSize().width, before.width);
}

// A screen's choice of items reaches the flags; what it leaves keeps the
// bar's own.
TEST_F(StatusBarTest, AScreensChoiceOfItemsSetsTheFlagsItNames) {
  CharInfoLayer* b = CharInfoLayer::create();
  b->setItems(StatusBarItems{}.show(StatusItem::Level, false).show(StatusItem::Item8212, true));
  EXPECT_FALSE(b->m_bShowLevel);
  EXPECT_TRUE(b->m_bShowItem8212);
  EXPECT_TRUE(b->m_bShowAp);
  EXPECT_TRUE(b->m_bShowSetting);
  b->setItems(StatusBarItems::only({StatusItem::Gold, StatusItem::Item15}));
  EXPECT_TRUE(b->m_bShowGold);
  EXPECT_FALSE(b->m_bShowGoldAdd);
  EXPECT_TRUE(b->m_bShowItem15);
  EXPECT_FALSE(b->m_bShowSetting);
  EXPECT_FALSE(b->m_bShowItem8212);
}

TEST_F(StatusBarTest, AddButtonsFollowTheirOwnFlags) {
  CharInfoLayer* b =
      bar({CharInfoLayer::kAp, CharInfoLayer::kGold, CharInfoLayer::kAllDiamond, CharInfoLayer::kPvpCount});
  b->m_bShowGoldAdd = false;
  b->m_bShowDiamondAdd = true;
  b->m_bShowPvpCountAdd = false;
  b->refresh();
  EXPECT_TRUE(b->addButton(CharInfoLayer::kAp)->isVisible());
  EXPECT_FALSE(b->addButton(CharInfoLayer::kGold)->isVisible());
  EXPECT_TRUE(b->addButton(CharInfoLayer::kAllDiamond)->isVisible());
  EXPECT_FALSE(b->addButton(CharInfoLayer::kPvpCount)->isVisible());
  // The button's right edge sits 2 inside its panel's.
  const engine::Rect panel = b->itemNode(CharInfoLayer::kAp)->boundingBoxInWorld();
  const engine::Rect add = b->addButton(CharInfoLayer::kAp)->boundingBoxInWorld();
  EXPECT_NEAR(panel.getMaxX() - add.getMaxX(), 2, 0.01);

  // A touch landing on an add button acts at once.
  screenCalls().clear();
  b->addButton(CharInfoLayer::kAp)->showHoldingTip();
  ASSERT_FALSE(screenCalls().empty());
  EXPECT_EQ(screenCalls().front(), "LackResLayer::show 3 true");
  b->addButton(CharInfoLayer::kAllDiamond)->showHoldingTip();
  EXPECT_EQ(screenCalls().back(), "ShopBuyDiamondLayer::scene 0");
}

TEST_F(StatusBarTest, PanelsShowTheHeroValues) {
  CharInfoLayer* b = bar({CharInfoLayer::kLevel, CharInfoLayer::kAp, CharInfoLayer::kGold, CharInfoLayer::kAllDiamond,
                          CharInfoLayer::kAchPoint, CharInfoLayer::kItem14});
  auto text = [&](Item i) { return std::string(b->valueLabel(i)->getString()); };
  EXPECT_EQ(text(CharInfoLayer::kLevel), "30");
  EXPECT_STREQ(b->levelNumber()->getString(), "3");
  EXPECT_EQ(text(CharInfoLayer::kAp), "45");
  EXPECT_FLOAT_EQ(b->apBar()->getPercent(), 0.5f);
  EXPECT_EQ(text(CharInfoLayer::kGold), "1234");
  EXPECT_EQ(text(CharInfoLayer::kAllDiamond), "27");
  EXPECT_EQ(text(CharInfoLayer::kAchPoint), "66");
  EXPECT_EQ(text(CharInfoLayer::kItem14), "0");

  // The regeneration tick redraws the action points only.
  w.play.setuseInfoAttribute(DataContract::ActionPoints, 46);
  w.play.setuseInfoAttribute(DataContract::Gold, 1);
  b->updateAPOnce(0);
  EXPECT_EQ(text(CharInfoLayer::kAp), "46");
  EXPECT_EQ(text(CharInfoLayer::kGold), "1234");
  b->refresh();
  EXPECT_EQ(text(CharInfoLayer::kGold), "1");
}

// The level badge reads the server's unsigned level in its own width and
// holds it at what the badge shows: never -1 for a level past int's range.
TEST_F(StatusBarTest, TheLevelBadgeHoldsALevelTooLargeToShow) {
  const struct {
    std::uint32_t level;
    const char* shown;
  } cases[] = {{1, "1"}, {999, "999"}, {1000, "999"}, {2147483648u, "999"}, {4294967295u, "999"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    w.play.m_userInfo.mutable_heroinfo()->set_level(c.level);
    CharInfoLayer* b = bar({CharInfoLayer::kLevel});
    EXPECT_STREQ(b->levelNumber()->getString(), c.shown);
    b->removeFromParent();
  }
  EXPECT_EQ(shownLevel(4294967295u), 999);
}

// A hero the server sent without diamonds, bound diamonds or an action-point
// maximum: the panels show none held, never a negative count, and the tip
// says the same.
TEST_F(StatusBarTest, AnAttributeTheHeroLacksShowsAsNoneHeld) {
  w.play.m_userInfo.mutable_heroinfo()->clear_attributes();
  w.heroAttr(DataContract::ActionPoints, 60);
  CharInfoLayer* b = bar({CharInfoLayer::kAp, CharInfoLayer::kAllDiamond, CharInfoLayer::kDiamond,
                          CharInfoLayer::kBindDiamond, CharInfoLayer::kGold});
  auto text = [&](Item i) { return std::string(b->valueLabel(i)->getString()); };
  EXPECT_EQ(text(CharInfoLayer::kAllDiamond), "0");
  EXPECT_EQ(text(CharInfoLayer::kDiamond), "0");
  EXPECT_EQ(text(CharInfoLayer::kBindDiamond), "0");
  EXPECT_EQ(text(CharInfoLayer::kGold), "0");
  EXPECT_EQ(text(CharInfoLayer::kAp), "60");
  EXPECT_FLOAT_EQ(b->apBar()->getPercent(), 0.f);
  HintBox::destroySelf();
  w.driver.touchBegin(worldCentre(b->itemNode(CharInfoLayer::kAllDiamond)));
  EXPECT_EQ(hint(), "diamonds 0 = 0 + 0");
  EXPECT_EQ(statusBarCount(-1), 0);
  EXPECT_EQ(statusBarCount(7), 7);
}

TEST_F(StatusBarTest, ATouchOnAPanelShowsItsTipOrItsLackDialog) {
  w.play.m_nPvPCount = 4;
  struct Case {
    Item item;
    std::string hint;    // held hint shown, or
    std::string screen;  // the screen call made
    std::string event;   // analytics event, if any
  } cases[] = {
      {CharInfoLayer::kLevel, "exp 30/", "", "TDCCTalkingDataGA::onEvent fubar-exp"},
      {CharInfoLayer::kAp, "ap 45/90", "", "TDCCTalkingDataGA::onEvent fubar-ap"},
      {CharInfoLayer::kGold, "", "LackResDialog::Show 1 false", "TDCCTalkingDataGA::onEvent fubar-gold"},
      {CharInfoLayer::kAllDiamond, "diamonds 27 = 20 + 7", "", "TDCCTalkingDataGA::onEvent fubar-diamond"},
      {CharInfoLayer::kPvpCount, "pvp 4", "", ""},
      {CharInfoLayer::kAchPoint, "ach 66", "", ""},
      {CharInfoLayer::kItem7, "", "LackResDialog::Show 7 true", ""},
      {CharInfoLayer::kItem14, "tickets 0", "", ""},
  };
  CharInfoLayer* b =
      bar({CharInfoLayer::kLevel, CharInfoLayer::kAp, CharInfoLayer::kGold, CharInfoLayer::kAllDiamond,
           CharInfoLayer::kAchPoint, CharInfoLayer::kPvpCount, CharInfoLayer::kItem7, CharInfoLayer::kItem14});
  b->m_bShowGoldAdd = false;  // the panel's tip does not need its button
  b->refresh();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    HintBox::destroySelf();
    screenCalls().clear();
    clearVendorSdkCalls();
    const int id = w.driver.touchBegin(worldCentre(b->itemNode(c.item)));
    if (!c.hint.empty()) {
      EXPECT_EQ(hint().rfind(c.hint, 0), 0u) << hint();
      EXPECT_EQ(HintBox::current()->getType(), HintBox::kTextGreen);
    }
    if (!c.screen.empty()) {
      ASSERT_FALSE(screenCalls().empty());
      EXPECT_EQ(screenCalls().front(), c.screen);
    }
    if (!c.event.empty()) {
      EXPECT_EQ(vendorSdkCalls(), std::vector<std::string>{c.event});
    }
    w.driver.touchEnd(id);
    if (!c.hint.empty()) {
      EXPECT_TRUE(HintBox::current()->isClosing());
    }
    const std::vector<engine::Node*> children = w.scene->getChildren();
    for (engine::Node* child : children)
      if (navigator().is(ScreenId::LackResDialog, child)) child->removeFromParent();
  }

  // A touch outside every panel passes to the screen below.
  coretest::ScreenProbe below;
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(&below, 0, true);
  w.driver.tap(engine::Point(900, 600));
  EXPECT_EQ(below.began, 1);
  // A hidden panel takes no touch.
  b->m_bShowLevel = false;
  b->refresh();
  const engine::Point levelAt = worldCentre(b->itemNode(CharInfoLayer::kLevel));
  HintBox::destroySelf();
  w.driver.tap(levelAt);
  EXPECT_NE(hint().rfind("exp", 0), 0u) << hint();
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(&below);
}

TEST_F(StatusBarTest, PvpCountIsAskedAtEveryRefreshAndTaskMedalsOnlyUntilKnown) {
  std::vector<uint32_t> asked;
  w.server.GamePeer(0)->Answer("GetObjectCount",
                               [&](const DataContract::__RPC_Game_GetObjectCount_ARG_uint32_type__& a) {
                                 asked.push_back(a.type());
                                 return a.type() == 8 ? 5 : 12;
                               });
  CharInfoLayer* b = bar({CharInfoLayer::kPvpCount, CharInfoLayer::kTaskMedal});
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(asked, (std::vector<uint32_t>{8, 9}));
  EXPECT_STREQ(b->valueLabel(CharInfoLayer::kPvpCount)->getString(), "5");
  EXPECT_STREQ(b->valueLabel(CharInfoLayer::kTaskMedal)->getString(), "12");
  EXPECT_EQ(w.play.m_nPvPCount, 5);
  EXPECT_EQ(w.play.m_nTaskMedal, 12);

  b->refresh();  // the medals are known now: only the PvP count is asked
  ASSERT_TRUE(w.answered(3));
  EXPECT_EQ(asked, (std::vector<uint32_t>{8, 9, 8}));

  // A reply reaching a bar that left the scene still keeps the count and
  // leaves the bar alone.
  b->refresh();
  b->removeFromParent();
  w.driver.frame();
  w.play.m_nPvPCount = -1;
  ASSERT_TRUE(w.answered(4));
  EXPECT_EQ(w.play.m_nPvPCount, 5);
}

// A bar entering over another one still on screen (a screen opened over the
// hub, each with its own bar) takes the touches on its buttons and panels,
// though the bar below registered its handlers first; once the covering bar
// leaves, the one below serves again.
TEST_F(StatusBarTest, ABarOverAnotherTakesItsTouchesUntilItLeaves) {
  // Both show the settings button at the same place; the upper bar's gold
  // panel lies over the lower bar's action-point panel.
  CharInfoLayer* below = bar({CharInfoLayer::kSetting, CharInfoLayer::kAp});
  CharInfoLayer* above = bar({CharInfoLayer::kSetting, CharInfoLayer::kGold});
  EXPECT_EQ(CharInfoLayer::getInstance(), above);
  auto* belowSetting = dynamic_cast<engine::MenuItem*>(below->itemNode(CharInfoLayer::kSetting));
  auto* aboveSetting = dynamic_cast<engine::MenuItem*>(above->itemNode(CharInfoLayer::kSetting));
  ASSERT_NE(belowSetting, nullptr);
  ASSERT_NE(aboveSetting, nullptr);
  const engine::Point goldAt = worldCentre(above->itemNode(CharInfoLayer::kGold));
  ASSERT_TRUE(below->itemNode(CharInfoLayer::kAp)->boundingBoxInWorld().containsPoint(goldAt));

  // The settings button acts as the touch lands: the settings panel it
  // opens goes again at once.
  auto closeSettings = [&] {
    const std::vector<engine::Node*> children = w.scene->getChildren();
    for (engine::Node* child : children)
      if (navigator().is(ScreenId::System, child)) child->removeFromParent();
  };
  // The settings menu's item under the finger (the button or its larger
  // tap area over it).
  auto settingSelected = [](CharInfoLayer* b) {
    engine::Node* menu = b->getChildByTag(CharInfoLayer::kSettingMenuTag);
    for (engine::Node* child : menu ? menu->getChildren() : std::vector<engine::Node*>{})
      if (auto* item = dynamic_cast<engine::MenuItem*>(child); item && item->isSelected()) return true;
    return false;
  };
  int id = w.driver.touchBegin(worldCentre(aboveSetting));
  EXPECT_TRUE(settingSelected(above));
  EXPECT_FALSE(settingSelected(below));
  w.driver.touchCancel(id);
  closeSettings();
  screenCalls().clear();
  HintBox::destroySelf();
  id = w.driver.touchBegin(goldAt);
  ASSERT_FALSE(screenCalls().empty());
  EXPECT_EQ(screenCalls().front(), "LackResDialog::Show 1 false");
  EXPECT_EQ(hint(), "");
  w.driver.touchCancel(id);

  above->removeFromParent();
  w.driver.frame();
  EXPECT_EQ(CharInfoLayer::getInstance(), below);
  id = w.driver.touchBegin(worldCentre(belowSetting));
  EXPECT_TRUE(settingSelected(below));
  w.driver.touchCancel(id);
  closeSettings();
  HintBox::destroySelf();
  id = w.driver.touchBegin(goldAt);
  EXPECT_EQ(hint(), "ap 45/90");
  w.driver.touchEnd(id);
}

}  // namespace
