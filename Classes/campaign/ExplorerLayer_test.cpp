/*
 * Runs the exploration layer against a scripted server and checks what each reply does to the
 * layer, the dialog and the player's holdings. A test sets the server's state, opens a layer in
 * the running scene, presses a button or sends a touch, and pumps until the reply has been
 * handled. The responder reads the shared state when it answers, so a value must be set before the
 * request it is meant for. The animation fixture adds skeletons of known lengths, so that moments
 * in the animations can be checked against the clock.
 */
#include "ExplorerLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BattleService.h"
#include "CampaignTestSupport.h"
#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "DataContract2.pb.h"
#include "GameQuonType.pb.h"
#include "GameResponder.h"
#include "InstalledService.h"
#include "ObjectRules.h"
#include "SpineAnimation.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using campaigntest::LoadRows;

// The answers still to come and the counts of requests so far. The test and the responder work on
// the same instance, so a change between two requests shows in the next reply.
struct ExploreServer {
  int points = 3;
  int recover = 0;
  std::vector<std::pair<int, int>> items;  // what the next exploration finds
  int explorations = 0;
  int error = 0;
  int dataError = 0;  // the opening data's
  int dataRequests = 0;
};

// Both handlers keep the pointer to the state, not a copy of it, so the state must outlive this
// responder.
class ExploreGame : public GameResponder {
public:
  explicit ExploreGame(ExploreServer* s) {
    Answer("GetBumpintoBogyData", [s] {
      ++s->dataRequests;
      DataContract::BumpintoBogyDataMsg r;
      r.set_error(static_cast<DataContract::ErrorCodes>(s->dataError));
      r.set_bumpintobogypoint(s->points);
      r.set_recovertime(s->recover);
      return r;
    });
    Answer("BumpintoBogy", [s] {
      // Counted before the error is looked at, so a refused exploration counts as a request too.
      ++s->explorations;
      DataContract::BumpintoBogyBackMsg r;
      r.set_error(static_cast<DataContract::ErrorCodes>(s->error));
      // A refusal leaves before a point is spent. Its reply carries no points field, which reads
      // as 0.
      if (s->error) return r;
      s->points = std::max(0, s->points - 1);
      r.set_bumpintobogypoint(s->points);
      r.set_recovertime(s->recover);
      for (const auto& [id, count] : s->items) {
        auto* item = r.add_items();
        item->set_objectid(id);
        item->set_count(static_cast<uint32_t>(count));
      }
      return r;
    });
  }
};

// Lays down the rules that the tests calculate with: at most 5 points, 120 s for a point, and
// automatic exploring from level 40 or VIP 3.
class ExplorerTest : public ::testing::Test, protected campaigntest::ServedCampaignScene<ExploreGame, ExploreServer> {
protected:
  ExplorerTest() {
    // Row 1009: at most 5 points, one every 120 s, automatic from level 40 or VIP 3.
    world.tables.activities =
        LoadRows<tables::ActivityTable>({{{0, "1009"}, {11, "10"}, {13, "5"}, {17, "120"}, {19, "40"}, {21, "3"}}});
    // Object 20002 stands in both rows, so a lookup that took the last match would give 4 and
    // "Later" where 2 and "Moss" are expected.
    global.m_pExploreTable = LoadRows<tables::ExploreTable>({
        {{0, "2"}, {1, "20001;20002"}, {2, "Moss"}, {3, "face.png"}},
        {{0, "4"}, {1, "20002"}, {2, "Later"}},
    });
    world.setConfig({{7506, "2"}, {7507, "3"}, {7508, "1"}});
    // The two texts give the labels their form: 1 second left reads "0:1", and 3 of 5 points reads
    // "3/5".
    world.dictionary[5074] = "%d:%d";
    world.dictionary[5091] = "%d/%d";
    world.play.m_userInfo.mutable_heroinfo()->set_vip(0);
    world.heroAttr(DataContract::Gold, 0);
  }
  // The explore table hangs on the global object, so it is dropped here and does not reach the
  // next test.
  ~ExplorerTest() override { global.m_pExploreTable.reset(); }

