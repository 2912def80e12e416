/*
 * Checks the dungeon panel and its prize dialog from the outside, through the controls, tags and
 * pictures they show. The first fixture works on local tables and a cached dungeon list, both of
 * which have to be filled before the world map opens and the panel or dialog is built on them. The
 * second one adds a Game server in the same process, so that a claim travels through a socket, is
 * recorded in a shared state and is answered from there. Its tests press a button through the
 * dialog's callback and then pump both ends until the effect of the reply can be seen.
 */
#include "DungeonInfoLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "CCProgerssBar.h"
#include "CampaignTestSupport.h"
#include "GuideTestSupport.h"
#include "MenuPanel.h"
#include "ConfigurableNode.h"
#include "GameQuonType.pb.h"
#include "GameResponder.h"
#include "LayoutSweepTestSupport.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace {

using campaigntest::CampaignScene;

class DungeonInfoLayerTest : public ::testing::Test, protected CampaignScene {
protected:
  // Dungeon 1's stages have 3, 2 and 1 groups: six stars at most.
  void listThreeStars(int taken = 0) {
    // One star per stage, so three of the six are earned in each test that uses this list.
    listDungeon(1, 2, {{101, 1, 1, 1}, {102, 1, 1, 1}, {103, 1, 1, 1}}).set_taken(taken);
  }
  // Goes through the map's own setCurrentDungeon, so the panel is filled the way the map fills it.
  // Null when no panel hangs under the tag.
  DungeonInfoLayer* openDungeon(WorldMapScene* scene) {
    scene->setCurrentDungeon(1);
    return dynamic_cast<DungeonInfoLayer*>(scene->getChildByTag(WorldMapScene::kDungeonInfoTag));
  }
  // Collects the nodes of type T depth first, a parent before its children and siblings in child
  // order, the root included. The tests that compare whole lists of tags rely on this order.
  template <class T>
  static std::vector<T*> all(engine::Node* root) {
    std::vector<T*> found;
    // A std::function and not a plain auto lambda, because the body has to call itself by name.
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
      if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
      for (engine::Node* child : n->getChildren()) walk(child);
    };
    walk(root);
    return found;
  }
  // Null when create refuses. The dialog goes under the same tag the map looks it up by, and the
  // frame runs in both cases.
  DungeonPrizeLayer* openPrize(int index) {
    DungeonPrizeLayer* dialog = DungeonPrizeLayer::create(1, 10, index);
    if (dialog) driver.runningScene()->addChild(dialog, 0, DungeonPrizeLayer::kTag);
    driver.frame();
    return dialog;
  }
  // An empty string for a node that is no sprite or has no texture, so a picture check on it fails
  // as a comparison and does not crash.
  static std::string pictureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getFile() : "";
  }
};

TEST_F(DungeonInfoLayerTest, TheHeaderCountsTheStarsAndThePrizesShareTheBar) {
  listThreeStars();
  DungeonInfoLayer* info = openDungeon(openWorldMap());
  ASSERT_NE(info, nullptr);
  bool header = false;
  // The label is found by its text, not by name or place: the dictionary text followed by the
  // stars earned and the stars possible.
  for (engine::LabelTTF* label : all<engine::LabelTTF>(info->getPanel()))
    if (std::string(label->getString()) == "text11061 3/6") header = true;
  EXPECT_TRUE(header);
  auto bars = all<CCProgerssBar>(info->getPanel());
  ASSERT_EQ(bars.size(), 1u);
  // Three of six stars fill the one bar to 3 / 6 = 0.5.
  EXPECT_FLOAT_EQ(bars[0]->getPercent(), 0.5f);
  auto menus = all<engine::Menu>(info->getPanel());
  // Icons are counted over all the menus in the panel, so the result does not depend on how many
  // menus hold them.
  size_t icons = 0;
  for (engine::Menu* menu : menus) icons += menu->getChildrenCount();
  EXPECT_EQ(icons, 3u);
  ASSERT_NE(info->getFirstPrizeIcon(), nullptr);
  EXPECT_EQ(info->getFirstPrizeIcon()->getTag(), 0);

  // Without a third prize two icons share the bar.
  world.tables.dungeons = campaigntest::LoadRows<tables::DungeonTable>(
      {campaigntest::dungeonRow(1, 1, {101, 102, 103}, 300, 200, {2, 4, -1})});
  // The table changed under an open panel. The update has to read it again and drop the old icons;
  // if they stayed, the count would be 3 + 2 = 5.
  info->updateInfo(1);
  icons = 0;
  for (engine::Menu* menu : all<engine::Menu>(info->getPanel())) icons += menu->getChildrenCount();
  EXPECT_EQ(icons, 2u);
}

