/*
 * Exercises nodes, coloured kinds and layer touch registration against a live director. Tests
 * about entering, leaving or drawing first run a scene for a frame, since those notifications need
 * a running parent; the others work on loose trees. Nodes from create() carry a pending release
 * and can simply be dropped, while a plain new leaves a count that the test must give back.
 * Expected values are worked by hand or found a second way, such as walking the ancestors or
 * casting.
 */
#include "node/Node.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "actions/ActionComposite.h"
#include "director/Director.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "touch/TouchDispatcher.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

class Nodes : public ::testing::Test {
protected:
  TestDriver driver;
};

TEST_F(Nodes, SixtyFourBitTagIsReadAndSearchedAsThirtyTwoBits) {
  Node* parent = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  // The tag is 2^32 + 5, so its low 32 bits read 5, while a 64-bit comparison with 5 would miss
  // it.
  parent->addChild(a, 0, 0x100000005LL);
  parent->addChild(b, 0, 20002);
  EXPECT_EQ(a->getTag(), 5);
  EXPECT_EQ(a->getTag64(), 0x100000005LL);
  EXPECT_EQ(parent->getChildByTag(5), a);
  EXPECT_EQ(parent->getChildByTag(20002), b);
  EXPECT_EQ(parent->getChildByTag(6), nullptr);
  a->setTag(static_cast<long long>(0xFFFFFFFF00000007ULL));  // high bits ignored when read back
  EXPECT_EQ(parent->getChildByTag(7), a);
  parent->removeChildByTag(7);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(Nodes, EffectiveVisibilityFollowsEveryAncestor) {
  Node* root = Node::create();
  Node* mid = Node::create();
  Node* leaf = Node::create();
  root->addChild(mid);
  mid->addChild(leaf);
  struct Case {
    bool root, mid, leaf, expected;
  } cases[] = {{true, true, true, true},
               {false, true, true, false},
               {true, false, true, false},
               {true, true, false, false},
               {false, false, false, false}};
  // The same three nodes serve every case, so each one must also displace the answer kept from the
  // case before. Hiding the root in the second case, for example, has to reach a leaf whose own
  // flag stays true.
  for (auto c : cases) {
    root->setVisible(c.root);
    mid->setVisible(c.mid);
    leaf->setVisible(c.leaf);
    EXPECT_EQ(leaf->isEffectivelyVisible(), c.expected);
    EXPECT_EQ(leaf->isVisible(), c.leaf);
  }
}

// The effective visibility is kept between calls: after any sequence of
// flag changes, moves between parents, removals and parents freed under
// living children, each node must answer what walking its ancestors says,
// whether it (and which of its ancestors) were asked since the last change
// or not.
TEST_F(Nodes, EffectiveVisibilityStaysTrueThroughChangesOfFlagsAndParents) {
  // The fixed seed repeats the same sequence of changes on each run, so a failing step number can
  // be reached again.
  std::mt19937 rng(24);
  std::vector<Node*> nodes;  // each held once here
  for (int k = 0; k < 12; ++k) nodes.push_back(new Node);
  const auto walked = [](const Node* n) {
    for (; n; n = n->getParent())
      if (!n->isVisible()) return false;
    return true;
  };
  const auto isAncestor = [](const Node* a, const Node* n) {
    for (; n; n = n->getParent())
      if (n == a) return true;
    return false;
  };
  for (int step = 0; step < 3000; ++step) {
    // A reference to the slot, not a copy of the pointer, so that the freeing case can put a new
    // node in its place.
    Node*& n = nodes[rng() % nodes.size()];
    Node* other = nodes[rng() % nodes.size()];
    switch (rng() % 5) {
      case 0:
      case 1: n->setVisible(rng() % 3 != 0); break;
      case 2:  // a move under another parent (never under itself)
        // The walk starts at `other` itself, so picking the same node twice is refused too. A loop
        // in the parent chain would keep the ancestor walks from ever ending.
        if (!isAncestor(n, other)) other->addChild(n);
        break;
      case 3: n->removeFromParentAndCleanup(false); break;
      case 4:  // freed: its children stay (held here) without a parent
        n->removeFromParentAndCleanup(false);
        // Out of its parent, the node has only the vector's count, so this frees it. Children it
        // still had must lose both their parent pointer and any answer found through it.
        n->release();
        n = new Node;
        break;
    }
    // Every tenth step asks all nodes. The other steps skip about half at random, so some nodes go
    // through several changes with their answer forgotten and others with it known, and forgetting
    // has to work from both states.
    const bool everyNode = step % 10 == 0;
    for (size_t k = 0; k < nodes.size(); ++k) {
      if (!everyNode && rng() % 2) continue;
      ASSERT_EQ(nodes[k]->isEffectivelyVisible(), walked(nodes[k])) << "step " << step << ", node " << k;
    }
  }
  // All links are cut before any count is dropped, so each release below is the last one and frees
  // a node with neither parent nor children.
  for (Node* n : nodes) n->removeFromParentAndCleanup(false);
  for (Node* n : nodes) n->release();
}

TEST_F(Nodes, ChildrenKeepZOrderThenArrival) {
  Node* p = Node::create();
  Node* n[4];
  for (auto& c : n) c = Node::create();
  p->addChild(n[0], 2);
  p->addChild(n[1], -1);
  p->addChild(n[2], 2);
  p->addChild(n[3], 0);
  // The list is read without a sort, so addChild alone must insert in order: z -1, 0, 2, 2, with
  // n[0] ahead of n[2] because it came first. After the later z changes the test sorts before
  // reading.
  EXPECT_EQ(p->getChildren(), (std::vector<Node*>{n[1], n[3], n[0], n[2]}));
  p->reorderChild(n[1], 5);
  p->sortAllChildren();
  EXPECT_EQ(p->getChildren(), (std::vector<Node*>{n[3], n[0], n[2], n[1]}));
  n[0]->setZOrder(2);  // same z again: now it arrived last among the 2s
  p->sortAllChildren();
  EXPECT_EQ(p->getChildren(), (std::vector<Node*>{n[3], n[2], n[0], n[1]}));
}

TEST_F(Nodes, TransformsBoundingBoxesAndSpaces) {
  Node* parent = Node::create();
  parent->setPosition(Point(100, 50));
  parent->setScale(2);
  Node* child = Node::create();
  child->setContentSize(Size(10, 20));
  child->setAnchorPoint(Point(0.5f, 0.5f));
  child->setPosition(Point(10, 10));
  parent->addChild(child);

  // The anchor lies at (0.5 * 10, 0.5 * 20) = (5, 10) in the child, so the box starts at (10 - 5,
  // 10 - 10) = (5, 0). The parent doubles that and adds (100, 50), giving (110, 50) in the world
  // and a height of 2 * 20 = 40.
  Rect box = child->boundingBox();
  EXPECT_FLOAT_EQ(box.origin.x, 5);
  EXPECT_FLOAT_EQ(box.origin.y, 0);
  EXPECT_FLOAT_EQ(box.size.width, 10);
  Rect world = child->boundingBoxInWorld();
  EXPECT_FLOAT_EQ(world.origin.x, 110);
  EXPECT_FLOAT_EQ(world.origin.y, 50);
  EXPECT_FLOAT_EQ(world.size.height, 40);

  Point w = child->convertToWorldSpace(Point(0, 0));
  EXPECT_TRUE(w.fuzzyEquals(Point(110, 50), 1e-4f));
  Point back = child->convertToNodeSpace(w);
  EXPECT_TRUE(back.fuzzyEquals(Point(0, 0), 1e-4f));
  // The child's anchor sits at its position (10, 10) in the parent, which is (100 + 2 * 10, 50 + 2
  // * 10) = (120, 70) in the world.
  EXPECT_TRUE(child->convertToNodeSpaceAR(Point(120, 70)).fuzzyEquals(Point(0, 0), 1e-4f));

  child->setRotation(90);  // clockwise: the x axis turns to -y
  // One unit along the child's x axis becomes (0, -1) in the parent and (0, -2) after its scale,
  // so the anchor's world point (120, 70) moves to (120, 68).
  Point r = child->convertToWorldSpaceAR(Point(1, 0));
  EXPECT_TRUE(r.fuzzyEquals(Point(120, 68), 1e-3f)) << r.x << "," << r.y;

  Node* ignoring = Node::create();
  ignoring->setContentSize(Size(10, 10));
  ignoring->setAnchorPoint(Point(0.5f, 0.5f));
  // With the anchor ignored, the corner itself sits at the position, x = 3; otherwise the box
  // would start at 3 - 5 = -2.
  ignoring->ignoreAnchorPointForPosition(true);
  ignoring->setPosition(Point(3, 4));
  EXPECT_FLOAT_EQ(ignoring->boundingBox().origin.x, 3);
}

TEST_F(Nodes, LifeCycleNotificationsInOrderAndForwardedForScriptHandlers) {
  std::vector<std::string> log;
  struct Watched : Node {
    explicit Watched(std::vector<std::string>* l) : log(l) {}
    void onEnter() override {
      Node::onEnter();
      log->push_back("enter");
    }
    void onEnterTransitionDidFinish() override {
      Node::onEnterTransitionDidFinish();
      log->push_back("entered");
    }
    void onExitTransitionDidStart() override {
      Node::onExitTransitionDidStart();
      log->push_back("exiting");
    }
    void onExit() override {
      Node::onExit();
      log->push_back("exit");
    }
    void cleanup() override {
      Node::cleanup();
      log->push_back("cleanup");
    }
    std::vector<std::string>* log;
  };
  std::vector<int> events;
  // The sink is static, shared by every node, and captures a local vector by reference, so it must
  // be emptied before the test returns. Only the watched node has a script handler, which keeps
  // the scene's own events out of the list.
  Node::setNodeEventSink([&](Node*, int e) { events.push_back(e); });
  Scene* scene = Scene::create();
  scene->init();
  driver.director()->runWithScene(scene);
  driver.frame(0);
  auto* w = new Watched(&log);
  w->registerScriptHandler(9);
  scene->addChild(w);
  // From here the scene has the only hold, so the removal below may free the node. The log
  // therefore lives in the test and w is not touched after that.
  w->release();
  EXPECT_TRUE(w->isRunning());
  w->removeFromParentAndCleanup(true);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "entered", "exiting", "exit", "cleanup"}));
  EXPECT_EQ(events, (std::vector<int>{kNodeOnEnter, kNodeOnEnterTransitionDidFinish, kNodeOnExitTransitionDidStart,
                                      kNodeOnExit, kNodeOnCleanup}));
  Node::setNodeEventSink(nullptr);
}

