// The event activity screen against the loopback server: the tabs built
// from the store, the clock and the progress reply (none on an error), the
// award contents' sparkle under their title sprite, the award rows with their own traces, a claim granting every
// object, the remaining time and its countdown, and the timed pet gamble's free draw, draw and ranking.
#include "WonderfulActivityLayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ActivitiesTestSupport.h"
#include "CGameCue.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "ScreenCheck.h"
#include "Layout.h"
#include "LinearLayout.h"
#include "MenuPanel.h"
#include "NavigatorTestSupport.h"
#include "ObjectRules.h"
#include "TableDragTestSupport.h"
#include "menu/MenuItem.h"
#include "sprite/ParticleSystem.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

using namespace DataContract;
using acttest::trace;
using acttest::traceList;

// The server clock, in seconds. The windows below are offsets from it, and a test moves time by
// writing global.m_nServerTime rather than by waiting.
constexpr int64_t kNow = 1767000000;

// The texts of a rich-text line, joined.
std::string lineText(ConfigurableNode* layout, const char* name) {
  auto* line = layout ? layout->findControl<LinearLayout>(name) : nullptr;
  std::string text;
  if (!line) return "<none>";
  // Only direct children that are labels count, joined in child order; anything else in the line
  // is skipped.
  for (engine::Node* child : line->getChildren())
    if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) text += label->getString();
  return text;
}

// Fixture that plays the server: the answers are lambdas that read its members when a call comes
// in. A test therefore changes a reply by setting the member before the call, and reads back what
// was asked from `claims`, `rankings` and `draws`.
class WonderfulTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  WonderfulTest() {
    global.m_nServerTime = kNow;
    dictionary = {{2007, "left "},          {2204, "over"},
                  {2206, "soon"},           {2192, "window "},
                  {13012, "ends "},         {7091, "%dd %02d:%02d:%02d"},
                  {7095, "%02d:%02d:%02d"}, {7120, "free"},
                  {7066, "none"},           {2027, "Lv%d"}};
    // Holds rows for cues 529 and 531 only; the test that claims on all three award tabs loads its
    // own table with 528 to 530.
    global.m_pGameCueTable = acttest::LoadRows<tables::GameCueTable>(
        {{{0, "529"}, {3, "529"}, {4, "1"}}, {{0, "531"}, {3, "531"}, {4, "0"}}});
    store.set_error(ERR_OK);
    game().Answer("AchievmentsProgress", [this] { return progress; });
    // Records the achievement id before answering, so refused claims are in `claims` too.
    game().Answer("GetAchReward", [this](const __RPC_Game_GetAchReward_ARG_uint32_achId__& a) {
      claims.push_back(a.achid());
      return claimError;
    });
    game().Answer("ActiveGamblePetData", [this] { return gamble; });
    game().Answer("ActiveGamblePet", [this] {
      ++draws;
      return drawReply;
    });
    game().Answer("GetComRankingList", [this](const __RPC_Game_GetComRankingList_ARG_int32_id__& a) {
      rankings.push_back(a.id());
      return ranking;
    });
    // By default the gamble answers without error and with no wait for the free draw.
    gamble.set_error(ERR_OK);
    gamble.set_timefreegamble(0);
    drawReply.set_error(0);
    ranking.set_error(ERR_OK);
    // Ranks come zero-based: 20 is shown as "21", the last rank shown as a number.
    ranking.set_selfrank(20);
    ranking.set_selfscore(77);
  }
  ~WonderfulTest() override {
    // The activity store and the cues are process-wide and would outlive the test, so both are
    // emptied here. A test that pushes cues other than 529 and 531 has to clear those itself.
    WonderfulActivityLayer::setActivityData(ActivityInfoMsg());
    CGameCue::GetSingletonPtr()->ClearCue(false, 529);
    CGameCue::GetSingletonPtr()->ClearCue(false, 531);
  }

  // Adds an activity to `store` and returns the stored element, so the caller can go on filling
  // it. `awards` pairs an achievement id with its (object, count) list; without it the activity
  // has no tiers.
  ActivityData& add(int id, ActivityType type, int64_t start, int64_t end,
                    std::vector<std::pair<int, std::vector<std::pair<int, unsigned>>>> awards = {}) {
    ActivityData* a = store.add_items();
    a->set_id(id);
    a->set_name("");
    a->set_type(type);
    a->set_starttime(start);
    a->set_endtime(end);
    for (const auto& [achId, items] : awards) {
      ActivityAward* award = a->add_award();
      award->set_achid(achId);
      award->set_desc("tier " + std::to_string(achId));
      for (auto [object, count] : items) {
        KeyCountPair* pair = award->add_items();
        pair->set_objectid(object);
        pair->set_count(count);
      }
    }
    return *a;
  }
  ActivityData& addPet(int64_t start, int64_t end) {
    // The window is written twice, on the activity and inside its timed-pet data, so that both
    // agree. The fixed numbers come back in the checks: id 70 in the gamble data call, ranking id
    // 9 in the ranking call and 280 as the price on the label.
    ActivityData& pet = add(70, TimeLimitedPet, 0, 0);
    pet.set_rankid(9);
    TimeLimitedPetData* data = pet.mutable_timelimitedpet();
    data->set_starttime(start);
    data->set_endtime(end);
    data->set_costitem("5;280");
    pet.set_starttime(start);
    pet.set_endtime(end);
    return pet;
  }
  // Opens the screen and waits for `calls` replies (the progress first).
  WonderfulActivityLayer* open(size_t calls = 1) {
    // The store has to be set before the screen is created, so a test adds its activities before
    // calling open().
    WonderfulActivityLayer::setActivityData(store);
    // Earlier replies are forgotten first, so that `calls` counts those of this opening alone.
    replies.clear();
    WonderfulActivityLayer* layer = WonderfulActivityLayer::create();
    // The layer must be in the running scene before a reply arrives, because replies leave a
    // screen outside it untouched.
    if (layer) scene->addChild(layer, 0, WonderfulActivityLayer::kLayerTag);
    driver.frame();
    // One reply is enough when the first tab is an award tab; a running gamble opens first and
    // needs three: progress, ranking and gamble data.
    EXPECT_TRUE(answered(calls));
    return layer;
  }
  // Waits for `n` replies to the calls sent since the last wait.
  bool answer(size_t n = 1) {
    // Replies handled before this point no longer count. Call drain() before the tap and this
    // after it, or a late reply from the opening could be taken for the awaited one.
    replies.clear();
    return answered(n);
  }
  // Handles every reply still on its way, then forgets them.
  void drain() {
    EXPECT_TRUE(settled());
    replies.clear();
  }
  static engine::TableView* list(WonderfulActivityLayer* layer, int tab, const char* name) {
    return layer->content(tab)->findControl<engine::TableView>(name);
  }
  // The row the list shows at `index`, the list dragged by a finger until
  // the row is in view.
  ConfigurableNode* row(WonderfulActivityLayer* layer, int tab, const char* name, unsigned index) {
    // The row may lie outside the visible part of the list, so it is dragged into view before its
    // cell is used.
    engine::TableViewCell* cell = uitest::dragIntoView(driver, list(layer, tab, name), index);
    EXPECT_NE(cell, nullptr) << "row " << index << " of " << name << " cannot be brought into view";
    // The row's own node hangs in the table cell under tag 100; null comes back when the cell
    // could not be reached.
    return cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100)) : nullptr;
  }

  // What open() hands to the screen; a loop that opens several screens clears its items between
  // passes when the activities differ.
  ActivityInfoMsg store;
  AchievementTraceList progress = traceList({});
  ActiveGamblePetMsg gamble;
  PetListMsg drawReply;
  ComRankingDataListMsg ranking;
  ErrorCodes claimError = ERR_OK;
  // Achievement ids in the order the claims reached the server.
  std::vector<uint32_t> claims;
  std::vector<int32_t> rankings;
  int draws = 0;
};