// A prize icon carries the index of its star configuration, not its place
// among the icons shown: with the first configuration unused (-1) the icons
// are prizes 1 and 2, and the first one opens prize 1 (four stars), where
// place 0 would open the unused configuration, a prize that does not exist.
TEST_F(DungeonInfoLayerTest, PrizeIconsAreNumberedByTheirConfigurationEvenPastAnUnusedOne) {
  world.tables.dungeons = campaigntest::LoadRows<tables::DungeonTable>(
      {campaigntest::dungeonRow(1, 1, {101, 102, 103}, 300, 200, {-1, 4, 6})});
  listThreeStars();
  WorldMapScene* scene = openWorldMap();
  DungeonInfoLayer* info = openDungeon(scene);
  ASSERT_NE(info, nullptr);
  std::vector<int> tags;
  for (engine::Menu* menu : all<engine::Menu>(info->getPanel()))
    for (engine::Node* icon : menu->getChildren()) tags.push_back(static_cast<int>(icon->getTag()));
  EXPECT_EQ(tags, (std::vector<int>{1, 2}));
  ASSERT_NE(info->getFirstPrizeIcon(), nullptr);
  // The sender's tag alone says which prize to open, here 1. The dialog is then looked up on the
  // map scene, not inside the panel.
  info->ShowStarPrizeLayer(info->getFirstPrizeIcon());
  auto* dialog = dynamic_cast<DungeonPrizeLayer*>(scene->getChildByTag(DungeonPrizeLayer::kTag));
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->getClaimButton(), nullptr);
  // While a prize is locked, its claim button carries the stars needed as its tag: configuration 1
  // asks for 4 and only 3 are earned.
  EXPECT_EQ(dialog->getClaimButton()->getTag(), 4) << "locked: four stars needed, three earned";
  EXPECT_EQ(dialog->getPrizes().size(), 1u);
}

// The prize dialog's file is package data: with any one of its controls
// missing the dialog opens without it or, when the close button is gone,
// not at all (the player could not leave it); nothing aborts.
TEST_F(DungeonInfoLayerTest, APrizeFileLackingAControlOpensWithoutItOrNotAtAll) {
  listThreeStars();
  openWorldMap();
  // Names of the controls without which the dialog did not open.
  std::vector<std::string> refused;
  const std::vector<std::string> raised =
      layoutsweep::withEachControlMissing("gameStage/prize.xml", [&](const std::string& name) {
        // An opened dialog is removed before the next control is tried, so two dialogs never share
        // the tag.
        if (DungeonPrizeLayer* dialog = openPrize(0))
          dialog->removeFromParent();
        else
          refused.push_back(name);
      });
  EXPECT_EQ(raised, std::vector<std::string>{});
  // Exactly once for the close button and never for the claim button. Other names in the list are
  // not looked at.
  EXPECT_EQ(std::count(refused.begin(), refused.end(), "closeBtn"), 1);
  EXPECT_EQ(std::count(refused.begin(), refused.end(), "getBtn"), 0);
}

// The main task's teaser and story files likewise: without any one of
// their controls the teaser shows without it and the story opens without it,
// or not at all without its close button.
TEST_F(DungeonInfoLayerTest, TaskFilesLackingAControlShowWithoutItOrNotAtAll) {
  auto tasks = std::make_unique<tables::MainTaskTable>("", 0u);
  auto task = std::make_unique<tables::MainTaskTableRecord>();
  task->Id = 7;
  task->Name = "Onwards";
  task->DungeonId = 1;
  task->StageId = 104;  // still ahead of stage 103
  // The key 7 matches the record's Id and is the tag the sender carries below.
  tasks->records[7] = std::move(task);
  world.tables.mainTasks = std::move(tasks);
  listThreeStars();
  DungeonInfoLayer* info = openDungeon(openWorldMap());
  ASSERT_NE(info, nullptr);
  // Each update builds the teaser anew and so reads the file with the next control missing.
  EXPECT_EQ(
      layoutsweep::withEachControlMissing("task/mainTaskTitle.xml", [&](const std::string&) { info->updateInfo(1); }),
      std::vector<std::string>{});
  engine::Scene* scene = driver.runningScene();
  std::vector<std::string> refused;
  const std::vector<std::string> raised =
      layoutsweep::withEachControlMissing("task/story.xml", [&](const std::string& name) {
        // The story opens as a child of the scene, so an unchanged child count means that it was
        // refused.
        const size_t before = scene->getChildrenCount();
        engine::Node* sender = engine::Node::create();
        sender->setTag(7);
        info->showMainTaskInfo(sender);
        if (scene->getChildrenCount() == before)
          refused.push_back(name);
        else
          info->closeMainTaskInfo(nullptr);
        // Holds on both paths: a refused story leaves nothing behind, and a closed one is gone
        // from the scene at once.
        EXPECT_EQ(scene->getChildrenCount(), before) << name;
      });
  EXPECT_EQ(raised, std::vector<std::string>{});
  EXPECT_EQ(std::count(refused.begin(), refused.end(), "closeBtn"), 1);
}