  // Returns once the layer shows the server's points, or null when that does not happen. A new
  // layer starts at 0 points, so with state.points at 0 the wait would be met before any reply;
  // callers use a higher number.
  ExplorerLayer* open() {
    ExplorerLayer* layer = ExplorerLayer::create();
    if (!layer) return nullptr;
    driver.runningScene()->addChild(layer);
    driver.frame();
    if (!pumpUntil([&] { return layer->points() == state.points; })) return nullptr;
    return layer;
  }
  static std::string labelText(ExplorerLayer* layer, const char* name) {
    return layer->layout()->findControl<engine::LabelTTF>(name)->getString();
  }
  // Looks the dialog up afresh by its tag, because it may have closed since the last call; null
  // when none is open.
  ExplorAwardItemDialog* dialog() {
    return dynamic_cast<ExplorAwardItemDialog*>(driver.runningScene()->getChildByTag(ExplorAwardItemDialog::kTag));
  }
};

TEST_F(ExplorerTest, AnObjectOfNoGroupUsesRowOneAndTheFirstListingRowWins) {
  EXPECT_EQ(ExplorerLayer::getExplorTableId(20002), 2);
  // The table holds rows 2 and 4 only, so this 1 is the fallback and not a row that was found.
  EXPECT_EQ(ExplorerLayer::getExplorTableId(99999), 1);
}

TEST_F(ExplorerTest, ARecoveryTimeOfZeroShowsAsOneSecond) {
  state.recover = 0;
  ExplorerLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  // The server sent 0, which is raised to 1, so the count-down still has a tick left to run.
  EXPECT_EQ(layer->secondsToNextPoint(), 1);
  EXPECT_EQ(labelText(layer, "recoverTimeValue"), "0:1");
  EXPECT_EQ(labelText(layer, "countLeftValue"), "3/5");
  // The next tick brings a point and restarts at the row's 120 s.
  driver.frames(70, 1.0f / 60);
  // 70 frames of 1/60 s are about 1.17 s, enough for one tick of a second: the count-down runs
  // out, 3 points become 4, and the next wait is the full 120 s.
  EXPECT_EQ(layer->points(), 4);
  EXPECT_EQ(layer->secondsToNextPoint(), 120);
}

TEST_F(ExplorerTest, AResultWithGoldShowsOnlyBannersAndBooksEverything) {
  // The gold decides for the whole result: the moss beside it gets no dialog either, but must
  // still be booked.
  state.items = {{20001, 1}, {1, 500}};
  ExplorerLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  // The holdings are compared before and after, so the check does not depend on what the player
  // starts with.
  const int gold = getItemCount(1);
  const int moss = getItemCount(20001);
  layer->onExplore(layer->layout()->findControl("zhuangOnce"));
  EXPECT_EQ(layer->mode(), ExplorerLayer::kOnce);
  ASSERT_TRUE(pumpUntil([&] { return layer->mode() == ExplorerLayer::kIdle; }));
  EXPECT_EQ(dialog(), nullptr) << "banners only";
  EXPECT_EQ(getItemCount(1) - gold, 500);
  EXPECT_EQ(getItemCount(20001) - moss, 1);
  EXPECT_EQ(layer->points(), 2);
}

TEST_F(ExplorerTest, ASingleExplorationsDialogStaysUntilTouchedAndTheButtonsComeBackThen) {
  state.items = {{20002, 2}};
  ExplorerLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  engine::Node* once = layer->layout()->findControl("zhuangOnce");
  // Shown by hand first, so that the hidden button below can only be the layer's doing.
  once->setVisible(true);
  layer->onExplore(once);
  ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
  EXPECT_FALSE(once->isVisible());
  driver.frames(600, 1.0f / 60);
  ASSERT_NE(dialog(), nullptr) << "no automatic close for a single exploration";
  // Object 20002 is in rows 2 and 4; the dialog must use the lower row's name.
  EXPECT_EQ(std::string(dialog()->layout()->findControl<engine::LabelTTF>("interludeText")->getString()), "Moss");
  // The point is near the corner of the screen, since a touch need not hit a button to close the
  // dialog.
  const int id = driver.touchBegin(engine::Point(10, 10));
  driver.touchEnd(id);
  driver.frame();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_TRUE(once->isVisible());
}

