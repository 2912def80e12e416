#include "skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "actions/ActionInstants.h"
#include "base/Object.h"
#include "node/Scene.h"
#include "render/DrawLog.h"
#include "render/GLProgram.h"
#include "render/GLState.h"
#include "render/RenderTexture.h"
#include "render/ShaderCache.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "testkit/AssetDriverTest.h"
#include "testkit/LogCapture.h"
#include "testing/TestDriver.h"

namespace engine {
namespace spine {
namespace {

class SkeletonTest : public AssetDriverTest {};

TEST_F(SkeletonTest, LoadsBonesSlotsSkinsAndAnimationsInFileOrder) {
  Skeleton* s = Skeleton::createWithFile("skeleton/hero.json", "skeleton/hero.atlas");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getBoneNames(), (std::vector<std::string>{"root", "body", "hand"}));
  EXPECT_EQ(s->getAnimationNames(), (std::vector<std::string>{"walk", "attack"}));
  ASSERT_NE(s->getAtlas(), nullptr);
  ASSERT_EQ(s->getAtlas()->pages.size(), 2u);
  EXPECT_EQ(s->getAtlas()->directory, "skeleton/");
  EXPECT_NE(s->getAtlas()->findRegion("axe"), nullptr);

  Point p;
  ASSERT_TRUE(s->getBonePosition("hand", &p));
  EXPECT_EQ(p, Point(20, 50));
  s->setFlipX(true);
  ASSERT_TRUE(s->getBonePosition("hand", &p));
  EXPECT_EQ(p, Point(-20, 50));
  s->setFlipX(false);

  // Bones added at run time, moved later, and re-parenting that would loop.
  EXPECT_TRUE(s->addBone("#top#", "body", Point(0, 60)));
  EXPECT_FALSE(s->addBone("#top#", "body", Point(0, 0)));
  EXPECT_FALSE(s->addBone("x", "nobody", Point(0, 0)));
  ASSERT_TRUE(s->getBonePosition("#top#", &p));
  EXPECT_EQ(p, Point(0, 100));
  EXPECT_TRUE(s->moveBone("#top#", "hand", Point(1, 1)));
  ASSERT_TRUE(s->getBonePosition("#top#", &p));
  EXPECT_EQ(p, Point(21, 51));
  EXPECT_TRUE(s->moveBone("fresh", "root", Point(5, 5)));  // created on first move
  EXPECT_FALSE(s->moveBone("body", "hand", Point(0, 0)));  // hand is below body
  EXPECT_EQ(s->getBoneNames().size(), 3u);                 // data bones only

  // Skins and attachments.
  EXPECT_EQ(s->getAttachment("weapon"), "sword");
  EXPECT_FALSE(s->setAttachment("weapon", "axe"));  // not offered without the skin
  EXPECT_FALSE(s->setSkin("blue"));
  EXPECT_TRUE(s->setSkin("red"));
  EXPECT_TRUE(s->setAttachment("weapon", "axe"));
  EXPECT_EQ(s->getAttachment("weapon"), "axe");
  EXPECT_TRUE(s->setAttachment("weapon", ""));
  EXPECT_EQ(s->getAttachment("weapon"), "");
  EXPECT_FALSE(s->setAttachment("shield", "sword"));

