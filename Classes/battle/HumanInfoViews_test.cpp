// The preparation screen's friend list against the loopback server: the
// list the screen asks for when it enters, a friend ticked into the lineup
// by the full 64-bit id of its hero and replaced by the next one at its
// slot, the friend dragged out unticking its row, a partner still cooling
// down refused, the paid refresh, the arena's opponent rows, and the
// tutorial's two steps through the check boxes.
#include "HumanInfoViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BlockingLayer.h"
#include "Character.h"
#include "GuideTestSupport.h"
#include "HintBox.h"
#include "NoTouchLayer.h"
#include "PlayTestSupport.h"
#include "PrepareFightLayer.h"
#include "PrepareFightUnit.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

using playtest::PlayServer;
using tables::test::LoadRows;
using tables::test::Row;

namespace {

// Both ids need more than 32 bits: cut to 32, kFern would be 0x11 and kOskar 0x22. A lookup that
// narrowed the id anywhere on the way would therefore miss its hero, and slotOf would answer -1.
constexpr uint64_t kFern = 0x500000011ULL;
constexpr uint64_t kOskar = 0x500000022ULL;

// Builds one friend as the server would send it. The relation has no field of its own: it travels
// as an attribute item keyed Relation, whose value is a float. The cool-down sits on the outer
// row, beside the user info, so callers that take just info() leave it behind.
DataContract::UserInfoTime friendRow(uint64_t id, const char* name, int avatar, int level, int relation,
                                     long long coolDown = 0) {
  DataContract::UserInfoTime row;
  DataContract::CreatureBaseInfo* hero = row.mutable_info()->mutable_heroinfo();
  hero->set_id(id);
  hero->set_name(name);
  hero->set_typeid_(1);
  hero->set_avatarid(static_cast<uint32_t>(avatar));
  hero->set_level(static_cast<uint32_t>(level));
  hero->set_position(0);
  DataContract::AttribItem* a = hero->add_attributes();
  a->set_key(DataContract::Relation);
  a->set_value(static_cast<float>(relation));
  row.set_time(coolDown);
  return row;
}

// Each test gets its own server, player and friend list. A test that needs other friends assigns
// the friends member before calling open(), because the list is requested while the screen enters.
class FriendListTest : public ::testing::Test {
protected:
  FriendListTest() {
    // The 1000 here is the amount the refresh test sees leave the purse: 999 gold is refused, and
    // 1500 becomes 500.
    w.setConfig({{5020, "15"}, {4034, "30"}, {4030, "1000"}});
    w.global.configuration = [this](int id) { return w.tables.configText(id); };
    // Takes minutes and then seconds, so a cool-down of 90 comes out as "wait 1 min 30 s".
    w.dictionary[22000] = "wait %d min %d s";
    w.tables.stages = LoadRows<tables::StageTable>({{{0, "103"}, {1, "03.Den"}, {10, "1"}}});
    w.figureRows({0, 1, 2, 10, 11, 12});
    w.global.m_nCurDungeonId = 1;
    w.global.m_nCurStageId = 103;
    w.global.m_nSavedFightPos = -1;
    w.play.initUseInfo(w.server.GetFixture().user);
    w.play.initUseInfo();
    w.heroAttr(DataContract::Gold, 5000);
    w.global.m_pNetDialog = NoTouchLayer_Dialog::create();
    // The extra reference keeps the dialog alive through the frames that the tests draw.
    w.global.m_pNetDialog->retain();
    // Deliberately in the wrong order: Oskar with relation 0 precedes Fern with relation 1, so the
    // ordering test can tell a sorted list from one shown as received.
    friends = {friendRow(kOskar, "Oskar", 1, 9, 0), friendRow(kFern, "Fern", 2, 15, 1)};
    // The handler reads friends when a request arrives, not when it is registered, so later
    // changes to the vector reach the reply. It also logs the argument of each request, which lets
    // a test see both how often and with what value the list was asked for.
    w.server.GamePeer(0)->Answer(
        "GetFightFriendList", [this](const DataContract::__RPC_Game_GetFightFriendList_ARG_uint32_placeholders__& a) {
          asked.push_back(a.placeholders());
          DataContract::FriendListTimeMsg reply;
          reply.set_error(DataContract::ERR_OK);
          for (const auto& f : friends) *reply.add_info() = f;
          return reply;
        });
  }
  // A destructor's body runs before the members go, so the proxy is dropped while the server and
  // network inside w still exist.
  ~FriendListTest() override { w.global.m_pServerProxy.reset(); }

