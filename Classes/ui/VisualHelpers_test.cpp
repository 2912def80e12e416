/*
 * Exercises the drawing helpers against a real running scene, mixing checks on returned objects
 * with checks on what is drawn or animated over time. Tests of pure results (sizes, tangent
 * points, scales) compare tables of inputs and expected values. Tests of drawing clear the shared
 * draw log, draw, and then read the entries of one target or one node. Tests of actions attach the
 * node to the scene and advance time through the driver, since an action moves only as frames
 * pass. Nodes are created with a pending release, so those a test does not attach need no cleanup.
 */
#include "VisualHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "CoreHooks.h"
#include "SceneTestSupport.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "director/View.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "render/DrawLog.h"
#include "render/RenderTexture.h"
#include "render/ShaderCache.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"
#include "text/Label.h"
#include "views/TableView.h"

using engine::Node;
using engine::Point;
using engine::Size;
using engine::Sprite;

namespace {

class VisualHelpersTest : public ::testing::Test, protected coretest::RunningScene {
protected:
  VisualHelpersTest() = default;

  // A node of `size` with a sprite child, placed off the origin.
  Node* Panel(const Size& size) {
    // The centred anchor and the offset position matter: a snapshot has to be drawn from the
    // texture's corner, so a helper that moves the node for this and forgets to put it back is
    // noticed.
    Node* node = Node::create();
    node->setContentSize(size);
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(Point(300, 200));
    child = Sprite::create();
    child->setContentSize(Size(10, 10));
    node->addChild(child);
    return node;
  }

  // The sprite of the latest Panel() call, replaced by the next one. It belongs to its panel and
  // serves here to be compared with the node in a draw entry.
  Sprite* child = nullptr;
};

TEST_F(VisualHelpersTest, SnapshotSizeComesFromTheArgumentsOnlyWhenBothAreGiven) {
  struct Case {
    int width, height;
    Size expected;
  };
  // A single -1 discards the other argument as well: (-1, 30) on a 120 x 80 node gives 120 x 80,
  // not 120 x 30.
  const std::vector<Case> cases = {
      {-1, -1, Size(120, 80)},
      {50, 30, Size(50, 30)},
      {-1, 30, Size(120, 80)},
      {50, -1, Size(120, 80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    Node* node = Panel(Size(120, 80));
    engine::RenderTexture* texture = getRenderTexture(node, c.width, c.height);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), c.expected);
    EXPECT_EQ(texture->getAnchorPoint(), Point(0, 0));
    // The texture node is anchored at its corner, so its inner sprite sits at half the size, (60,
    // 40) for 120 x 80, to cover it exactly.
    EXPECT_EQ(texture->getSprite()->getPosition(), Point(c.expected.width / 2, c.expected.height / 2));
    // OpenGL keeps rendered rows bottom first, so without the flip the snapshot would show upside
    // down.
    EXPECT_TRUE(texture->getSprite()->isFlipY());
    EXPECT_EQ(texture->getSprite()->getBlendFunc(),
              (engine::BlendFunc{engine::kBlendSrcAlpha, engine::kBlendOneMinusSrcAlpha}));
    // The combined format brings a stencil buffer, which nodes that clip through the stencil need
    // inside the snapshot.
    EXPECT_EQ(texture->getDepthStencilFormat(), engine::kDepth24Stencil8);
  }
}

TEST_F(VisualHelpersTest, SnapshotDrawsTheNodeAndItsChildrenIntoTheTextureAndRestoresTheNode) {
  // The show-all policy scales both axes by the same factor, so comparing the render scale factor
  // with getScaleX() at the end is enough.
  driver.director()->getOpenGLView()->setDesignResolutionSize(480, 320, engine::kResolutionShowAll);
  Node* node = Panel(Size(120, 80));
  engine::DrawLog::shared()->clear();
  engine::RenderTexture* texture = getRenderTexture(node, -1, -1);
  ASSERT_NE(texture, nullptr);
  // Filtering by the texture's target proves that the draw went into the snapshot and not onto the
  // screen. One entry is expected because the plain panel draws nothing itself.
  std::vector<const engine::DrawEntry*> drawn = engine::DrawLog::shared()->entriesForTarget(texture->targetId());
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->node, child);
  EXPECT_EQ(node->getAnchorPoint(), Point(0.5f, 0.5f));
  EXPECT_EQ(node->getPosition(), Point(300, 200));
  // An unfinished begin/end pair would send later drawing into this texture, and a render scale
  // factor left changed would affect the rest of the frame.
  EXPECT_FALSE(texture->isDrawing());
  engine::View* view = driver.director()->getOpenGLView();
  EXPECT_EQ(view->getRenderScaleFactor(), view->getScaleX());
}