  // Bounding box: setup bounds through scale and flip, at the position.
  s->setPosition(100, 10);
  s->setScale(2);
  EXPECT_EQ(s->boundingBox(), Rect(40, 10, 120, 200));
  s->setFlipY(true);
  EXPECT_EQ(s->boundingBox(), Rect(40, -190, 120, 200));
}

// What a layout does with a control it places: reads its box through the
// node interface and moves it so that the box is centred in the parent.
void centreInParent(Node* child) {
  Rect box = child->boundingBox();
  const Size& p = child->getParent()->getContentSize();
  child->setPosition(child->getPosition() + Point(p.width / 2 - box.getMidX(), p.height / 2 - box.getMidY()));
}

TEST_F(SkeletonTest, ThroughANodePointerTheBoxIsTheSkeletonsInLayoutsAndTheWorld) {
  Scene* scene = runEmptyScene();
  Node* panel = Node::create();
  panel->setContentSize(Size(400, 300));
  panel->setPosition(100, 50);
  scene->addChild(panel);
  Skeleton* s = Skeleton::createWithFile("skeleton/hero.json", "skeleton/hero.atlas");
  ASSERT_NE(s, nullptr);
  s->setScale(2);
  panel->addChild(s);
  Node* n = s;
  EXPECT_EQ(n->getContentSize(), Size(60, 100));
  // The setup bounds are (-30, 0, 60, 100) around the origin, doubled.
  centreInParent(n);
  EXPECT_EQ(n->getPosition(), Point(200, 50));
  EXPECT_EQ(n->boundingBox(), Rect(140, 50, 120, 200));
  EXPECT_EQ(n->boundingBoxInWorld(), Rect(240, 100, 120, 200));
  s->setFlipY(true);
  EXPECT_EQ(n->boundingBox(), Rect(140, -150, 120, 200));
}

TEST_F(SkeletonTest, FlipActionsMirrorSpritesLabelsAndSkeletons) {
  Scene* scene = runEmptyScene();
  struct Kind {
    const char* name;
    Node* node;
  };
  Skeleton* skeleton = Skeleton::createWithFile("skeleton/hero.json", "skeleton/hero.atlas");
  const Kind kinds[] = {
      {"sprite", Sprite::create("images/button.png")},
      {"ttf label", LabelTTF::create("Go", "Arial", 20)},
      {"bitmap label", LabelBMFont::create("12", "fonts/digits.fnt")},
      {"skeleton", skeleton},
  };
  for (const Kind& k : kinds) {
    ASSERT_NE(k.node, nullptr) << k.name;
    scene->addChild(k.node);  // held from here on: frames drain the pool
  }
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    auto* f = dynamic_cast<Flippable*>(k.node);
    ASSERT_NE(f, nullptr);
    k.node->runAction(FlipX::create(true));
    k.node->runAction(FlipY::create(true));
    driver.frame();
    EXPECT_TRUE(f->isFlipX());
    EXPECT_TRUE(f->isFlipY());
    k.node->runAction(FlipX::create(true)->reverse());
    driver.frame();
    EXPECT_FALSE(f->isFlipX());
    EXPECT_TRUE(f->isFlipY());
  }
  // The skeleton's pose follows its flips.
  Point hand;
  ASSERT_TRUE(skeleton->getBonePosition("hand", &hand));
  EXPECT_EQ(hand, Point(20, -50));
}

TEST_F(SkeletonTest, DrawUsesItsProgramAndCallsTheDrawCallbackLikeASprite) {
  Scene* scene = runEmptyScene();
  // The pet upgrade effect's mask shader replaces the A8 program's fragment
  // stage; the effect's draw callback binds the mask to unit 1 and hands the
  // shader the viewport's size.
  ShaderCache* cache = ShaderCache::sharedShaderCache();
  ShaderProgram* mask = ShaderProgram::create(
      kShaderPositionTextureA8Color, cache->programForKey(kShaderPositionTextureA8Color)->getVertexSource(),
      "uniform sampler2D CC_Texture0;\nuniform sampler2D CC_Mask;\nuniform vec2 v_screenSize;\n");
  cache->addProgram(mask, kShaderPositionTextureA8Color);
  RenderTexture* snapshot = RenderTexture::create(480, 320);
  scene->addChild(snapshot);
  Texture2D* maskTexture = snapshot->getTexture();
  ASSERT_NE(maskTexture, nullptr);

  SkeletonAnimation* effect = SkeletonAnimation::createWithFile("skeleton/hero.json", "skeleton/hero.atlas");
  ASSERT_NE(effect, nullptr);
  effect->setShaderProgram(mask);
  unsigned int callbacks = 0;
  effect->setDrawCallback([&](Skeleton* s) {
    ++callbacks;
    EXPECT_EQ(s, effect);
    bindTexture2DN(1, maskTexture);
    mask->setUniformLocationWith1i(mask->getUniformLocationForName("CC_Mask"), 1);
    Rect viewport = currentViewport();
    mask->setUniformLocationWith2f(mask->getUniformLocationForName("v_screenSize"), viewport.size.width,
                                   viewport.size.height);
  });
  effect->setPosition(100, 100);
  scene->addChild(effect);
  unsigned int uses = mask->getUseCount();
  DrawLog::shared()->clear();
  driver.frame();

  EXPECT_EQ(callbacks, 1u);
  EXPECT_EQ(mask->getUseCount(), uses + 1);
  ASSERT_NE(mask->getUniformValue("u_MVPMatrix"), nullptr);
  EXPECT_EQ(*mask->getUniformValue("u_MVPMatrix"),
            std::vector<float>(effect->getModelViewMatrix().m, effect->getModelViewMatrix().m + 16));
  auto drawn = DrawLog::shared()->entriesFor(effect);
  ASSERT_EQ(drawn.size(), 1u);
  const DrawEntry& e = *drawn[0];
  EXPECT_EQ(e.shader, kShaderPositionTextureA8Color);
  ASSERT_EQ(e.textures.size(), 1u);
  EXPECT_EQ(e.textures[0].unit, 1u);
  EXPECT_EQ(e.textures[0].texture, maskTexture);
  ASSERT_NE(e.uniform("CC_Mask"), nullptr);
  EXPECT_EQ(*e.uniform("CC_Mask"), std::vector<float>{1});
  EXPECT_EQ(e.viewport, Rect(0, 0, 960, 640));
  ASSERT_NE(e.uniform("v_screenSize"), nullptr);
  EXPECT_EQ(*e.uniform("v_screenSize"), (std::vector<float>{960, 640}));

  // Drawn into a render texture, the viewport is the texture's, and the
  // screen's again afterwards.
  snapshot->begin();
  effect->visit();
  snapshot->end();
  const DrawEntry& inside = *DrawLog::shared()->entriesFor(effect).back();
  EXPECT_EQ(inside.target, snapshot->targetId());
  EXPECT_EQ(inside.viewport, Rect(0, 0, 480, 320));
  EXPECT_EQ(*inside.uniform("v_screenSize"), (std::vector<float>{480, 320}));
  EXPECT_EQ(currentViewport(), Rect(0, 0, 960, 640));

  effect->setDrawCallback(nullptr);
  EXPECT_FALSE(effect->hasDrawCallback());
  driver.frame();
  EXPECT_EQ(callbacks, 2u);
}

// The draw log keeps a skeleton's pose name by a slot the skeleton empties
// when the pose changes: every draw, in one block of the log, shows the
// pose it was drawn in, however the pose was set.
TEST_F(SkeletonTest, EveryDrawShowsThePoseItWasDrawnIn) {
  SkeletonAnimation* anim = SkeletonAnimation::createWithFile("skeleton/hero.json", "skeleton/hero.atlas");
  ASSERT_NE(anim, nullptr);
  const AnimationData* walk = anim->getSkeletonData()->findAnimation("walk");
  const AnimationData* attack = anim->getSkeletonData()->findAnimation("attack");
  ASSERT_TRUE(walk && attack);
  const std::vector<std::pair<std::function<void()>, std::string>> steps = {
      {[&] { anim->setPose(walk, 0); }, "walk"},
      {[&] { anim->setPose(walk, 0.5f); }, "walk"},
      {[&] { anim->setPose(attack, 0); }, "attack"},
      {[&] { anim->setPose("run", 0); }, "run"},
      {[&] { anim->setPose("run", 0.2f); }, "run"},
      {[&] { anim->setPose(attack, 0.1f); }, "attack"},
      {[&] { anim->setPose(nullptr, 0); }, ""},
      {[&] { anim->setPose(walk, 0); }, "walk"},
      {[&] {
         anim->setAnimation(0, "attack", false);
         anim->update(0.1f);
       },
       "attack"},
  };
  DrawLog::shared()->clear();
  for (const auto& step : steps) {
    step.first();
    anim->visit();
  }
  const auto drawn = DrawLog::shared()->entriesFor(anim);
  ASSERT_EQ(drawn.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(drawn[i]->detail, steps[i].second) << "step " << i;
    EXPECT_EQ(drawn[i]->type, "Skeleton");
  }
  DrawLog::shared()->clear();
}

TEST_F(SkeletonTest, MalformedDocumentsAreRejectedWithAnError) {
  struct Case {
    const char* json;
    const char* errorPart;
  } cases[] = {
      {"{", "parse"},
      {"{\"bones\": []}", "without bones"},
      {"{\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}]}", "unknown parent"},
      {"{\"bones\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}", "duplicate bone"},
      {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"z\"}]}", "unknown bone"},
      {"{\"bones\": [{\"name\": \"a\"}], \"animations\": [{\"duration\": 1}]}", "without a name"},
      {"{\"bones\": [{\"name\": \"a\", \"x\": \"far\"}]}", "type"},
  };
  int before = SkeletonData_liveCount();
  for (const auto& c : cases) {
    SkeletonJson reader(nullptr);
    EXPECT_EQ(reader.readSkeletonData(c.json), nullptr) << c.json;
    EXPECT_NE(reader.getError().find(c.errorPart), std::string::npos) << c.json << ": " << reader.getError();
  }
  EXPECT_EQ(SkeletonData_liveCount(), before);
  std::string error;
  EXPECT_EQ(Atlas_readAtlas("{}", 2, "", &error), nullptr);
  EXPECT_EQ(Skeleton::createWithFile("skeleton/missing.json", "skeleton/hero.atlas"), nullptr);
  EXPECT_EQ(Skeleton::createWithFile("skeleton/hero.json", "skeleton/missing.atlas"), nullptr);
  EXPECT_EQ(Atlas_liveCount(), 0);
}

// Numbers the fields cannot hold reject the file (converting them would be
// undefined behaviour), and the loader logs why; the ends of the int range
// and fractions still read.
TEST_F(SkeletonTest, NumbersBeyondTheirRangeRejectTheFileWithALogLine) {
  struct Case {
    const char* skeleton;
    const char* atlas;
    const char* logPart;  // null: loads
  } cases[] = {
      {"skeleton/hero.json", "skeleton/width-overflow.atlas", "\"width\" is beyond the int range"},
      {"skeleton/hero.json", "skeleton/x-beyond-int.atlas", "\"x\" is beyond the int range"},
      {"skeleton/event-int-overflow.json", "skeleton/hero.atlas", "\"int\" is beyond the int range"},
      {"skeleton/bone-beyond-float.json", "skeleton/hero.atlas", "\"y\" is beyond the float range"},
      {"skeleton/hero.json", "skeleton/int-limits.atlas", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.skeleton) + " + " + c.atlas);
    std::vector<std::string> log;
    LogCapture capture(log);
    Skeleton* s = Skeleton::createWithFile(c.skeleton, c.atlas);
    if (!c.logPart) {
      ASSERT_NE(s, nullptr);
      const AtlasPage& page = s->getAtlas()->pages.at(0);
      EXPECT_EQ(page.width, 2147483647);
      EXPECT_EQ(page.height, 32);
      EXPECT_EQ(page.regions.at(0).x, -2147483647 - 1);
      EXPECT_EQ(page.regions.at(0).y, 0);
      continue;
    }
    EXPECT_EQ(s, nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(c.logPart), std::string::npos) << log[0];
  }
  AutoreleasePool::clear();
  EXPECT_EQ(SkeletonData_liveCount(), 0);
  EXPECT_EQ(Atlas_liveCount(), 0);
}