  engine::Scene* running() const { return engine::Director::sharedDirector()->getRunningScene(); }
  // Draws a frame before each look at the condition, so that server replies and the scene's own
  // work both advance while waiting. The result tells whether the condition was met.
  bool pumpUntil(const std::function<bool()>& done) {
    return servertest::PumpWithServer(w.network, w.server, [&] {
      w.driver.frame();
      return done();
    });
  }
  // Opens the normal preparation screen and waits for two separate things: the friend list, and a
  // fighter in slot 0, so that a friend is ticked into a lineup that is already filled in. A
  // failed wait is recorded but still returns the layer; null means that the layer itself was not
  // found, which is why callers assert on it first.
  PrepareFightLayer* open() {
    engine::Director::sharedDirector()->replaceScene(PrepareFightLayer::scene(DataContract::BT_NORMAL, -1));
    // The replacement scene has to become the running one before its layer can be looked up by
    // tag.
    w.driver.frame();
    auto* layer = dynamic_cast<PrepareFightLayer*>(running()->getChildByTag(PrepareFightLayer::kTag));
    EXPECT_NE(layer, nullptr);
    if (!layer) return nullptr;
    EXPECT_TRUE(pumpUntil([&] { return layer->friendList() != nullptr; }));
    EXPECT_TRUE(pumpUntil([&] { return layer->getFighter(0) != nullptr; }));
    return layer;
  }
  // Answers null for a missing list, a missing table or an index without a cell, so a test can
  // assert on the row instead of crashing on the way to it.
  HumanInfoEntry* row(FriendInfoView* list, unsigned idx) {
    return list && list->table() ? dynamic_cast<HumanInfoEntry*>(list->table()->cellAtIndex(idx)) : nullptr;
  }
  // Searches slots 0 to 5 by the full 64-bit id and answers -1 when the hero is in none of them,
  // so -1 doubles as the check that a friend has left the lineup.
  int slotOf(PrepareFightLayer* layer, uint64_t id) {
    for (int s = 0; s < 6; ++s)
      if (layer->getFighter(s) && layer->getFighter(s)->m_creatureInfo.id() == id) return s;
    return -1;
  }
  // Needs the whole recorded text to match, arguments included. The record accumulates, so tests
  // clear it just before the step they want to observe.
  bool called(const std::string& call) const {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }

  PlayServer w;
  std::vector<DataContract::UserInfoTime> friends;
  std::vector<uint32_t> asked;
};

TEST_F(FriendListTest, TheListComesWithTheScreenOrderedByRelation) {
  PrepareFightLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  // Entering the screen sends a single request, with argument 0; the paid refresh sends 2.
  EXPECT_EQ(asked, std::vector<uint32_t>{0});
  FriendInfoView* list = layer->friendList();
  ASSERT_EQ(list->friends().size(), 2u);
  EXPECT_EQ(list->friends()[0].info().heroinfo().id(), kFern);  // relation 1 first
  ASSERT_NE(row(list, 0), nullptr);
  EXPECT_EQ(row(list, 0)->userInfo().heroinfo().name(), "Fern");
}

TEST_F(FriendListTest, ATickedFriendJoinsAndTheNextOneTakesItsSlot) {
  PrepareFightLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  FriendInfoView* list = layer->friendList();
  // The touch goes to the list's table delegate method, the route of a tap on the row, and not to
  // the row's check box, which has its own handler for the tutorial.
  list->tableCellTouched(list->table(), row(list, 0));
  const int slot = slotOf(layer, kFern);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(list->fighterId(), kFern);
  EXPECT_EQ(list->fighterCount(), 1);
  EXPECT_TRUE(row(list, 0)->isTicked());
  // The saved position is twice the slot index: a friend in slot 2 is saved as 4. The fixture
  // starts it at -1, so the value must come from this placement.
  EXPECT_EQ(w.global.m_nSavedFightPos, 2 * slot);
  // The fight request sends the friend's hero as a player unit.
  const DataContract::FightUnitInfoMsg units = layer->buildUnitList();
  // The iterator points into units, which is why the message is kept in a local instead of
  // searching a temporary.
  const auto unit = std::find_if(units.info().begin(), units.info().end(),
                                 [](const DataContract::FightUnitInfo& u) { return u.id() == kFern; });
  ASSERT_NE(unit, units.info().end());
  EXPECT_EQ(unit->type(), DataContract::UT_PLAYER);

  // No untick comes first: one touch on another row swaps the friends. Fern leaves, Oskar gets the
  // very slot she had, and the count stays at 1 because the lineup holds a single friend fighter.
  list->tableCellTouched(list->table(), row(list, 1));
  EXPECT_EQ(slotOf(layer, kFern), -1);
  EXPECT_EQ(slotOf(layer, kOskar), slot);
  EXPECT_EQ(list->fighterId(), kOskar);
  EXPECT_EQ(list->fighterCount(), 1);
  EXPECT_FALSE(row(list, 0)->isTicked());
  EXPECT_TRUE(row(list, 1)->isTicked());
  // The remembered tick is checked apart from the visible one, since it is the list's own record
  // for the row and outlasts the cell that shows it.
  EXPECT_FALSE(list->remembered(0));
  // Touching the ticked row again takes the friend out.
  list->tableCellTouched(list->table(), row(list, 1));
  EXPECT_EQ(slotOf(layer, kOskar), -1);
  EXPECT_EQ(list->fighterCount(), 0);
}

TEST_F(FriendListTest, DraggingTheFriendOutUnticksItsRow) {
  PrepareFightLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  FriendInfoView* list = layer->friendList();
  list->tableCellTouched(list->table(), row(list, 0));
  const int slot = slotOf(layer, kFern);
  ASSERT_GE(slot, 0);
  PrepareFightUnit* unit = layer->getUnit(slot);
  const engine::Size s = unit->getContentSize();
  // The drag begins at the middle of the unit, converted to world coordinates, and ends far
  // outside the slots. Using real touches exercises the screen's own path to the list, where
  // calling removeFight directly would test just its last step.
  const int id = w.driver.touchBegin(unit->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2)));
  w.driver.touchMove(id, engine::Point(-500, -500));
  w.driver.touchEnd(id);
  EXPECT_EQ(slotOf(layer, kFern), -1);
  EXPECT_EQ(list->fighterCount(), 0);
  EXPECT_FALSE(list->remembered(0));
  // Scrolled away and back, the row comes back unticked.
  list->table()->reloadData();
  EXPECT_FALSE(row(list, 0)->isTicked());
}