TEST_F(Nodes, ColourAndOpacityCascade) {
  LayerRGBA* parent = LayerRGBA::create();
  NodeRGBA* child = NodeRGBA::create();
  parent->addChild(child);
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  child->setOpacity(200);
  parent->setOpacity(128);
  EXPECT_EQ(child->getOpacity(), 200);
  // 200 * 128 / 255 is 100 in integer division. The child's own opacity stays 200, since the
  // cascade changes only the displayed value.
  EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
  parent->setColor(Color3B(255, 0, 128));
  EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
  parent->setCascadeOpacityEnabled(false);
  child->setOpacity(100);
  // With the cascade off the own value shows unchanged; with it on, the result would be 100 * 128
  // / 255 = 50.
  EXPECT_EQ(child->getDisplayedOpacity(), 100);
  // A child added later takes the cascaded colour at once.
  parent->setCascadeColorEnabled(true);
  NodeRGBA* late = NodeRGBA::create();
  parent->addChild(late);
  EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 0, 128));
  // Reachable by cast from a plain node pointer.
  Node* asNode = child;
  EXPECT_NE(dynamic_cast<RGBAProtocol*>(asNode), nullptr);
}

// Fades, tints and the cascade reach a node's colour through asRGBA: every
// coloured kind must answer with itself, a plain kind with null.
TEST_F(Nodes, EveryColouredKindAnswersAsItsColourSelf) {
  Node* nodes[] = {Node::create(),      Scene::create(),      Layer::create(), NodeRGBA::create(),
                   LayerRGBA::create(), LayerColor::create(), Sprite::create()};
  for (Node* n : nodes) {
    SCOPED_TRACE(typeid(*n).name());
    // The cast finds the colour base whether or not the kind overrides asRGBA, so a coloured kind
    // that forgot the override would answer null here and fail.
    EXPECT_EQ(n->asRGBA(), dynamic_cast<RGBAProtocol*>(n));
  }
  EXPECT_EQ(nodes[0]->asRGBA(), nullptr);
  EXPECT_NE(nodes[6]->asRGBA(), nullptr);
}

