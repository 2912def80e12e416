/*
 * Runs the visual helpers inside a real scene driven by a test clock, then inspects the nodes,
 * actions and recorded sound calls they leave. The fixture resets shared sound state around each
 * test. Picture and aura rules are checked through case tables, while guide and social behaviour
 * is checked by swapping in test objects for the duration of one test.
 */
#include "VisualEffects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "AreaLinksTestSupport.h"
#include "InstalledService.h"
#include "SocialService.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "VisualHelpers.h"
#include "actions/ActionInstants.h"
#include "audio/SimpleAudioEngine.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "base/UserDefault.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"
#include "text/Label.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

// Owns the driver and a running scene for each test. The driver is built in the initialiser list
// because the constructor body already uses the engine's shared objects.
class VisualEffectsTest : public ::testing::Test {
protected:
  VisualEffectsTest() : driver(Options()) {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    // The drop test expects a playEffect call, so the sound setting is switched on instead of
    // relying on a stored value.
    engine::UserDefault::sharedUserDefault()->setBoolForKey("SoundEffectOn", true);
    SoundPlayer::shared().clear();
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    // One frame is run so that the scene is in place before a test adds nodes to it.
    driver.frame();
  }
  ~VisualEffectsTest() override { SoundPlayer::shared().clear(); }

  static engine::TestDriver::Options Options() {
    engine::TestDriver::Options o;
    o.packageRoot = GAME_RESOURCES_DIR;
    return o;
  }
  static std::vector<std::string> soundsAsked() {
    std::vector<std::string> out;
    // Keeps only the effect requests, in call order; other audio operations in the record are
    // ignored.
    for (const auto& c : engine::SimpleAudioEngine::sharedEngine()->calls())
      if (c.op == "playEffect") out.push_back(c.file);
    return out;
  }

  engine::TestDriver driver;
  engine::Scene* scene = nullptr;
};

TEST_F(VisualEffectsTest, DroppedItemShowsAfterItsDelayWithItsSoundThenRisesFadesAndGoes) {
  engine::Sprite* banner = engine::Sprite::create();
  // The scene's reference goes when the effect removes the node; without this extra one the reads
  // at the end could touch a freed object. The release on the last line balances it.
  banner->retain();  // read after it removed itself
  banner->setPosition(Point(100, 100));
  scene->addChild(banner);
  // Drops calls recorded earlier, so the later counts belong to this effect alone.
  engine::SimpleAudioEngine::sharedEngine()->clearCalls();
  banner->runAction(createItemDropEffect(0.5f));

  // Stops at 0.45 s, just short of the 0.5 s delay; the next run crosses it to 0.55 s.
  driver.runFor(0.45f, 0.05f);
  EXPECT_FALSE(banner->isVisible());
  EXPECT_TRUE(soundsAsked().empty());
  driver.runFor(0.1f, 0.05f);
  EXPECT_TRUE(banner->isVisible());
  EXPECT_EQ(soundsAsked(), std::vector<std::string>{"audio/getitem.ogg"});
  // Risen by 100 and grown by 1.0 s, held until 1.3 s.
  driver.runFor(0.6f, 0.05f);
  EXPECT_NEAR(banner->getPositionY(), 200, 0.5);
  EXPECT_NEAR(banner->getScale(), 1.2f, 1e-3);
  // Settled 20 higher by 1.6 s, then halfway through the fade at 2.0 s.
  driver.runFor(0.85f, 0.05f);
  // Start 100, plus 100 for the rise, 20 for the settling and 60 for half of the last 120.
  EXPECT_NEAR(banner->getPositionY(), 280, 1);
  EXPECT_NEAR(banner->getScale(), 1.0f, 1e-3);
  // Half of 255 is about 127; the tolerance allows for the size of the time steps.
  EXPECT_NEAR(banner->getOpacity(), 127, 4);
  EXPECT_EQ(banner->getParent(), scene);
  // Passes the end of the fade at 2.4 s, where the node takes itself out of the scene.
  driver.runFor(0.5f, 0.05f);
  EXPECT_EQ(banner->getParent(), nullptr);
  EXPECT_EQ(soundsAsked().size(), 1u);
  banner->release();
}