TEST_F(FriendListTest, APartnerCoolingDownCannotBeTicked) {
  // The list and the partner id must both be set before open(), as the row is built from them. The
  // cool-down of 90 seconds is what gives the row its label.
  friends = {friendRow(kFern, "Fern", 2, 15, 2, 90)};
  w.play.m_userInfo.mutable_heroinfo()->set_partner(kFern);
  PrepareFightLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  FriendInfoView* list = layer->friendList();
  HumanInfoEntry* partner = row(list, 0);
  ASSERT_NE(partner, nullptr);
  ASSERT_NE(partner->coolDownLabel(), nullptr);
  screenCalls().clear();
  list->tableCellTouched(list->table(), partner);
  EXPECT_EQ(slotOf(layer, kFern), -1);
  EXPECT_FALSE(partner->isTicked());
  // The redirect dialog when it can be shown, else the time left.
  const bool told = called("LackResDialog::Show 100009 true") ||
                    (HintBox::current() && HintBox::current()->getHint() == "wait 1 min 30 s");
  EXPECT_TRUE(told);
  // The clock runs down to a fresh effigy.
  partner->onPatenerFightCDTimer(1);
  // One tick takes one second off, 90 to 89, and the 89 calls below bring it to exactly 0, where
  // the label pointer must be null. Calling the timer method directly spares the test from waiting
  // in real time.
  EXPECT_EQ(partner->coolDown(), 89);
  for (int i = 0; i < 89; ++i) partner->onPatenerFightCDTimer(1);
  EXPECT_EQ(partner->coolDown(), 0);
  EXPECT_EQ(partner->coolDownLabel(), nullptr);
}

TEST_F(FriendListTest, TheRefreshCostsGold) {
  PrepareFightLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  FriendInfoView* first = layer->friendList();
  first->tableCellTouched(first->table(), row(first, 0));
  ASSERT_GE(slotOf(layer, kFern), 0);
  // One gold short of the price of 1000, to pin the boundary: the player is told what is lacking
  // and no second request is logged.
  w.play.setuseInfoAttribute(DataContract::Gold, 999);
  screenCalls().clear();
  layer->onMenuRefreshFriend(nullptr);
  EXPECT_TRUE(called("LackResLayer::show 2 true"));
  EXPECT_EQ(asked.size(), 1u);
  w.play.setuseInfoAttribute(DataContract::Gold, 1500);
  // Held, so that the new list cannot take the old one's address.
  first->retain();
  layer->onMenuRefreshFriend(nullptr);
  const bool replaced = pumpUntil([&] { return layer->friendList() != first; });
  // Released before the assertion, because a failing ASSERT returns from the test at once and
  // would leave the extra reference behind.
  first->release();
  ASSERT_TRUE(replaced);
  EXPECT_EQ(asked, (std::vector<uint32_t>{0, 2}));
  // 1500 less the price of 1000.
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 500);
  // The friend placed from the old list has left the lineup.
  EXPECT_EQ(slotOf(layer, kFern), -1);
}

