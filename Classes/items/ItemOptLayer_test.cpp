// The bag's item pop-up against the loopback server: the sale button held
// down sells one piece per repeat until none is left; a warned item asks
// first and, once a sale is confirmed, sells at once; composing a gem
// checks its count and the gold, then pays and adds the next gem; a sale or
// composition the server refuses shows the error and marks the bag and the
// user info stale; the count label hides at 1 and turns red at 0.
#include "ItemOptLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMenuStepper.h"
#include "Dialog.h"
#include "GuideTestSupport.h"
#include "HintBox.h"
#include "LackResLayer.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using tables::test::LoadRows;
using tables::test::Row;

constexpr int kRuby = 101;     // two compose into one big ruby for 500 gold
constexpr int kBigRuby = 102;  // not held at first
constexpr int kStone = 301;    // sells for 7 gold, no warning
constexpr int kVase = 302;     // sells for 40 gold, asks first

Row item(int id, int type, int group, int sell, int sellWarn, int cost, int reqCount, int next) {
  return {{0, std::to_string(id)},    {1, "item" + std::to_string(id)}, {2, std::to_string(type)},
          {5, std::to_string(sell)},  {6, std::to_string(sellWarn)},    {17, std::to_string(group)},
          {20, std::to_string(cost)}, {21, std::to_string(id)},         {22, std::to_string(reqCount)},
          {24, std::to_string(next)}};
}

class ItemOptTest : public ::testing::Test {
protected:
  ItemOptTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.play.initUseInfo(w.server.GetFixture().user);
    w.tables.items = LoadRows<tables::ItemTable>(
        {item(kRuby, 256, 6, 3, 0, 500, 2, kBigRuby), item(kBigRuby, 256, 6, 9, 0, 900, 2, -1),
         item(kStone, 1, 0, 7, 0, 0, 0, -1), item(kVase, 1, 0, 40, 1, 0, 0, -1)});
    w.dictionary = {{5066, "no %s left"}, {5062, "%s needs %d of %s"}, {5064, "not enough gold"}, {5075, "sell %s?"}};
    w.play.setuseInfoAttribute(DataContract::Gold, 1000);
    HintBox::destroySelf();
    w.server.GamePeer(0)->Answer("SellObject", [this](const DataContract::__RPC_Game_SellObject_ARG_ItemList_ids__& a) {
      for (const auto& sold : a.ids().items()) sales.push_back(static_cast<int>(sold.typeid_()));
      return refusal;
    });
    w.server.GamePeer(0)->Answer("CompositeDiamond",
                                 [this](const DataContract::__RPC_Game_CompositeDiamond_ARG_uint32_objId__& a) {
                                   composed.push_back(static_cast<int>(a.objid()));
                                   return refusal;
                                 });
  }
  ~ItemOptTest() override { HintBox::destroySelf(); }

  ItemOptLayer* open(int group, int id) {
    ItemOptLayer* popup = ItemOptLayer::create();
    popup->setItem(group, 0, id);
    w.scene->addChild(popup, ItemOptLayer::kZOrder, ItemOptLayer::kTag);
    w.driver.frames(10);  // the entrance
    return popup;
  }
  static engine::Point middle(engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2));
  }
  // A press of a stepper's button as the player makes it.
  void press(CMenuStepper* stepper) { w.driver.tap(middle(stepper->getPlusItem())); }
  Dialog* dialog() {
    for (engine::Node* child : w.scene->getChildren())
      if (auto* d = dynamic_cast<Dialog*>(child)) return d;
    return nullptr;
  }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : std::string(); }
  int gold() const { return w.play.getuseInfoAttribute(DataContract::Gold); }
  bool stale(DataContract::NetMask bit) const { return (w.global.m_state.netMask & (1u << bit)) != 0; }

  playtest::PlayServer w;
  std::vector<int> sales;
  std::vector<int> composed;
  std::vector<int> uses;
  DataContract::ErrorCodes refusal = DataContract::ERR_OK;
};