// Filling the panel early builds it outside a scene; entering later must find that panel and not
// build a second one.
TEST_F(DungeonInfoLayerTest, APanelFilledBeforeItEntersIsNotTakenForRunning) {
  listThreeStars();
  openWorldMap();
  DungeonInfoLayer* info = DungeonInfoLayer::create();
  info->updateInfo(1);
  info->makeVisible();
  ASSERT_NE(info->getPanel(), nullptr);
  EXPECT_FALSE(info->isRunning()) << "not in a scene yet";
  // A weak handle gives nothing for a layer that is not running, so a panel wrongly marked as
  // running would be handed out here.
  EXPECT_EQ(engine::NodeHandle<DungeonInfoLayer>(info).get(), nullptr);
  engine::Node* panel = info->getPanel();
  driver.runningScene()->addChild(info);
  EXPECT_TRUE(info->isRunning());
  EXPECT_EQ(info->getPanel(), panel) << "entering keeps the panel it has";
  // A second build on entering would leave two children.
  EXPECT_EQ(info->getChildrenCount(), 1u);
  info->removeFromParent();
  EXPECT_FALSE(info->isRunning());
}

// Three stars are earned against thresholds of 2, 3 and 6: 3 >= 2 and 3 >= 3 can be claimed, 3 < 6
// is locked. A locked button stays enabled, since touching it tells the stars needed; only a taken
// prize disables it.
TEST_F(DungeonInfoLayerTest, APrizeIsLockedClaimableOrTaken) {
  struct Case {
    const char* name;
    int prize;
    int taken;
    bool enabled;
    const char* picture;  // of the claim button's normal image, or ""
  } cases[] = {
      {"three stars reach the first prize", 0, 0, true, "CommonRes/getaward.png"},
      {"exactly the threshold is enough", 1, 0, true, ""},
      {"six needed: locked", 2, 0, true, "CommonRes/getawardgrey.png"},
      {"taken", 0, 1, false, ""},
  };
  // The second prize needs 3 here.
  world.tables.dungeons = campaigntest::LoadRows<tables::DungeonTable>(
      {campaigntest::dungeonRow(1, 1, {101, 102, 103}, 300, 200, {2, 3, 6})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty list, so the taken mark of one case cannot reach the next.
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    listThreeStars(c.taken);
    openWorldMap();
    DungeonPrizeLayer* dialog = openPrize(c.prize);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getClaimButton(), nullptr);
    EXPECT_EQ(dialog->getClaimButton()->isEnabled(), c.enabled);
    // Cases with an empty picture check only the enabled state. The others search for a part of
    // the file name, so a folder in front of it does no harm.
    if (*c.picture) {
      EXPECT_NE(
          pictureOf(static_cast<engine::MenuItemImage*>(dialog->getClaimButton())->getNormalImage()).find(c.picture),
          std::string::npos);
    }
    EXPECT_EQ(dialog->getPrizes().size(), 1u);
  }
}

TEST_F(DungeonInfoLayerTest, TouchingALockedPrizeTellsTheStarsNeededAndClaimsNothing) {
  listThreeStars();
  openWorldMap();
  DungeonPrizeLayer* dialog = openPrize(2);
  ASSERT_NE(dialog, nullptr);
  engine::MenuItem* claim = dialog->getClaimButton();
  // A node's position is in its parent's space, so the parent converts it to the world.
  const engine::Point at = claim->getParent()->convertToWorldSpace(claim->getPosition());
  const int id = driver.touchBegin(at);
  // The hint is already there while the finger is down, before touchEnd.
  EXPECT_EQ(hint(), "text11064 6");
  driver.touchEnd(id);
  EXPECT_EQ(claim->getTag(), 6);
}

