/*
 * Checks the guide's arrow rules, its choice and start of guides, and the overlay's touches,
 * drawing and dialogs. The plain fixture gives each test a clean manager and empty function maps,
 * and the tests fill these with small lambdas that record their calls. The overlay fixture adds a
 * layer with two menu items, then drives real frames and taps through the play world, so the
 * results come from the same visit and touch paths a screen uses.
 */
#include "GuideManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GuideFun.h"
#include "PlayTestSupport.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "render/DrawLog.h"
#include "sprite/Sprite.h"
#include "views/TableView.h"

namespace {

using engine::Point;

// A GuideTable row: id, type, parameter 0 and the first dialog condition.
tables::test::Row guideRow(int id, int type, const std::string& level = "-1", int dialog = 0) {
  // The numbers are column positions, and columns left out are up to the loader. Column 35 feeds
  // the row's first dialog: the dialog test below puts 104 there and gets it back as the
  // condition.
  return {{0, std::to_string(id)}, {2, std::to_string(type)}, {3, level}, {35, std::to_string(dialog)}};
}

// The manager and the GuideFun maps are process-wide and outlive a test, so they are emptied on
// both sides of it.
class GuideTest : public ::testing::Test {
protected:
  GuideTest() {
    GuideManager::GetSingletonPtr()->resetForTest();
    GuideFun::m_StartFun.clear();
    GuideFun::m_CheckFun.clear();
    GuideFun::m_GuideTypeToId.clear();
  }
  ~GuideTest() override {
    // Runs before the member `w` is destroyed, so the overlay and target are let go while the
    // world still stands. It also drops a startDialog lambda that refers to a test's locals.
    GuideManager::GetSingletonPtr()->resetForTest();
    GuideFun::m_StartFun.clear();
    GuideFun::m_CheckFun.clear();
    GuideFun::m_GuideTypeToId.clear();
  }
  void guideRows(const std::vector<tables::test::Row>& rows) {
    // Load the rows before setting check or start functions, as the tests here do, so that the
    // test's own entries are the last ones written.
    w.global.m_pGuideTable = tables::test::LoadRows<tables::GuideTable>(rows);
    GuideFun::GuideFunInit();
  }
  GuideManager* guide() { return GuideManager::GetSingletonPtr(); }

