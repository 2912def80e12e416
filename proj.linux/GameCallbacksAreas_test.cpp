// The game callbacks over the areas' real screens: what an object's icon
// opens, the back button with the guide and the activity it came from,
// the pet sort choice, the status bar after a purchase and a player's
// lineup.
#include "GameCallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ActivityScreens.h"
#include "ConfigurableNode.h"
#include "CoreTestSupport.h"
#include "Dialog.h"
#include "GameQuonType.pb.h"
#include "GameResponder.h"
#include "Global.h"
#include "GuideManager.h"
#include "HintBox.h"
#include "LayoutSweepTestSupport.h"
#include "LoginScreens.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "PetScreens.h"
#include "SceneTestSupport.h"
#include "ScreenCalls.h"
#include "actions/ActionInstants.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"
#include "text/Label.h"

using namespace nettest;
using engine::Node;
using engine::Point;
using engine::Size;

namespace {

// Rows of the item, equipment and pet tables the routing cases name.
void loadObjects(coretest::CoreWorld& world) {
  using coretest::Row;
  const std::string longText(400, 'w');
  std::vector<Row> items = {
      {{0, "1001"},
       {1, "Herb"},
       {3, "Material"},
       {14, "GameMainLayer/GoldIco.png"},
       {16, "A herb."},
       {18, "2"},
       {25, "Forest"},
       {26, "0"},
       {27, "-1"}},
      {{0, "1002"},
       {1, "Scroll"},
       {3, "Book"},
       {14, "GameMainLayer/GoldIco.png"},
       {16, longText},
       {18, "9"},
       {26, "0"},
       {27, "-1"}},
      {{0, "1003"}, {1, "Sword piece"}, {16, "Part of a sword."}, {26, "16"}, {27, "20001"}},
      {{0, "1004"}, {1, "Wolf piece"}, {16, "Part of a wolf."}, {26, "16"}, {27, "50002"}},
      {{0, "1005"}, {1, "Odd piece"}, {16, "Part of nothing."}, {26, "16"}, {27, "-1"}},
  };
  world.tables.items = coretest::LoadRows<tables::ItemTable>(items, 28);
  world.tables.equips = coretest::LoadRows<tables::EquipTable>(
      {{{0, "20001"}, {1, "Sword"}, {12, "GameMainLayer/GoldIco.png"}, {16, "1"}, {25, "2"}}}, 30);
  world.tables.pets = coretest::LoadRows<tables::PetTable>({{{0, "50001"}, {1, "Wolf"}}}, 40);
}

class CallbacksTest : public ::testing::Test, protected coretest::RunningScene {
protected:
  CallbacksTest() : global(network) {
    Global::setShared(&global);
    screenCalls().clear();
    loadObjects(world);
  }
  ~CallbacksTest() override {
    GAME_CALLBACKS::setPendingAction(nullptr);
    GuideManager::GetSingletonPtr()->GuideEnd();
    ActivityMainLayer::m_sActivityType = -1;
    Global::setShared(nullptr);
  }
  bool called(const std::string& call) const {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }
  InfoDialog* dialog() const {
    return dynamic_cast<InfoDialog*>(driver.runningScene()->getChildByTag(InfoDialog::kTag));
  }
  // A tapped icon: a node whose tag is the object id.
  static Node* iconWithId(int64_t id) {
    Node* node = engine::Node::create();
    node->setTag(id);
    return node;
  }

