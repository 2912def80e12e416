#include "GameCallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "CoreTestSupport.h"
#include "Dialog.h"
#include "GameQuonType.pb.h"
#include "GameResponder.h"
#include "Global.h"
#include "HintBox.h"
#include "LayoutSweepTestSupport.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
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

TEST_F(CallbacksTest, TheDescriptionDialogShowsTheTextsAndClosesByItsButton) {
  InfoDialog::ShowInfoDialog(1001, nullptr);
  ASSERT_NE(dialog(), nullptr);
  auto* layout = static_cast<ConfigurableNode*>(dialog()->getLayoutNode());
  Node* bg = layout->getByName("mainBg");
  std::vector<engine::LabelTTF*> labels;
  for (Node* child : bg->getChildren())
    if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) labels.push_back(label);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_STREQ(labels[0]->getString(), "Herb");
  EXPECT_EQ(labels[0]->getFontSize(), 30);
  const engine::Color3B purple{233, 106, 248};  // quality 2
  EXPECT_EQ(labels[0]->getTextDefinition().m_fontFillColor, purple);
  EXPECT_STREQ(labels[1]->getString(), "Material");
  EXPECT_STREQ(labels[2]->getString(), "A herb.");
  EXPECT_EQ(labels[2]->getFontSize(), 16);
  // Each text stands 5 points below the one before.
  EXPECT_FLOAT_EQ(labels[1]->boundingBox().getMaxY(), labels[0]->boundingBox().getMinY() - 5);
  EXPECT_FLOAT_EQ(labels[2]->boundingBox().getMaxY(), labels[1]->boundingBox().getMinY() - 5);

  // A second dialog replaces the first.
  InfoDialog* first = dialog();
  InfoDialog::ShowInfoDialog(1001, nullptr);
  EXPECT_NE(dialog(), first);
  int dialogs = 0;
  for (Node* child : driver.runningScene()->getChildren()) dialogs += dynamic_cast<InfoDialog*>(child) != nullptr;
  EXPECT_EQ(dialogs, 1);

  driver.frame();
  auto* close = static_cast<ConfigurableNode*>(dialog()->getLayoutNode())->getByName<engine::MenuItem>("closeItem");
  const Size size = close->getContentSize();
  driver.tap(close->convertToWorldSpace(Point(size.width / 2, size.height / 2)));
  driver.frame();
  EXPECT_EQ(dialog(), nullptr);
}

// The description dialog's file is package data: with any one of its
// controls missing the dialog opens without it or not at all (the lookup
// logs the miss); nothing aborts.
TEST_F(CallbacksTest, ADescriptionFileLackingAControlOpensOrIsRefused) {
  const std::vector<std::string> raised =
      layoutsweep::withEachControlMissing("QibaoTower/itemDes.xml", [&](const std::string&) {
        InfoDialog::ShowInfoDialog(1001, nullptr);
        driver.frame();
        if (InfoDialog* shown = dialog()) shown->removeFromParent();
      });
  EXPECT_EQ(raised, std::vector<std::string>{});
}

TEST_F(CallbacksTest, NameHintsAndProfessionHints) {
  world.dictionary = {{1014, "%s from %s"}, {2165, "Class: "}, {2168, "Mage"}};
  struct Case {
    void (GAME_CALLBACKS::*handler)(engine::Object*);
    int64_t tag;
    const char* hint;  // null: none
  };
  const std::vector<Case> cases = {
      {&GAME_CALLBACKS::onItemImageClicked, 1001, "Herb"},
      {&GAME_CALLBACKS::onItemImageClicked, 20001, "Sword"},
      {&GAME_CALLBACKS::onItemImageClicked, 50001, "Wolf"},
      {&GAME_CALLBACKS::onItemImageClicked, 7777, nullptr},
      {&GAME_CALLBACKS::OnItemImageClickedEnabledTips, 1001, "Herb from Forest"},
      {&GAME_CALLBACKS::onProfessionIconClicked, 2, "Class: Mage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    HintBox::destroySelf();
    (GAME_CALLBACKS::shared()->*c.handler)(iconWithId(c.tag));
    if (!c.hint) {
      EXPECT_EQ(HintBox::current(), nullptr);
      continue;
    }
    ASSERT_NE(HintBox::current(), nullptr);
    EXPECT_EQ(HintBox::current()->getHint(), c.hint);
    EXPECT_EQ(HintBox::current()->getType(), HintBox::kTextGreen);
  }
}

TEST(BuyApPrice, ThePriceOfEachPurchaseOfTheDay) {
  struct Case {
    const char* prices;
    int count;
    const char* price;
  };
  const std::vector<Case> cases = {
      {"10;20;30;40;50", 0, "10"},
      {"10;20;30;40;50", 3, "40"},
      {"10;20;30;40;50", 4, "50"},
      {"10;20;30;40;50", 9, "50"},
      {"10", 5, "10"},
      {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(buyApPrice(c.prices, c.count), c.price) << c.prices << " " << c.count;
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

TEST_F(ServerCallbacksTest, TheBuyDialogQuotesTodaysPrice) {
  world.setConfig({{2015, "10;20;30;40;50"}, {2016, "60 points"}});
  world.dictionary = {{2114, "Spend %d diamonds for %s?"}};
  struct Case {
    uint32_t count;
    const char* text;
  };
  const std::vector<Case> cases = {{3, "Spend 40 diamonds for 60 points?"}, {9, "Spend 50 diamonds for 60 points?"}};
  int asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    state.count = c.count;
    Node* screen = engine::Node::create();
    scene->addChild(screen);
    addBuyApDialog(screen, nullptr, nullptr);
    answer(++asked);
    ASSERT_EQ(screen->getChildrenCount(), 1u);
    auto* dialog = dynamic_cast<Dialog*>(screen->getChildren()[0]);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getType(), Dialog::DT_CHOICE);
    std::string shown;
    std::function<void(Node*)> walk = [&](Node* n) {
      if (auto* label = dynamic_cast<engine::LabelTTF*>(n)) shown += label->getString();
      for (Node* child : n->getChildren()) walk(child);
    };
    walk(dialog->getPanel());
    EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
    screen->removeFromParent();
    driver.frame();
  }
}

// The screen that asked may be gone when the reply comes: it was held, and
// the dialog still goes onto it, not onto freed memory.
TEST_F(ServerCallbacksTest, TheAskingNodeIsHeldUntilTheReply) {
  world.setConfig({{2015, "10"}, {2016, "60"}});
  Node* screen = engine::Node::create();
  scene->addChild(screen);
  addBuyApDialog(screen, nullptr, nullptr);
  screen->removeFromParent();
  driver.frame();    // the pool would have freed it
  screen->retain();  // to look at it after the call has let it go
  answer(1);
  EXPECT_EQ(screen->getChildrenCount(), 1u);
  screen->release();
}

}  // namespace