TEST_F(VisualEffectsTest, StarPrizeItemShowsTakenPicturesByTheDungeonsBits) {
  struct Case {
    bool dungeon;
    int taken, index;
    const char* normal;
    const char* selected;
  };
  // Taken is a bit set: 2 has only bit 1 set, and 5 has bits 0 and 2. The row with index 32 has no
  // bits set, so its taken picture can come only from the range rule.
  const std::vector<Case> cases = {
      {true, 2, 1, "CommonRes/day2_o.png", "CommonRes/day2s_o.png"},
      {true, 2, 0, "CommonRes/day1.png", "CommonRes/day1s.png"},
      {true, 5, 2, "CommonRes/day3_o.png", "CommonRes/day3s_o.png"},
      {true, 0, 32, "CommonRes/day33_o.png", "CommonRes/day33s_o.png"},  // past the bits: taken
      {false, 0, 1, "CommonRes/day2.png", "CommonRes/day2s.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "taken " << c.taken << " index " << c.index);
    DataContract::DungeonInfo dungeon;
    dungeon.set_id(1);
    dungeon.set_taken(c.taken);
    engine::MenuItemImage* item = createStarPrizeItemImage(c.dungeon ? &dungeon : nullptr, 12, c.index);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getNormalFile(), c.normal);
    auto* selected = dynamic_cast<engine::Sprite*>(item->getSelectedImage());
    ASSERT_NE(selected, nullptr);
    // The file is searched for as part of the texture's path, so a leading directory does not
    // matter.
    EXPECT_NE(selected->getTexture()->getFile().find(c.selected), std::string::npos);
    engine::LabelTTF* count = nullptr;
    engine::Sprite* star = nullptr;
    // The item's own normal and selected pictures may also be sprites among its children, so they
    // are excluded; the sprite left over is the star.
    for (Node* child : item->getChildren()) {
      if (auto* l = dynamic_cast<engine::LabelTTF*>(child))
        count = l;
      else if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s != selected && s != item->getNormalImage())
        star = s;
    }
    ASSERT_NE(count, nullptr);
    EXPECT_STREQ(count->getString(), "12");
    EXPECT_FLOAT_EQ(count->getScale(), 1.1f);
    // Top right for the count and top left for the star: the two hang side by side from the item's
    // bottom edge.
    EXPECT_EQ(count->getAnchorPoint(), Point(1, 1));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getAnchorPoint(), Point(0, 1));
    EXPECT_FLOAT_EQ(star->getScale(), 1.1f);
  }
}

TEST_F(VisualEffectsTest, StarPrizeImageIsTheThirdAwardPictureAtSevenTenths) {
  Node* node = createStarPrizeImage(30);
  ASSERT_NE(node, nullptr);
  // The award picture is 72 units square, so the node measures 50.4 each way.
  EXPECT_FLOAT_EQ(node->getContentSize().width, 72 * 0.7f);
  EXPECT_FLOAT_EQ(node->getContentSize().height, 72 * 0.7f);
  ASSERT_EQ(node->getChildrenCount(), 3u);
  // Children are read by position, which relies on the order of adding: picture, count, then star.
  auto* picture = dynamic_cast<engine::Sprite*>(node->getChildren()[0]);
  ASSERT_NE(picture, nullptr);
  EXPECT_FLOAT_EQ(picture->getScale(), 0.7f);
  // Half of 50.4, or 25.2, puts the picture in the middle of the node.
  EXPECT_EQ(picture->getPosition(), Point(72 * 0.35f, 72 * 0.35f));
  auto* count = dynamic_cast<engine::LabelTTF*>(node->getChildren()[1]);
  ASSERT_NE(count, nullptr);
  EXPECT_STREQ(count->getString(), "30");
  scene->addChild(node);
  driver.frame();
}

TEST_F(VisualEffectsTest, FlyOutRunsOnlyWhileNoGuideStepRuns) {
  Node* node = Node::create();
  scene->addChild(node);
  linkstest::RunningGuide guide;
  // Any type other than -1 blocks the entrance; the node must then stay visible with no action on
  // it.
  guide.startGuide(2);
  runFlyOutAction(node, 0, nullptr);
  EXPECT_TRUE(node->isVisible());
  EXPECT_TRUE(engine::TestDriver::runningActions(node).empty());
  guide.GuideEnd();
  int calls = 0;
  runFlyOutAction(node, 0.1f, engine::CallFunc::create([&calls] { ++calls; }));
  // The entrance hides the node as soon as it starts, and shows it again as it plays.
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(engine::TestDriver::runningActions(node).size(), 1u);
  driver.runFor(0.5f, 0.05f);
  EXPECT_TRUE(node->isVisible());
  // Counts the runs, so both a lost callback and a repeated one would fail.
  EXPECT_EQ(calls, 1);
  runFlyOutAction(nullptr, 0, nullptr);
}