TEST_F(WonderfulTest, TheStatusBarLeavesOutTheLevel) {
  // Must exist before open(), since the status bar is asked for while the screen opens.
  navtest::StandInScreens stands;
  open();
  const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
  ASSERT_TRUE(bar);
  EXPECT_FALSE(bar->statusItems.shown(StatusItem::Level, true));
  EXPECT_TRUE(bar->statusItems.shown(StatusItem::Ap, true));
}

TEST_F(WonderfulTest, TabsComeFromTheStoreTheClockAndTheProgressReply) {
  // Added in the reverse of the tab order: the strip sorts by tab number, so recharge (3) still
  // comes before single recharge (5).
  add(1, SingleCharge, kNow - 10, kNow + 10, {{31, {}}});
  add(2, AccCharge, kNow - 10, kNow + 10, {{11, {}}});
  addPet(kNow + 5, kNow + 100);  // not running yet: no tab
  WonderfulActivityLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->tabButtons().size(), 2u);
  EXPECT_EQ(layer->tabButtons()[0]->getTag(), 3);
  EXPECT_EQ(layer->tabButtons()[1]->getTag(), 5);
  EXPECT_EQ(layer->currentTab(), 3);
  EXPECT_FALSE(layer->tabButtons()[0]->isEnabled()) << "the selected tab's button";
  EXPECT_EQ(layer->numberOfCellsInTableView(layer->tabStrip()), 2u);
  EXPECT_EQ(layer->content(2), nullptr);
  EXPECT_NE(layer->content(5), nullptr);
  // A second tap on the selected tab changes nothing; the arrows step.
  ASSERT_TRUE(tapOn(layer->tabButtons()[0]));
  EXPECT_EQ(layer->currentTab(), 3);
  engine::Node* left = layer->mainUI()->findControl("Left");
  engine::Node* right = layer->mainUI()->findControl("Right");
  ASSERT_TRUE(tapOn(left));
  EXPECT_EQ(layer->currentTab(), 3);
  // The step goes from 3 to 5, past the absent tab 4. At the ends the arrows do not wrap: left on
  // 3 stays on 3, right on 5 stays on 5.
  ASSERT_TRUE(tapOn(right));
  EXPECT_EQ(layer->currentTab(), 5);
  EXPECT_TRUE(layer->tabButtons()[0]->isEnabled());
  ASSERT_TRUE(tapOn(right));
  EXPECT_EQ(layer->currentTab(), 5);
  // The gamble tab asked for while it is not running: a hint, no change.
  layer->refreshTab(2);
  EXPECT_EQ(layer->currentTab(), 5);
  EXPECT_EQ(hint(), "soon");
}