TEST_F(ExplorerTest, AutomaticExploringNeedsItsLevelAndStopsWhenThePointsRunOutOrAReplyFails) {
  ExplorerLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  engine::Node* more = layer->layout()->findControl("zhuangMore");
  world.dictionary[7193] = "text7193";
  layer->onExplore(more);
  EXPECT_EQ(hint(), "text7193") << "level 30, VIP 0";
  EXPECT_EQ(layer->mode(), ExplorerLayer::kIdle);

  // VIP 3 alone is enough: the hero's level is still below the 40 that the row asks for.
  world.play.m_userInfo.mutable_heroinfo()->set_vip(3);
  state.items = {{20002, 1}};
  state.recover = 600;  // no point comes back while the test runs
  layer->onExplore(more);
  EXPECT_EQ(layer->mode(), ExplorerLayer::kAutomatic);
  // Every call is let through to its reply before the next frame, so the
  // interval's timer never races the loopback sockets.
  for (int n = 0; n < 600 && layer->mode() != ExplorerLayer::kIdle; ++n) {
    // At most 600 frames of 0.1 s, one minute of game time, so a layer that does not stop fails
    // the test instead of hanging it.
    driver.frame(0.1f);
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
  }
  EXPECT_EQ(layer->mode(), ExplorerLayer::kIdle);
  EXPECT_EQ(state.explorations, 3) << "one a point";
  EXPECT_EQ(layer->points(), 0);

  layer->removeFromParent();
  // The first run left the server at 0 points. Two are given back so that the new layer has
  // something to spend and open() has a number to wait for.
  state.points = 2;
  layer = open();
  ASSERT_NE(layer, nullptr);
  state.error = DataContract::ERR_UNKNOWN;
  layer->onExplore(layer->layout()->findControl("zhuangMore"));
  ASSERT_TRUE(pumpUntil([&] { return layer->mode() == ExplorerLayer::kIdle; }));
  // The failed reply's points read as 0, so a layer that took them would show 0 here and not 2.
  EXPECT_EQ(layer->points(), 2) << "a failure keeps the points shown";
}