TEST_F(ItemOptTest, HoldingTheSaleButtonSellsOnePiecePerRepeatUntilNoneIsLeft) {
  w.bagItem(kStone, 3);
  ItemOptLayer* popup = open(0, kStone);
  ASSERT_NE(popup->saleStepper(), nullptr);
  EXPECT_EQ(popup->useButton(), nullptr) << "no use effect";
  EXPECT_EQ(popup->composeStepper(), nullptr);
  const int id = w.driver.touchBegin(middle(popup->saleStepper()->getPlusItem()));
  w.driver.runFor(1.5f, 0.01f);  // the first repeat after 0.5 s, then faster
  w.driver.touchEnd(id);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(sales, (std::vector<int>{kStone, kStone, kStone}));
  EXPECT_EQ(getItemCount(kStone), 0);
  EXPECT_EQ(gold(), 1000 + 3 * 7);
  EXPECT_EQ(popup->heldCount(), 0);
  EXPECT_EQ(hint(), "no item301 left") << "the repeats past the last piece";
  ASSERT_NE(popup->countLabel(), nullptr);
  EXPECT_TRUE(popup->countLabel()->isVisible());
  EXPECT_STREQ(popup->countLabel()->getString(), "0");
  EXPECT_EQ(popup->countLabel()->getColor().r, 255);
  EXPECT_EQ(popup->countLabel()->getColor().g, 65);
  EXPECT_TRUE(popup->isRunning()) << "the pop-up stays";
}

TEST_F(ItemOptTest, AWarnedItemAsksFirstThenSellsAtOnce) {
  w.bagItem(kVase, 3);
  ItemOptLayer* popup = open(0, kVase);
  EXPECT_EQ(popup->saleState(), kSaleAsk);
  press(popup->saleStepper());
  EXPECT_EQ(popup->saleState(), kSaleAsking);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_FALSE(popup->saleStepper()->isEnabled());
  popup->onMenuSaleItem(popup->saleStepper());  // a repeat while the question is open
  EXPECT_EQ(popup->saleState(), kSaleAsking);

  // Closing the question sells nothing and asks again next time.
  dialog()->onBtnClose(nullptr);
  w.driver.frames(10);
  EXPECT_EQ(popup->saleState(), kSaleAsk);
  EXPECT_TRUE(popup->saleStepper()->isEnabled());
  ASSERT_TRUE(w.settled());
  EXPECT_TRUE(sales.empty());

  press(popup->saleStepper());
  ASSERT_NE(dialog(), nullptr);
  dialog()->onBtnConfirm(nullptr);
  w.driver.frames(10);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(popup->saleState(), kSaleAtOnce);
  press(popup->saleStepper());
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(sales, (std::vector<int>{kVase, kVase}));
  EXPECT_EQ(getItemCount(kVase), 1);
  EXPECT_EQ(gold(), 1000 + 2 * 40);
  EXPECT_FALSE(popup->countLabel()->isVisible()) << "a count of 1 shows no label";
}

TEST_F(ItemOptTest, ComposingChecksCountAndGoldThenPaysAndAddsTheNextGem) {
  w.bagItem(kRuby, 1);
  ItemOptLayer* popup = open(6, kRuby);
  ASSERT_NE(popup->composeStepper(), nullptr);
  EXPECT_EQ(popup->useButton(), nullptr);
  press(popup->composeStepper());
  EXPECT_EQ(hint(), "item102 needs 2 of item101");

  w.play.m_bag.mutable_items(0)->set_count(5);
  popup->removeFromParent();
  popup = open(6, kRuby);
  w.play.setuseInfoAttribute(DataContract::Gold, 499);
  HintBox::destroySelf();
  press(popup->composeStepper());
  EXPECT_EQ(hint(), "not enough gold");
  ASSERT_TRUE(w.settled());
  EXPECT_TRUE(composed.empty());

  w.play.setuseInfoAttribute(DataContract::Gold, 1000);
  press(popup->composeStepper());
  press(popup->composeStepper());
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(composed, (std::vector<int>{kRuby, kRuby}));
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(getItemCount(kRuby), 1);
  EXPECT_EQ(getItemCount(kBigRuby), 2) << "a new bag entry, then one more";
  EXPECT_EQ(popup->heldCount(), 1);
  EXPECT_FALSE(stale(DataContract::MASK_USER_INFO));
}