TEST_F(VisualHelpersTest, NoSnapshotOfNothing) {
  EXPECT_EQ(getRenderTexture(nullptr, -1, -1), nullptr);
  EXPECT_EQ(getRenderTexture(Panel(Size(0, 0)), -1, -1), nullptr);
  // Zero is not the -1 that asks for the content size. It is taken as a requested width, and a
  // width below one pixel gives null.
  EXPECT_EQ(getRenderTexture(Panel(Size(100, 100)), 0, 10), nullptr);
}

TEST_F(VisualHelpersTest, BlurShowsAQuarterSnapshotAtFullSizeBlurredAcrossOnEveryDraw) {
  Node* node = Panel(Size(400, 240));
  // The scale must not enter the snapshot: 400 x 240 at scale 2 still gives a quarter of the
  // content size, 100 x 60, and the node has its scale of 2 back afterwards.
  node->setScale(2);
  Sprite* blurred = blur(node, 1);
  ASSERT_NE(blurred, nullptr);
  EXPECT_EQ(node->getScaleX(), 2);
  EXPECT_EQ(node->getScaleY(), 2);
  EXPECT_EQ(blurred->getContentSize(), Size(100, 60));
  EXPECT_EQ(blurred->getScale(), 4.0f);
  EXPECT_EQ(blurred->shaderKey(), "ShaderBlur");
  // Linear filtering smooths the enlargement by 4; without it the texels would show as blocks.
  EXPECT_TRUE(blurred->getTexture()->isAntiAlias());

  // The last blur pass happens when the sprite is drawn, so its uniform can be read only after a
  // frame with the sprite in the scene.
  scene->addChild(blurred);
  engine::DrawLog::shared()->clear();
  driver.frame();
  std::vector<const engine::DrawEntry*> drawn = engine::DrawLog::shared()->entriesFor(blurred);
  ASSERT_EQ(drawn.size(), 1u);
  const std::vector<float>* texel = drawn[0]->uniform("v_texInvSize");
  ASSERT_NE(texel, nullptr);
  // The step is one texel of the 100-wide snapshot across and zero down, so this pass blurs
  // horizontally.
  EXPECT_EQ(*texel, (std::vector<float>{1.0f / 100, 0}));
}

TEST_F(VisualHelpersTest, BlurOfANodeTooSmallToSnapshotIsAnEmptySprite) {
  // Either side alone is enough to rule a snapshot out: 3 / 4 is 0.75, below one pixel, however
  // large the other side is.
  for (const Size& size : {Size(0, 0), Size(3, 100), Size(100, 0), Size(0, 240)}) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    Sprite* blurred = blur(Panel(size), 1);
    ASSERT_NE(blurred, nullptr);
    EXPECT_EQ(blurred->getContentSize(), Size(0, 0));
    EXPECT_EQ(blurred->getTexture(), nullptr);
    scene->addChild(blurred);
    // Drawing a frame checks that a sprite without a texture gets through the renderer.
    driver.frame();
  }
  ASSERT_NE(blur(nullptr, 1), nullptr);
}

TEST_F(VisualHelpersTest, BlurActionScalesInThenCallsBack) {
  Node* node = Node::create();
  scene->addChild(node);
  std::vector<float> scaleAtCall;
  runBlurAction(node, 0.5f, engine::CallFuncN::create([&](Node* n) { scaleAtCall.push_back(n->getScale()); }));
  // The start scale is set by the call itself, before any frame, so the node does not flash at
  // full size.
  EXPECT_FLOAT_EQ(node->getScale(), 0.1f);
  driver.runFor(0.25f);
  EXPECT_GT(node->getScale(), 0.1f);
  EXPECT_LT(node->getScale(), 1.0f);
  EXPECT_TRUE(scaleAtCall.empty());
  // 0.55 seconds in all, just past the duration of 0.5. The list must then hold exactly one entry,
  // so the callback ran once and found the scale already at 1.
  driver.runFor(0.3f);
  EXPECT_EQ(scaleAtCall, std::vector<float>{1.0f});
}