// The gamble's content lies under the tab strip's band: its buttons keep
// clear of the strip, and a finger on a tab of the strip reaches that tab.
TEST_F(WonderfulTest, TheStripsTabsTakeTheirTapsOverTheGambleTab) {
  addPet(kNow - 10, kNow + 100).mutable_timelimitedpet()->set_activitydesc("about the gamble");
  add(2, AccCharge, kNow - 10, kNow + 10, {{11, {}}});
  WonderfulActivityLayer* layer = open(3);
  ASSERT_EQ(layer->currentTab(), 2);
  ConfigurableNode* pet = layer->content(2);
  ASSERT_NE(pet, nullptr);
  // Measured on the window, as are the control boxes, so that nodes with different parents can be
  // compared.
  const engine::Rect strip = screenBox(layer->tabStrip());
  for (const char* name : {"instructionItem", "petLotteryItem", "recharge", "awardPet"}) {
    const engine::Node* control = pet->findControl(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_FALSE(screenBox(control).intersectsRect(strip)) << name << " under the strip";
    EXPECT_TRUE(boxWithin(screenBox(control), screenBox(pet))) << name << " past the content";
  }
  // Fingers along the strip, at its middle and near its bottom edge: each
  // on a tab selects it, none reaches the description button.
  const int tabs[] = {2, 3};
  for (float y : {strip.getMidY(), strip.getMinY() + 5})
    for (float x = strip.getMinX() + 10; x < strip.getMaxX(); x += 40) {
      // Goes back to tab 2 before each tap. Otherwise a tap on the second cell that did nothing
      // would pass, because an earlier one had already selected tab 3.
      ASSERT_TRUE(tapOn(layer->tabButtons()[0]));
      driver.tap(engine::Point(x, y));
      driver.frame();
      // A tab cell is 220 wide. Offsets 10 to 210 fall in cell 0 (tab 2) and 250 to 410 in cell 1
      // (tab 3); from 450 on there is no tab, and only the absence of the dialog is checked.
      const int cell = static_cast<int>((x - strip.getMinX()) / 220);
      if (cell < 2) {
        EXPECT_EQ(layer->currentTab(), tabs[cell]) << "at " << x << ", " << y;
      }
      for (engine::Node* child : layer->getChildren())
        EXPECT_EQ(dynamic_cast<Dialog*>(child), nullptr) << "the description dialog opened at " << x << ", " << y;
    }
}

TEST_F(WonderfulTest, EachAwardContentSparklesOnItsTitleSpriteOneZBelowIt) {
  add(1, SingleCharge, kNow - 10, kNow + 10, {{31, {}}});
  add(2, AccCharge, kNow - 10, kNow + 10, {{11, {}}});
  add(3, AccConsume, kNow - 10, kNow + 10, {{21, {}}});
  WonderfulActivityLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  // The three contents are there as soon as the progress reply is in, without their tabs having
  // been selected.
  for (int tab : {3, 4, 5}) {
    SCOPED_TRACE(tab);
    ConfigurableNode* content = layer->content(tab);
    ASSERT_NE(content, nullptr);
    engine::Node* title = content->findControl("sprite1");
    ASSERT_NE(title, nullptr);
    std::vector<engine::ParticleSystemQuad*> sparkles;
    for (engine::Node* child : content->getChildren())
      if (auto* p = dynamic_cast<engine::ParticleSystemQuad*>(child)) sparkles.push_back(p);
    // Stops the test unless there is exactly one, as front() below needs an element.
    ASSERT_EQ(sparkles.size(), 1u);
    engine::ParticleSystemQuad* sparkle = sparkles.front();
    EXPECT_EQ(sparkle->getPlistFile(), "effect/shouchoulizi.plist");
    ASSERT_NE(sparkle->getTexture(), nullptr);
    EXPECT_NE(sparkle->getTexture()->getFile().find("effect/shouchou.png"), std::string::npos);
    EXPECT_FLOAT_EQ(sparkle->getScale(), 2.0f);
    EXPECT_EQ(sparkle->getZOrder(), title->getZOrder() - 1);
    EXPECT_EQ(sparkle->getPosition(), getAnchorPosition(title, kAnchorCenter, false));
  }
}

TEST_F(WonderfulTest, AProgressErrorLeavesTheScreenWithoutTabs) {
  add(2, AccCharge, kNow - 10, kNow + 10, {{11, {}}});
  // The store does hold a running recharge activity, so it is the error alone that keeps the tabs
  // away.
  progress.set_error(ERR_INVALID_MESSAGE);
  WonderfulActivityLayer* layer = open();
  EXPECT_TRUE(layer->tabButtons().empty());
  EXPECT_EQ(layer->currentTab(), 0);
  EXPECT_EQ(layer->content(3), nullptr);
  EXPECT_EQ(hint(), "") << "no message";
}

TEST_F(WonderfulTest, AwardRowsShowTheirOwnTraceAndAClaimGrantsEveryObject) {
  // The entry with achievement id 0 is no tier: the list leaves it out and shows 11, 12 and 13 as
  // rows 0 to 2.
  add(2, AccCharge, kNow - 10, kNow + 10,
      {{11, {{1001, 100}}}, {0, {}}, {12, {{1001, 5}, {1002, 6}, {1003, 7}, {1004, 8}, {1005, 9}}}, {13, {{1001, 1}}}});
  // One of each object to start with, so that the counts after the claim show exactly what was
  // added.
  for (int id : {1001, 1002, 1003, 1004, 1005}) bagItem(id, 1);
  // The server answers out of order: each row must find its own trace.
  progress = traceList({trace(13, 9, 5), trace(12, 5, 5), trace(11, 5, 5, true)});
  // Two pending, so that one claim can be seen to lower the cue by one instead of clearing it.
  CGameCue::GetSingletonPtr()->PushCue(false, 529, 2, -1, true);
  WonderfulActivityLayer* layer = open();
  const char* name = "timeRechargeAwardTableView";
  EXPECT_EQ(layer->awardIdsOf(3), (std::vector<int32_t>{11, 12, 13}));
  ASSERT_EQ(layer->numberOfCellsInTableView(name, list(layer, 3, name)), 3u);

  struct Expect {
    unsigned index;
    const char* cur;
    bool enabled;
    bool taken;
  } expects[] = {{0, "5", false, true}, {1, "5", true, false}, {2, "9", true, false}};
  for (const Expect& e : expects) {
    ConfigurableNode* r = row(layer, 3, name, e.index);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->findControl<engine::LabelTTF>("curValue")->getString(), e.cur) << e.index;
    auto* button = r->findControl<engine::MenuItem>("receiveAwardBtn");
    EXPECT_EQ(button->isEnabled(), e.enabled) << e.index;
    // Tag 1001 on the button is the mark of a taken tier; that object 1001 is also among the
    // awards is a coincidence.
    EXPECT_EQ(button->getChildByTag(1001) != nullptr, e.taken) << e.index;
  }
  // Five objects: four icons shown.
  ConfigurableNode* many = row(layer, 3, name, 1);
  ASSERT_NE(many, nullptr);
  EXPECT_TRUE(many->findControl("awardItem4")->isVisible());
  // An icon carries its object id as tag. The fourth shows 1004; the fifth object, 1005, has no
  // icon but is granted all the same.
  EXPECT_EQ(many->findControl("awardItem4")->getTag(), 1004);

  // A refused claim changes nothing and leaves the tier to claim.
  auto* claim = many->findControl<engine::MenuItem>("receiveAwardBtn");
  // The replies of the opening must be out of the way, so that answer() below waits for the
  // claim's own.
  drain();
  claimError = ERR_AWARD_HAS_TAKEN;
  ASSERT_TRUE(tapOn(claim));
  ASSERT_TRUE(answer());
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints.back(), ERR_AWARD_HAS_TAKEN);
  for (int id : {1001, 1002, 1003, 1004, 1005}) EXPECT_EQ(getItemCount(id), 1) << id;
  EXPECT_TRUE(claim->isEnabled());
  EXPECT_EQ(CGameCue::GetSingletonPtr()->pendingCount(529), 2);

  claimError = ERR_OK;
  // Drops the refused claim, which also carried id 12; the check below then proves that a second
  // one was sent.
  claims.clear();
  ASSERT_TRUE(tapOn(claim));
  ASSERT_TRUE(answer());
  EXPECT_EQ(claims, std::vector<uint32_t>{12});
  // One held plus the award: 1001 goes from 1 to 6 (5 granted), 1005 from 1 to 10 (9 granted).
  for (int id : {1001, 1002, 1003, 1004, 1005}) EXPECT_EQ(getItemCount(id), id - 995) << id;
  EXPECT_FALSE(claim->isEnabled());
  EXPECT_NE(claim->getChildByTag(1001), nullptr);
  EXPECT_EQ(CGameCue::GetSingletonPtr()->pendingCount(529), 1);
  // The row drawn again shows the tier taken.
  list(layer, 3, name)->updateCellAtIndex(1);
  EXPECT_NE(row(layer, 3, name, 1)->findControl("receiveAwardBtn")->getChildByTag(1001), nullptr);

  // Past its goal untaken: the recharge shortcut, not a claim.
  claims.clear();
  ConfigurableNode* past = row(layer, 3, name, 2);
  ASSERT_NE(past, nullptr);
  // This tier stands at 9 against a goal of 5. Its button is enabled like that of a tier to claim,
  // so only the tap tells the two apart.
  ASSERT_TRUE(tapOn(past->findControl<engine::MenuItem>("receiveAwardBtn")));
  EXPECT_TRUE(screens.wasOpened(ScreenId::ShopBuyDiamond));
  EXPECT_TRUE(claims.empty());
}