// The gem composition guide's step on the pop-up: at step 32 the arrow moves
// to the compose button (step 33). The guide's overlay activates the item it
// points at itself, not through the stepper, so the item composes: one
// composition, the guide ended and marked finished, and afterwards the
// stepper composes as before. Another guide's step is left alone.
TEST_F(ItemOptTest, TheCompositionGuidePointsAtTheComposeButtonWhichComposesOnce) {
  coretest::RecordingGuide guide;
  w.bagItem(kRuby, 4);
  guide.run(1035, 32);
  ItemOptLayer* popup = open(6, kRuby);
  ASSERT_NE(popup->composeStepper(), nullptr);
  engine::MenuItem* compose = popup->composeStepper()->getPlusItem();
  ASSERT_EQ(guide.resets.size(), 1u);
  EXPECT_EQ(guide.resets[0].target, compose);
  EXPECT_EQ(guide.resets[0].date.step, 33);
  EXPECT_EQ(guide.resets[0].date.arrowDir, engine::Point(0, 1));
  compose->activate();  // as the overlay's touch filter does
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(composed, (std::vector<int>{kRuby}));
  EXPECT_EQ(getItemCount(kBigRuby), 1);
  EXPECT_EQ(guide.ended, 1);
  EXPECT_EQ(guide.finished, (std::vector<int>{1035}));
  press(popup->composeStepper());
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(composed, (std::vector<int>{kRuby, kRuby})) << "one composition per press after the guide";

  popup->removeFromParent();
  guide.run(1034, 32);
  open(6, kRuby);
  EXPECT_EQ(guide.resets.size(), 1u);
}

TEST_F(ItemOptTest, ARefusedSaleOrCompositionShowsTheErrorAndMarksTheCacheStale) {
  struct Case {
    const char* name;
    int group;
    int id;
    bool compose;
  } cases[] = {{"sale", 0, kStone, false}, {"composition", 6, kRuby, true}};
  w.bagItem(kStone, 2);
  w.bagItem(kRuby, 4);
  refusal = DataContract::ERR_ITEM_NOT_ENOUGH;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.global.m_state.netMask = 0;
    w.hints.clear();
    ItemOptLayer* popup = open(c.group, c.id);
    press(c.compose ? popup->composeStepper() : popup->saleStepper());
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(w.hints, (std::vector<int>{DataContract::ERR_ITEM_NOT_ENOUGH}));
    EXPECT_TRUE(stale(DataContract::MASK_BAG_INFO));
    EXPECT_TRUE(stale(DataContract::MASK_USER_INFO));
    popup->removeFromParent();
  }
}

// Counts the server sends in its unsigned 32-bit counters, up to the
// largest: the pop-up holds and shows them as sent, composes from them
// (sending the composition) and keeps the mirrored counts within 0 ..
// 2^32 - 1, the next gem's entry included.
TEST_F(ItemOptTest, CountsUpToTheLargestTheServerSendsAreHeldShownAndComposedFrom) {
  const struct {
    uint32_t held;
    uint32_t nextHeld;  // 0: no entry of the next gem
    bool composes;
    int64_t heldAfter;
    int64_t nextAfter;
  } cases[] = {{1, 0, false, 1, 0},
               {2, 0, true, 0, 1},
               {2147483647u, 5, true, 2147483645, 6},
               {2147483648u, 0, true, 2147483646, 1},
               {4294967295u, 4294967294u, true, 4294967293, 4294967295},
               {4294967295u, 4294967295u, true, 4294967293, 4294967295}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.held) + " held, " + std::to_string(c.nextHeld) + " of the next");
    w.play.m_bag.Clear();
    w.bagItem(kRuby, 1);
    w.play.m_bag.mutable_items(0)->set_count(c.held);
    if (c.nextHeld) {
      w.bagItem(kBigRuby, 1);
      w.play.m_bag.mutable_items(1)->set_count(c.nextHeld);
    }
    w.play.setuseInfoAttribute(DataContract::Gold, 1000);
    composed.clear();
    ItemOptLayer* popup = open(6, kRuby);
    EXPECT_EQ(popup->heldCount(), static_cast<int64_t>(c.held));
    ASSERT_NE(popup->countLabel(), nullptr);
    EXPECT_EQ(popup->countLabel()->getString(), std::to_string(c.held));
    press(popup->composeStepper());
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(composed, c.composes ? std::vector<int>{kRuby} : std::vector<int>{});
    EXPECT_EQ(bagHeld(kRuby), c.heldAfter);
    EXPECT_EQ(popup->heldCount(), c.heldAfter);
    EXPECT_EQ(bagHeld(kBigRuby), c.nextAfter);
    int nextEntries = 0;
    for (const auto& entry : w.play.m_bag.items()) nextEntries += static_cast<int>(entry.typeid_()) == kBigRuby;
    EXPECT_EQ(nextEntries, c.nextAfter > 0 ? 1 : 0);
    popup->removeFromParent();
  }
}