// The emote is the social area's: the core asks its service for one by
// name, and has none while no area is installed.
TEST_F(VisualEffectsTest, FaceAnimationIsTheSocialServicesEmoteOfItsName) {
  struct Emotes : SocialService {
    CFaceAnimation* createFaceAnim(const std::string& faceName) override {
      asked.push_back(faceName);
      return made;
    }
    std::vector<std::string> asked;
    // Never read: only compared.
    CFaceAnimation* made = reinterpret_cast<CFaceAnimation*>(&asked);
  } emotes;
  // Installing returns the service that was there before, kept so it can be put back. Between here
  // and the restore only EXPECT checks are used, which carry on after a failure, so the restore is
  // still reached.
  SocialService* before = InstalledService<SocialService>::install(nullptr);
  EXPECT_EQ(createFaceAnim("smile"), nullptr);
  InstalledService<SocialService>::install(&emotes);
  EXPECT_EQ(createFaceAnim("smile"), emotes.made);
  // The test service lives on this function's stack, so it must be uninstalled before the function
  // returns.
  InstalledService<SocialService>::install(before);
  // One entry only: the call made while no service was installed did not reach it.
  EXPECT_EQ(emotes.asked, std::vector<std::string>{"smile"});
}

TEST_F(VisualEffectsTest, GemAuraFollowsTheLowestGemOfAFullyFittedCreature) {
  // The same marker value as the empty socket in the code under test, where the constant is local
  // to a function.
  constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  struct Equip {
    uint64_t id;
    std::vector<uint32_t> gems;
  };
  struct Case {
    const char* what;
    std::vector<Equip> equips;
    int effectId;  // -1: no aura
  };
  // Levels are last digits: in "the lowest counts" 109, 103 and 107 give 9, 3 and 7, so level 3
  // selects effect 4029. With 104, 102 and 104 the lowest is 2, which gives no aura.
  const std::vector<Case> cases = {
      {"no equipment", {}, -1},
      {"every gem of level 3", {{11, {103, 203}}, {12, {303}}}, 4029},
      {"gems of levels 4 and 5", {{11, {104, 105}}, {12, {205}}}, 4030},
      {"the lowest counts", {{11, {109}}, {12, {103, 107}}}, 4029},
      {"an empty socket", {{11, {103, kEmpty}}, {12, {103}}}, -1},
      {"an empty equipment slot", {{11, {104}}, {0, {}}}, -1},
      {"a gem of level 2", {{11, {104, 102}}, {12, {104}}}, -1},
      // An equipment id whose low 32 bits are 0 is still an item.
      {"an id past 32 bits", {{0x100000000ull, {106}}}, 4030},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The figure is built from the aura's own skeleton files, so counting by tag is what tells the
    // aura apart from it.
    SpineAnimation* figure = SpineAnimation::create("manbaoshidengji_LV2.json", "actor/manbaoshidengji_LV2.atlas", "");
    ASSERT_NE(figure, nullptr);
    scene->addChild(figure);
    // An aura from before is always taken off first.
    Node* old = Node::create();
    // A plain node carrying the aura's tag stands for the earlier aura; the SpineAnimation cast
    // below would fail if it were still the one found.
    figure->addChild(old, 0, kGemAuraTag);
    DataContract::CreatureBaseInfo creature;
    for (const Equip& e : c.equips) {
      DataContract::EquipmentInfo* equip = creature.add_equip();
      equip->set_typeid_(20001);
      equip->set_id(e.id);
      for (uint32_t g : e.gems) equip->add_diamonds(g);
    }
    updateCharacterEffect(figure, creature);
    // Checked before any frame runs, while the removed node still has its pending release and can
    // be read.
    EXPECT_EQ(old->getParent(), nullptr);
    int auras = 0;
    // Counting the tagged children also catches a second aura, which a lookup by tag alone would
    // not reveal.
    for (Node* child : figure->getChildren())
      if (child->getTag64() == kGemAuraTag) ++auras;
    auto* aura = dynamic_cast<SpineAnimation*>(figure->getChildByTag(kGemAuraTag));
    if (c.effectId == -1) {
      EXPECT_EQ(auras, 0);
      continue;
    }
    EXPECT_EQ(auras, 1);
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->effectId, c.effectId);
    EXPECT_EQ(aura->getAnchorPoint(), Point(0.5f, 0));
    EXPECT_EQ(aura->getZOrder(), -1);
    EXPECT_EQ(engine::TestDriver::runningActions(aura).size(), 1u);
    // The animation name is read only after some time has passed, so that the action has taken
    // effect.
    driver.runFor(0.2f, 0.05f);
    EXPECT_EQ(aura->getAnimationName(), "animation");
  }
  updateCharacterEffect(nullptr, DataContract::CreatureBaseInfo());
}

}  // namespace
