#include "HostTrace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FlowDriver.h"
#include "Global.h"
#include "SceneState.h"
#include "TopScreen.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "views/ScrollView.h"

namespace {

// Layers of game classes (any class outside the engine's namespace).
struct ScreenLayer : engine::Layer {
  static ScreenLayer* make() { return engine::createAutoreleased<ScreenLayer>(); }
};
struct PanelA : engine::Layer {
  static PanelA* make() { return engine::createAutoreleased<PanelA>(); }
};
struct PanelB : engine::Layer {
  static PanelB* make() { return engine::createAutoreleased<PanelB>(); }
};
// A message box: a node, no layer.
struct MessageBox : engine::Node {
  static MessageBox* make() { return engine::createAutoreleased<MessageBox>(); }
};

std::string readBack(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(HostLogTest, StandardErrorGetsTheFailuresOnly) {
  const struct {
    const char* line;
    const char* shown;
  } cases[] = {
      {"D/JniHelper: No Java virtual machine to get the environment from", ""},
      {"I/Game: started", ""},
      {"W/Net: reply of Game 1000 timed out", "W/Net: reply of Game 1000 timed out"},
      {"E/DirectoryProbe: ip.config holds no directory endpoint",
       "E/DirectoryProbe: ip.config holds no directory endpoint"},
      {"Character function:create line:57", "assertion failed in Character::create, line 57"},
      {"texture: cannot read image \"a.png\"; using a 32x32 placeholder",
       "texture: cannot read image \"a.png\"; using a 32x32 placeholder"},
      {" AndroidInterface::getInstane()->talkingdataInit( strid, channel );, channel = ANDROID.sorvi ", ""},
      {"network status 2", ""},
      {"update: download of Md5List.csv failed (404)", "update: download of Md5List.csv failed (404)"},
  };
  for (const auto& c : cases) EXPECT_EQ(HostLog::shown(c.line), c.shown) << c.line;
}

TEST(HostLogTest, EachFailureOnceOnStandardErrorAndEveryLineInTheFile) {
  std::FILE* err = std::tmpfile();
  const std::string path = std::string(::testing::TempDir()) + "host-log-test.log";
  {
    HostLog log(path, err);
    for (int i = 0; i < 3; ++i) log.line("Character function:create line:57");
    log.line("D/JniHelper: No Java virtual machine to get the environment from");
    EXPECT_EQ(log.lines(), 4);
  }
  EXPECT_EQ(readBack(err), "assertion failed in Character::create, line 57\n");
  std::FILE* file = std::fopen(path.c_str(), "r");
  ASSERT_NE(file, nullptr);
  const std::string all = readBack(file);
  EXPECT_EQ(count(all, "line:57\n"), 3u);
  EXPECT_EQ(count(all, "No Java virtual machine"), 1u);
  std::fclose(file);
  std::fclose(err);
  std::remove(path.c_str());
}

// The trace of a start-up: states with their names, each value once when it
// is stored twice in a row, the running scene by its class.
TEST(HostTraceTest, NamesStatesAndScenes) {
  EXPECT_STREQ(sceneStateName(SceneState::kVersionReceived), "version received");
  EXPECT_STREQ(sceneStateName(9), "resource update");
  EXPECT_STREQ(sceneStateName(99), "");
  EXPECT_EQ(describeScene(nullptr), "none");

  std::FILE* out = std::tmpfile();
  HostTrace trace(out, "");
  FlowDriver::Options options;
  options.afterFrame = [&trace](FlowDriver& flow) { trace.afterFrame(flow); };
  FlowDriver flow(options);
  ASSERT_TRUE(flow.start()) << flow.error();
  ASSERT_TRUE(flow.runUntilState(SceneState::kVersionReceived).reached) << flow.describe();
  flow.global().m_pSceneState->setSceneState(nullptr, SceneState::kVersionReceived);
  flow.frame();
  trace.stepPassed("until state 12", flow);
  const std::string text = readBack(out);
  EXPECT_NE(text.find("] running scene: LogoLayer1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("] scene state 1 directory requested\n"), std::string::npos) << text;
  EXPECT_EQ(count(text, "scene state 12 version received\n"), 1u) << text;
  EXPECT_NE(text.find("] reached: state 12\n"), std::string::npos) << text;
  std::fclose(out);
}

// What the player sees on top: the screen, until a layer of a game class
// made after it came is shown over it; a panel's own layers, a list's rows,
// hidden and engine layers are no panels; of two panels the one drawn last;
// a plain scene's layers beside its screen's are dialogs over it.
TEST(TopScreenTest, ThePanelDrawnLastOverTheScreenElseTheScreen) {
  FlowDriver flow;
  ASSERT_TRUE(flow.start()) << flow.error();
  engine::Scene* scene = engine::Scene::create();
  scene->retain();
  scene->addChild(ScreenLayer::make(), 0, 1);
  const unsigned int firstNewId = nextObjectId();
  const std::string a = FlowDriver::className(PanelA::make());  // the class names as the gallery shows them
  const std::string b = FlowDriver::className(PanelB::make());
  const std::string screen = FlowDriver::className(scene->getChildByTag(1));

  const auto top = [&] { return topScreen(scene, firstNewId, 1044); };
  EXPECT_EQ(top().word, screen);
  EXPECT_FALSE(top().panel);
  EXPECT_EQ(top().screen, 1044);

  // Engine layers, hidden layers and a list's rows are not on top.
  scene->addChild(engine::Layer::create(), 50);
  PanelB* hidden = PanelB::make();
  hidden->setVisible(false);
  scene->addChild(hidden, 60);
  engine::ScrollView* list = engine::ScrollView::create(engine::Size(100, 100));
  list->getContainer()->addChild(PanelB::make());
  scene->getChildByTag(1)->addChild(list);
  EXPECT_EQ(top().word, screen);

  // A panel over the screen, with a layer of its own.
  PanelA* panel = PanelA::make();
  panel->addChild(PanelB::make(), 10);
  scene->getChildByTag(1)->addChild(panel, 5);
  EXPECT_EQ(top().word, a);
  EXPECT_TRUE(top().panel);
  EXPECT_EQ(top().screen, kNoScreenNumber);

  // A panel drawn under it does not change what is on top; one over it does.
  PanelB* under = PanelB::make();
  scene->addChild(under, -1);
  EXPECT_EQ(top().word, a);
  PanelB* over = PanelB::make();
  scene->addChild(over, 10);
  EXPECT_EQ(top().word, b);
  // A node of a game class is a panel on the scene itself, a part below it.
  scene->getChildByTag(1)->addChild(MessageBox::make(), 100);
  EXPECT_EQ(top().word, b);
  MessageBox* box = MessageBox::make();
  scene->addChild(box, 20);
  EXPECT_EQ(top().word, FlowDriver::className(box));
  scene->removeChild(box, true);
  // Made before the screen came: a layer of the screen's own is part of it;
  // a layer the plain scene holds beside its screen is a dialog over it.
  EXPECT_EQ(topScreen(scene, nextObjectId(), 1044).word, b);
  for (engine::Node* beside :
       {static_cast<engine::Node*>(under), static_cast<engine::Node*>(over), static_cast<engine::Node*>(hidden)})
    scene->removeChild(beside, true);
  EXPECT_FALSE(topScreen(scene, nextObjectId(), 1044).panel);
  scene->release();
}

}  // namespace