  NetworkManager network;
  Global global;
  coretest::CoreWorld world;
};

// Which screen or dialog each kind of object opens when its icon is tapped.
TEST_F(CallbacksTest, TheInfoDialogRoutesEachObjectKind) {
  struct Case {
    const char* name;
    int64_t id;
    std::vector<std::string> calls;
    const char* layout;  // the dialog's layout; null: no dialog
    const char* hint;    // a hint instead; null: none
  };
  const std::vector<Case> cases = {
      {"pet",
       50001,
       {"PetLineupLayer::createWithPetTypeId 50001 0 2", "PetLineupLayer::resetTouchPriority"},
       nullptr,
       nullptr},
      {"equipment", 20001, {"EquipInfoLayer::create 0"}, nullptr, nullptr},
      {"equipment without a row", 20002, {}, nullptr, nullptr},
      {"item", 1001, {}, "QibaoTower/itemDes.xml", nullptr},
      {"item with a long description", 1002, {}, "QibaoTower/itemDes2.xml", nullptr},
      {"fragment of equipment", 1003, {"EquipInfoLayer::create 0"}, nullptr, nullptr},
      {"fragment of a pet",
       1004,
       {"PetLineupLayer::createWithPetTypeId 50002 0 2", "PetLineupLayer::resetTouchPriority"},
       nullptr,
       nullptr},
      {"fragment of nothing", 1005, {}, nullptr, "Part of nothing."},
      {"item without a row", 9999, {}, nullptr, nullptr},
      // Beyond 32 bits: not read as the pet 705032705 its low bits name.
      {"id beyond 32 bits", 5000000001LL, {}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screenCalls().clear();
    HintBox::destroySelf();
    GAME_CALLBACKS::shared()->onObjectClicked(iconWithId(c.id));
    EXPECT_EQ(screenCalls(), c.calls);
    if (c.layout) {
      ASSERT_NE(dialog(), nullptr);
      EXPECT_EQ(dialog()->getZOrder(), InfoDialog::kZOrder);
      EXPECT_EQ(dialog()->getObjectId(), c.id);
      auto* layout = dynamic_cast<ConfigurableNode*>(dialog()->getLayoutNode());
      ASSERT_NE(layout, nullptr);
      EXPECT_EQ(layout->getLayoutFile(), c.layout);
    } else {
      EXPECT_EQ(dialog(), nullptr);
    }
    if (c.hint) {
      ASSERT_NE(HintBox::current(), nullptr);
      EXPECT_EQ(HintBox::current()->getHint(), c.hint);
    }
    if (Node* d = dialog()) d->removeFromParent();
    driver.frame();
  }
}

TEST_F(CallbacksTest, TheBackButtonPopsOrReplacesByWhereThePlayerCameFrom) {
  struct Case {
    const char* name;
    bool pushed;
    int returnToTask;
    int activityType;
    const char* screen;  // null: popped
    int activityAfter;
  };
  const std::vector<Case> cases = {
      {"pushed, from the task list", true, 1, 11, nullptr, 11},
      {"from the task list", false, 1, 11, "TaskLayer::scene", -1},
      {"from the tower activity", false, 0, 11, "QibaoTowerLayer::scene", 11},
      {"anywhere else", false, 0, -1, "GameMainLayer::scene", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver.director()->replaceScene(engine::Scene::create());
    driver.frame();
    if (c.pushed) {
      driver.director()->pushScene(engine::Scene::create());
      driver.frame();
    }
    const size_t scenes = driver.director()->getSceneCount();
    screenCalls().clear();
    global.m_nReturnToTask = c.returnToTask;
    ActivityMainLayer::m_sActivityType = c.activityType;
    GuideManager::GetSingletonPtr()->startGuide(1022);
    GAME_CALLBACKS::shared()->onBtnPopScene(nullptr);
    driver.frame();
    EXPECT_EQ(GuideManager::GetSingletonPtr()->getCurGuideType(), -1);
    if (c.screen) {
      EXPECT_TRUE(called(c.screen));
      EXPECT_EQ(driver.director()->getSceneCount(), scenes);
    } else {
      EXPECT_TRUE(screenCalls().empty());
      EXPECT_EQ(driver.director()->getSceneCount(), scenes - 1);
    }
    EXPECT_EQ(ActivityMainLayer::m_sActivityType, c.activityAfter);
  }
}

TEST_F(CallbacksTest, KickedOffGoesBackToLoadingAndTheFilterOpensTheSortChoice) {
  global.m_bNetErrorShown = true;
  GAME_CALLBACKS::shared()->beKicked(nullptr);
  EXPECT_TRUE(called("LoadingLayer::scene"));
  EXPECT_FALSE(global.m_bNetErrorShown);
  driver.frame();

  engine::MenuItemImage* filter =
      engine::MenuItemImage::create("GameMainLayer/GoldIco.png", "GameMainLayer/GoldIco.png");
  filter->retain();  // the test's button, across frames
  filter->setScale(2);
  GAME_CALLBACKS::shared()->onBtnFilterPet(filter);
  PetSortLayer* sort = nullptr;
  for (Node* child : driver.runningScene()->getChildren())
    if (auto* s = dynamic_cast<PetSortLayer*>(child)) sort = s;
  ASSERT_NE(sort, nullptr);
  EXPECT_EQ(sort->getZOrder(), 101);
  EXPECT_EQ(sort->getAnchorItem(), filter);
  EXPECT_EQ(sort->getButtonSize(), Size(64, 64));
  EXPECT_EQ(sort->getDelegate(), nullptr);  // the loading layer sorts nothing
  EXPECT_FALSE(sort->isEvolution());

  // Over the evolution screen the choice reports to it, in evolution mode.
  engine::Scene* evolution = engine::Scene::create();
  PetEvolutionLayer* screen = PetEvolutionLayer::create();
  evolution->addChild(screen, 0, 2);
  driver.director()->replaceScene(evolution);
  driver.frame();
  GAME_CALLBACKS::shared()->onBtnFilterPet(filter);
  ASSERT_EQ(driver.runningScene(), evolution);
  sort = nullptr;
  for (Node* child : evolution->getChildren())
    if (auto* s = dynamic_cast<PetSortLayer*>(child)) sort = s;
  ASSERT_NE(sort, nullptr);
  EXPECT_EQ(sort->getDelegate(), static_cast<PetSortDelegate*>(screen));
  EXPECT_TRUE(sort->isEvolution());

  screenCalls().clear();
  GAME_CALLBACKS::shared()->showLackRes(filter);  // tag -1
  filter->setTag(11);
  GAME_CALLBACKS::shared()->showLackRes(filter);
  EXPECT_TRUE(called("LackResDialog::Show 11 true"));
  filter->release();
}

// What the test's Game server answers and was asked.
struct ApServer {
  DataContract::ErrorCodes error = DataContract::ERR_OK;
  uint32_t count = 0;
  std::vector<uint64_t> detailIds;
  std::vector<std::string> detailNames;
};

class ApGame : public GameResponder {
public:
  explicit ApGame(ApServer* state) {
    auto purchase = [state] {
      DataContract::BuyAPMsg r;
      r.set_error(state->error);
      r.set_diamond(70);
      r.set_binddiamond(5);
      r.set_actionpoint(120);
      r.set_count(state->count);
      return r;
    };
    Answer("BuyActionPoints", purchase);
    Answer("UpdateActionPointsInfo", purchase);
    auto details = [state] {
      DataContract::UserInfoMsg r;
      r.set_error(state->error);
      r.mutable_info()->mutable_heroinfo()->set_name("Other");
      FillRequiredDefaults(r);
      return r;
    };
    Answer("GetUserDetailInfo",
           [state, details](const DataContract::__RPC_Game_GetUserDetailInfo_ARG_uint64_uuid__& arg) {
             state->detailIds.push_back(arg.uuid());
             return details();
           });
    Answer("GetUserDetailInfoByName",
           [state, details](const DataContract::__RPC_Game_GetUserDetailInfoByName_ARG_string_name__& arg) {
             state->detailNames.push_back(arg.name());
             return details();
           });
  }
};

// A Game server over real sockets on 127.0.0.1 and the client's Game
// requester in Global.
class ServerCallbacksTest : public CallbacksTest {
protected:
  ServerCallbacksTest() : server(serverClock.AsClock()) {
    server.OnPeerConnected([this](const std::string&, Connection* c) {
      if (c) peers.push_back(std::make_unique<StubProxy<ApGame>>(c, server, &state));
    });
    server.Bind("Game", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "Simple");
    // The client side is Global's own network manager, which the proxy uses.
    network.Connect("Login&Game", server.GetSocket("Game")->GetLastEndpoint(), ZMQ_DEALER, false, "Simple");
    global.m_pServerProxy = std::make_unique<MyServerProxy>(network.GetSocket("Login&Game")->GetConnection(), global);
    // The replies counted are the calls' own: the lineup they open reads
    // the pet and equipment lists besides.
    network.RegisterRecievedCallback([this](bool reply, const char*, const char* method) {
      const std::string name = method ? method : "";
      if (reply && name != "GetAllPetsInfo" && name != "GetEquipmentList") ++replies;
    });
    global.showErrorHint = [this](int code) { errors.push_back(code); };
    world.heroAttr(DataContract::ActionPoints, 3);
    world.heroAttr(DataContract::BindedDiamond, 10);
    world.heroAttr(DataContract::Diamond, 100);
  }
  ~ServerCallbacksTest() override {
    global.m_pServerProxy.reset();
    peers.clear();
  }
  // Until `count` replies in all reached their handlers.
  void answer(int count) {
    EXPECT_TRUE(PumpUntil(network, [&] {
      server.Run();
      return replies >= count;
    }));
  }

  SteppedClock serverClock;
  NetworkManager server;
  ApServer state;
  std::vector<std::unique_ptr<StubProxy<ApGame>>> peers;
  int replies = 0;
  std::vector<int> errors;
};

TEST_F(ServerCallbacksTest, APurchaseSetsTheValuesAndRunsThePendingAction) {
  CharInfoLayer* bar = CharInfoLayer::create();
  scene->addChild(bar);
  int ran = 0;
  GAME_CALLBACKS::setPendingAction(engine::CallFunc::create([&ran] { ++ran; }));
  GAME_CALLBACKS::shared()->buyAP(nullptr);
  answer(1);
  driver.frame();
  EXPECT_FLOAT_EQ(world.heroValue(DataContract::ActionPoints), 120);
  EXPECT_FLOAT_EQ(world.heroValue(DataContract::BindedDiamond), 5);
  EXPECT_FLOAT_EQ(world.heroValue(DataContract::Diamond), 70);
  EXPECT_STREQ(bar->valueLabel(CharInfoLayer::kAp)->getString(), "120");  // the bar was refreshed
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(GAME_CALLBACKS::s_pFunc, nullptr);

  // A refused purchase changes nothing and keeps the action.
  state.error = DataContract::ERR_NOT_ENOUGH_DIAMOND;
  GAME_CALLBACKS::setPendingAction(engine::CallFunc::create([&ran] { ++ran; }));
  GAME_CALLBACKS::shared()->buyAP(nullptr);
  answer(2);
  driver.frame();
  EXPECT_EQ(errors, std::vector<int>{DataContract::ERR_NOT_ENOUGH_DIAMOND});
  EXPECT_FLOAT_EQ(world.heroValue(DataContract::ActionPoints), 120);
  EXPECT_EQ(ran, 1);
  EXPECT_NE(GAME_CALLBACKS::s_pFunc, nullptr);
}

TEST_F(ServerCallbacksTest, PlayerDetailsKeepTheIdsSixtyFourBitsAndOpenTheLineup) {
  const int64_t id = 0x100000002LL;  // 2 in its low 32 bits
  Node* from = engine::Node::create();
  scene->addChild(from);
  showPlayerInfo(id, from);
  answer(1);
  EXPECT_EQ(state.detailIds, std::vector<uint64_t>{0x100000002ULL});
  EXPECT_EQ(lastPlayerInfoReply().info().heroinfo().name(), "Other");
  EXPECT_TRUE(called("PetLineupLayer::create 0 1"));
  EXPECT_FALSE(called("PetLineupLayer::resetTouchPriority"));

  screenCalls().clear();
  showPlayerInfoByName("Other", from);
  answer(2);
  EXPECT_EQ(state.detailNames, std::vector<std::string>{"Other"});
  EXPECT_TRUE(called("PetLineupLayer::create 0 1"));
  EXPECT_TRUE(called("PetLineupLayer::resetTouchPriority"));
  PetLineupLayer* lineup = nullptr;
  for (Node* child : driver.runningScene()->getChildren())
    if (auto* l = dynamic_cast<PetLineupLayer*>(child)) lineup = l;
  ASSERT_NE(lineup, nullptr);
  EXPECT_EQ(lineup->getZOrder(), 10000);
  EXPECT_EQ(lineup->m_pReturnTo, from);

  screenCalls().clear();
  state.error = DataContract::ERR_ITEM_DO_NOT_EXIST;
  showPlayerInfo(id, from);
  answer(3);
  EXPECT_EQ(errors, std::vector<int>{DataContract::ERR_ITEM_DO_NOT_EXIST});
  EXPECT_TRUE(screenCalls().empty());
}

}  // namespace