// One exploration reply's whole effect, reply in, effects out: the points
// and the seconds to the next one (at least 1), the objects booked
// (experience through the hero's level, the rest counted), the hero's data
// marked stale only after a level gained, the pets marked stale, the cue
// cleared, and the mode back to idle; a refused exploration books nothing.
TEST_F(ExplorerTest, EachExplorationReplyBooksItsWholeEffect) {
  // Level l needs 100 x l experience.
  std::vector<campaigntest::Row> curve;
  // Levels 1 to 60 are in rows 10 to 69. Level 2, where each case starts, needs 200, hence the
  // cases with 199 and 200 experience on either side of it.
  for (int l = 1; l <= 60; ++l) curve.push_back({{0, std::to_string(9 + l)}, {1, std::to_string(100 * l)}});
  world.tables.curves = LoadRows<tables::CurveTable>(curve);
  world.tables.playerExp = LoadRows<tables::PlayerExpTable>({{{0, "1"}, {3, "10"}, {4, "1"}, {5, "0"}}});
  world.play.m_userInfo.mutable_heroinfo()->set_typeid_(1);
  world.heroAttr(DataContract::Exp, 0);
  world.setConfig({{7506, "2"}, {7507, "3"}, {7508, "1"}, {2017, "60"}});
  // The level-up screen books a level gained; here it only counts.
  int levelsShown = 0;
  // The callback holds a reference to the local counter, so it is taken off again at the end of
  // the test.
  world.play.onLevelUp = [&levelsShown](int, int gained) { levelsShown += gained; };
  coretest::CueCounts cues;
  // Every case opens with 3 points and 30 s. An accepted exploration leaves 3 - 1 = 2 points and
  // takes the reply's time; a refused one must leave both numbers as they were.
  struct Case {
    const char* name;
    int error;
    std::vector<std::pair<int, int>> items;
    int recover;
    // effects
    int points, seconds;
    int moss, exp;  // gained (experience that levels up goes to the level-up screen)
    int levels;
    bool userStale;
  } cases[] = {
      {"an item found", 0, {{20001, 2}}, 30, 2, 30, 2, 0, 0, false},
      {"experience short of a level", 0, {{3, 199}}, 30, 2, 30, 0, 199, 0, false},
      {"a recovery time of 0", 0, {{20001, 1}}, 0, 2, 1, 1, 0, 0, false},
      {"refused", DataContract::ERR_UNKNOWN, {{20001, 2}}, 30, 3, 30, 0, 0, 0, false},
      // Last: the hero's data it fetches again replaces the fixture's.
      {"experience for a level", 0, {{3, 200}}, 30, 2, 30, 0, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Level and experience are put back for each case, since an earlier one may have changed them
    // and 200 experience is a level only from level 2 at 0.
    world.play.m_userInfo.mutable_heroinfo()->set_level(2);
    world.play.setuseInfoAttribute(DataContract::Exp, 0);
    levelsShown = 0;
    state.points = 3;
    state.recover = 30;
    state.error = 0;
    ExplorerLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    // Set after the layer has opened, so the opening data is the same in every case and these
    // values reach the exploration's reply alone.
    state.items = c.items;
    state.recover = c.recover;
    state.error = c.error;
    // A cue is planted and the mask emptied before the tap, so what is found afterwards comes from
    // this reply.
    cues.counts[535] = 1;
    global.m_nCacheMask = 0;
    const int moss = getItemCount(20001);
    const int explored = state.explorations;
    engine::Node* once = layer->layout()->findControl("zhuangOnce");
    // The tap goes through the touch system, unlike the direct calls in other tests, so the button
    // has to be visible.
    once->setVisible(true);
    driver.tapMiddleOf(once);
    EXPECT_EQ(layer->mode(), ExplorerLayer::kOnce);
    ASSERT_TRUE(pumpUntil([&] { return layer->mode() == ExplorerLayer::kIdle; }));
    EXPECT_EQ(state.explorations, explored + 1);
    EXPECT_EQ(layer->points(), c.points);
    EXPECT_EQ(layer->secondsToNextPoint(), c.seconds);
    EXPECT_EQ(getItemCount(20001) - moss, c.moss);
    EXPECT_EQ(world.play.getuseInfoAttribute(DataContract::Exp), c.exp);
    EXPECT_EQ(levelsShown, c.levels);
    const bool booked = c.error == 0;
    EXPECT_EQ(((global.m_nCacheMask >> DataContract::MASK_USER_INFO) & 1u) != 0, c.userStale);
    EXPECT_EQ(((global.m_nCacheMask >> DataContract::MASK_ALL_PETS_INFO) & 1u) != 0, booked);
    // Asks whether the entry exists, not what it holds: a cleared cue must be gone from the map,
    // and a refused reply must leave it there.
    EXPECT_EQ(cues.counts.count(535), booked ? 0u : 1u);
    // A single exploration's dialog waits for a touch, so it would still be open in the next case.
    if (ExplorAwardItemDialog* d = dialog()) d->removeFromParent();
    layer->removeFromParent();
    driver.frame();
  }
  world.play.onLevelUp = nullptr;
}

// The opening data's reply, reply in, effects out: the points and the
// seconds to the next point taken (at least 1), the texts, the recovery
// time shown and counting only below the maximum (each side of it); a
// refused reply shows its hint and takes nothing.
TEST_F(ExplorerTest, EachDataReplyShowsItsWholeEffect) {
  struct Case {
    const char* name;
    int error, points, recover;
    // effects
    int shownPoints, seconds;
    std::string count;
    bool recovering;  // the recovery time shown and counting down
  } cases[] = {
      {"one below the maximum", 0, 4, 30, 4, 30, "4/5", true},
      {"at the maximum", 0, 5, 30, 5, 30, "5/5", false},
      {"a recovery time of 0", 0, 0, 0, 0, 1, "0/5", true},
      {"refused: as created", DataContract::ERR_UNKNOWN, 4, 30, 0, 1, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.dataError = c.error;
    state.points = c.points;
    state.recover = c.recover;
    // A hint left by an earlier case would pass for this one's.
    HintBox::destroySelf();
    const int asked = state.dataRequests;
    ExplorerLayer* layer = ExplorerLayer::create();
    ASSERT_NE(layer, nullptr);
    driver.runningScene()->addChild(layer);
    driver.frame();
    // open() does not fit here: a refused reply does not bring the points it waits for, and 0
    // points match at once. The request is awaited first and then its callback, since before the
    // request there may be nothing waiting.
    ASSERT_TRUE(pumpUntil([&] { return state.dataRequests == asked + 1; }));
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
    EXPECT_EQ(layer->points(), c.shownPoints);
    EXPECT_EQ(layer->secondsToNextPoint(), c.seconds);
    EXPECT_EQ(!hint().empty(), c.error != 0);
    if (c.error == 0) {
      EXPECT_EQ(labelText(layer, "countLeftValue"), c.count);
      EXPECT_EQ(layer->layout()->findControl("recoverTime")->isVisible(), c.recovering);
      // With 1 s left, the tick would bring a point and restart the wait, so the count-down is
      // checked only for longer times.
      if (c.seconds > 1) {
        driver.frames(70, 1.0f / 60);
        // About 1.17 s pass, one tick: 30 becomes 29 at 4 of 5 points and stays 30 at 5 of 5.
        EXPECT_EQ(layer->secondsToNextPoint(), c.recovering ? c.seconds - 1 : c.seconds);
      }
    }
    layer->removeFromParent();
    driver.frame();
  }
}

// The explorer's animations, with skeletons of known lengths: the figure
// comes in 0.5 s before the entrance cloud ends; an encounter's action plays
// after "default", once, and "wait" loops after it; automatic exploring
// plays the effect's "guodu" once before looping "ertai".
class ExplorerAnimationTest : public ExplorerTest {
protected:
  ExplorerAnimationTest() : searchPaths(engine::FileUtils::sharedFileUtils()->getSearchPaths()) {
    const std::string dir = driver.writablePath() + "skeletons/";
    std::filesystem::create_directories(dir + "actor");
    skeleton(dir, "yundong", {{"animation", 1.5f}});
    skeleton(dir, "effect_jiemian", {{"yitai", 1}, {"guodu", 0.8f}, {"ertai", 1}});
    engine::FileUtils::sharedFileUtils()->addSearchPath(dir);
    // Keeps the service that was installed before, which the destructor puts back together with
    // the search paths; both outlast a single test.
    previous = InstalledService<BattleService>::install(&figures);
    // Replaces the base fixture's table with one whose row 2 also names the action "attack" for
    // the encounter.
    global.m_pExploreTable = LoadRows<tables::ExploreTable>({{{0, "2"}, {1, "20001"}, {2, "Moss"}, {5, "attack"}}});
  }
  ~ExplorerAnimationTest() override {
    InstalledService<BattleService>::install(previous);
    engine::FileUtils::sharedFileUtils()->setSearchPaths(searchPaths);
  }
  // <name>.json with one bone and the animations, its atlas a copy of the
  // package figure's.
  static void skeleton(const std::string& dir, const std::string& name,
                       const std::vector<std::pair<std::string, float>>& animations) {
    std::ofstream json(dir + name + ".json");
    json << R"({"skeleton": {"x": 0, "y": 0, "width": 10, "height": 10}, "bones": [{"name": "root"}],)"
         << R"( "slots": [], "skins": [{"name": "default", "attachments": {}}], "animations": [)";
    for (size_t i = 0; i < animations.size(); ++i)
      json << (i ? ", " : "") << R"({"name": ")" << animations[i].first << R"(", "duration": )" << animations[i].second
           << "}";
    json << "]}";
    std::ifstream atlas(std::string(GAME_RESOURCES_DIR) + "actor/figure.atlas");
    std::ofstream(dir + "actor/" + name + ".atlas") << atlas.rdbuf();
  }
  static SpineAnimation* spine(engine::Node* node) {
    auto* protocol = dynamic_cast<SpineAnimationProtocol*>(node);
    return protocol ? protocol->GetSpineAnimation() : nullptr;
  }
  // Read again for every check, because the layer builds the effect anew when its mode changes and
  // an older pointer could be stale.
  SpineAnimation* effect(ExplorerLayer* layer) {
    engine::Node* holder = layer->layout()->findControl("effect");
    return holder && !holder->getChildren().empty() ? spine(holder->getChildren().front()) : nullptr;
  }
  static std::string playing(SpineAnimation* a) { return a ? a->getAnimationName() : "(none)"; }

  // The explorer is the package's generic figure ("default", "wait",
  // "attack" and the others).
  struct Figures : BattleService {
    // The figure's number is ignored: any explorer becomes the package's generic figure, whose
    // animations the tests know.
    engine::Node* createFigure(int) override {
      return SpineAnimation::create("figure.json", "actor/figure.atlas", nullptr);
    }
  } figures;
  BattleService* previous = nullptr;
  std::vector<std::string> searchPaths;
};

TEST_F(ExplorerAnimationTest, TheExplorerComesInHalfASecondBeforeTheCloudEnds) {
  ExplorerLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->figure(), nullptr);
  ASSERT_NE(layer->getChildByTag(ExplorerLayer::kCloudTag), nullptr) << "the cloud plays";
  // The three runs end at about 0.9, 1.1 and 1.6 s, on both sides of the figure's entrance at 1.5
  // - 0.5 = 1.0 s and past the cloud's end at 1.5 s.
  driver.runFor(0.9f);
  EXPECT_FALSE(layer->figure()->isVisible()) << "1.5-s cloud: not before 1.0 s";
  driver.runFor(0.2f);
  EXPECT_TRUE(layer->figure()->isVisible());
  driver.runFor(0.5f);
  EXPECT_EQ(layer->getChildByTag(ExplorerLayer::kCloudTag), nullptr) << "the cloud goes when it ends";
  EXPECT_FLOAT_EQ(layer->figure()->getPositionX(), 210);
}

TEST_F(ExplorerAnimationTest, AnEncountersActionPlaysOnceBetweenDefaultAndWait) {
  state.items = {{20001, 1}};
  ExplorerLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  SpineAnimation* figure = spine(layer->figure());
  ASSERT_NE(figure, nullptr);
  // The length is read from the skeleton, so the wait below follows the figure's file and not a
  // fixed number.
  const float attack = figure->getAnimationLength("attack");
  ASSERT_GT(attack, 0);
  layer->onExplore(layer->layout()->findControl("zhuangOnce"));
  ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
  driver.frame();
  EXPECT_EQ(playing(figure), "default");
  driver.runFor(0.15f);
  EXPECT_EQ(playing(figure), "attack");
  driver.runFor(attack);
  EXPECT_EQ(playing(figure), "wait");
  ASSERT_NE(figure->getCurrent(0), nullptr);
  EXPECT_TRUE(figure->getCurrent(0)->loop);
}

TEST_F(ExplorerAnimationTest, AutomaticExploringLeadsInWithGuoduBeforeErtai) {
  world.play.m_userInfo.mutable_heroinfo()->set_vip(3);
  state.recover = 600;
  ExplorerLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(playing(effect(layer)), "yitai");
  layer->onExplore(layer->layout()->findControl("zhuangMore"));
  ASSERT_EQ(layer->mode(), ExplorerLayer::kAutomatic);
  EXPECT_EQ(playing(effect(layer)), "guodu");
  // "guodu" lasts 0.8 s, so 0.9 s is just past its end.
  driver.runFor(0.9f);
  EXPECT_EQ(playing(effect(layer)), "ertai");
}

}  // namespace
