/*
 * Checks how animations share and free their atlas and skeleton data, how playing and cloning
 * carry state, and how the operator's actions and callbacks reach an animation held by another
 * node. The fixture puts small JSON texts into the static file caches and records the live counts,
 * so the lifetime tests compare against a baseline instead of zero. Those tests also take sole
 * ownership of their objects through own(). The last test does without the fixture and compares
 * two readings of each skeleton file on disk.
 */
#include "SpineAnimation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "director/Director.h"
#include "node/Scene.h"
#include "skeleton/SkeletonTestSupport.h"
#include "testkit/LogCapture.h"
#include "testkit/TestAssets.h"
#include "testing/TestDriver.h"

using engine::Node;
using engine::spine::Atlas_liveCount;
using engine::spine::SkeletonData_liveCount;

namespace {

const char* kAtlas = "figure.atlas";
const char* kSkeleton = "figure.json";

const char* kAtlasText = R"({"pages": [{"name": "figure.png", "width": 8, "height": 8, "regions": []}]})";
// The tests lean on these durations: "attack" ends at 0.3 + 0.1 = 0.4 s, and "win" is still under
// way after 0.75 s. The order of bones and animations is also the order the getters are expected
// to return.
const char* kSkeletonText = R"({
  "bones": [{"name": "root"}, {"name": "hand", "parent": "root", "x": 5}],
  "slots": [{"name": "weapon", "bone": "hand", "attachment": "sword"}],
  "skins": [{"name": "default", "attachments": {"weapon": ["sword"]}},
            {"name": "red", "attachments": {"weapon": ["axe"]}}],
  "animations": [{"name": "default", "duration": 0.5}, {"name": "attack", "duration": 0.4},
                 {"name": "win", "duration": 2}]})";

// A figure that shows an inner animation, as the battle's characters do.
class Figure : public Node, public SpineAnimationProtocol {
public:
  explicit Figure(SpineAnimation* inner) : m_inner(inner) { addChild(inner); }
  SpineAnimation* GetSpineAnimation() override { return m_inner; }

private:
  SpineAnimation* m_inner;
};

// Takes an object out of the pool's hands: the test holds the only
// reference and drops it with release().
template <class T>
T* own(T* object) {
  // The retain has to come before the clear, or an object held only by the pool would be freed.
  // The clear drains the whole pool, so other autoreleased objects that nobody retained go as
  // well.
  object->retain();
  engine::AutoreleasePool::clear();
  return object;
}

// Seeds the static caches before each test and empties them after it, so nothing cached carries
// over. The driver is a member, hence built before SetUp and destroyed after TearDown, and both
// run while it exists.
class SpineAnimationTest : public ::testing::Test {
protected:
  void SetUp() override {
    SpineAnimation::sAtlasFileCache[kAtlas] = SpineAtlasFile{kAtlasText, ""};
    SpineAnimation::sSkeletonFileCache[kSkeleton] = kSkeletonText;
    atlasesBefore = Atlas_liveCount();
    skeletonsBefore = SkeletonData_liveCount();
  }
  void TearDown() override {
    SpineAnimation::Dispose();
    SpineAnimation::sAtlasFileCache.clear();
    SpineAnimation::sSkeletonFileCache.clear();
  }

  SpineAnimation* figure(const char* skin = "") { return SpineAnimation::create(kSkeleton, kAtlas, skin); }

  engine::TestDriver driver{engine::assetDriverOptions()};
  int atlasesBefore = 0;
  int skeletonsBefore = 0;
};

// Animations made from one atlas name share the atlas, but each create reads skeleton data of its
// own. Two animations add 1 atlas and 2 skeletons; releasing the first leaves 1 and 1, and
// releasing the second restores the baseline.
TEST_F(SpineAnimationTest, ASharedAtlasIsFreedAfterTheLastAnimationUsingItGoes) {
  SpineAnimation* first = own(figure());
  SpineAnimation* second = own(figure());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->getAtlas(), second->getAtlas());
  EXPECT_NE(first->getSkeletonData(), second->getSkeletonData());
  EXPECT_EQ(Atlas_liveCount(), atlasesBefore + 1);
  EXPECT_EQ(SkeletonData_liveCount(), skeletonsBefore + 2);

  // Emptying the cache frees nothing that an animation still uses.
  SpineAnimation::Dispose();
  EXPECT_EQ(Atlas_liveCount(), atlasesBefore + 1);

  first->release();
  EXPECT_EQ(Atlas_liveCount(), atlasesBefore + 1);
  EXPECT_EQ(SkeletonData_liveCount(), skeletonsBefore + 1);
  // The one left still draws on its atlas.
  engine::Scene* scene = engine::Scene::create();
  driver.director()->runWithScene(scene);
  scene->addChild(second);
  driver.frame();
  EXPECT_EQ(second->getDrawCount(), 1u);
  EXPECT_EQ(second->getAtlas()->pages.at(0).name, "figure.png");

  // The scene holds a reference too, so the animation has to leave it first; otherwise the release
  // below would not be the last one.
  second->removeFromParent();
  second->release();
  EXPECT_EQ(Atlas_liveCount(), atlasesBefore);
  EXPECT_EQ(SkeletonData_liveCount(), skeletonsBefore);
}