TEST_F(SkeletonTest, SharedDataIsFreedWhenTheLastHolderDisposesIt) {
  AtlasCache cache;
  Atlas* atlas = cache.get("skeleton/hero.atlas");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(cache.get("skeleton/hero.atlas"), atlas);
  EXPECT_EQ(cache.pageFiles("skeleton/hero.atlas"),
            (std::vector<std::string>{"skeleton/hero.png", "skeleton/hero2.png"}));
  SkeletonJson reader(atlas);
  SkeletonData* data = reader.readSkeletonDataFile("skeleton/hero.json");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->refCount, 0);

  Skeleton* a = Skeleton::createWithData(data, atlas);
  SkeletonAnimation* b = SkeletonAnimation::createWithData(data, atlas);
  a->retain();
  b->retain();
  AutoreleasePool::clear();
  EXPECT_EQ(data->refCount, 2);
  EXPECT_EQ(atlas->refCount, 3);  // the cache and two nodes
  cache.clear();                  // the cache lets go; the nodes keep it
  EXPECT_EQ(Atlas_liveCount(), 1);
  a->release();
  EXPECT_EQ(SkeletonData_liveCount(), 1);
  EXPECT_EQ(atlas->refCount, 1);
  b->release();
  EXPECT_EQ(SkeletonData_liveCount(), 0);
  EXPECT_EQ(Atlas_liveCount(), 0);
}

