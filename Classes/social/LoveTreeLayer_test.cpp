// The love tree's replies against the loopback server with scripted
// answers, each stated by its whole effect: a watering (the kettle, the
// counters, the watering and gift cues, the temporary blocker), a picked
// gift (the objects booked by range, the banners, the gift leaving the tree,
// the gift cue), a divorce (the marriage cleared, the friends read again)
// and their refusals; the kettle and side checks that send nothing.
#include "LoveTreeLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "BlockingLayer.h"
#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "DictionaryText.h"
#include "HintBox.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "ScreenCalls.h"
#include "SocialService.h"
#include "SocialServices.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kKettle = 8102;
constexpr int kWateringCue = 532, kGiftCue = 533;

DataContract::KeyValue gift(int slot, int kind) {
  DataContract::KeyValue g;
  g.set_id(slot);
  g.set_value(kind);
  return g;
}

// The item-gained banners on a scene: the plain sprites it holds.
size_t banners(engine::Node* scene) {
  size_t n = 0;
  for (engine::Node* child : scene->getChildren()) n += typeid(*child) == typeid(engine::Sprite);
  return n;
}

class LoveTreeTest : public ::testing::Test {
protected:
  LoveTreeTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    setDictionaryLookup([](int id) { return "#" + std::to_string(id) + " %d"; });
    installSocialServices();
    // Six slots: 0-2 the husband's, 3-5 the wife's; value 2 is advanced.
    w.setConfig({{7200, "10"}, {7201, "6"}, {7204, "2"}, {7210, ""}});
    DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
    hero.set_id(7);
    hero.set_avatarid(2);  // a husband
    hero.set_partner(1003);
    tree.set_error(DataContract::ERR_OK);
    // The loopback world's tree carries every field the record requires.
    *tree.mutable_data() = w.server.GetFixture().social.loveTree;
    tree.mutable_data()->clear_giftdata();
    tree.mutable_data()->set_waterprogress(3);
    tree.mutable_data()->set_husbandintimacy(20);
    tree.mutable_data()->set_wifeintimacy(30);
    *tree.mutable_data()->add_giftdata() = gift(0, 1);
    *tree.mutable_data()->add_giftdata() = gift(1, 2);
    *tree.mutable_data()->add_giftdata() = gift(2, 1);
    *tree.mutable_data()->add_giftdata() = gift(4, 1);
    GameService* game = w.server.GamePeer(0);
    game->Answer("GetLoveTreeData", [this] { return tree; });
    game->Answer("WateringLoveTree", [this] {
      ++waterings;
      return watered;
    });
    game->Answer("PickLoveTreeGift",
                 [this](const DataContract::__RPC_Game_PickLoveTreeGift_ARG_int32_placeholder__& a) {
                   picked.push_back(a.placeholder());
                   return pickReply;
                 });
    panel = LoveTreeLayer::create();
    panel->setContentSize(engine::Size(800, 500));
    w.scene->addChild(panel);
    w.driver.frame();
    EXPECT_TRUE(w.settled());
    w.driver.runFor(1.5f);  // the gifts grow in
  }
  ~LoveTreeTest() override {
    installSocialService(nullptr);
    setDictionaryLookup(nullptr);
  }

  std::string label(const char* name) {
    auto* l = panel->tree()->findControl<engine::LabelTTF>(name);
    return l ? l->string() : "";
  }
  void holdKettles(int n) {
    w.play.m_bag.Clear();
    if (n > 0) w.bagItem(kKettle, n);
  }
  engine::Layer* blocker() { return w.scene->getTemporaryBlockingLayer(); }

  playtest::PlayServer w;
  DataContract::LoveTreeDataMsg tree;
  DataContract::LoveTreeDataMsg watered;
  DataContract::ItemRecievedMsg pickReply;
  int waterings = 0;
  std::vector<int> picked;
  LoveTreeLayer* panel = nullptr;
};

