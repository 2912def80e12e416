// The shop hub: each button opens its screen over the hub, the market's
// sell page waits for the configured level, and the first-charge banner
// shows while a first top-up bonus is left.
#include "GameShopLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CExchange.h"
#include "AreaLinks.h"
#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "Global.h"
#include "ItemsArea.h"
#include "GuideTestSupport.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "PlayTestSupport.h"
#include "ScreenCheck.h"
#include "ShopTables.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"

namespace {

using playtest::PlayServer;
using tables::test::LoadRows;

class GameShopLayerTest : public ::testing::Test {
protected:
  GameShopLayerTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.play.initUseInfo(w.server.GetFixture().user);
    w.setConfig({{5040, "20"}});
    w.dictionary = {{11078, "from level %u"}};
    HintBox::destroySelf();
  }
  ~GameShopLayerTest() override { HintBox::destroySelf(); }

  GameShopLayer* open() {
    GameShopLayer* hub = GameShopLayer::create();
    w.scene->addChild(hub, 0, GameShopLayer::kSceneTag);
    w.driver.frame();
    return hub;
  }
  // A finger on the hub's button.
  void tap(GameShopLayer* hub, const char* button) {
    auto* item = hub->layout()->findControl<engine::MenuItem>(button);
    ASSERT_NE(item, nullptr);
    const engine::Rect box = screenBox(item);
    w.driver.tap(engine::Point(box.getMidX(), box.getMidY()));
    w.driver.frame();
  }
  engine::Scene* running() { return w.driver.director()->getRunningScene(); }

  PlayServer w;
  navtest::StandInScreens stands;
};

TEST_F(GameShopLayerTest, TheSellPageWaitsForTheConfiguredLevel) {
  w.play.m_userInfo.mutable_heroinfo()->set_level(19);
  GameShopLayer* hub = open();
  tap(hub, "Btn4");
  EXPECT_EQ(running(), w.scene);
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "from level 20");
  w.play.m_userInfo.mutable_heroinfo()->set_level(20);
  tap(hub, "Btn4");
  EXPECT_NE(running(), w.scene);
  EXPECT_EQ(w.global.m_nScreenId, 1031);
  ASSERT_FALSE(stands.nav.calls().empty());
  EXPECT_EQ(stands.nav.calls().back(), "CExchange::OnSellShow");
}

// The market's two buttons push the market scene on the page they name and
// ask for that page's list.
TEST_F(GameShopLayerTest, TheMarketButtonsShowTheirPageAndAskForItsList) {
  stands.nav.add(ScreenId::Exchange, [](const ScreenArgs&) -> engine::Node* { return CExchange::ExchangeInit(); });
  w.play.m_userInfo.mutable_heroinfo()->set_level(20);
  const struct {
    const char* button;
    int page;
    const char* call;
  } cases[] = {{"Btn5", CExchange::kBuyPage, "Game 1074"}, {"Btn4", CExchange::kSellPage, "Game 1073"}};
  for (const auto& c : cases) {
    GameShopLayer* hub = open();
    tap(hub, c.button);
    auto* market = dynamic_cast<CExchangeScene*>(running());
    ASSERT_NE(market, nullptr) << c.button;
    EXPECT_EQ(market->shownPage(), c.page) << c.button;
    EXPECT_TRUE(servertest::PumpWithServer(w.network, w.server, [&] {
      const std::vector<std::string>& calls = w.server.Calls();
      return std::find(calls.begin(), calls.end(), c.call) != calls.end();
    })) << c.button;
    w.driver.director()->popScene();
    w.driver.frame();
  }
  w.network.ClearTimedEvent(CExchange::kRefreshTimer);
  CExchange::GetSingletonPtr()->ExchangeReset();
}

TEST_F(GameShopLayerTest, EachButtonPushesItsScreenOverTheHub) {
  const struct {
    const char* button;
    int screen;
  } cases[] = {{"Btn0", 1047}, {"Btn6", 1039}, {"Btn7", 1041}, {"Btn3", 1030}, {"Btn5", 1031}};
  for (const auto& c : cases) {
    GameShopLayer* hub = open();
    tap(hub, c.button);
    EXPECT_NE(running(), w.scene) << c.button;
    EXPECT_EQ(w.global.m_nScreenId, c.screen) << c.button;
    w.driver.director()->popScene();
    w.driver.frame();
    ASSERT_EQ(running(), w.scene) << c.button;
  }
  // The auction has no screen number of its own.
  tap(open(), "Btn8");
  EXPECT_EQ(navtest::StandInScreens::running(), ScreenId::ShopAuction);
}