TEST_F(Nodes, WideColourAndOpacityArgumentsClampInsteadOfWrapping) {
  struct Case {
    long long given;
    int stored;
  };
  // Cut to a byte, 300 would become 44, 256 would become 0 and -1 would become 255. Clamping gives
  // 255, 255 and 0, while values already in range, such as 44, stay as given.
  const Case cases[] = {{300, 255}, {256, 255}, {255, 255}, {44, 44}, {0, 0}, {-1, 0}, {INT_MAX, 255}, {INT_MIN, 0}};
  NodeRGBA* n = NodeRGBA::create();
  RGBAProtocol* rgba = n;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    int v = static_cast<int>(c.given);
    rgba->setOpacity(v);
    EXPECT_EQ(rgba->getOpacity(), c.stored);
    EXPECT_EQ(Color3B(v, 0, 0).r, c.stored);
    EXPECT_EQ(ccc3(0, v, 0).g, c.stored);
    EXPECT_EQ(Color4B(0, 0, v, 0).b, c.stored);
    EXPECT_EQ(ccc4(0, 0, 0, v).a, c.stored);
  }
  LayerColor* layer = LayerColor::create(Color4B(300, 10, 20, 400));
  EXPECT_EQ(layer->getColor(), Color3B(255, 10, 20));
  EXPECT_EQ(layer->getOpacity(), 255);
}