TEST_F(LoveTreeTest, AWateringReplyTakesAKettleRefreshesTheTreeAndMovesTheCues) {
  const struct Case {
    const char* name;
    DataContract::ErrorCodes error;
    int progress;      // the reply's watering progress
    int kettlesAfter;  // of 2
    int intimacy;      // shown after; -1 as before
    bool wateringCue;  // cue 532 still pending
    int giftCue;       // cue 533's count after
  } cases[] = {
      {"watered", DataContract::ERR_OK, 4, 1, 21, false, 0},
      {"watered ripe: the tree starts again with its gifts", DataContract::ERR_OK, 0, 1, 21, false, 1},
      {"refused: the panel stays as it was", DataContract::ERR_MARRY_SINGLE, 4, 2, -1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    coretest::CueCounts cues;
    cues.counts[kWateringCue] = 1;
    holdKettles(2);
    w.hints.clear();
    waterings = 0;
    watered = tree;
    watered.set_error(c.error);
    watered.mutable_data()->set_waterprogress(c.progress);
    watered.mutable_data()->set_husbandintimacy(21);
    watered.mutable_data()->set_wifeintimacy(31);
    const int intimacyBefore = panel->intimacy();
    const std::string kettlesBefore = label("left_watering");
    BlockingLayerHelper::addTemporaryBlockingLayer();
    ASSERT_NE(blocker(), nullptr);
    panel->onWater(nullptr);
    ASSERT_TRUE(w.settled());
    const bool ok = c.error == DataContract::ERR_OK;
    EXPECT_EQ(waterings, 1);
    EXPECT_EQ(getItemCount(kKettle), c.kettlesAfter);
    EXPECT_EQ(panel->intimacy(), c.intimacy < 0 ? intimacyBefore : c.intimacy);
    EXPECT_EQ(cues.counts.count(kWateringCue) > 0, c.wateringCue);
    EXPECT_EQ(cues.CensusCueNum(kGiftCue, -1), c.giftCue);
    EXPECT_EQ(blocker(), nullptr);
    EXPECT_EQ(w.hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    // The kettles left, counted again after a watering.
    EXPECT_EQ(label("left_watering"), ok ? "#7192 " + std::to_string(c.kettlesAfter) : kettlesBefore);
    EXPECT_TRUE(w.global.m_state.netMask == 0);
    panel->removeChildByTag(LoveTreeLayer::kWateringAnimationTag, true);
  }
  // Without a kettle nothing is sent: the lack-of-resource dialog opens.
  holdKettles(0);
  waterings = 0;
  screenCalls().clear();
  panel->onWater(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(waterings, 0);
  EXPECT_EQ(std::count(screenCalls().begin(), screenCalls().end(), "LackResDialog::Show 8102 true"), 1);
}

TEST_F(LoveTreeTest, APickedGiftBooksItsObjectsByRangeAndLeavesTheTree) {
  ASSERT_EQ(panel->gifts().size(), 4u);
  const struct Case {
    const char* name;
    int slot;
    DataContract::ErrorCodes error;
    std::vector<std::pair<int32_t, uint32_t>> objects;
    int counted;  // the bag's count of object 19999 after
    bool equipmentStale, petsStale;
    size_t banners;
  } cases[] = {
      {"refused", 1, DataContract::ERR_ITEM_DO_NOT_EXIST, {{kKettle, 2}, {19999, 1}}, 0, false, false, 0},
      {"items up to the last item id", 1, DataContract::ERR_OK, {{kKettle, 2}, {19999, 1}}, 1, false, false, 2},
      {"equipment from the first to the last id", 0, DataContract::ERR_OK, {{20000, 1}, {49999, 1}}, 0, true, false, 2},
      {"a pet and an empty entry", 2, DataContract::ERR_OK, {{50000, 1}, {-1, 5}}, 0, false, true, 1},
  };
  coretest::CueCounts cues;
  cues.counts[kGiftCue] = 5;
  int giftCue = 5;
  std::vector<int> slotsLeft = {0, 1, 2, 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.play.m_bag.Clear();
    w.hints.clear();
    w.global.m_state.netMask = 0;
    picked.clear();
    pickReply.Clear();
    pickReply.set_error(c.error);
    for (const auto& [id, count] : c.objects) {
      DataContract::KeyCountPair* o = pickReply.add_items();
      o->set_objectid(id);
      o->set_count(count);
    }
    const size_t bannersBefore = banners(w.scene);
    engine::Node* item = panel->tree()->findControl("giftItem" + std::to_string(c.slot));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible());
    panel->PickLoveTreeGift(item);
    EXPECT_NE(blocker(), nullptr);  // while the answer is on its way
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(picked, std::vector<int>{c.slot});
    EXPECT_EQ(blocker(), nullptr);
    const bool ok = c.error == DataContract::ERR_OK;
    EXPECT_EQ(w.hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    if (ok) {
      giftCue -= 1;
      slotsLeft.erase(std::find(slotsLeft.begin(), slotsLeft.end(), c.slot));
    }
    EXPECT_EQ(getItemCount(kKettle), ok && c.objects[0].first == kKettle ? 2 : 0);
    EXPECT_EQ(getItemCount(19999), c.counted);
    EXPECT_EQ(w.play.m_bag.items_size(), ok && c.counted ? 2 : 0);  // no equipment or pet among the items
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_EQUIP_LIST), c.equipmentStale);
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO), c.petsStale);
    EXPECT_EQ(banners(w.scene) - bannersBefore, c.banners);
    EXPECT_EQ(cues.CensusCueNum(kGiftCue, -1), giftCue);
    EXPECT_EQ(item->isVisible(), !ok);
    std::vector<int> slots;
    for (const DataContract::KeyValue& g : panel->gifts()) slots.push_back(g.id());
    EXPECT_EQ(slots, slotsLeft);
  }
  // The wife's gift is not the husband's to pick: nothing is sent.
  picked.clear();
  engine::Node* hers = panel->tree()->findControl("giftItem4");
  ASSERT_NE(hers, nullptr);
  panel->PickLoveTreeGift(hers);
  ASSERT_TRUE(w.settled());
  EXPECT_TRUE(picked.empty());
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "#7168 %d");
  EXPECT_EQ(blocker(), nullptr);
}