  playtest::PlayWorld w;
};

TEST(GuideArrow, AngleAndMoveTime) {
  // The angle of each direction: the table the arrow's turns were measured
  // with, and 0 (not NaN) for no direction.
  const struct {
    Point dir;
    float degrees;
  } angles[] = {
      {{1, 0}, 0},    {{1, 1}, 45},   {{0, 1}, 90}, {{-1, 1}, 135},     {{-1, 0}, 180},     {{-1, -1}, 225},
      {{0, -1}, -90}, {{1, -1}, -45}, {{0, 0}, 0},  {{-2, -0.0f}, 180}, {{3, 4}, 53.1301f}, {{-3, -4}, 233.1301f},
  };
  for (const auto& c : angles) {
    SCOPED_TRACE(std::to_string(c.dir.x) + "," + std::to_string(c.dir.y));
    const float a = guideArrowAngle(c.dir);
    ASSERT_FALSE(std::isnan(a));
    // For (-3, -4) atan2 gives about -126.87, and adding 360 makes 233.13. The (-2, -0.0) row
    // covers the negative zero, where atan2 gives -180 and the result must be 180.
    EXPECT_NEAR(a, c.degrees, 1e-3);
  }

  // 50 points would take 0.1 s and are raised to 0.2, 250 points take 0.5 s as they are, and 1000
  // points would take 2 s and are cut to 0.8.
  EXPECT_FLOAT_EQ(guideArrowMoveTime(50, 0.2f, 0.8f), 0.2f);
  EXPECT_FLOAT_EQ(guideArrowMoveTime(250, 0.2f, 0.8f), 0.5f);
  EXPECT_FLOAT_EQ(guideArrowMoveTime(1000, 0.2f, 0.8f), 0.8f);
}

TEST_F(GuideTest, CheckAllGuideTakesTheSmallestIdThatIsDueButNeverTheFriendDungeon) {
  // Ids are out of order on purpose. Sorted they read 5, 10, 20, 30, that is types 1006, 1012,
  // 1003 and 1009.
  guideRows({guideRow(30, 1009), guideRow(5, 1006), guideRow(20, 1003), guideRow(10, 1012)});
  std::vector<int> checked;
  bool due1003 = true, due1009 = true;
  for (int type : {1003, 1006, 1009})
    GuideFun::m_CheckFun[type] = [&, type] {
      checked.push_back(type);
      // 1006 says it is due each time, so its absence from the results shows that the chooser
      // skips it.
      return type == 1006 || (type == 1003 && due1003) || (type == 1009 && due1009);
    };
  // 1012 has no check function: never due.
  EXPECT_EQ(guide()->CheckAllGuide(), 1003);
  // The search stopped at 1003, so 1009 was not asked, and 1006 was passed over without a call.
  EXPECT_EQ(checked, std::vector<int>{1003});
  due1003 = false;
  EXPECT_EQ(guide()->CheckAllGuide(), 1009);
  due1009 = false;
  EXPECT_EQ(guide()->CheckAllGuide(), -1);
  EXPECT_FALSE(guide()->CheckSingleGuide(1012));
  // Asked by itself, 1006 is due: the exclusion belongs to the search over all guides.
  EXPECT_TRUE(guide()->CheckSingleGuide(1006));

  // A running guide is its own answer; with guides off nothing is due.
  guide()->startGuide(1022);
  EXPECT_EQ(guide()->CheckAllGuide(), 1022);
  guide()->GuideEnd();
  // Due again, so the -1 below can come from the off switch alone.
  due1003 = true;
  guide()->setGuideOff(true);
  EXPECT_EQ(guide()->CheckAllGuide(), -1);
  EXPECT_FALSE(guide()->CheckSingleGuide(1003));
  EXPECT_FALSE(guide()->EnterGameMainLayerBeforeTryGuide());
  // On the hub, so that the refusal below is not caused by the screen.
  w.global.m_nScreenId = kHubScreenId;
  EXPECT_FALSE(guide()->TryGuideStart());
}

TEST_F(GuideTest, TryGuideStartOnlyOnTheHubAndOnlyWhenNoGuideRuns) {
  guideRows({guideRow(1, 1003), guideRow(2, 1010)});
  std::vector<int> started;
  for (int type : {1003, 1010}) {
    // Type 1003 has the smaller id but is not due, so the start has to fall to 1010.
    GuideFun::m_CheckFun[type] = [type] { return type == 1010; };
    GuideFun::m_StartFun[type] = [&, type] { started.push_back(type); };
  }
  // A screen other than the hub refuses before any guide is looked at.
  w.global.m_nScreenId = 1037;
  EXPECT_FALSE(guide()->TryGuideStart());
  w.global.m_nScreenId = kHubScreenId;
  guide()->startGuide(1029, 34);
  EXPECT_TRUE(guide()->TryGuideStart());
  // TryGuideStart returned true for the guide already running, without calling a start function or
  // touching its step 34.
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(guide()->getCurGuideStep(), 34);
  guide()->GuideEnd();
  EXPECT_TRUE(guide()->TryGuideStart());
  EXPECT_EQ(started, std::vector<int>{1010});
}

// Each flag stands for a guide that is still to be done. Both are due at the first call, yet just
// type 1 starts; type 2 gets its turn once type 1 is done, and the third call finds nothing.
TEST_F(GuideTest, LoginStartsTheFirstNewPlayerGuideThenTheSecond) {
  guideRows({guideRow(1, 1), guideRow(2, 2)});
  bool due1 = true, due2 = true;
  std::vector<int> started;
  GuideFun::m_CheckFun[1] = [&] { return due1; };
  GuideFun::m_CheckFun[2] = [&] { return due2; };
  GuideFun::m_StartFun[1] = [&] { started.push_back(1); };
  GuideFun::m_StartFun[2] = [&] { started.push_back(2); };
  EXPECT_TRUE(guide()->EnterGameMainLayerBeforeTryGuide());
  due1 = false;
  EXPECT_TRUE(guide()->EnterGameMainLayerBeforeTryGuide());
  due2 = false;
  EXPECT_FALSE(guide()->EnterGameMainLayerBeforeTryGuide());
  EXPECT_EQ(started, (std::vector<int>{1, 2}));
}

TEST_F(GuideTest, SetGuideFinishSetsTheTypesBitOnce) {
  EXPECT_EQ(w.global.testArchive(kGuideArchive, 1005), 0);
  guide()->SetGuideFinish(1005);
  EXPECT_EQ(w.global.testArchive(kGuideArchive, 1005), 1);
  // The second call must leave the bit set, and the neighbouring type 1004 must stay clear.
  guide()->SetGuideFinish(1005);
  EXPECT_EQ(w.global.testArchive(kGuideArchive, 1005), 1);
  EXPECT_EQ(w.global.testArchive(kGuideArchive, 1004), 0);
}

// The overlay over a hub-like layer with two menu items, the first the
// guide's target.
class GuideOverlayTest : public GuideTest {
protected:
  GuideOverlayTest() {
    hub = engine::Layer::create();
    w.scene->addChild(hub, 0, 2);
    target = item(Point(200, 200), &targetTaps);
    other = item(Point(600, 200), &otherTaps);
    // With the menu at the origin, an item's position can be used directly as the point to tap.
    engine::Menu* menu = engine::Menu::createWithItems({target, other});
    menu->setPosition(Point(0, 0));
    hub->addChild(menu);
    // One frame puts the screen through a full pass before a test adds the overlay.
    w.driver.frame();
  }
  // Builds a menu item without a picture; the content size gives it an area to touch. The counter
  // is held by pointer, so it must outlive the item.
  engine::MenuItemSprite* item(const Point& at, int* taps) {
    engine::Sprite* normal = engine::Sprite::create();
    normal->setContentSize(engine::Size(100, 60));
    auto* i = engine::MenuItemSprite::create(normal, nullptr);
    i->setCallback([taps](engine::Object*) { ++*taps; });
    i->setPosition(at);
    return i;
  }
  // The arrow's place is worked out from where the node stands now, so the node must be positioned
  // and have its parent first.
  GuideDate arrowStep(engine::Node* at, const Point& dir) {
    GuideDate d;
    d.guideType = 1003;
    d.showKind = kGuideShowArrow;
    d.arrowDir = dir;
    d.arrowPos = ComputeArrowPos(at, dir);
    d.step = 31;
    return d;
  }