// The claim reply, whole, on each award tab: the tier taken in the tab's
// traces and on its button, the objects granted (below 50000 into the bag,
// from 50000 the pet cache marked stale), and the tab's own cue lowered by
// one (recharge 529, consumption 530, single recharge 528); a refused claim
// only says why.
TEST_F(WonderfulTest, AClaimTakesTheTierGrantsByKindAndLowersItsTabsCue) {
  global.m_pGameCueTable = acttest::LoadRows<tables::GameCueTable>(
      {{{0, "528"}, {3, "528"}, {4, "1"}}, {{0, "529"}, {3, "529"}, {4, "1"}}, {{0, "530"}, {3, "530"}, {4, "1"}}});
  const struct {
    ActivityType type;
    int tab;
    const char* list;
    int cue;
    ErrorCodes error;
  } cases[] = {
      {AccCharge, 3, "timeRechargeAwardTableView", 529, ERR_OK},
      {AccConsume, 4, "timeCostAwardTableView", 530, ERR_OK},
      {SingleCharge, 5, "singleChargeView", 528, ERR_OK},
      {AccConsume, 4, "timeCostAwardTableView", 530, ERR_AWARD_HAS_TAKEN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cue);
    store.clear_items();
    add(1, c.type, kNow - 10, kNow + 10, {{11, {{1001, 2}, {50000, 1}}}});
    progress = traceList({trace(11, 5, 5)});
    claimError = c.error;
    claims.clear();
    hints.clear();
    // The fixture lives through all passes, and a successful claim leaves one pending, so the
    // three cues are reset before two are pushed again.
    for (int cue : {528, 529, 530}) CGameCue::GetSingletonPtr()->ClearCue(false, cue);
    CGameCue::GetSingletonPtr()->PushCue(false, c.cue, 2, -1, true);
    WonderfulActivityLayer* layer = open();
    ASSERT_EQ(layer->currentTab(), c.tab);
    // The single tier is in view at once, so no dragging is needed.
    engine::TableViewCell* cell = list(layer, c.tab, c.list)->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    auto* claim =
        dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100))->findControl<engine::MenuItem>("receiveAwardBtn");
    ASSERT_TRUE(claim->isEnabled());
    // The bag keeps what earlier passes granted, so the difference is compared and not the total.
    const int held = getItemCount(1001);
    const int pets = getItemCount(50000);
    // Cleared just before the claim, so that a stale pet cache afterwards can only come from the
    // steps that follow.
    global.m_state.netMask = 0;
    drain();
    ASSERT_TRUE(tapOn(claim));
    ASSERT_TRUE(settled());
    const bool ok = c.error == ERR_OK;
    EXPECT_EQ(claims, std::vector<uint32_t>{11});
    EXPECT_EQ(getItemCount(1001) - held, ok ? 2 : 0);
    EXPECT_EQ(global.m_state.isStale(MASK_ALL_PETS_INFO), ok);
    EXPECT_EQ(getItemCount(50000), pets) << "a pet is no bag item";
    EXPECT_EQ(claim->isEnabled(), !ok);
    EXPECT_EQ(claim->getChildByTag(1001) != nullptr, ok) << "the taken mark";
    EXPECT_EQ(layer->tracesOf(c.tab).achlist(0).groupfinished(), ok);
    EXPECT_EQ(CGameCue::GetSingletonPtr()->pendingCount(c.cue), ok ? 1 : 2);
    // The whole list is compared: a granted claim gives no hint, a refused one exactly its error.
    EXPECT_EQ(hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    // The next pass adds a new screen under the same tag, so this one has to leave the scene
    // first.
    layer->removeFromParentAndCleanup(true);
  }
  // The fixture's destructor clears 529 and 531 but not these two.
  for (int cue : {528, 530}) CGameCue::GetSingletonPtr()->ClearCue(false, cue);
}

