/*
 * Plays drags and taps against a view on a test driver and checks where it comes to rest. Page and
 * Delegate record what reaches them and the fixture records the sounds, so a test compares those
 * logs with the view's offset and pages. pagedView puts a view of 600 x 300 pages in a scene and
 * drag moves its content; the driver's clock has to be run on before the end of a glide shows.
 */
#include "CCCGameScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundEffect.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testkit/LogCapture.h"
#include "testing/TestDriver.h"

using engine::Layer;
using engine::Node;
using engine::Point;
using engine::Size;

namespace {

// A page that can be refreshed and may take the touches it is offered.
class Page : public Layer, public IRefreshable {
public:
  static Page* create() { return engine::createAutoreleased<Page>(); }
  void refresh() override { ++refreshes; }
  bool ccTouchBegan(engine::Touch*, engine::Event*) override { return takesTouches; }
  void ccTouchEnded(engine::Touch*, engine::Event*) override {
    ++ended;
    // Counted outside as well, for the test in which the page may be gone once the touch has
    // ended.
    if (endedSink) ++*endedSink;
  }
  void ccTouchCancelled(engine::Touch*, engine::Event*) override { ++cancelled; }
  bool takesTouches = false;
  int refreshes = 0, ended = 0, cancelled = 0;
  int* endedSink = nullptr;  // outlives the page
};

struct Delegate : CCCGameScrollViewDelegate {
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}
  Layer* cellAtIndex(const Size& size, int index) override {
    built.push_back(index);
    Page* p = Page::create();
    p->setContentSize(size);
    return p;
  }
  void scrollViewClick(const Point& offset, const Point& at, Node* page, int index) override {
    clicks.push_back({offset, at, page, index});
  }
  void scrollViewScrollEnd(Node*, int index) override { restedOn.push_back(index); }

  struct Click {
    Point offset, at;
    Node* page;
    int index;
  };
  std::vector<int> built;
  std::vector<Click> clicks;
  std::vector<int> restedOn;
};

class CCCGameScrollViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The player captures the fixture, so TearDown takes it out again before the fixture goes.
    setSoundEffectPlayer([this](int sound) { sounds.push_back(sound); });
  }
  void TearDown() override { setSoundEffectPlayer(nullptr); }

  CCCGameScrollView* pagedView(int pages, bool dots = true) {
    engine::Scene* scene = engine::Scene::create();
    // A test may ask for several views in turn; each gets a fresh scene that replaces the last
    // one.
    if (driver.runningScene())
      driver.director()->replaceScene(scene);
    else
      driver.director()->runWithScene(scene);
    CCCGameScrollView* view = CCCGameScrollView::create();
    view->createContainer(&delegate, pages, Size(600, 300), dots);
    scene->addChild(view);
    driver.frame();
    return view;
  }

  // Drags the content by `dx` (the view ignores the first few points of a
  // drag, so the finger goes a little further) and lifts.
  void drag(float dx) {
    const Point start(300, 200);
    const float lead = dx < 0 ? -8.0f : 8.0f;
    const int id = driver.touchBegin(start);
    driver.touchMove(id, start + Point(lead, 0));
    driver.touchMove(id, start + Point(lead + dx, 0));
    driver.touchEnd(id);
  }

  engine::TestDriver driver;
  // The dot pictures are not among the fixture files: placeholders are
  // made for them, with a log line each.
  std::vector<std::string> log;
  // Declared after log, so it is destroyed before the vector it was given.
  engine::LogCapture quiet{log};
  Delegate delegate;
  std::vector<int> sounds;
};

TEST_F(CCCGameScrollViewTest, ADragSnapsByAFifthOfTheView) {
  struct Case {
    int from;
    float dx;
    int to;
  };
  // The limit is 600 / 5 = 120 points and reaching it is not enough: from page 2, -120 returns to
  // 2 and -121 goes on to 3. From pages 0 and 4 a drag outwards is held at the end.
  const std::vector<Case> cases = {
      {2, -130, 3}, {2, -100, 2}, {2, -121, 3}, {2, -120, 2}, {2, 130, 1},
      {2, 120, 2},  {2, 121, 1},  {0, 200, 0},  {4, -200, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " by " << c.dx);
    delegate = Delegate();
    sounds.clear();
    CCCGameScrollView* view = pagedView(5);
    // setCurPage makes no sound and no callback, so the lists checked below hold the drag's alone.
    view->setCurPage(c.from);
    drag(c.dx);
    // Covers the longest glide among the cases, 479 points in about 0.24 s.
    driver.runFor(0.6f);
    EXPECT_EQ(view->getCurPage(), c.to);
    EXPECT_EQ(view->getContentOffset(), Point(-600.0f * c.to, 0));
    EXPECT_EQ(delegate.restedOn, c.to == c.from ? std::vector<int>{} : std::vector<int>{c.to});
    EXPECT_EQ(sounds, c.to == c.from ? std::vector<int>{} : std::vector<int>{12});
    EXPECT_TRUE(delegate.clicks.empty());
    // At rest only the current page shows.
    for (int i = 0; Node* p = view->getPage(i); ++i) EXPECT_EQ(p->isVisible(), i == c.to) << "page " << i;
  }
}