TEST_F(VisualHelpersTest, TwoSpriteBlurActionFadesBothInAndScalesTheSecond) {
  Sprite* backdrop = Sprite::create();
  Sprite* snapshot = Sprite::create();
  scene->addChild(backdrop);
  scene->addChild(snapshot);
  Node* calledWith = nullptr;
  runBlurAction(backdrop, snapshot, engine::CallFuncN::create([&](Node* n) { calledWith = n; }), 0.1f);
  EXPECT_FLOAT_EQ(snapshot->getScale(), 0.1f);
  driver.frame(0.05f);
  EXPECT_LT(backdrop->getOpacity(), 255);
  EXPECT_LT(snapshot->getOpacity(), 255);
  EXPECT_EQ(calledWith, nullptr);
  // With the frame before, 0.2 seconds have passed for a duration of 0.1, which leaves room for
  // the callback that follows the animation. It receives the second sprite, not the backdrop.
  driver.frames(3, 0.05f);
  EXPECT_EQ(backdrop->getOpacity(), 255);
  EXPECT_EQ(snapshot->getOpacity(), 255);
  EXPECT_FLOAT_EQ(snapshot->getScale(), 1.0f);
  EXPECT_EQ(calledWith, snapshot);
}

TEST_F(VisualHelpersTest, DecoratedBackgroundIsTheLayoutOfItsIdAtTheGivenSize) {
  ConfigurableNode* bg = createDecoBg(1, Size(300, 200));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->getLayoutFile(), "cellBg1.xml");
  EXPECT_EQ(bg->getContentSize(), Size(300, 200));
  EXPECT_EQ(bg->getDataSource(), nullptr);
  // The layout's own "bg" node must follow the requested size too; otherwise the container would
  // grow around a picture of the old size.
  EXPECT_EQ(bg->getByName("bg")->getContentSize(), Size(300, 200));
}

const char* const kFrame = "petlayer/quality/m3.png";           // 96 x 96
const char* const kBg = "petlayer/quality/m-bg.png";            // 92 x 92
const char* const kPattern = "petlayer/quality/m-pattern.png";  // 84 x 84

TEST_F(VisualHelpersTest, ComplexSpriteStacksEachFrameInsideTheLast) {
  // One expected inner frame, listed from the outside in.
  struct Layer {
    bool nineSlice;
    Size size;  // preferred size, or the plain sprite's scaled size
  };
  struct Case {
    std::vector<std::string> files;
    Size wanted;
    Size base;
    bool capInsets;
    std::vector<Layer> inner;
  };
  // The reductions add up from the base: 200 x 150 less 4 is 196 x 146, and 8 less again is 188 x
  // 138. At the natural size the same steps take 96 to 92 and 84, the sizes of the pictures
  // themselves.
  const std::vector<Case> cases = {
      {{kFrame, kBg, kPattern}, Size(0, 0), Size(96, 96), false, {{true, Size(92, 92)}, {false, Size(84, 84)}}},
      {{kFrame, kBg, kPattern},
       Size(200, 150),
       Size(200, 150),
       true,
       {{true, Size(196, 146)}, {false, Size(188, 138)}}},
      // Two files at the natural size: the inner one is a plain sprite of
      // the base's size less 4.
      {{kFrame, kPattern}, Size(0, 0), Size(96, 96), false, {{false, Size(92, 92)}}},
      {{kFrame}, Size(60, 60), Size(60, 60), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.files.size() << " files at " << c.wanted.width << " x " << c.wanted.height);
    engine::Scale9Sprite* base = getComplexSprite(c.files, c.wanted);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getContentSize(), c.base);
    // Insets of 15 on each side of the 96-point picture leave a stretchable middle of 96 - 2 * 15
    // = 66. At the natural size no insets are set.
    EXPECT_EQ(base->getCapInsets(), c.capInsets ? engine::Rect(15, 15, 66, 66) : engine::Rect(0, 0, 0, 0));
    ASSERT_EQ(base->getChildrenCount(), c.inner.size());
    for (size_t i = 0; i < c.inner.size(); ++i) {
      Node* layer = base->getChildren()[i];
      // Children with a negative z are drawn before their parent, so the inner frames lie under
      // the outer one.
      EXPECT_EQ(layer->getZOrder(), -1);
      EXPECT_EQ(layer->getAnchorPoint(), Point(0.5f, 0.5f));
      EXPECT_EQ(layer->getPosition(), Point(c.base.width / 2, c.base.height / 2));
      auto* slice = dynamic_cast<engine::Scale9Sprite*>(layer);
      EXPECT_EQ(slice != nullptr, c.inner[i].nineSlice) << i;
      // A plain sprite keeps its texture's content size and reaches its target by scale, for
      // example 84 * (92 / 84) = 92, so the two kinds are compared by content size times scale.
      const Size shown(layer->getContentSize().width * layer->getScaleX(),
                       layer->getContentSize().height * layer->getScaleY());
      EXPECT_FLOAT_EQ(shown.width, c.inner[i].size.width) << i;
      EXPECT_FLOAT_EQ(shown.height, c.inner[i].size.height) << i;
    }
    scene->addChild(base);
    driver.frame();
  }
  EXPECT_EQ(getComplexSprite({}, Size(10, 10)), nullptr);
}