TEST_F(WonderfulTest, RemainingTimeBeforeWithinAndAfterTheWindow) {
  // The first window has not begun, the second is over and the third runs for two more seconds.
  // All three still get their tabs, unlike the gamble, which needs a running window.
  add(2, AccCharge, kNow + 100, kNow + 200, {{11, {}}});
  add(3, AccConsume, kNow - 200, kNow - 1, {{21, {}}});
  add(4, SingleCharge, kNow - 10, kNow + 2, {{31, {}}});
  WonderfulActivityLayer* layer = open();
  // Both lines lie on the window, clear of the menu bar's column.
  const engine::Rect bar(driver.director()->getWinSize().width - kMenuPanelWidth, 0, kMenuPanelWidth,
                         driver.director()->getWinSize().height);
  for (int tab : {3, 4, 5})
    for (const char* name : {"time", "remainTime"}) {
      engine::Node* line = layer->content(tab)->findControl(name);
      ASSERT_NE(line, nullptr);
      EXPECT_TRUE(onWindow(line)) << tab << " " << name;
      EXPECT_FALSE(boxesOverlap(screenBox(line), bar)) << tab << " " << name;
    }
  EXPECT_EQ(lineText(layer->content(3), "remainTime"), "left soon");
  // The first tick shows the time left until the end.
  layer->refreshTimedRechargeRemainTime(1);
  // The time comes from the server clock, not from the tick's argument: the end is 200 seconds
  // away, hence 00:03:20, although the window has not begun.
  EXPECT_EQ(lineText(layer->content(3), "remainTime"), "left 0d 00:03:20");

  layer->refreshTab(4);
  EXPECT_EQ(lineText(layer->content(4), "remainTime"), "left over");
  layer->refreshTimedCostRemainTime(1);
  // The tick after the end empties the remaining time and moves the "over" text to the window
  // line; before it, the remaining line itself said so.
  EXPECT_EQ(lineText(layer->content(4), "remainTime"), "");
  EXPECT_EQ(lineText(layer->content(4), "time"), "window over");

  layer->refreshTab(5);
  EXPECT_EQ(lineText(layer->content(5), "remainTime"), "left 0d 00:00:02");
  // A test for the prefix only; the formatted end time behind it is left unchecked.
  EXPECT_EQ(lineText(layer->content(5), "time").rfind("ends ", 0), 0u);
  // Exactly the end: with no second left, the tick already treats the window as over.
  global.m_nServerTime = kNow + 2;
  layer->refreshDailyTimedRechargeRemainTime(1);
  EXPECT_EQ(lineText(layer->content(5), "time"), "window over");
}