// A clone, unlike a second create, shares the skeleton data as well as the atlas. The pair adds
// only 1 to each count, and the data outlives the original while the copy is there.
TEST_F(SpineAnimationTest, AClonesSharesDataAndAtlasUntilItGoesToo) {
  SpineAnimation* original = own(figure("red"));
  original->setFlipx(1);
  original->setScaleX(2);
  original->setScaleY(3);
  original->PlayAnimation("win", true);
  original->update(0.75f);
  SpineAnimation* copy = own(original->clone());
  // Drops the cache's reference to the atlas. Without this the count could not return to the
  // baseline after the last release.
  SpineAnimation::Dispose();

  EXPECT_EQ(copy->getSkeletonData(), original->getSkeletonData());
  EXPECT_EQ(copy->getAtlas(), original->getAtlas());
  EXPECT_EQ(copy->getSkinName(), "red");
  EXPECT_EQ(copy->getFlipx(), 1);
  EXPECT_EQ(copy->getScaleX(), 2);
  EXPECT_EQ(copy->getScaleY(), 3);
  EXPECT_EQ(copy->getPoseAnimation(), "win");
  EXPECT_FLOAT_EQ(copy->getPoseTime(), 0.75f);
  EXPECT_EQ(copy->getAnimationName(), "");

  original->release();
  EXPECT_EQ(Atlas_liveCount(), atlasesBefore + 1);
  EXPECT_EQ(SkeletonData_liveCount(), skeletonsBefore + 1);
  copy->release();
  EXPECT_EQ(Atlas_liveCount(), atlasesBefore);
  EXPECT_EQ(SkeletonData_liveCount(), skeletonsBefore);
}

// The atlas cache is keyed by the name as given, not by the file it leads to: the relative and the
// absolute path of one file give two entries, while repeating the relative path adds none.
TEST_F(SpineAnimationTest, CreateReadsEachAtlasNameOnceAndCachesOnlyReadableAtlases) {
  // From the engine's fixture files, under two texts for one file.
  const std::string relative = "skeleton/hero.atlas";
  const std::string absolute = engine::testAssetsDir() + relative;
  SpineAnimation* a = SpineAnimation::create("skeleton/hero.json", relative.c_str(), "");
  SpineAnimation* b = SpineAnimation::create("skeleton/hero.json", relative.c_str(), "");
  SpineAnimation* c = SpineAnimation::create("skeleton/hero.json", absolute.c_str(), "");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->getAtlas(), b->getAtlas());
  EXPECT_NE(a->getAtlas(), c->getAtlas());
  EXPECT_EQ(a->getAtlasFile(), relative);
  EXPECT_EQ(SpineAnimation::sAtlasCache.size(), 2u);

  EXPECT_EQ(SpineAnimation::create("skeleton/hero.json", "missing.atlas", ""), nullptr);
  EXPECT_FALSE(SpineAnimation::sAtlasCache.contains("missing.atlas"));

  // An unreadable skeleton leaves its atlas cached, held once by the cache.
  EXPECT_EQ(SpineAnimation::create("missing.json", kAtlas, ""), nullptr);
  ASSERT_NE(SpineAnimation::sAtlasCache.find(kAtlas), nullptr);
  EXPECT_EQ(SpineAnimation::sAtlasCache.find(kAtlas)->refCount, 1);

  SpineAnimation::sAtlasCache.put("known-bad.atlas", nullptr);
  EXPECT_EQ(SpineAnimation::create(kSkeleton, "known-bad.atlas", ""), nullptr);

  SpineAnimation* skinned = figure("red");
  ASSERT_NE(skinned, nullptr);
  EXPECT_EQ(skinned->getSkinName(), "red");
  EXPECT_EQ(skinned->getAllAnimations(), (std::vector<std::string>{"default", "attack", "win"}));
  EXPECT_EQ(skinned->getAllBones(), (std::vector<std::string>{"root", "hand"}));
  EXPECT_EQ(skinned->effectId, -1);
}