struct Seen {
  int track;
  EventType type;
  std::string event;
  int loops;
  bool operator==(const Seen& o) const {
    return track == o.track && type == o.type && event == o.event && loops == o.loops;
  }
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.track << "," << s.type << "," << s.event << "," << s.loops << "}";
}

TEST_F(SkeletonTest, TrackZeroReportsStartEventsCompleteAndEndAndMixes) {
  SkeletonAnimation* anim = SkeletonAnimation::createWithFile("skeleton/hero.json", "skeleton/hero.atlas");
  ASSERT_NE(anim, nullptr);
  std::vector<Seen> seen;
  anim->setAnimationListener([&](SkeletonAnimation*, int track, EventType type, const EventData* e, int loops) {
    seen.push_back({track, type, e ? e->name : "", loops});
  });
  EXPECT_FLOAT_EQ(anim->getAnimationLength("walk"), 1.0f);
  EXPECT_FLOAT_EQ(anim->getAnimationLength("attack"), 0.4f);
  EXPECT_FLOAT_EQ(anim->getAnimationLength("fly"), 0.0f);
  EXPECT_EQ(anim->setAnimation(0, "fly", true), nullptr);
  EXPECT_EQ(anim->getCurrent(0), nullptr);

  anim->setMix("walk", "attack", 0.25f);
  TrackEntry* e = anim->setAnimation(0, "walk", true);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->name(), "walk");
  EXPECT_TRUE(e->loop);
  EXPECT_FLOAT_EQ(e->endTime, 1.0f);
  anim->update(0.6f);  // begin (t=0), step (0.5)
  anim->update(0.6f);  // loop 1 completes at 1.0; begin again at 1.0
  anim->setTimeScale(2);
  anim->update(0.5f);  // 1.2 -> 2.2: step at 1.5, complete 2 at 2.0, begin at 2.0
  EXPECT_FLOAT_EQ(anim->getCurrent(0)->time, 2.2f);

  // Replacing the entry ends the old one and takes the mix of the pair.
  anim->setTimeScale(1);
  e = anim->setAnimation(0, "attack", false);
  EXPECT_FLOAT_EQ(e->mixDuration, 0.25f);
  EXPECT_EQ(e->previous, "walk");
  anim->update(0.3f);  // hit
  anim->update(0.3f);  // complete once; stays current, no loop
  anim->update(0.3f);  // nothing more
  EXPECT_EQ(anim->getCurrent(0)->name(), "attack");
  EXPECT_GE(anim->getCurrent(0)->time, anim->getCurrent(0)->endTime);
  anim->clearTrack(0);

  std::vector<Seen> want = {
      {0, ANIMATION_START, "", 0},    {0, ANIMATION_EVENT, "begin", 0}, {0, ANIMATION_EVENT, "step", 0},
      {0, ANIMATION_COMPLETE, "", 1}, {0, ANIMATION_EVENT, "begin", 0}, {0, ANIMATION_EVENT, "step", 0},
      {0, ANIMATION_COMPLETE, "", 2}, {0, ANIMATION_EVENT, "begin", 0}, {0, ANIMATION_END, "", 0},
      {0, ANIMATION_START, "", 0},    {0, ANIMATION_EVENT, "hit", 0},   {0, ANIMATION_COMPLETE, "", 1},
      {0, ANIMATION_END, "", 0},
  };
  EXPECT_EQ(seen, want);
}