TEST_F(WonderfulTest, TheGambleShowsTheFreeDrawAndItsCountdown) {
  addPet(kNow - 10, kNow + 100);
  // Two seconds until the free draw, so the first tick below leaves one and the second pushes the
  // cue.
  gamble.set_timefreegamble(2);
  // The first value has a bit set above the low 32, so a score cut down correctly is 40; the
  // second fits as it is.
  for (auto [name, value] : {std::pair<const char*, uint64_t>{"a", (1ull << 32) + 40}, {"b", 30}}) {
    RankingDataForClient* r = ranking.add_ranklist();
    r->set_id(1);
    r->set_name(name);
    r->set_typeid_(0);
    r->set_level(1);
    r->set_value(value);
  }
  WonderfulActivityLayer* layer = open(3);  // progress, ranking, gamble data
  ASSERT_EQ(layer->currentTab(), 2);
  ConfigurableNode* pet = layer->content(2);
  EXPECT_EQ(rankings, std::vector<int32_t>{9});
  EXPECT_STREQ(pet->findControl<engine::LabelTTF>("diamondTTF")->getString(), "280");
  EXPECT_TRUE(pet->findControl<engine::MenuItem>("petLotteryItem")->isEnabled());
  ASSERT_EQ(layer->rankItems().size(), 2u);
  EXPECT_EQ(layer->rankItems()[0].score, 40u) << "the low 32 bits";
  EXPECT_STREQ(pet->findControl<engine::LabelTTF>("myrankValue")->getString(), "21");
  EXPECT_EQ(lineText(pet, "remainTime"), "") << "the countdown fills it";

  layer->refreshTimedPetFreeDrawRemainTime(1);
  EXPECT_EQ(layer->freeDrawSeconds(), 1u);
  // -1 means that no cue is pending, as opposed to a count.
  EXPECT_EQ(CGameCue::GetSingletonPtr()->pendingCount(531), -1);
  layer->refreshTimedPetFreeDrawRemainTime(1);
  EXPECT_EQ(CGameCue::GetSingletonPtr()->pendingCount(531), 1) << "the free draw is due";

  // A draw clears the cue and asks for the ranking and the free draw again.
  gamble.set_timefreegamble(0);
  drain();
  ASSERT_TRUE(tapOn(pet->findControl("petLotteryItem")));
  // Waits for the draw reply alone. The ranking and gamble data are asked for while it is handled,
  // so settled() below is needed before checking them.
  ASSERT_TRUE(answer());
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(CGameCue::GetSingletonPtr()->pendingCount(531), -1);
  ASSERT_TRUE(settled());
  EXPECT_EQ(rankings.size(), 2u);
  EXPECT_EQ(layer->freeDrawSeconds(), 0u);

  // The window's end stops the draw.
  global.m_nServerTime = kNow + 100;
  layer->refreshTimedPetRemainTime(1);
  EXPECT_EQ(lineText(pet, "time"), "window over");
  EXPECT_FALSE(pet->findControl<engine::MenuItem>("petLotteryItem")->isEnabled());
}