TEST_F(VisualHelpersTest, TangentPointTouchesTheCircleOnTheChosenSide) {
  struct Case {
    Point p1, p2;
    float radius;
    Point expected;
  };
  // For radius 5 and distance 10 the touching point lies at an angle whose cosine is 5 / 10, that
  // is 60 degrees from the line to p2: 2.5 along it and 5 * sin 60 = 4.330 beside it.
  const float h = 5 * std::sqrt(3.0f) / 2;  // 4.330...
  // Of the two tangents, the expected one touches to the right of the direction from p1 to p2,
  // with y pointing up. In the last case the distance is 50 and the radius 30, so the tangent is
  // 40 long, and (40, 20) is 30 from p1 and 40 from p2.
  const std::vector<Case> cases = {
      {Point(0, 0), Point(3, 0), 5, Point(0, 0)},  // inside
      {Point(7, 7), Point(7, 7), 5, Point(0, 0)},  // at the centre
      {Point(0, 0), Point(5, 0), 5, Point(5, 0)},  // on the circle
      {Point(2, 3), Point(2, 3), 0, Point(2, 3)},  // a circle of no size
      {Point(0, 0), Point(10, 0), 5, Point(2.5f, -h)},   {Point(0, 0), Point(-10, 0), 5, Point(-2.5f, h)},
      {Point(0, 0), Point(0, -10), 5, Point(-h, -2.5f)}, {Point(100, 100), Point(100, 110), 5, Point(100 + h, 102.5f)},
      {Point(10, 20), Point(40, 60), 30, Point(40, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.p1.x << ", " << c.p1.y << ") to (" << c.p2.x << ", " << c.p2.y << ") r "
                                    << c.radius);
    const Point t = tangentPoint(c.p1, c.p2, c.radius);
    EXPECT_NEAR(t.x, c.expected.x, 1e-3);
    EXPECT_NEAR(t.y, c.expected.y, 1e-3);
    const Point toCentre = t - c.p1, toP2 = t - c.p2;
    const float d2 = (c.p2.x - c.p1.x) * (c.p2.x - c.p1.x) + (c.p2.y - c.p1.y) * (c.p2.y - c.p1.y);
    // The strict comparison leaves out points inside or on the circle, where there is no tangent
    // segment to measure.
    if (d2 > c.radius * c.radius) {
      // On the circle, and the radius there is square to the line to p2.
      EXPECT_NEAR(std::hypot(toCentre.x, toCentre.y), c.radius, 1e-3);
      // The dot product multiplies two lengths and their rounding errors with them, hence the
      // wider tolerance.
      EXPECT_NEAR(toCentre.x * toP2.x + toCentre.y * toP2.y, 0, 1e-2);
    }
  }
}

TEST_F(VisualHelpersTest, OutlinedFontDefinitionAndStroke) {
  engine::FontDefinition* def =
      createOutlinedFontDefinition(30, engine::Color3B(255, 255, 255), engine::Color3B(0, 0, 0));
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->m_fontSize, 30);
  EXPECT_EQ(def->m_fontFillColor, engine::Color3B(255, 255, 255));
  EXPECT_TRUE(def->m_stroke.m_strokeEnabled);
  EXPECT_EQ(def->m_stroke.m_strokeColor, engine::Color3B(0, 0, 0));
  EXPECT_EQ(def->m_stroke.m_strokeSize, 3);
  EXPECT_EQ(def->m_alignment, engine::kTextAlignmentCenter);
  EXPECT_EQ(def->m_vertAlignment, engine::kVerticalTextAlignmentTop);
  // The default font's name is left open; it only has to be there.
  EXPECT_FALSE(def->m_fontName.empty());
  delete def;
  engine::LabelTTF* label = engine::LabelTTF::create("x", "", 20);
  EXPECT_EQ(createStroke(label, 2, engine::Color3B(1, 2, 3)), label);
  EXPECT_EQ(label->getChildrenCount(), 0u);
}