// What the test's Game server answers and was asked.
struct PrizeServer {
  // Sent back in each claim reply: 0 books the claim, the tests use 5 for a refusal.
  int claimError = 0;
  // Dungeon id and prize index of each claim, in order of arrival.
  std::vector<std::pair<uint32_t, int32_t>> claims;
  int listRequests = 0;
};

class PrizeGame : public GameResponder {
public:
  // The answers keep the bare pointer, so the state has to outlive this object.
  explicit PrizeGame(PrizeServer* state) {
    Answer("GetAllStarAward",
           [state](const DataContract::__RPC_Game_GetAllStarAward_ARG_uint32_dungeonId_int32_index__& arg) {
             // Recorded before the error is set, so a refused claim counts as asked too.
             state->claims.push_back({arg.dungeonid(), arg.index()});
             DataContract::ItemRecievedMsg r;
             r.set_error(state->claimError);
             auto* item = r.add_items();
             item->set_objectid(20001);
             item->set_count(1);
             return r;
           });
    Answer("GetDungeonInfo", [state](const DataContract::__RPC_Game_GetDungeonInfo_ARG_uint32_placeholder__&) {
      ++state->listRequests;
      DataContract::DungeonInfoMsg r;
      r.set_error(DataContract::ERR_OK);
      auto* d = r.add_info();
      d->set_id(1);
      d->set_laststage(2);
      // The list set up by the tests has taken 0; the 1 here is how a test can tell that the new
      // list has replaced it.
      d->set_taken(1);
      for (uint32_t id : {101u, 102u, 103u}) {
        auto* s = d->add_info();
        s->set_id(id);
        s->set_playedcnt(1);
        s->set_starcnt(1);
        s->set_totalplayed(1);
      }
      return r;
    });
  }
};

class PrizeClaimTest : public DungeonInfoLayerTest {
protected:
  PrizeClaimTest() : server(serverClock.AsClock()) {
    // Each connecting client gets a stub that answers from the shared state. A call without a
    // connection is skipped.
    server.OnPeerConnected([this](const std::string&, Connection* c) {
      if (c) peers.push_back(std::make_unique<nettest::StubProxy<PrizeGame>>(c, server, &state));
    });
    // The wildcard lets the system choose a free port. Connecting has to come after it, because
    // the endpoint is known only once the socket is bound.
    server.Bind("Game", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "Simple");
    network.Connect("Login&Game", server.GetSocket("Game")->GetLastEndpoint(), ZMQ_DEALER, false, "Simple");
    global.m_pServerProxy = std::make_unique<MyServerProxy>(network.GetSocket("Login&Game")->GetConnection(), global);
  }
  // Runs before the members and the base fixture are destroyed: the client's proxy goes while its
  // network still exists, and the stubs while the server and the state they refer to do.
  ~PrizeClaimTest() override {
    global.m_pServerProxy.reset();
    peers.clear();
  }
  // Both ends share one thread, so the server has to be run by hand before each look at the
  // condition.
  bool pumpUntil(const std::function<bool()>& done) {
    return nettest::PumpUntil(network, [&] {
      server.Run();
      return done();
    });
  }

  // The order of the members matters: the server is constructed from the clock, and the stubs,
  // declared last, refer to the server and the state and are destroyed first.
  nettest::SteppedClock serverClock;
  NetworkManager server;
  PrizeServer state;
  std::vector<std::unique_ptr<nettest::StubProxy<PrizeGame>>> peers;
};

TEST_F(PrizeClaimTest, AClaimDisablesTheButtonAndTheDungeonListComesAgain) {
  listThreeStars();
  WorldMapScene* scene = openWorldMap();
  openDungeon(scene);
  DungeonPrizeLayer* dialog = openPrize(0);
  ASSERT_NE(dialog, nullptr);
  dialog->OnConfigureableMenuCallFunction(dialog->getClaimButton());
  // The request count rises when the server is asked, before the client has the answer. Only the
  // taken mark in the cache shows that the new list has arrived.
  ASSERT_TRUE(pumpUntil([&] { return state.listRequests == 1 && dezi::dungeonInfoCache.info.info(0).taken() == 1; }));
  EXPECT_EQ(state.claims, (std::vector<std::pair<uint32_t, int32_t>>{{1, 0}}));
  EXPECT_FALSE(dialog->getClaimButton()->isEnabled());
}