TEST_F(WonderfulTest, AGambleNotStartedIsSilentAndKeepsTheDrawDisabled) {
  addPet(kNow - 10, kNow + 100);
  // The window is running by the clock, so the tab opens; the server's answer alone keeps the draw
  // disabled.
  gamble.set_error(ERR_ACTIVITY_NOT_START);
  ranking.set_selfrank(-1);
  WonderfulActivityLayer* layer = open(3);
  ConfigurableNode* pet = layer->content(2);
  EXPECT_FALSE(pet->findControl<engine::MenuItem>("petLotteryItem")->isEnabled());
  EXPECT_TRUE(hints.empty());
  EXPECT_STREQ(pet->findControl<engine::LabelTTF>("myrankValue")->getString(), "none");
}

// The draw reply, whole: on success the two balances taken from the
// object counts (bound diamonds from type 5, diamonds from type 2), the
// ranking and the free draw asked again, the pets marked stale and the
// free-draw cue cleared; a refused draw is its error text and nothing else.
TEST_F(WonderfulTest, TheDrawReplyBooksTheBalancesAndAsksTheRankingAndTheFreeDrawAgain) {
  addPet(kNow - 10, kNow + 100);
  std::vector<uint32_t> counted;
  // Gives the two balances different values, so that one booked in the other's place would show.
  game().Answer("GetObjectCount", [&counted](const __RPC_Game_GetObjectCount_ARG_uint32_type__& a) {
    counted.push_back(a.type());
    return int32_t{a.type() == 5 ? 123 : 456};
  });
  std::vector<int32_t> gambles;
  // Takes the place of the fixture's answer in order to record the argument, which carries the
  // activity's id, 70.
  game().Answer("ActiveGamblePetData",
                [this, &gambles](const __RPC_Game_ActiveGamblePetData_ARG_int32_placeholder__& a) {
                  gambles.push_back(a.placeholder());
                  return gamble;
                });
  const struct {
    const char* name;
    int32_t error;
  } cases[] = {{"granted", ERR_OK}, {"refused", ERR_INVALID_MESSAGE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool ok = c.error == ERR_OK;
    WonderfulActivityLayer* layer = open(3);
    ASSERT_NE(layer, nullptr);
    // Opening the tab asks for the ranking and the gamble data as well. Those calls must be
    // finished before the records are cleared below, or they would be counted as the draw's.
    drain();
    play.m_userInfo.mutable_heroinfo()->clear_attributes();
    heroAttr(Diamond, 10);
    heroAttr(BindedDiamond, 20);
    global.m_state.netMask = 0;
    counted.clear();
    gambles.clear();
    rankings.clear();
    HintBox::destroySelf();
    // Pushed before both draws: the granted one clears it to -1, the refused one leaves it at 1.
    CGameCue::GetSingletonPtr()->PushCue(false, 531, 1, -1, true);
    drawReply.set_error(c.error);
    ASSERT_TRUE(tapOn(layer->content(2)->findControl("petLotteryItem")));
    ASSERT_TRUE(settled());
    EXPECT_EQ(counted, ok ? (std::vector<uint32_t>{5, 2, 5}) : std::vector<uint32_t>{})
        << "both balances, then the bound ones after the ranking";
    EXPECT_FLOAT_EQ(heroValue(BindedDiamond), ok ? 123 : 20);
    EXPECT_FLOAT_EQ(heroValue(Diamond), ok ? 456 : 10);
    EXPECT_EQ(rankings, ok ? std::vector<int32_t>{9} : std::vector<int32_t>{});
    EXPECT_EQ(gambles, ok ? std::vector<int32_t>{70} : std::vector<int32_t>{});
    EXPECT_EQ(global.m_state.isStale(MASK_ALL_PETS_INFO), ok);
    EXPECT_EQ(CGameCue::GetSingletonPtr()->pendingCount(531), ok ? -1 : 1);
    EXPECT_EQ(hint(), ok ? "" : errorString(c.error, false));
    // A refused draw puts its text in the hint box and adds nothing to the recorded error codes,
    // so this list stays empty in both cases.
    EXPECT_TRUE(hints.empty());
    layer->removeFromParentAndCleanup(true);
  }
}

// The tab's free-draw and ranking replies each side of their bounds: the
// draw enabled while a whole second of the window is left; a refusal other
// than "not started" is its error text; ranks up to 20 shown one-based,
// past 20 or unranked as text 7066; a refused ranking keeps the rows.
TEST_F(WonderfulTest, TheGambleAndRankingRepliesEachSideOfTheirBounds) {
  const struct {
    const char* name;
    int64_t end;  // from now
    ErrorCodes error;
    bool enabled;
    std::vector<int> hinted;
  } gambleCases[] = {
      {"a second left", 1, ERR_OK, true, {}},
      {"no second left", 0, ERR_OK, false, {}},
      {"refused", 100, ERR_INVALID_MESSAGE, false, {ERR_INVALID_MESSAGE}},
  };
  for (const auto& c : gambleCases) {
    SCOPED_TRACE(c.name);
    store.clear_items();
    addPet(kNow - 10, kNow + c.end);
    gamble.set_error(c.error);
    hints.clear();
    WonderfulActivityLayer* layer = open(3);
    ASSERT_NE(layer, nullptr);
    drain();
    ConfigurableNode* pet = layer->content(2);
    // With the end at kNow the window still includes the clock, so the tab opens, but no second is
    // left and the draw stays disabled. One second later is enough to enable it.
    EXPECT_EQ(pet->findControl<engine::MenuItem>("petLotteryItem")->isEnabled(), c.enabled);
    if (c.error == ERR_OK) {
      EXPECT_TRUE(pet->findControl<engine::MenuItem>("instructionItem")->isEnabled());
    }
    EXPECT_EQ(hints, c.hinted);
    layer->removeFromParentAndCleanup(true);
  }

  store.clear_items();
  // A fresh screen with a running window, so that the rank cases do not depend on the passes
  // above.
  addPet(kNow - 10, kNow + 100);
  gamble.set_error(ERR_OK);
  WonderfulActivityLayer* layer = open(3);
  ASSERT_NE(layer, nullptr);
  drain();
  ConfigurableNode* pet = layer->content(2);
  const struct {
    int32_t selfRank;
    const char* shown;
  } ranks[] = {{0, "1"}, {19, "20"}, {20, "21"}, {21, "none"}, {-1, "none"}};
  for (const auto& r : ranks) {
    ComRankingDataListMsg reply;
    reply.set_error(ERR_OK);
    reply.set_selfrank(r.selfRank);
    reply.set_selfscore(5);
    RankingDataForClient* row = reply.add_ranklist();
    row->set_id(1);
    row->set_name("a");
    row->set_typeid_(0);
    row->set_level(1);
    row->set_value(3);
    // Called directly with a reply built here, so there is nothing to wait for.
    layer->applyRanking(reply);
    EXPECT_STREQ(pet->findControl<engine::LabelTTF>("myrankValue")->getString(), r.shown) << r.selfRank;
  }
  hints.clear();
  ComRankingDataListMsg refused;
  refused.set_error(ERR_INVALID_MESSAGE);
  // A rank that would be shown as "1" if the refused reply were used; the label must instead keep
  // "none" from the last case above.
  refused.set_selfrank(0);
  refused.set_selfscore(0);
  layer->applyRanking(refused);
  EXPECT_EQ(hints, std::vector<int>{ERR_INVALID_MESSAGE});
  // Five replies with one row each came before, so a size of one also shows that a new ranking
  // replaces the rows instead of adding to them.
  ASSERT_EQ(layer->rankItems().size(), 1u) << "the rows stay";
  EXPECT_STREQ(pet->findControl<engine::LabelTTF>("myrankValue")->getString(), "none");
}

}  // namespace