  engine::Layer* hub = nullptr;
  engine::MenuItemSprite* target = nullptr;
  engine::MenuItemSprite* other = nullptr;
  int targetTaps = 0;
  int otherTaps = 0;
};

TEST_F(GuideOverlayTest, OnlyATouchThatBeginsAndEndsOnTheTargetActivatesIt) {
  GuideLayer* overlay = guide()->GuideStart(hub, target, arrowStep(target, Point(1, 1)), true);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getParent(), hub);
  EXPECT_EQ(overlay->getTag(), kGuideOverlayTag);
  EXPECT_EQ(overlay->getZOrder(), kGuideOverlayZOrder);
  w.driver.frame();
  // The first point lies on the target; the second is clear of both items.
  const Point inside(200, 200), outside(400, 400);
  const struct {
    const char* what;
    std::vector<Point> path;  // begin, moves..., end
    int taps;
  } cases[] = {
      {"begins and ends inside", {inside, inside}, 1},
      {"begins inside, ends outside", {inside, outside}, 0},
      {"begins inside, leaves and comes back", {inside, outside, inside}, 0},
      {"begins outside, ends inside", {outside, inside}, 0},
      {"elsewhere", {outside, outside}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    targetTaps = 0;
    const int id = w.driver.touchBegin(c.path.front());
    // The first point is the begin; all later ones are sent as moves, and the touch ends where the
    // last move left it.
    for (size_t k = 1; k < c.path.size(); ++k) w.driver.touchMove(id, c.path[k]);
    w.driver.touchEnd(id);
    EXPECT_EQ(targetTaps, c.taps);
    // However the touch went, the item must not be left highlighted.
    EXPECT_FALSE(target->isSelected());
  }
  // The other item never reacts under the overlay.
  w.driver.tap(Point(600, 200));
  EXPECT_EQ(otherTaps, 0);
  // Once the guide ends the menu has its touches back.
  guide()->GuideEnd();
  w.driver.tap(Point(600, 200));
  // The same tap that did nothing under the overlay now counts, so it was the overlay that held it
  // back.
  EXPECT_EQ(otherTaps, 1);
}

// A panel that the arrow's own tap closed leaves the guide pointing at its
// control until the guide moves on: touches there reach nothing, so the
// control's callback never runs for a screen that is gone.
TEST_F(GuideOverlayTest, ATargetTakenOffTheStageIsNotActivated) {
  engine::Layer* panel = engine::Layer::create();
  hub->addChild(panel);
  int panelTaps = 0;
  engine::MenuItemSprite* close = item(Point(400, 400), &panelTaps);
  engine::Menu* menu = engine::Menu::createWithItems({close});
  menu->setPosition(Point(0, 0));
  panel->addChild(menu);
  w.driver.frame();
  // The guide holds the control; the screen lets its panel go.
  close->retain();
  guide()->GuideStart(hub, close, arrowStep(close, Point(1, 1)), true);
  w.driver.frame();
  w.driver.tap(Point(400, 400));
  // Shows that the control does work through the overlay while its panel is on the stage, so the
  // unchanged count later means something.
  EXPECT_EQ(panelTaps, 1);
  // The control is still recorded as the target and kept alive by reference, but it is no longer
  // running, which is what insideTarget tests.
  panel->removeFromParent();
  w.driver.frame();
  w.driver.tap(Point(400, 400));
  EXPECT_EQ(panelTaps, 1) << "a control off the stage does not act";
  guide()->GuideEnd();
  // Pairs with the retain above; the guide has already given up its own reference.
  close->release();
}

// A list whose cells are placed by the table's row size and keep no size of
// their own, as the stage list's rows: the arrow stands by the row and a tap
// on the row's middle goes through the overlay to the table.
struct BareRows : engine::TableViewDataSource, engine::TableViewDelegate {
  engine::Size cellSizeForTable(engine::TableView*) override { return engine::Size(300, 80); }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int) override {
    engine::TableViewCell* cell = table->dequeueCell();
    return cell ? cell : engine::TableViewCell::create();
  }
  unsigned int numberOfCellsInTableView(engine::TableView*) override { return 3; }
  // Keeps the row index of each tap the table reports, in order, which also shows a row that was
  // tapped twice.
  void tableCellTouched(engine::TableView*, engine::TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
  std::vector<int> touched;
};

TEST_F(GuideOverlayTest, ARowWithoutASizeOfItsOwnIsTappedThroughTheOverlay) {
  BareRows rows;
  engine::TableView* table = engine::TableView::create(&rows, engine::Size(300, 240));
  table->setDelegate(&rows);
  table->setPosition(Point(700, 300));
  hub->addChild(table);
  table->reloadData();
  w.driver.frame();
  engine::TableViewCell* last = table->cellAtIndex(2);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(last->getContentSize().width, 0) << "the fixture's rows keep no size of their own";
  EXPECT_FLOAT_EQ(guideTargetSize(last).width, 300);
  EXPECT_FLOAT_EQ(guideTargetSize(last).height, 80);
  const Point corner = last->convertToWorldSpace(Point(0, 0));
  // Half of the 300 by 80 row size, measured from the cell's corner.
  const Point middle(corner.x + 150, corner.y + 40);
  // An arrow from the left stands 66 points off the row's left edge.
  const Point arrow = ComputeArrowPos(last, Point(1, 0));
  EXPECT_FLOAT_EQ(arrow.x, corner.x - 66);
  EXPECT_FLOAT_EQ(arrow.y, middle.y);

  guide()->GuideStart(hub, last, arrowStep(last, Point(1, 0)), true);
  w.driver.frame();
  w.driver.tap(middle);
  // The overlay passed the touch to the table, and the table itself found row 2.
  EXPECT_EQ(rows.touched, std::vector<int>{2});
  // Another row under the overlay gets nothing.
  w.driver.tap(table->cellAtIndex(0)->convertToWorldSpace(Point(150, 40)));
  EXPECT_EQ(rows.touched, std::vector<int>{2});
  guide()->GuideEnd();
  // The table points at `rows`, a local, as its data source and delegate, so it leaves the screen
  // before `rows` goes.
  table->removeFromParent();
}

TEST_F(GuideOverlayTest, TheNextTouchRunsEachOneShotActionOnce) {
  GuideLayer* overlay = guide()->GuideStart(hub, target, arrowStep(target, Point(1, 0)), true);
  int steps = 0, dismissals = 0;
  overlay->stepAction = [&] { ++steps; };
  overlay->dismissAction = [&] { ++dismissals; };
  // Far from the target: the one-shot actions run wherever the touch lands. Both run on this first
  // tap, and the second tap finds their slots empty.
  w.driver.tap(Point(800, 500));
  w.driver.tap(Point(800, 500));
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(dismissals, 1);
  EXPECT_EQ(targetTaps, 0);
  // A step action may end the guide: the touch is then swallowed and nothing
  // more happens.
  overlay->stepAction = [&] { guide()->GuideEnd(); };
  // This tap is on the target itself. The action ends the guide as the touch begins, and the touch
  // is still claimed, so the item below does not get it.
  w.driver.tap(Point(200, 200));
  // Asks the manager and not the local pointer, because the overlay may be gone by now.
  EXPECT_EQ(guide()->overlay(), nullptr);
  EXPECT_EQ(targetTaps, 0);
}

TEST_F(GuideOverlayTest, TheTargetIsDrawnAgainAboveTheDimAndBelowTheArrow) {
  // The log is searched for the item's image, since that is the node that draws.
  engine::Node* picture = target->getNormalImage();
  GuideLayer* overlay = guide()->GuideStart(hub, target, arrowStep(target, Point(1, 1)), true);
  engine::DrawLog* log = engine::DrawLog::shared();
  log->clear();
  w.driver.frame();
  std::vector<std::string> order;
  for (const engine::DrawEntry& e : log->entries()) {
    if (e.node == picture) order.push_back("target");
    if (e.node == overlay->dimLayer()) order.push_back("dim");
    if (e.node == overlay->arrow()) order.push_back("arrow");
  }
  // The first drawing comes from the target's own menu and is covered by the dim; the second comes
  // from the arrow's hook, just before the arrow itself.
  EXPECT_EQ(order, (std::vector<std::string>{"target", "dim", "target", "arrow"}));
  // Both drawings of the target stand at the same place.
  const auto drawn = log->entriesFor(picture);
  ASSERT_EQ(drawn.size(), 2u);
  // Comparing the whole matrix shows that the chain of parent transforms rebuilt for the second
  // drawing matches the normal one.
  for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(drawn[0]->modelView.m[k], drawn[1]->modelView.m[k]);

  // Dim off: still drawn again. Guide ended: once, with no hooks left.
  guide()->setColorLayerVisible(false);
  log->clear();
  w.driver.frame();
  EXPECT_EQ(log->entriesFor(picture).size(), 2u);
  guide()->GuideEnd();
  log->clear();
  w.driver.frame();
  EXPECT_EQ(log->entriesFor(picture).size(), 1u);
}

TEST_F(GuideOverlayTest, ResetMovesTheArrowToTheNextTargetButNotTwiceToOne) {
  guide()->GuideStart(hub, target, arrowStep(target, Point(1, 1)), true);
  GuideLayer* overlay = guide()->overlay();
  engine::Sprite* arrow = overlay->arrow();
  ASSERT_NE(arrow, nullptr);
  // Direction (1, 1) is 45 degrees counter-clockwise, which the engine's clockwise rotation writes
  // as -45.
  EXPECT_FLOAT_EQ(arrow->getRotation(), -45);

  GuideDate next = arrowStep(other, Point(-1, 0));
  next.step = 32;
  // A null parent leaves the overlay on the hub, and just the step changes.
  guide()->GuideReset(nullptr, other, next, true);
  EXPECT_EQ(guide()->target(), other);
  EXPECT_EQ(guide()->getCurGuideStep(), 32);
  EXPECT_EQ(overlay->arrow(), arrow);  // moved, not made again
  // Long enough for the move to end and the swing to begin. The swing for (-1, 0) runs along x, so
  // y holds still and can be compared closely while x keeps changing.
  w.driver.runFor(2);
  const Point at = ComputeArrowPos(other, Point(-1, 0));
  EXPECT_NEAR(arrow->getRotation(), -180, 1e-3);
  EXPECT_NEAR(arrow->getPositionY(), at.y, 1e-3);

  // The same target again: nothing changes, not even the step.
  GuideDate again = next;
  again.step = 40;
  guide()->GuideReset(nullptr, other, again, true);
  // Step 40 was dropped together with the rest of the call, because the target was already
  // recorded.
  EXPECT_EQ(guide()->getCurGuideStep(), 32);

  // A dialog-only step keeps no target; the old target's hooks are gone.
  GuideDate dialog;
  dialog.guideType = 1003;
  dialog.showKind = kGuideShowDialog;
  // Null is not taken for a repeated target, so this step goes through and drops both target and
  // arrow.
  guide()->GuideReset(nullptr, nullptr, dialog, true);
  EXPECT_EQ(guide()->target(), nullptr);
  EXPECT_EQ(overlay->arrow(), nullptr);
  ASSERT_NE(overlay->dialogHost(), nullptr);
  w.driver.tap(Point(600, 200));
  // The former target gets nothing, as the overlay still swallows touches during a dialog.
  EXPECT_EQ(otherTaps, 0);
}

TEST_F(GuideOverlayTest, DialogsAskTheInterludeForTheRowsConditionWithAlignmentFour) {
  guideRows({guideRow(7, 1003, "-1", 104)});
  struct Asked {
    int trigger, condition, align;
  };
  std::vector<Asked> asked;
  engine::Layer* interlude = nullptr;
  // Takes the place of the story interlude: it notes what it was asked and adds one colour layer,
  // so that the hiding of shades can be seen.
  guide()->startDialog = [&](engine::Node* host, int trigger, int condition, int align) -> engine::Layer* {
    asked.push_back({trigger, condition, align});
    interlude = engine::Layer::create();
    interlude->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 100)));
    host->addChild(interlude);
    return interlude;
  };
  GuideDate d;
  d.guideType = 1003;
  d.showKind = kGuideShowDialog;
  d.dialogTrigger = kGuideDialogTriggerFeature;
  d.dialogAlign = 0;
  guide()->GuideStart(hub, nullptr, d, true);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].trigger, kGuideDialogTriggerFeature);
  // Found by way of the type: 1003 leads to row 7, whose first dialog is 104.
  EXPECT_EQ(asked[0].condition, 104);
  EXPECT_EQ(asked[0].align, kGuideStoredDialogAlign);
  ASSERT_NE(interlude, nullptr);
  EXPECT_TRUE(interlude->isTouchEnabled());
  // The interlude's own shade is hidden, which leaves the dimming to the overlay.
  EXPECT_FALSE(interlude->getChildren()[0]->isVisible());

  // A new-player dialog stays until the guide moves on.
  d.dialogTrigger = kGuideDialogTriggerNewPlayer;
  guide()->GuideReset(nullptr, nullptr, d, true);
  ASSERT_EQ(asked.size(), 2u);
  // `interlude` now points at the second layer, as the lambda stores each one it makes.
  EXPECT_FALSE(interlude->isTouchEnabled());
}