TEST_F(PrizeClaimTest, ARefusedClaimKeepsTheButtonAndTheList) {
  state.claimError = 5;
  listThreeStars();
  openWorldMap();
  DungeonPrizeLayer* dialog = openPrize(0);
  ASSERT_NE(dialog, nullptr);
  dialog->OnConfigureableMenuCallFunction(dialog->getClaimButton());
  // The claim on record shows only that the server was asked; the hint shows that the refusal has
  // come back to the client.
  ASSERT_TRUE(pumpUntil([&] { return !state.claims.empty() && !hint().empty(); }));
  EXPECT_TRUE(dialog->getClaimButton()->isEnabled());
  EXPECT_EQ(state.listRequests, 0);
}

TEST_F(PrizeClaimTest, AReplyAfterTheDialogClosedDoesNotTouchIt) {
  listThreeStars();
  openWorldMap();
  DungeonPrizeLayer* dialog = openPrize(0);
  ASSERT_NE(dialog, nullptr);
  dialog->OnConfigureableMenuCallFunction(dialog->getClaimButton());
  dialog->removeFromParent();
  // Removal alone does not free the dialog; the frame does, so the reply really meets a dead
  // handle.
  driver.frame();  // freed
  // The list is still asked for: fetching it again does not depend on the dialog being open.
  ASSERT_TRUE(pumpUntil([&] { return state.listRequests == 1; }));
}

// Guide 9 goes from the first prize to the claim button, on to the close
// button whether the claim is booked or refused, and from there to the map
// menu's back button, where guide 11 takes over and the new-player guide is
// over.
TEST_F(PrizeClaimTest, GuideNineLeadsFromThePrizeToTheMapsBackButton) {
  for (const int claimError : {0, 5}) {
    SCOPED_TRACE(claimError);
    state.claimError = claimError;
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    listThreeStars();
    coretest::RecordingGuide guide;
    // Started before the map opens, so that the map and the panel find guide 9 on its first step.
    guide.run(kStarPrizeGuide, kStarPrizeGuideSteps[0]);
    WorldMapScene* scene = openWorldMap();
    guide.resets.clear();  // the map's own step on the first flag
    DungeonInfoLayer* info = openDungeon(scene);
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(guide.resets.empty());
    EXPECT_EQ(guide.resets.back().target, info->getFirstPrizeIcon());
    EXPECT_EQ(guide.current.step, kStarPrizeGuideSteps[1]);
    EXPECT_FLOAT_EQ(guide.current.arrowDir.y, -1);

    DungeonPrizeLayer* dialog = openPrize(0);
    ASSERT_NE(dialog, nullptr);
    // Opening the dialog moves the arrow by itself, without a press.
    EXPECT_EQ(guide.resets.back().target, dialog->getClaimButton());
    EXPECT_EQ(guide.current.step, kStarPrizeGuideSteps[2]);
    dialog->OnConfigureableMenuCallFunction(dialog->getClaimButton());
    // Reached with both errors, 0 and 5: a refusal must not leave the guide on the claim button.
    ASSERT_TRUE(pumpUntil([&] { return guide.current.step == kStarPrizeGuideSteps[3]; }));
    EXPECT_FLOAT_EQ(guide.current.arrowDir.x, -1);
    // The dialog has no getter for its close button, so it is taken from the guide's target.
    engine::Node* close = guide.resets.back().target;
    ASSERT_NE(close, nullptr);

    // The map menu's panel, as the feature screens' panels hold their
    // buttons.
    engine::Node* buttons = engine::Node::create();
    engine::Node* back = engine::Node::create();
    buttons->addChild(back, 0, kMenuPaneBack);
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(100, 400), buttons);
    scene->getChildByTag(WorldMapScene::kMapMenuTag)->addChild(view, 0, kMenuPaneScrollView);
    // The menu panel has to be in place by now, because closing looks up the back button in it as
    // the next target.
    dialog->OnConfigureableMenuCallFunction(close);
    EXPECT_EQ(guide.resets.back().target, back);
    EXPECT_EQ(guide.current.guideType, 11);
    EXPECT_EQ(guide.current.step, kStarPrizeGuideSteps[4]);
    EXPECT_EQ(guide.finished, std::vector<int>{kNewPlayerGuideEndBit});
  }
}

}  // namespace