// The tree read again (on entry and on the server's stale mark): the
// gifts the reply holds replace the shown ones, only the new ones grow in,
// the intimacy bar and labels follow the couple's smaller share (full from
// 120 on), the counters are counted again; a refusal keeps the panel.
TEST_F(LoveTreeTest, TheTreesReadReplyRedrawsTheGiftsTheIntimacyAndTheCounters) {
  const struct Case {
    const char* name;
    DataContract::ErrorCodes error;
    std::vector<std::pair<int, int>> gifts;  // slot, kind
    int husband, wife;
    int progress;
    std::vector<int> shown;  // slots shown after
    std::vector<int> grown;  // of them, the ones growing in
    float fraction;          // the bar after
  } cases[] = {
      {"read: two gifts go, one comes",
       DataContract::ERR_OK,
       {{0, 1}, {4, 1}, {5, 2}},
       119,
       125,
       7,
       {0, 4, 5},
       {5},
       119.0f / 120},
      {"refused: the panel as it was", DataContract::ERR_NOT_OPEN, {{1, 1}}, 10, 10, 1, {0, 4, 5}, {}, 119.0f / 120},
      {"read: the wife's smaller share, the bar full past 120",
       DataContract::ERR_OK,
       {{0, 1}, {4, 1}, {5, 2}},
       130,
       121,
       12,
       {0, 4, 5},
       {},
       1.0f},
  };
  holdKettles(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.hints.clear();
    tree.set_error(c.error);
    tree.mutable_data()->clear_giftdata();
    for (const auto& [slot, kind] : c.gifts) *tree.mutable_data()->add_giftdata() = gift(slot, kind);
    tree.mutable_data()->set_husbandintimacy(c.husband);
    tree.mutable_data()->set_wifeintimacy(c.wife);
    tree.mutable_data()->set_waterprogress(c.progress);
    const std::string intimacyBefore = label("intimacyCountLabel");
    panel->refreshLoveTreeByServerData(false);
    ASSERT_TRUE(w.settled());
    w.driver.frame();
    const bool ok = c.error == DataContract::ERR_OK;
    EXPECT_EQ(w.hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    std::vector<int> shown, grown, held;
    for (int slot = 0; slot < 6; ++slot) {
      engine::Node* item = panel->tree()->findControl("giftItem" + std::to_string(slot));
      ASSERT_NE(item, nullptr);
      if (!item->isVisible()) continue;
      shown.push_back(slot);
      if (item->getScale() < 1) grown.push_back(slot);
    }
    for (const DataContract::KeyValue& g : panel->gifts()) held.push_back(g.id());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(grown, c.grown);
    EXPECT_EQ(held, c.shown);
    EXPECT_FLOAT_EQ(panel->shownFraction(), c.fraction);
    const int couple = std::min(c.husband, c.wife);
    EXPECT_EQ(label("intimacyCountLabel"), ok ? "#5084 " + std::to_string(couple) : intimacyBefore);
    if (ok) {
      EXPECT_EQ(panel->intimacy(), couple);
      EXPECT_EQ(label("husbandintimacyLabel"), "#7164 " + std::to_string(c.husband));
      EXPECT_EQ(label("wifeintimacyLabel"), "#7165 " + std::to_string(c.wife));
      EXPECT_EQ(label("left_watering"), "#7192 3");
    }
    w.driver.runFor(1.5f);  // the new gifts grown in
  }
}

// A divorce answered: the hero's partner and ring go with their presence,
// the friend list is marked stale and read again at once; refused, the
// marriage and the caches stay and nothing more is asked.
TEST_F(LoveTreeTest, ADivorceClearsTheMarriageAndReadsTheFriendsAgainARefusalKeepsIt) {
  const struct Case {
    const char* name;
    DataContract::ErrorCodes answer;
  } cases[] = {{"refused", DataContract::ERR_INVALID_MESSAGE}, {"divorced", DataContract::ERR_OK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
    hero.set_partner(1003);
    hero.set_ringtype(3);
    w.hints.clear();
    w.global.m_state.netMask = 0;
    const DataContract::ErrorCodes answer = c.answer;
    w.server.GamePeer(0)->Answer("Divorce", [answer] { return answer; });
    const size_t before = w.server.Calls().size();
    panel->onDoDivorce(nullptr);
    ASSERT_TRUE(w.settled());
    // The calls after the divorce, the server clock's left out.
    std::vector<std::string> asked;
    for (size_t i = before; i < w.server.Calls().size(); ++i)
      if (w.server.Calls()[i] != "Game 1002") asked.push_back(w.server.Calls()[i]);
    const bool ok = c.answer == DataContract::ERR_OK;
    EXPECT_EQ(asked, ok ? (std::vector<std::string>{"Game 1079", "Game 1003"}) : std::vector<std::string>{"Game 1079"});
    EXPECT_EQ(hero.has_partner(), !ok);
    EXPECT_EQ(hero.has_ringtype(), !ok);
    EXPECT_EQ(w.hints, ok ? std::vector<int>{} : std::vector<int>{c.answer});
    // The friend list read again is fresh; nothing else goes stale.
    EXPECT_EQ(w.global.m_state.netMask, 0u);
  }
}

}  // namespace