TEST_F(GameShopLayerTest, TheHubsGuidesPointAtTheirButtonsAndEndInTheScreenTheyOpen) {
  coretest::RecordingGuide guide;
  const struct {
    int type;
    const char* button;
    int step;
  } cases[] = {{1018, "Btn7", -1}, {1023, "Btn7", 32}, {1008, "Btn6", -1}, {1020, "Btn0", -1}};
  for (const auto& c : cases) {
    guide.run(c.type);
    guide.resets.clear();
    GameShopLayer* hub = open();
    ASSERT_EQ(guide.resets.size(), 1u) << c.type;
    EXPECT_EQ(guide.resets[0].target, hub->layout()->findControl(c.button)) << c.type;
    EXPECT_EQ(guide.resets[0].date.showKind, kGuideShowArrow);
    EXPECT_EQ(guide.resets[0].date.step, c.step) << c.type;
  }
  // The general shop's guide shows its dialog in the shop, ends at the next
  // touch and is marked finished.
  guide.run(1020);
  GameShopLayer* hub = open();
  guide.resets.clear();
  tap(hub, "Btn0");
  ASSERT_EQ(guide.resets.size(), 1u);
  EXPECT_EQ(guide.resets[0].parent, running());
  EXPECT_EQ(guide.resets[0].date.showKind, kGuideShowDialog);
  EXPECT_EQ(guide.resets[0].date.dialogTrigger, kGuideDialogTriggerFeature);
  ASSERT_TRUE(guide.stepAction);
  guide.stepAction();
  EXPECT_EQ(guide.ended, 1);
  EXPECT_EQ(guide.finished.back(), 1020);
  w.driver.director()->popScene();
  w.driver.frame();
  // Another guide running: the couple shop's guide is only marked finished.
  guide.resets.clear();
  tap(hub, "Btn6");
  EXPECT_TRUE(guide.resets.empty());
  EXPECT_EQ(guide.finished.back(), 1008);
}

// The hub's buttons sit on a panel beside the menu bar (the window less its
// right quarter, plus 60, and less a ninth of its height, shifted left by a
// sixteenth of the width) over the decorated background; the mysterious
// shop's button carries cue 1013, drawn on entry and again when the shop's
// renewal timer redraws the hub.
TEST_F(GameShopLayerTest, TheHubSitsBesideItsMenuBarAndMarksTheMysteriousShop) {
  coretest::CueCounts cues;
  cues.counts[1013] = 1;
  const AreaLinks links = areaLinks();
  Navigator items;
  registerItemsArea(items);
  GameShopLayer* hub = open();
  const engine::Size win = w.driver.director()->getWinSize();
  const engine::Size panel = hub->layout()->getContentSize();
  EXPECT_FLOAT_EQ(panel.width, win.width * 0.75f + 60);
  EXPECT_FLOAT_EQ(panel.height, win.height - win.height / 9);
  const engine::Point centre = hub->layout()->convertToWorldSpace(engine::Point(panel.width / 2, panel.height / 2));
  EXPECT_FLOAT_EQ(centre.x, win.width / 2 - win.width / 16);
  EXPECT_FLOAT_EQ(centre.y, win.height / 2);
  int backgrounds = 0;
  for (engine::Node* child : hub->getChildren())
    if (auto* deco = dynamic_cast<ConfigurableNode*>(child); deco && deco != hub->layout())
      backgrounds += deco->getContentSize().equals(win) && deco->getPosition().equals(engine::Point(0, 0));
  EXPECT_EQ(backgrounds, 1);

  engine::Node* mysterious = hub->layout()->findControl("Btn7");
  ASSERT_NE(mysterious, nullptr);
  EXPECT_NE(mysterious->getChildByTag(CueService::kMarkTag), nullptr);
  cues.counts.erase(1013);
  w.global.refreshTimerPetCueUI();
  EXPECT_EQ(mysterious->getChildByTag(CueService::kMarkTag), nullptr);
  cues.counts[1013] = 1;
  w.global.refreshTimerPetCueUI();
  EXPECT_NE(mysterious->getChildByTag(CueService::kMarkTag), nullptr);
  areaLinks() = links;
}

TEST(FirstChargeBanner, ShowsWhileAnAndroidFirstChargeRowHasItsBitClear) {
  auto table = LoadRows<tables::DefrayalTable>({{{0, "1"}, {2, "android"}, {4, "0"}},
                                                {{0, "2"}, {2, "android"}, {4, "100"}},
                                                {{0, "3"}, {2, "ios"}, {4, "100"}},
                                                {{0, "4"}, {2, "android"}, {4, "0"}},
                                                {{0, "5"}, {2, "android"}, {4, "50"}}});
  std::vector<const tables::DefrayalTableRecord*> rows;
  for (int id = 1; id <= 5; ++id) rows.push_back(tables::FindRecord(*table, id));
  EXPECT_FALSE(firstChargeLeft(rows, (1u << 2) | (1u << 5)));
  EXPECT_TRUE(firstChargeLeft(rows, 1u << 2));
  EXPECT_TRUE(firstChargeLeft(rows, 0));
  // Rows beyond 31 test bit 31.
  std::vector<const tables::DefrayalTableRecord*> many(40, nullptr);
  many[39] = rows[1];
  EXPECT_TRUE(firstChargeLeft(many, 0));
  EXPECT_FALSE(firstChargeLeft(many, 1u << 31));
}

}  // namespace