// Asking for the animation that is already running is ignored as a whole, so neither the loop flag
// nor the time changes. SetLoop can still alter the flag in mid-run, and a different name starts
// afresh.
TEST_F(SpineAnimationTest, PlayingTheRunningAnimationChangesNothing) {
  SpineAnimation* a = figure();
  EXPECT_EQ(a->getAnimationName(), "");
  EXPECT_TRUE(a->IsAnimationComplete());

  a->PlayAnimation("attack", true);
  a->update(0.3f);
  a->PlayAnimation("attack", false);
  EXPECT_TRUE(a->getCurrent(0)->loop);
  EXPECT_FLOAT_EQ(a->getCurrent(0)->time, 0.3f);

  a->SetLoop(false);
  a->update(0.1f);
  EXPECT_TRUE(a->IsAnimationComplete());
  a->PlayAnimation("win", false);
  EXPECT_EQ(a->getAnimationName(), "win");
  EXPECT_FALSE(a->IsAnimationComplete());
}

// The action runs on the outer node and reaches the animation that node shows. It first loops
// "default" briefly, then plays the named animation with the caller's loop flag: "default" is seen
// at 0.05 s, "win" at 0.05 + 0.1 = 0.15 s.
TEST_F(SpineAnimationTest, AnimationActionPlaysDefaultThenTheNamedOneOnAFigure) {
  engine::Scene* scene = engine::Scene::create();
  driver.director()->runWithScene(scene);
  SpineAnimation* inner = figure();
  auto* character = new Figure(inner);
  character->autorelease();
  scene->addChild(character);
  driver.frame();

  SpineAnimationOperator* op = SpineAnimationOperator::sharedOperator();
  std::string name = "win";
  character->runAction(op->CreateAnimationAction(name.c_str(), 1.2f, false));
  name = "overwritten";  // the sequence keeps its own copy
  driver.frame(0.05f);
  EXPECT_EQ(inner->getAnimationName(), "default");
  EXPECT_TRUE(inner->getCurrent(0)->loop);
  driver.runFor(0.1f, 0.05f);
  EXPECT_EQ(inner->getAnimationName(), "win");
  EXPECT_FALSE(inner->getCurrent(0)->loop);
  driver.runFor(1.05f, 0.05f);  // 1.2 s in
  EXPECT_EQ(character->numberOfRunningActions(), 1u);
  // The sequence still runs at 1.2 s and is gone at 1.2 + 0.15 = 1.35 s, so it ends in between.
  driver.runFor(0.15f, 0.05f);
  EXPECT_EQ(character->numberOfRunningActions(), 0u);

  inner->retain();
  character->runAction(op->createAniRemove());
  driver.frame();
  EXPECT_EQ(inner->getParent(), nullptr);
  EXPECT_EQ(character->getParent(), scene);
  inner->release();
}

TEST_F(SpineAnimationTest, CallbacksOnANodeWithoutAnAnimationLogAndDoNothing) {
  std::vector<std::string> log;
  engine::LogCapture capture(log);
  SpineAnimationOperator* op = SpineAnimationOperator::sharedOperator();
  Node* plain = Node::create();
  op->PlayAnimationND(plain, const_cast<char*>("win"));
  op->SetLoopND(nullptr, nullptr);
  op->removeAni(plain);
  ASSERT_EQ(log.size(), 3u);
  // With position 0, rfind matches only at the start of the string, so this is a prefix test that
  // leaves the line number open.
  EXPECT_EQ(log[0].rfind("SpineAnimation function:PlayAnimationND line:", 0), 0u) << log[0];
  EXPECT_EQ(log[1].rfind("SpineAnimation function:SetLoopND line:", 0), 0u) << log[1];
  EXPECT_EQ(log[2].rfind("SpineAnimation function:removeAni line:", 0), 0u) << log[2];
}

// Every skeleton of the package takes the reader's quick pass (an animation
// is made from these files many times a second in a battle) and reads to
// the same data as through the full JSON tree.
TEST(SpineAnimationFiles, EveryPackageSkeletonTakesTheQuickReadingToTheSameData) {
  int skeletons = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GAME_RESOURCES_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::spine::SkeletonJson reader(nullptr);
    // The tree reading serves two ends: null marks a JSON file that is no skeleton, and otherwise
    // the result is the reference for the quick reading.
    engine::spine::SkeletonData* tree = reader.readSkeletonDataThroughTree(text);
    if (!tree) continue;  // another kind of JSON file
    ++skeletons;
    engine::spine::SkeletonData* quick = reader.readSkeletonDataQuick(text);
    ASSERT_NE(quick, nullptr) << entry.path();
    EXPECT_EQ(engine::spine::testsupport::differenceBetween(*quick, *tree), "") << entry.path();
    engine::spine::SkeletonData_dispose(quick);
    engine::spine::SkeletonData_dispose(tree);
  }
  // Keeps the test from passing without having compared anything, as with an empty folder.
  EXPECT_GE(skeletons, 10);
}

}  // namespace