// Steps taken with no listener still move the time: a listener set later
// hears what comes after, and nothing of what went before.
TEST_F(SkeletonTest, AListenerSetLaterHearsOnlyWhatFollows) {
  SkeletonAnimation* anim = SkeletonAnimation::createWithFile("skeleton/hero.json", "skeleton/hero.atlas");
  ASSERT_NE(anim, nullptr);
  std::vector<Seen> seen;
  auto listen = [&](SkeletonAnimation*, int track, EventType type, const EventData* e, int loops) {
    seen.push_back({track, type, e ? e->name : "", loops});
  };
  anim->setAnimation(0, "walk", true);
  anim->update(0.6f);  // begin and step unheard
  anim->update(0.3f);
  anim->setAnimationListener(listen);
  anim->update(0.2f);  // 0.9 -> 1.1: loop 1 completes, begin again
  EXPECT_FLOAT_EQ(anim->getCurrent(0)->time, 1.1f);
  std::vector<Seen> want = {{0, ANIMATION_COMPLETE, "", 1}, {0, ANIMATION_EVENT, "begin", 0}};
  EXPECT_EQ(seen, want);

  // A non-looping entry that ended unheard does not complete again.
  anim->setAnimationListener(nullptr);
  anim->setAnimation(0, "attack", false);
  anim->update(0.45f);
  seen.clear();
  anim->setAnimationListener(listen);
  anim->update(0.1f);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(anim->getCurrent(0)->name(), "attack");
}