// Rows of 40 points in a view 100 high.
class Rows : public engine::TableViewDataSource {
public:
  // The count can be changed between reloads, which is how the scroll test adds and removes rows.
  explicit Rows(unsigned n) : count(n) {}
  engine::Size cellSizeForTable(engine::TableView*) override { return Size(200, 40); }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned) override {
    // Reuses a cell the table has given up, or makes an empty one when there is none. The cells
    // need no content, as only their height affects the scroll offset.
    engine::TableViewCell* cell = table->dequeueCell();
    return cell ? cell : engine::TableViewCell::create();
  }
  unsigned numberOfCellsInTableView(engine::TableView*) override { return count; }
  unsigned count;
};

TEST_F(VisualHelpersTest, ReloadKeepsTheScrollPositionFromTheTop) {
  struct Case {
    unsigned before, after;
    float fromTop;          // scrolled this far down from the top before
    float expectedFromTop;  // and after the reload
  };
  // Worked case: 10 rows are 400 high, so in a view of 100 the offset runs from -300 (top) to 0
  // (bottom), and 80 down is -220. With 12 rows the top is -380, so the same place is -300. With 4
  // rows the top is -60, and 200 down is cut to the bottom, 60 down.
  const std::vector<Case> cases = {
      {10, 12, 0, 0},    // at the top, rows added: still at the top
      {10, 6, 0, 0},     // at the top, rows removed
      {10, 12, 80, 80},  // in the middle: the same rows stay in view
      {10, 4, 200, 60},  // past the new end: clamped to the bottom
      {10, 2, 120, 0},   // content shorter than the view: the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " to " << c.after << " rows, " << c.fromTop << " down");
    Rows rows(c.before);
    engine::TableView* view = engine::TableView::create(&rows, Size(200, 100));
    view->setDirection(engine::kScrollViewDirectionVertical);
    view->setVerticalFillOrder(engine::kTableViewFillTopDown);
    view->reloadData();
    scene->addChild(view);
    // Vertical offsets count from the bottom of the content, so the smallest offset is the top and
    // the difference from it is the distance scrolled down.
    auto fromTop = [view] { return view->getContentOffset().y - view->minContainerOffset().y; };
    view->setContentOffset(Point(0, view->minContainerOffset().y + c.fromTop));
    ASSERT_FLOAT_EQ(fromTop(), c.fromTop);
    // The view is not told of the new count; it learns of it when reloadTableView reloads the
    // data.
    rows.count = c.after;
    reloadTableView(view);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    EXPECT_FLOAT_EQ(fromTop(), c.expectedFromTop);
    // The view refers to `rows`, which ends with this pass of the loop, so the view has to leave
    // the scene before another frame is driven.
    scene->removeChild(view, true);
  }
  reloadTableView(nullptr);
}