TEST_F(FriendListTest, AnOpponentRowIsChosenByItsTouch) {
  std::vector<DataContract::UserInfo> opponents;
  // The two ranks lie on either side of the player's own 10, so one list shows both colours. They
  // are also added to the id, which keeps the rivals distinct.
  for (int rank : {3, 40}) {
    DataContract::UserInfo user = friendRow(kFern + static_cast<uint64_t>(rank), "Rival", 1, 20, 0).info();
    user.mutable_heroinfo()->set_ranking(static_cast<uint32_t>(rank));
    opponents.push_back(user);
  }
  w.play.m_userInfo.mutable_heroinfo()->set_ranking(10);
  // Starts with nobody chosen, so the 1 expected later can come from nothing but the touch.
  w.play.m_nSelectedOpponent = -1;
  // At a row height of 125 the two rows take 250 of the 400 available, so both have cells to look
  // up without scrolling.
  OpponentInfoView* view = OpponentInfoView::create(engine::Size(400, 400), opponents);
  ASSERT_NE(view, nullptr);
  running()->addChild(view);
  auto* higher = dynamic_cast<HumanInfoEntry*>(view->table()->cellAtIndex(0));
  auto* lower = dynamic_cast<HumanInfoEntry*>(view->table()->cellAtIndex(1));
  ASSERT_NE(higher, nullptr);
  ASSERT_NE(lower, nullptr);
  // Rank 3 stands above the player's 10: red; rank 40 below: green.
  EXPECT_EQ(dynamic_cast<engine::LabelTTF*>(higher->rightTextLabel())->getColor().r, 255);
  EXPECT_EQ(dynamic_cast<engine::LabelTTF*>(lower->rightTextLabel())->getColor().g, 204);
  view->tableCellTouched(view->table(), lower);
  EXPECT_EQ(w.play.m_nSelectedOpponent, 1);
  // Looked up afresh instead of reusing the earlier pointer, so the check holds even if the touch
  // made the table build new cells.
  auto* chosen = dynamic_cast<HumanInfoEntry*>(view->table()->cellAtIndex(1));
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(chosen->isTicked());
  w.play.m_nSelectedOpponent = -1;
}