TEST_F(SkeletonTest, QueuedEntryFollowsAndStateAppliesToAnotherSkeleton) {
  SkeletonAnimation* anim = SkeletonAnimation::createWithFile("skeleton/hero.json", "skeleton/hero.atlas");
  ASSERT_NE(anim, nullptr);
  anim->setAnimation(0, "attack", false);
  anim->addAnimation(0, "walk", true, 0.1f);
  anim->update(0.45f);
  EXPECT_EQ(anim->getCurrent(0)->name(), "attack");
  anim->update(0.1f);
  EXPECT_EQ(anim->getCurrent(0)->name(), "walk");

  anim->update(0.3f);
  Skeleton* other = Skeleton::createWithData(anim->getSkeletonData());
  anim->getState()->apply(other);
  EXPECT_EQ(other->getPoseAnimation(), "walk");
  EXPECT_FLOAT_EQ(other->getPoseTime(), 0.3f);

  // Drawn with the default program unless given another.
  DrawLog::shared()->clear();
  anim->setShaderProgram(ShaderCache::sharedShaderCache()->programForKey("ShaderReverse"));
  anim->visit();
  ASSERT_EQ(DrawLog::shared()->entries().size(), 1u);
  EXPECT_EQ(DrawLog::shared()->entries()[0].shader, "ShaderReverse");
  EXPECT_EQ(DrawLog::shared()->entries()[0].detail, "walk");
  EXPECT_EQ(other->getShaderProgram()->getKey(), kShaderPositionTextureColor);
  DrawLog::shared()->clear();

  // A listener that removes the node from its parent mid-update is safe.
  Node* parent = Node::create();
  parent->addChild(anim);
  anim->setAnimationListener([](SkeletonAnimation* n, int, EventType type, const EventData*, int) {
    if (type == ANIMATION_COMPLETE) n->removeFromParent();
  });
  anim->update(1.0f);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// The pose's name is copied only when the posed animation changes: every
// change must still show, whatever set the pose last.
TEST_F(SkeletonTest, ThePoseFollowsEveryChangeOfTheAnimation) {
  SkeletonAnimation* anim = SkeletonAnimation::createWithFile("skeleton/hero.json", "skeleton/hero.atlas");
  SkeletonAnimation* stranger = SkeletonAnimation::createWithFile("skeleton/hero.json", "skeleton/hero.atlas");
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(stranger, nullptr);
  ASSERT_NE(anim->getSkeletonData(), stranger->getSkeletonData());
  stranger->setAnimation(0, "attack", false);
  stranger->update(0.1f);

  struct Step {
    const char* what;
    std::function<void()> act;
    const char* pose;
    float time;
  } steps[] = {
      {"play walk",
       [&] {
         anim->setAnimation(0, "walk", true);
         anim->update(0.25f);
       },
       "walk", 0.25f},
      {"step on", [&] { anim->update(0.5f); }, "walk", 0.75f},
      {"play attack",
       [&] {
         anim->setAnimation(0, "attack", false);
         anim->update(0.1f);
       },
       "attack", 0.1f},
      {"set by name", [&] { anim->setPose("manual", 3); }, "manual", 3},
      {"step after a pose by name", [&] { anim->update(0.1f); }, "attack", 0.2f},
      {"another node's state", [&] { stranger->getState()->apply(anim); }, "attack", 0.1f},
      {"its own again",
       [&] {
         anim->setAnimation(0, "walk", true);
         anim->update(0.5f);
       },
       "walk", 0.5f},
      {"another node's walk",
       [&] {
         stranger->setAnimation(0, "walk", true);
         stranger->update(0.2f);
         stranger->getState()->apply(anim);
       },
       "walk", 0.2f},
      {"own step", [&] { anim->update(0.1f); }, "walk", 0.6f},
      {"cleared",
       [&] {
         anim->clearTrack(0);
         anim->update(0.1f);
       },
       "", 0},
      {"walk again",
       [&] {
         anim->setAnimation(0, "walk", true);
         anim->update(0.3f);
       },
       "walk", 0.3f},
  };
  for (auto& s : steps) {
    s.act();
    EXPECT_EQ(anim->getPoseAnimation(), s.pose) << s.what;
    EXPECT_FLOAT_EQ(anim->getPoseTime(), s.time) << s.what;
  }
}

// A looping entry's pose time is the remainder of its time by the duration,
// to the bit, however long it has run.
TEST_F(SkeletonTest, ALoopingPoseTimeIsTheExactRemainderOfItsTime) {
  SkeletonJson reader(nullptr);
  SkeletonData* data = reader.readSkeletonData(R"({"bones": [{"name": "root"}], "animations": [
      {"name": "d1", "duration": 1}, {"name": "d04", "duration": 0.4}, {"name": "third", "duration": 0.33333334},
      {"name": "long", "duration": 7.3}, {"name": "frame", "duration": 0.016}, {"name": "tiny", "duration": 1e-6}]})");
  ASSERT_NE(data, nullptr) << reader.getError();
  SkeletonAnimation* anim = SkeletonAnimation::createWithData(data);
  ASSERT_NE(anim, nullptr);
  std::vector<float> times = {0,    1e-30f, 0.016f, 0.4f, 0.8f,       1,    1.2f, 2,
                              3.3f, 59.99f, 60,     1000, 12345.678f, 1e6f, 3e7f, 1e12f};
  for (const auto& a : data->animations) {
    for (float k : {1.f, 2.f, 3.f, 100.f, 4097.f, 1e6f}) {
      const float multiple = a.duration * k;
      times.push_back(multiple);
      times.push_back(std::nextafter(multiple, 0.f));
      times.push_back(std::nextafter(multiple, 1e30f));
    }
  }
  std::mt19937 random(24);
  std::uniform_real_distribution<float> spread(0, 5000);
  for (int i = 0; i < 2000; ++i) times.push_back(spread(random));
  for (const auto& a : data->animations) {
    for (float t : times) {
      anim->setAnimation(0, a.name, true);
      anim->update(t);
      const float want = std::fmod(t, a.duration);
      ASSERT_EQ(std::signbit(anim->getPoseTime()), std::signbit(want));
      ASSERT_EQ(anim->getPoseTime(), want) << a.name << " at " << t;
    }
  }
}