TEST_F(Nodes, VisitRunsDrawCallbacksAndRecordsModelView) {
  Scene* scene = Scene::create();
  scene->init();
  Node* a = Node::create();
  a->setPosition(Point(5, 7));
  Node* b = Node::create();
  b->setPosition(Point(1, 1));
  a->addChild(b);
  scene->addChild(a);
  std::vector<std::string> log;
  a->setBeforeDrawCallback([&](Node*) { log.push_back("a-before"); });
  a->setAfterDrawCallback([&](Node*) { log.push_back("a-after"); });
  b->setBeforeDrawCallback([&](Node*) {
    log.push_back("b-before");
    EXPECT_EQ(Director::sharedDirector()->getMatrixStack().depth(), 3u);  // root, scene, a
  });
  driver.director()->runWithScene(scene);
  driver.frame(0);
  EXPECT_EQ(log, (std::vector<std::string>{"a-before", "b-before", "a-after"}));
  // Elements 12 and 13 hold the x and y translation. The positions add up along the tree, 5 + 1 =
  // 6 and 7 + 1 = 8, with the scene at the origin adding nothing.
  EXPECT_FLOAT_EQ(b->getModelViewMatrix().m[12], 6);
  EXPECT_FLOAT_EQ(b->getModelViewMatrix().m[13], 8);
  log.clear();
  // Hiding a must silence b's callback as well, although b's own flag is still true, because the
  // visit does not go below a hidden node.
  a->setVisible(false);
  driver.frame(0);
  EXPECT_TRUE(log.empty());
}

// Lets a test choose whether init() succeeds. The flag is static because create() builds the
// object and runs init() in one call, leaving no moment to set a member in between.
struct Made : Node {
  CREATE_FUNC(Made)
  bool init() override { return ok; }
  static bool ok;
};
bool Made::ok = true;

TEST_F(Nodes, TwoPhaseCreationGivesAPendingReleaseOrNull) {
  Made* m = Made::create();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->pendingReleases(), 1u);
  Made::ok = false;
  EXPECT_EQ(Made::create(), nullptr);
  // The flag outlives the test, so it is put back for whatever creates a Made next.
  Made::ok = true;
}

// A node whose exit handler removes it again (a screen closing itself as it
// leaves) is removed once; the second removal joins the first.
struct RemovesItselfOnExit : Node {
  int phase = 0;  // 1: on the exit-transition start, 2: on exit
  bool cleanupToo = false;
  int exits = 0;
  void onExitTransitionDidStart() override {
    Node::onExitTransitionDidStart();
    // The parent is already taking the node out at this point, so the call may only add its wish
    // for cleanup; starting a second removal would recurse.
    if (phase == 1) removeFromParentAndCleanup(cleanupToo);
  }
  void onExit() override {
    ++exits;
    Node::onExit();
    if (phase == 2) removeFromParentAndCleanup(cleanupToo);
  }
};