// The friend fighter's tutorial starts on the screen itself: the dialog
// when the list comes, at the next touch the guide is marked finished and
// points at the first row's check box; ticking it there places the friend
// and points at the fight button. Not due, or with another guide running,
// nothing starts; outside the tutorial a check box does nothing.
TEST_F(FriendListTest, TheFriendFighterGuideLeadsFromTheCheckBoxToTheFightButton) {
  {
    coretest::RecordingGuide guide;
    // Must be set before open(), since the guide is started while the screen comes up and its list
    // arrives.
    guide.due = {1006};
    PrepareFightLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(guide.starts.size(), 1u);
    EXPECT_EQ(guide.starts[0].date.guideType, 1006);
    EXPECT_EQ(guide.starts[0].date.showKind, kGuideShowDialog);
    EXPECT_EQ(guide.starts[0].date.dialogTrigger, kGuideDialogTriggerFeature);
    EXPECT_EQ(guide.starts[0].parent, layer);
    // Showing the dialog does not count as finishing: the guide is marked finished by the step
    // action run below, before the friend has been placed.
    EXPECT_TRUE(guide.finished.empty());
    ASSERT_TRUE(guide.stepAction);
    guide.stepAction();
    EXPECT_EQ(guide.finished, std::vector<int>{1006});
    HumanInfoEntry* first = row(layer->friendList(), 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(guide.resets.size(), 1u);
    EXPECT_EQ(guide.resets[0].target, first->checkBox());
    EXPECT_EQ(guide.resets[0].date.showKind, kGuideShowArrow);
    // Copied out before the tick, so that the lookup afterwards does not depend on the old row
    // still being there.
    const uint64_t id = first->userInfo().heroinfo().id();
    first->onChecked(first->checkBox());
    EXPECT_NE(slotOf(layer, id), -1);
    ASSERT_NE(row(layer->friendList(), 0), nullptr);
    EXPECT_TRUE(row(layer->friendList(), 0)->isTicked());
    EXPECT_FALSE(row(layer->friendList(), 1)->isTicked());
    ASSERT_EQ(guide.resets.size(), 2u);
    // Ticking moves the arrow on under the same guide type, even though 1006 was already marked
    // finished one step earlier.
    EXPECT_EQ(guide.resets[1].target, layer->getFightItem());
    EXPECT_EQ(guide.resets[1].date.guideType, 1006);
  }
  struct Case {
    const char* what;
    std::vector<int> due;
    int running;
  };
  // Each case breaks one condition. In the first no guide is due and -1 stands for none running;
  // in the second 1006 is due but 1015 is already running.
  const Case cases[] = {{"not due", {}, -1}, {"another guide runs", {1006}, 1015}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new recorder for each case, so starts and resets begin empty and nothing carries over from
    // the case before.
    coretest::RecordingGuide guide;
    guide.due = c.due;
    guide.run(c.running);
    PrepareFightLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(guide.starts.empty());
    EXPECT_TRUE(guide.resets.empty());
    HumanInfoEntry* first = row(layer->friendList(), 0);
    ASSERT_NE(first, nullptr);
    // The same call that placed the friend above must leave both the lineup and the tick alone
    // here. Ordinary ticking goes through the row's touch instead.
    first->onChecked(first->checkBox());
    EXPECT_EQ(slotOf(layer, first->userInfo().heroinfo().id()), -1);
    EXPECT_FALSE(first->isTicked());
  }
}

// The arena's tutorial on the preparation screen: its arrow goes to the
// first offered opponent's check box; ticking it chooses that opponent and
// points at the challenge button.
TEST_F(FriendListTest, TheArenaGuideChoosesTheFirstOpponentByItsCheckBox) {
  coretest::RecordingGuide guide;
  // The guide is already under way at step 31. Opening the screen takes it to 32 and the tick to
  // 33, so both numbers checked below follow from this one.
  guide.run(1005, 31);
  // Emptied first, so that index 0 is sure to be the rival of rank 30 added next.
  w.play.m_opponents.Clear();
  for (int rank : {30, 35}) {
    DataContract::UserInfo* user = w.play.m_opponents.add_info();
    *user = friendRow(kFern + static_cast<uint64_t>(rank), "Rival", 1, 20, 0).info();
    user->mutable_heroinfo()->set_ranking(static_cast<uint32_t>(rank));
  }
  w.play.m_nSelectedOpponent = -1;
  // Does not go through open(), which asks for the normal battle type and waits for a friend list;
  // this screen is opened for BT_PVP and shows opponents.
  engine::Director::sharedDirector()->replaceScene(PrepareFightLayer::scene(DataContract::BT_PVP, -1));
  w.driver.frame();
  auto* layer = dynamic_cast<PrepareFightLayer*>(running()->getChildByTag(PrepareFightLayer::kTag));
  ASSERT_NE(layer, nullptr);
  OpponentInfoView* view = nullptr;
  // The opponent list is found by its type among the children of the panel with tag 3.
  for (engine::Node* child : layer->getChildByTag(3)->getChildren())
    if (auto* v = dynamic_cast<OpponentInfoView*>(child)) view = v;
  ASSERT_NE(view, nullptr);
  auto* first = dynamic_cast<HumanInfoEntry*>(view->table()->cellAtIndex(0));
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(guide.resets.size(), 1u);
  EXPECT_EQ(guide.resets[0].target, first->checkBox());
  EXPECT_EQ(guide.resets[0].date.showKind, kGuideShowArrow);
  EXPECT_EQ(guide.resets[0].date.step, 32);
  first->onChecked(first->checkBox());
  EXPECT_EQ(w.play.m_nSelectedOpponent, 0);
  auto* chosen = dynamic_cast<HumanInfoEntry*>(view->table()->cellAtIndex(0));
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(chosen->isTicked());
  ASSERT_EQ(guide.resets.size(), 2u);
  EXPECT_EQ(guide.resets[1].target, layer->getChallengeItem());
  EXPECT_EQ(guide.resets[1].date.step, 33);
  // A guide that was already running is moved along through resets; it must not be started a
  // second time.
  EXPECT_TRUE(guide.starts.empty());
  w.play.m_nSelectedOpponent = -1;
}

}  // namespace