TEST_F(VisualHelpersTest, ShaderGoesToEveryNodeButTtfLabels) {
  engine::GLProgram* grey = engine::ShaderCache::sharedShaderCache()->programForKey("ShaderGray");
  Node* root = Node::create();
  engine::LabelTTF* label = engine::LabelTTF::create("x", "", 20);
  // Placed under the label to show that the walk skips the label's own shader but still goes on to
  // its children.
  Sprite* underLabel = Sprite::create();
  Sprite* sibling = Sprite::create();
  label->addChild(underLabel);
  root->addChild(label);
  root->addChild(sibling);
  const std::string labelShader = label->shaderKey();
  SetShaderProgramRecursive(root, grey);
  EXPECT_EQ(root->shaderKey(), "ShaderGray");
  EXPECT_EQ(label->shaderKey(), labelShader);
  EXPECT_EQ(underLabel->shaderKey(), "ShaderGray");
  EXPECT_EQ(sibling->shaderKey(), "ShaderGray");
  SetShaderProgramRecursive(nullptr, grey);
}

TEST_F(VisualHelpersTest, ActualScaleMultipliesUpTheParents) {
  Node* outer = Node::create();
  Node* inner = Node::create();
  Node* leaf = Node::create();
  outer->setScaleX(2);
  outer->setScaleY(3);
  inner->setScale(0.5f);
  leaf->setScaleY(4);
  outer->addChild(inner);
  inner->addChild(leaf);
  // Across 2 * 0.5 * 1 = 1, and down 3 * 0.5 * 4 = 6. The two axes are multiplied separately.
  EXPECT_EQ(getActualScale(leaf), Point(1, 6));
  EXPECT_EQ(getActualScale(nullptr), Point(1, 1));
}

TEST_F(VisualHelpersTest, ContentRegionAndCommonBackgroundsFollowTheWindow) {
  const Size win = driver.director()->getWinSize();
  // For example, a window of 960 x 640 gives (960 - 166) / 2 = 397 by 640 - 90 = 550.
  EXPECT_EQ(getRegionSize(), Size((win.width - 136 - 30) / 2, win.height - 40 - 50));

  Node* full = Node::create();
  createCommonBg(full);
  // Two direct children for three backgrounds: the third is added inside the second, so it moves
  // with the region.
  ASSERT_EQ(full->getChildrenCount(), 2u);
  auto* outer = dynamic_cast<ConfigurableNode*>(full->getChildren()[0]);
  auto* region = dynamic_cast<ConfigurableNode*>(full->getChildren()[1]);
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(outer->getLayoutFile(), "cellBg1.xml");
  EXPECT_EQ(outer->getContentSize(), win);
  EXPECT_EQ(outer->getPosition(), Point(0, 0));
  EXPECT_EQ(region->getLayoutFile(), "cellBg2.xml");
  EXPECT_EQ(region->getContentSize(), Size(win.width - 146, win.height - 70));
  EXPECT_EQ(region->getAnchorPoint(), Point(0, 0));
  EXPECT_EQ(region->getPosition(), Point(10, 10));
  // The region also holds the nodes of its own layout, so the nested background is found by its
  // type and not by an index.
  ConfigurableNode* left = nullptr;
  for (Node* child : region->getChildren())
    if (auto* n = dynamic_cast<ConfigurableNode*>(child)) left = n;
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->getLayoutFile(), "cellBg6.xml");
  // In a 960 x 640 window this is 377 x 560 inside a region 570 high. Hung by its top left corner
  // 6 below the region's top, it ends 4 above the bottom.
  EXPECT_EQ(left->getContentSize(), Size(10 + (win.width - 166) / 2 - 30, win.height - 80));
  EXPECT_EQ(left->getAnchorPoint(), Point(0, 1));
  EXPECT_EQ(left->getPosition(), Point(6, region->getContentSize().height - 6));

  Node* partial = Node::create();
  createCommonBg_(partial);
  ASSERT_EQ(partial->getChildrenCount(), 2u);
  for (Node* child : partial->getChildren()[1]->getChildren())
    EXPECT_EQ(dynamic_cast<ConfigurableNode*>(child), nullptr);
  createCommonBg(nullptr);
  createCommonBg_(nullptr);
}