TEST_F(Nodes, ANodeRemovingItselfFromItsExitHandlerLeavesOnce) {
  struct Case {
    int phase;
    bool outerCleanup, innerCleanup, actionsStopped;
  };
  // Actions stop when either the outer or the inner removal asks for cleanup. The third case asks
  // only from inside the handler and the fourth only from outside, so neither wish may be lost.
  const Case cases[] = {
      {1, false, false, false}, {2, false, false, false}, {1, false, true, true}, {2, true, false, true}};
  Scene* scene = Scene::create();
  driver.director()->runWithScene(scene);
  driver.frame(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << ", cleanup " << c.outerCleanup << "/" << c.innerCleanup);
    auto* n = new RemovesItselfOnExit;  // held by the test only, besides its parent
    n->phase = c.phase;
    n->cleanupToo = c.innerCleanup;
    scene->addChild(n);
    // No frame runs before the check, so the delay cannot finish by itself: it is gone only if
    // cleanup stopped it.
    n->runAction(DelayTime::create(5));
    scene->removeChild(n, c.outerCleanup);
    EXPECT_EQ(n->exits, 1);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(n->numberOfRunningActions() == 0, c.actionsStopped);
    n->stopAllActions();  // the action manager holds its targets
    // The test's own count must be all that is left. Leaving twice would have dropped one too
    // many, and a hold not given back would show as 2.
    EXPECT_EQ(n->retainCount(), 1u);
    n->release();
  }
}

TEST_F(Nodes, ReparentingKeepsTheNodeAlive) {
  Node* p1 = Node::create();
  Node* p2 = Node::create();
  Node* c = new Node;
  p1->addChild(c);
  c->release();  // only p1 holds it
  // p1 has the only count, so the move must secure the child before p1 lets go, or it would be
  // freed halfway. Afterwards the count is again 1, now p2's.
  p2->addChild(c);
  EXPECT_EQ(c->getParent(), p2);
  EXPECT_EQ(p1->getChildrenCount(), 0u);
  EXPECT_EQ(c->retainCount(), 1u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Counts which touch path delivers: one touch at a time (targeted) or the whole set (standard).
// Returning true claims the single touch.
struct TouchLayer : Layer {
  bool ccTouchBegan(Touch*, Event*) override {
    ++targeted;
    return true;
  }
  void ccTouchesBegan(const TouchSet&, Event*) override { ++standard; }
  void keyBackClicked() override { ++back; }
  int targeted = 0, standard = 0, back = 0;
};

TEST(LayerTouch, RegistersOnlyWhileRunningByModeAndPriority) {
  TestDriver driver;
  Scene* scene = Scene::create();
  scene->init();
  driver.director()->runWithScene(scene);
  driver.frame();
  TouchDispatcher* d = driver.director()->getTouchDispatcher();
  auto* layer = new TouchLayer;
  layer->autorelease();
  layer->init();
  // Outside the scene this only records the wish; the layer registers with the dispatcher once it
  // enters.
  layer->setTouchEnabled(true);
  layer->setKeypadEnabled(true);
  EXPECT_FALSE(d->isRegistered(layer));  // not in the scene yet
  scene->addChild(layer);
  EXPECT_TRUE(d->isRegistered(layer));
  EXPECT_FALSE(d->isTargeted(layer));  // all at once by default
  driver.tap(Point(1, 1));
  EXPECT_EQ(layer->standard, 1);
  // Changing the mode or priority while registered must take effect at once, without the layer
  // leaving and entering again.
  layer->setTouchMode(kTouchesOneByOne);
  layer->setTouchPriority(-7);
  EXPECT_TRUE(d->isTargeted(layer));
  EXPECT_EQ(d->priorityOf(layer), -7);
  driver.tap(Point(1, 1));
  EXPECT_EQ(layer->targeted, 1);
  EXPECT_TRUE(driver.pressBack());
  EXPECT_EQ(layer->back, 1);
  // Keeps the layer alive once the scene lets go, so the checks below ask about a living layer
  // that has merely left.
  layer->retain();
  layer->removeFromParentAndCleanup(true);
  EXPECT_FALSE(d->isRegistered(layer));
  EXPECT_FALSE(driver.pressBack());
  layer->release();
}

}  // namespace
}  // namespace engine