// A listener may open another track in the middle of a step; the stepped
// entry is read again afterwards, not through a reference the new track moved.
TEST_F(SkeletonTest, AListenerOpeningMoreTracksMidStepIsSafe) {
  SkeletonAnimation* anim = SkeletonAnimation::createWithFile("skeleton/hero.json", "skeleton/hero.atlas");
  ASSERT_NE(anim, nullptr);
  std::vector<Seen> seen;
  anim->setAnimationListener([&](SkeletonAnimation* n, int track, EventType type, const EventData* e, int loops) {
    seen.push_back({track, type, e ? e->name : "", loops});
    if (track == 1 && type == ANIMATION_EVENT && e->name == "hit") {
      n->setAnimation(track + 1, "walk", true);
      n->addAnimation(track + 5, "attack", false);
    }
  });
  anim->setAnimation(1, "attack", false);
  anim->update(0.3f);  // hit opens tracks 2 and 6, which step at once
  anim->update(0.3f);  // track 1 completes; 2 and 6 step on
  EXPECT_EQ(anim->getCurrent(1)->name(), "attack");
  EXPECT_EQ(anim->getCurrent(2)->name(), "walk");
  EXPECT_EQ(anim->getCurrent(6)->name(), "attack");
  std::vector<Seen> want = {
      {1, ANIMATION_START, "", 0},    {1, ANIMATION_EVENT, "hit", 0},   {2, ANIMATION_START, "", 0},
      {6, ANIMATION_START, "", 0},    {2, ANIMATION_EVENT, "begin", 0}, {6, ANIMATION_EVENT, "hit", 0},
      {1, ANIMATION_COMPLETE, "", 1}, {2, ANIMATION_EVENT, "step", 0},  {6, ANIMATION_COMPLETE, "", 1},
  };
  EXPECT_EQ(seen, want);
}

}  // namespace
}  // namespace spine
}  // namespace engine