TEST_F(VisualHelpersTest, FlyOutPopsTheNodeInAfterItsDelayThenCallsBack) {
  {
    Node* node = Node::create();
    // Without a delay or a callback the sequence holds just the pop-in itself; with both, as
    // below, it has three steps.
    auto* action = dynamic_cast<engine::Sequence*>(flyOutAction(node, 0, nullptr));
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->getActions().size(), 1u);
    EXPECT_NE(dynamic_cast<engine::Spawn*>(action->getActions()[0]), nullptr);
  }
  // A node with an opacity of its own is used here, so that the final check on 255 can see it
  // fully opaque.
  engine::NodeRGBA* node = engine::NodeRGBA::create();
  node->setScale(2);
  scene->addChild(node);
  int calls = 0;
  engine::FiniteTimeAction* action = flyOutAction(node, 0.5f, engine::CallFunc::create([&calls] { ++calls; }));
  EXPECT_FALSE(node->isVisible());
  // The start is 0.7 of the node's own scale, 2 * 0.7 = 1.4, and the entrance must end at 2 again,
  // not at 1.
  EXPECT_FLOAT_EQ(node->getScale(), 1.4f);
  ASSERT_EQ(dynamic_cast<engine::Sequence*>(action)->getActions().size(), 3u);
  node->runAction(action);
  // Stops at 0.45 seconds, just short of the delay of 0.5. The next run ends at 0.6, with the
  // entrance under way, and the last at 0.8, after its end.
  driver.runFor(0.45f, 0.05f);
  EXPECT_FALSE(node->isVisible());
  driver.runFor(0.15f, 0.05f);
  EXPECT_TRUE(node->isVisible());
  EXPECT_GT(node->getScale(), 1.4f);
  driver.runFor(0.2f, 0.05f);
  EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
  EXPECT_EQ(node->getOpacity(), 255);
  EXPECT_EQ(calls, 1);
}

TEST_F(VisualHelpersTest, AmplifyCentresThePopUpAndZoomsItInByConfiguration) {
  std::map<int, std::string> config = {{1054, "0.3"}, {1055, "0.5"}, {1056, "0.2"}};
  // The lookup holds a reference to the local map, so the test has to remove it again before the
  // map goes. An id that is not in the map gives an empty string, which stands for a missing
  // value.
  setConfigDataLookup([&config](int id) { return config.count(id) ? config[id] : std::string(); });
  const Size win = driver.director()->getWinSize();
  Node* popUp = Node::create();
  popUp->setContentSize(Size(100, 60));
  engine::ScaleTo* zoom = AmplifyAction(popUp, nullptr, 0);
  ASSERT_NE(zoom, nullptr);
  EXPECT_FLOAT_EQ(zoom->getDuration(), 0.2f);
  // The horizontal and vertical start scales come from separate values, so they are given
  // different numbers to catch a swap.
  EXPECT_FLOAT_EQ(popUp->getScaleX(), 0.3f);
  EXPECT_FLOAT_EQ(popUp->getScaleY(), 0.5f);
  EXPECT_EQ(popUp->getAnchorPoint(), Point(0.5f, 0.5f));
  EXPECT_EQ(popUp->getPosition(), Point(win.width / 2, win.height / 2));

  scene->addChild(popUp);
  // Sets the start scales once more before running, so the call does not depend on the
  // AmplifyAction() result above, which was not run.
  runAmplifyAcion(popUp, nullptr, 0);
  driver.runFor(0.25f, 0.05f);
  EXPECT_FLOAT_EQ(popUp->getScaleX(), 1);
  EXPECT_FLOAT_EQ(popUp->getScaleY(), 1);

  // A window-sized layer (its position is its corner) covers the window
  // from its corner, and zooms from its middle.
  engine::Layer* layer = engine::Layer::create();
  layer->setContentSize(win);
  AmplifyAction(layer, nullptr, 0);
  EXPECT_EQ(layer->getPosition(), Point(0, 0));
  EXPECT_EQ(layer->getAnchorPoint(), Point(0.5f, 0.5f));

  // Without the configuration the pop-up shows at once at full size.
  config.clear();
  Node* plain = Node::create();
  zoom = AmplifyAction(plain, nullptr, 0);
  EXPECT_FLOAT_EQ(plain->getScale(), 1);
  // Compared with a small bound and not with zero, because an interval action may keep a tiny
  // positive duration in place of zero.
  EXPECT_LT(zoom->getDuration(), 1e-3);
  setConfigDataLookup(nullptr);
  runAmplifyAcion(nullptr, nullptr, 0);
}

}  // namespace