// The use reply, its whole effect. Taken: one piece goes from the bag and
// the pop-up, the use effects run (DeleteItem takes its count), each gain
// is added, and without gains a hint says so (with the name for group 3).
// Refused for a lacking object with a redirect: the redirect shows and the
// pop-up closes; refused otherwise: the error's hint. Refused changes
// nothing held.
TEST_F(ItemOptTest, TheUseReplyInAndItsEffectsOut) {
  constexpr int kTonic = 303;   // group 0; its use deletes two keys
  constexpr int kScroll = 310;  // group 3, says its name
  constexpr int kKey = 304;
  constexpr int kGem = 305;
  Row tonic = item(kTonic, 1, 0, 1, 0, 0, 0, -1);
  tonic[12] = "DeleteItem(304,2)";
  Row scroll = item(kScroll, 1, 3, 1, 0, 0, 0, -1);
  scroll[13] = "AddItem(1,1)";
  w.tables.items = LoadRows<tables::ItemTable>({tonic, scroll, item(kKey, 1, 0, 1, 0, 0, 0, -1)});
  w.tables.lackRes = LoadRows<tables::LackResRedirectTable>({{{0, "8212"}, {1, "ticket"}, {4, "1"}, {5, "0"}}});
  w.dictionary[5069] = "used";
  w.dictionary[5070] = "used: ";
  DataContract::ItemRecievedMsg reply;
  w.server.GamePeer(0)->Answer("UseObjectByTypeId",
                               [&](const DataContract::__RPC_Game_UseObjectByTypeId_ARG_uint32_type__& a) {
                                 uses.push_back(static_cast<int>(a.type()));
                                 return reply;
                               });
  const struct {
    const char* name;
    int id;
    int error;
    int gains;  // of kGem
    int64_t heldAfter;
    int64_t keysAfter;
    const char* hint;  // null: none
    bool redirect;     // the redirect dialog shows and the pop-up closes
    int errorHint;     // 0: none
  } cases[] = {
      {"taken with a gain", kTonic, 0, 4, 2, 3, nullptr, false, 0},
      {"taken without gains", kTonic, 0, 0, 2, 3, "used", false, 0},
      {"taken without gains, named", kScroll, 0, 0, 2, 5, "used: item310", false, 0},
      {"refused, lacking a redirected object", kTonic, 1000000 + 8212, 0, 3, 5, nullptr, true, 0},
      {"refused", kTonic, DataContract::ERR_ARGUMNET_ERROR, 0, 3, 5, nullptr, false, DataContract::ERR_ARGUMNET_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.play.m_bag.Clear();
    w.bagItem(c.id, 3);
    w.bagItem(kKey, 5);
    reply.Clear();
    reply.set_error(c.error);
    for (int g = 0; g < (c.gains ? 1 : 0); ++g) {
      auto* gain = reply.add_items();
      gain->set_objectid(kGem);
      gain->set_count(static_cast<uint32_t>(c.gains));
    }
    uses.clear();
    HintBox::destroySelf();
    ItemOptLayer* popup = open(c.id == kScroll ? 3 : 0, c.id);
    popup->retain();
    ASSERT_NE(popup->useButton(), nullptr);
    w.driver.tap(middle(popup->useButton()));
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(uses, std::vector<int>{c.id});
    EXPECT_EQ(bagHeld(c.id), c.heldAfter);
    EXPECT_EQ(bagHeld(kKey), c.keysAfter);
    EXPECT_EQ(bagHeld(kGem), c.gains);
    if (c.errorHint) {
      EXPECT_NE(HintBox::current(), nullptr) << "the error's hint";
    } else {
      EXPECT_EQ(hint(), c.hint ? c.hint : "");
    }
    auto* dialog = w.scene->getChildByTag(LackResDialog::kTag);
    EXPECT_EQ(dialog != nullptr, c.redirect);
    EXPECT_EQ(popup->getParent() == nullptr, c.redirect);
    if (!c.redirect) {
      EXPECT_EQ(popup->heldCount(), c.heldAfter);
    }
    if (dialog) dialog->removeFromParent();
    popup->removeFromParent();
    popup->release();
  }
}

}  // namespace