TEST_F(GuideOverlayTest, AStepWithDialogAndArrowKeepsTheArrowAndEasesItToTheNextTarget) {
  // These are the shortest and longest move times. At 500 points a second, 400 points need 0.8 s,
  // which the upper bound just allows.
  w.setConfig({{1052, "0.2"}, {1053, "0.8"}});
  guide()->startDialog = [](engine::Node* host, int, int, int) -> engine::Layer* {
    engine::Layer* interlude = engine::Layer::create();
    host->addChild(interlude);
    return interlude;
  };
  GuideDate first = arrowStep(target, Point(1, 1));
  first.showKind = kGuideShowDialogAndArrow;
  guide()->GuideStart(hub, target, first, true);
  GuideLayer* overlay = guide()->overlay();
  engine::Sprite* arrow = overlay->arrow();
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(overlay->dialogHost(), nullptr);
  w.driver.frame();
  // Worked out, not read from the arrow, which has already swung a little in the frame above. The
  // limits below are wide enough for that.
  const Point from = ComputeArrowPos(target, Point(1, 1));
  const Point to = ComputeArrowPos(other, Point(1, 1));  // 400 points on: 0.8 s

  GuideDate next = arrowStep(other, Point(1, 1));
  next.showKind = kGuideShowDialogAndArrow;
  next.step = 32;
  guide()->GuideReset(nullptr, other, next, true);
  ASSERT_EQ(overlay->arrow(), arrow) << "the dialog keeps the arrow, which moves on";
  EXPECT_NE(overlay->dialogHost(), nullptr);
  w.driver.runFor(0.2f);
  // A quarter of the time in, eased in-out at rate 4: 0.5 x 0.5^4 of the way.
  const float quarter = (arrow->getPositionX() - from.x) / (to.x - from.x);
  EXPECT_GT(quarter, 0.0f);
  // The eased share is 0.5 x 0.0625, about 0.03, well below the limit.
  EXPECT_LT(quarter, 0.1f) << "eased, not linear (0.25)";
  w.driver.runFor(0.4f);
  const float most = (arrow->getPositionX() - from.x) / (to.x - from.x);
  // At 0.6 s of 0.8 the easing gives 1 - 0.5 x 0.5^4, about 0.97.
  EXPECT_GT(most, 0.9f) << "three quarters in, nearly there";
  w.driver.runFor(0.5f);
  // By 1.1 s the move is over and the arrow is swinging along (1, 1), where 10 points shift x by
  // about 7.
  EXPECT_NEAR(arrow->getPositionX(), to.x, 10.5f) << "there, swinging by at most 10 points";
}

}  // namespace