TEST_F(CCCGameScrollViewTest, TheSnapTakesTheRemainingDistanceAtTheScrollSpeed) {
  CCCGameScrollView* view = pagedView(5);
  view->setCurPage(2);
  drag(-130);
  // 470 points left at 2000 points a second: 0.235 s.
  driver.runFor(0.2f);
  EXPECT_TRUE(delegate.restedOn.empty());
  // Still on the way from -1330, where the finger let go, to -1800.
  EXPECT_LT(view->getContentOffset().x, -1330);
  EXPECT_GT(view->getContentOffset().x, -1800);
  driver.runFor(0.06f);
  EXPECT_EQ(delegate.restedOn, std::vector<int>{3});
  EXPECT_EQ(view->getContentOffset(), Point(-1800, 0));
  // The neighbours of the new page are built.
  EXPECT_NE(view->getPage(4), nullptr);
}

TEST_F(CCCGameScrollViewTest, ATouchThatDidNotScrollIsATap) {
  CCCGameScrollView* view = pagedView(3);
  view->setCurPage(1);
  // The view sits on page 1, so the delegate gets an offset of -600, while the touch point stays
  // in world coordinates.
  driver.tap(Point(250, 150));
  ASSERT_EQ(delegate.clicks.size(), 1u);
  EXPECT_EQ(delegate.clicks[0].index, 1);
  EXPECT_EQ(delegate.clicks[0].page, view->getPage(1));
  EXPECT_EQ(delegate.clicks[0].offset, Point(-600, 0));
  EXPECT_EQ(delegate.clicks[0].at, Point(250, 150));
  EXPECT_TRUE(sounds.empty());

  // A page that takes the touch keeps it while the finger stays near.
  auto* page = static_cast<Page*>(view->getPage(1));
  page->takesTouches = true;
  driver.tap(Point(250, 150));
  EXPECT_EQ(page->ended, 1);
  // The page had the touch, so the delegate's count stays at the one earlier tap.
  EXPECT_EQ(delegate.clicks.size(), 1u);
  // Moved sideways beyond 10 points, the touch goes back to the view.
  drag(-130);
  // The drag's first 8 points are within the slop and the page keeps the touch; at 138 it is
  // cancelled, and no end follows.
  EXPECT_EQ(page->cancelled, 1);
  EXPECT_EQ(page->ended, 1);
  driver.runFor(0.6f);
  EXPECT_EQ(view->getCurPage(), 2);
}

TEST_F(CCCGameScrollViewTest, APageRemovedWhileItHoldsTheTouchStillHearsItsEnd) {
  CCCGameScrollView* view = pagedView(3);
  auto* page = static_cast<Page*>(view->getPage(0));
  page->takesTouches = true;
  int ended = 0;
  page->endedSink = &ended;
  const int id = driver.touchBegin(Point(250, 150));
  // Takes away the tree's reference; after the frame below, the view's own retain is what keeps
  // the page alive until touchEnd.
  view->getContainer()->removeChild(page, true);
  driver.frame();  // the pool lets go of everything it held
  driver.touchEnd(id);
  EXPECT_EQ(ended, 1);
}

TEST_F(CCCGameScrollViewTest, DotsSitAlongTheStripUnderThePages) {
  CCCGameScrollView* view = pagedView(3);
  // 300 points of page plus the 40 of the dot strip; the pages sit on top of the strip.
  EXPECT_EQ(view->getViewSize(), Size(600, 340));
  EXPECT_EQ(view->getPage(0)->getPosition(), Point(0, 40));
  EXPECT_EQ(view->getPage(1)->getPosition(), Point(600, 40));
  EXPECT_EQ(view->getPage(2), nullptr);  // built when first needed
  const float offsets[] = {-30, 0, 30};
  for (int i = 0; i < 3; ++i) {
    auto* dot = dynamic_cast<engine::Sprite*>(view->getChildByTag(i));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getAnchorPoint(), Point(0.5f, 0));
    // Offsets count from the middle of the 600-point frame: 270, 300 and 330.
    EXPECT_EQ(dot->getPosition(), Point(300 + offsets[i], 0));
    EXPECT_TRUE(dot->isVisible());
  }
  view->setCurPage(2);
  for (int i = 0; i < 3; ++i) {
    auto* dot = static_cast<engine::Sprite*>(view->getChildByTag(i));
    EXPECT_EQ(dot->getTexture()->getFile().find(i == 2 ? "Point1.png" : "Point2.png") != std::string::npos, true)
        << dot->getTexture()->getFile();
  }
}

TEST_F(CCCGameScrollViewTest, OnePageHasNoDotsAndDoesNotScroll) {
  CCCGameScrollView* view = pagedView(1);
  // Without dots no strip is reserved: the page starts at 0 and the view is as high as the page.
  EXPECT_EQ(view->getPage(0)->getPosition(), Point(0, 0));
  EXPECT_EQ(view->getViewSize(), Size(600, 300));
  EXPECT_EQ(view->getChildByTag(0), nullptr);
  EXPECT_FALSE(view->isTouchEnabled());
  drag(-300);
  EXPECT_EQ(view->getContentOffset(), Point(0, 0));
}

TEST_F(CCCGameScrollViewTest, RefreshReachesEveryBuiltPageInOrder) {
  CCCGameScrollView* view = pagedView(5);
  view->setCurPage(3);  // builds 2, 3 and 4 beside 0 and 1
  view->refresh();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<Page*>(view->getPage(i))->refreshes, 1) << "page " << i;
  // Pages 0 and 1 come from createContainer; setCurPage(3) builds its target first, then the left
  // and the right neighbour.
  EXPECT_EQ(delegate.built, (std::vector<int>{0, 1, 3, 2, 4}));
}

}  // namespace
