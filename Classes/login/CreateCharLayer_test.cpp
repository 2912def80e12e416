// The character-creation screen: random names from the name table, the
// figure choice, the name rules, and the road from the create button through
// CreateNewCharacter (answered by the loopback server over real sockets) and
// the archives to the hub.
#include "CreateCharLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "CGamePlay.h"
#include "ConfigTables.h"
#include "AreaLinks.h"
#include "LoginScreens.h"
#include "ObjectRules.h"
#include "ScreenCalls.h"
#include "base/Random.h"
#include "base/UserDefault.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/EditBox.h"

namespace {

using tables::test::LoadRows;
using tables::test::Row;

// Rows 0-4 exist; row 0 counts 5 first names, row 1 counts 7 male second
// names (so draws of 5 and 6 name rows that do not exist), row 2 counts 0
// female second names.
std::unique_ptr<tables::RandomName> nameTable(const std::string& femaleCount = "0") {
  std::vector<Row> rows;
  const char* notes[] = {"5", "7", "", "", ""};
  for (int i = 0; i < 5; ++i) {
    std::string note = i == 2 ? femaleCount : notes[i];
    rows.push_back({{0, std::to_string(i)},
                    {1, note},
                    {2, "F" + std::to_string(i)},
                    {3, "M" + std::to_string(i)},
                    {4, "W" + std::to_string(i)}});
  }
  return LoadRows<tables::RandomName>(rows);
}

TEST(RandomNamePart, DrawsARowOrGivesAnEmptyPart) {
  const auto table = nameTable();
  struct Case {
    int countRow;
    long draw;
    const char* part;
  } cases[] = {
      {0, 7, "F2"},                 // 7 modulo 5
      {0, 4, "F4"}, {1, 10, "M3"},  // 10 modulo 7
      {1, 5, ""},                   // a drawn id without a row
      {1, 13, ""},  {2, 3, ""},     // a count of 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(randomNamePart(table.get(), c.countRow, c.draw), c.part) << c.countRow << " " << c.draw;
  EXPECT_EQ(randomNamePart(nameTable("none").get(), 2, 3), "");  // no number
  EXPECT_EQ(randomNamePart(nameTable("-2").get(), 2, 3), "");
  EXPECT_EQ(randomNamePart(nameTable("2").get(), 2, 3), "W1");
  EXPECT_EQ(randomNamePart(nullptr, 0, 3), "");
}

class CreateCharScreen : public accounttest::AccountWorld {
protected:
  CreateCharScreen() {
    global.m_pRandomName = nameTable("4");
    global.m_strServerName = "Loopback";
  }
  ~CreateCharScreen() override { areaLinks().guide()->setGuideOff(false); }

  // The loading scene's three children, then the creation screen.
  CreateCharLayer* open() {
    scene->addChild(engine::Node::create(), -1, 0);
    scene->addChild(engine::Node::create(), 0, 1);
    scene->addChild(engine::Node::create(), 1, 2);
    EXPECT_EQ(CreateCharLayer::scene(), scene);
    driver.frame();
    return dynamic_cast<CreateCharLayer*>(scene->getChildByTag(2));
  }
  static engine::MenuItem* item(CreateCharLayer* layer, int tag) {
    engine::Node* menu = layer->getChildByTag(CreateCharLayer::kFigureMenuTag);
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
  }
  // A tap on the middle of a node, as a finger would make it.
  void tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Rect box = node->boundingBoxInWorld();
    driver.tap(engine::Point(box.getMidX(), box.getMidY()));
  }
};

TEST_F(CreateCharScreen, TakesThePlaceOfTheLoginScreenAndTheLogo) {
  setState(45);
  CreateCharLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(global.m_nScreenId, 1003);
  EXPECT_NE(scene->getChildByTag(0), nullptr);  // the scrolling background stays
  EXPECT_EQ(scene->getChildByTag(1), nullptr);
  EXPECT_EQ(state(), 0);
  ASSERT_NE(layer->nameBox(), nullptr);
  EXPECT_EQ(layer->nameBox()->getTag(), CreateCharLayer::kNameBoxTag);
  EXPECT_EQ(layer->nameBox()->getPlaceHolder(), text(1009));
  // A female figure is shown with its race text and a female name.
  const int index = layer->selectedIndex();
  EXPECT_EQ(layer->descLabel()->getString(), text(2075 + index / 2));
  const std::string name = layer->nameBox()->getText();
  ASSERT_EQ(name.size(), 4u) << name;
  EXPECT_EQ(name[0], 'F');
  EXPECT_EQ(name[2], 'W');
  ASSERT_NE(layer->largeFigure(), nullptr);
  EXPECT_FLOAT_EQ(layer->largeFigure()->getScaleY() * layer->largeFigure()->getContentSize().height, 640);

  // Back: the enter-game screen takes tag 2 again.
  tap(layer->getChildByTag(CreateCharLayer::kBackButtonTag));
  EXPECT_NE(dynamic_cast<LoginOKLayer*>(scene->getChildByTag(2)), nullptr);
  EXPECT_EQ(global.m_nScreenId, 1015);
}

TEST_F(CreateCharScreen, TheFirstFigureIsAlwaysAFemaleOne) {
  std::set<int> shown;
  for (long seed = 1; seed <= 30; ++seed) {
    engine::seedRandom48(seed);
    CreateCharLayer* layer = CreateCharLayer::create();
    scene->addChild(layer);
    driver.frame();
    shown.insert(layer->selectedIndex());
    layer->removeFromParent();
  }
  EXPECT_EQ(shown, (std::set<int>{1, 3, 5}));
}

TEST_F(CreateCharScreen, ChoosingAFigure) {
  CreateCharLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  const int first = layer->selectedIndex();
  const int otherFemale = first == 1 ? 3 : 1;
  const int male = first - 1;
  engine::Texture2D* firstPicture = layer->largeFigure()->getTexture();

  // The same figure again: nothing moves.
  layer->nameBox()->setText("Kept");
  tap(item(layer, first));
  EXPECT_EQ(layer->selectedIndex(), first);
  EXPECT_TRUE(engine::TestDriver::runningActions(layer->largeFigure()).empty());

  // Another female figure keeps the name; the figure slides out and back
  // with the new picture and race text.
  tap(item(layer, otherFemale));
  EXPECT_EQ(layer->selectedIndex(), otherFemale);
  EXPECT_STREQ(layer->nameBox()->getText(), "Kept");
  EXPECT_TRUE(item(layer, otherFemale)->isSelected());
  EXPECT_FALSE(item(layer, first)->isSelected());
  driver.runFor(0.5f);
  EXPECT_NE(layer->largeFigure()->getTexture(), firstPicture);
  EXPECT_TRUE(layer->descLabel()->isVisible());
  EXPECT_EQ(layer->descLabel()->getString(), text(2075 + otherFemale / 2));

  // A male figure rolls a male name (never one of the figure left behind).
  for (long seed = 1; seed <= 10; ++seed) {
    engine::seedRandom48(seed);
    tap(item(layer, male));
    EXPECT_EQ(layer->selectedIndex(), male);
    const std::string name = layer->nameBox()->getText();
    EXPECT_EQ(name.find('W'), std::string::npos) << name;
    tap(item(layer, otherFemale));
    EXPECT_EQ(std::string(layer->nameBox()->getText()).find('M'), std::string::npos);
  }
  // The dice rolls again.
  layer->nameBox()->setText("");
  tap(item(layer, CreateCharLayer::kDiceButtonTag));
  EXPECT_EQ(layer->nameBox()->getText()[0], 'F');
}

TEST_F(CreateCharScreen, NamesTheServerNeverSees) {
  tables.strFilter = LoadRows<tables::StrFilterTable>({{{0, "1"}, {1, "bad"}, {2, "2"}, {3, "1"}}});
  struct Case {
    const char* name;
    int hint;  // 0: sent
  } cases[] = {
      {"", 1008},
      {"\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b\xe4\xba\x94\xe5\x85\xad", 0},  // six Chinese: 12
      {"\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b\xe4\xba\x94\xe5\x85\xad\xe4\xb8\x83", 6038},  // seven: 14
      {"abcdefghijkl", 0},
      {"abcdefghijklm", 6038},
      {"xxbadxx", 6150},
  };
  for (const Case& c : cases) {
    setState(0);
    HintBox::destroySelf();
    CreateCharLayer* layer = CreateCharLayer::create();
    scene->addChild(layer);
    driver.frame();
    layer->nameBox()->setText(c.name);
    tap(item(layer, CreateCharLayer::kCreateButtonTag));
    if (c.hint) {
      EXPECT_EQ(hint(), text(c.hint)) << c.name;
      EXPECT_EQ(state(), 0) << c.name;
    } else {
      EXPECT_EQ(state(), 28) << c.name;
    }
    layer->removeFromParent();
  }
}

// The server refuses a name: its text is shown, the screen stays in 28 and
// the player can send again.
TEST_F(CreateCharScreen, ARefusedNameCanBeSentAgain) {
  std::vector<std::string> asked;
  server.GamePeer(0)->Answer("CreateNewCharacter",
                             [&](const DataContract::__RPC_Game_CreateNewCharacter_ARG_int32_type_string_name__& a) {
                               asked.push_back(std::to_string(a.type()) + " " + a.name());
                               DataContract::UserInfoMsg reply = server.GetFixture().UserInfoReply();
                               reply.set_error(DataContract::ERR_NAME_IN_USE);
                               return reply;
                             });
  CreateCharLayer* layer = open();
  tap(item(layer, 4));
  layer->nameBox()->setText("Taken");
  tap(item(layer, CreateCharLayer::kCreateButtonTag));
  ASSERT_TRUE(frameUntil([&] { return !hint().empty(); }));
  EXPECT_EQ(hint(), errorString(DataContract::ERR_NAME_IN_USE, true));
  EXPECT_EQ(state(), 28);
  tap(item(layer, CreateCharLayer::kCreateButtonTag));
  ASSERT_TRUE(frameUntil([&] { return asked.size() == 2; }));
  EXPECT_EQ(asked, (std::vector<std::string>{"4001 Taken", "4001 Taken"}));
}

// A new account creates its character and reaches the hub: the server time
// and the archives, state 31, then 29 and the hub; the first fight speed
// follows configuration 4035 and the hero id; with the guide off the
// formation is fetched and saved.
TEST_F(CreateCharScreen, CreationLeadsToTheHub) {
  struct Case {
    const char* rule;  // configuration 4035
    uint64_t heroId;
    bool guideOff;
    int speed;
  } cases[] = {{"0", 1002, false, 2}, {"0", 1001, true, 1}, {"1", 1002, false, 1}};
  int account = 0;
  // The pets save the formation; here the save is only counted.
  std::vector<int> savedFormations;
  const auto saveFormation = areaLinks().saveFormation;
  areaLinks().saveFormation = [&](int configId, std::function<void(int)> done) {
    savedFormations.push_back(configId);
    if (done) done(0);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.heroId));
    savedFormations.clear();
    config[4035] = c.rule;
    areaLinks().guide()->setGuideOff(c.guideOff);
    server.GetFixture().user.mutable_heroinfo()->set_id(c.heroId);
    script.formationQueries = 0;
    screenCalls().clear();
    loginChannel("new-" + std::to_string(++account), false);
    engine::Scene* running = engine::Scene::create();
    driver.director()->replaceScene(running);
    driver.frame();
    scene = running;
    CreateCharLayer* layer = open();
    layer->nameBox()->setText("Ann");
    tap(item(layer, CreateCharLayer::kCreateButtonTag));
    EXPECT_EQ(state(), 28);
    ASSERT_TRUE(frameUntil(
        [&] { return std::count(screenCalls().begin(), screenCalls().end(), "GameMainLayer::scene") == 1; }));
    EXPECT_EQ(state(), 29);
    EXPECT_EQ(server.GetFixture().user.heroinfo().name(), "Ann");
    EXPECT_EQ(CGamePlay::getInstance()->m_userInfo.heroinfo().name(), "Ann");
    EXPECT_EQ(engine::UserDefault::sharedUserDefault()->getIntegerForKey(global.GetFightSpeedStr().c_str()), c.speed);
    const bool saved = savedFormations == std::vector<int>{5021};
    EXPECT_EQ(saved, c.guideOff);
  }
  areaLinks().saveFormation = saveFormation;
}

}  // namespace
