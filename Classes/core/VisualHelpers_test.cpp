/*
 * Runs the helpers against a real director and view supplied by a test driver, and checks what was
 * drawn through the shared draw log. Each test builds a node, usually with Panel(), calls a helper
 * and then looks at the returned object, the restored node or the log entries. Tests that depend
 * on drawing or on actions attach their nodes to the running scene and advance time by hand. The
 * log is shared, so it is cleared just before the draws a test wants to count.
 */
#include "VisualHelpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "ConfigurableNode.h"
#include "actions/ActionInstants.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "director/View.h"
#include "node/Scene.h"
#include "render/DrawLog.h"
#include "render/RenderTexture.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"

using engine::Node;
using engine::Point;
using engine::Size;
using engine::Sprite;

namespace {

class VisualHelpersTest : public ::testing::Test {
protected:
    VisualHelpersTest() : driver(Options()) {
        engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
        scene = engine::Scene::create();
        driver.director()->runWithScene(scene);
        // One frame is run so that a test starts with the scene already in place.
        driver.frame();
    }

    // Static because it is called in the initializer list, before the fixture's members exist.
    static engine::TestDriver::Options Options() {
        engine::TestDriver::Options o;
        o.packageRoot = GAME_RESOURCES_DIR;
        return o;
    }

    // A node of `size` with a sprite child, placed off the origin.
    Node* Panel(const Size& size) {
        // The centred anchor and the position off the origin differ from what a snapshot sets for
        // its drawing, so a node that was not restored would show up in the checks.
        Node* node = Node::create();
        node->setContentSize(size);
        node->setAnchorPoint(Point(0.5f, 0.5f));
        node->setPosition(Point(300, 200));
        child = Sprite::create();
        child->setContentSize(Size(10, 10));
        node->addChild(child);
        return node;
    }

    // Declared first, so the driver is built before the other members and outlives them.
    engine::TestDriver driver;
    engine::Scene* scene = nullptr;
    // The sprite of the latest Panel() call; a further call replaces it.
    Sprite* child = nullptr;
};

TEST_F(VisualHelpersTest, SnapshotSizeComesFromTheArgumentsOnlyWhenBothAreGiven) {
    struct Case {
        int width, height;
        Size expected;
    };
    // The last two cases give one real number each, and both must fall back to the content size.
    const std::vector<Case> cases = {
        {-1, -1, Size(120, 80)}, {50, 30, Size(50, 30)}, {-1, 30, Size(120, 80)}, {50, -1, Size(120, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Node* node = Panel(Size(120, 80));
        engine::RenderTexture* texture = getRenderTexture(node, c.width, c.height);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getContentSize(), c.expected);
        EXPECT_EQ(texture->getAnchorPoint(), Point(0, 0));
        EXPECT_EQ(texture->getSprite()->getPosition(), Point(c.expected.width / 2, c.expected.height / 2));
        EXPECT_TRUE(texture->getSprite()->isFlipY());
        EXPECT_EQ(texture->getSprite()->getBlendFunc(),
                  (engine::BlendFunc{engine::kBlendSrcAlpha, engine::kBlendOneMinusSrcAlpha}));
        EXPECT_EQ(texture->getDepthStencilFormat(), engine::kDepth24Stencil8);
    }
}

TEST_F(VisualHelpersTest, SnapshotDrawsTheNodeAndItsChildrenIntoTheTextureAndRestoresTheNode) {
    driver.director()->getOpenGLView()->setDesignResolutionSize(480, 320, engine::kResolutionShowAll);
    Node* node = Panel(Size(120, 80));
    engine::DrawLog::shared()->clear();
    engine::RenderTexture* texture = getRenderTexture(node, -1, -1);
    ASSERT_NE(texture, nullptr);
    std::vector<const engine::DrawEntry*> drawn = engine::DrawLog::shared()->entriesForTarget(texture->targetId());
    ASSERT_EQ(drawn.size(), 1u);
    // The panel is a plain node and draws nothing itself, so the single entry has to come from its
    // child. This shows that the visit reaches children.
    EXPECT_EQ(drawn[0]->node, child);
    EXPECT_EQ(node->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(node->getPosition(), Point(300, 200));
    EXPECT_FALSE(texture->isDrawing());
    engine::View* view = driver.director()->getOpenGLView();
    // Compared with the view's own scaleX instead of a fixed number, so the check holds for
    // whatever window size the driver uses.
    EXPECT_EQ(view->getRenderScaleFactor(), view->getScaleX());
}

TEST_F(VisualHelpersTest, NoSnapshotOfNothing) {
    EXPECT_EQ(getRenderTexture(nullptr, -1, -1), nullptr);
    EXPECT_EQ(getRenderTexture(Panel(Size(0, 0)), -1, -1), nullptr);
    // An explicit 0 is not replaced by the content size, even though the panel itself is large
    // enough.
    EXPECT_EQ(getRenderTexture(Panel(Size(100, 100)), 0, 10), nullptr);
}

TEST_F(VisualHelpersTest, BlurShowsAQuarterSnapshotAtFullSizeBlurredAcrossOnEveryDraw) {
    Node* node = Panel(Size(400, 240));
    // A scale other than 1 shows two things: blur() puts the scale back, and the result's size
    // comes from the content size alone.
    node->setScale(2);
    Sprite* blurred = blur(node, 1);
    ASSERT_NE(blurred, nullptr);
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 2);
    // 400 x 240 times 0.25; the scale of 4 checked next brings it back to 400 x 240.
    EXPECT_EQ(blurred->getContentSize(), Size(100, 60));
    EXPECT_EQ(blurred->getScale(), 4.0f);
    EXPECT_EQ(blurred->shaderKey(), "ShaderBlur");
    EXPECT_TRUE(blurred->getTexture()->isAntiAlias());

    scene->addChild(blurred);
    // The three inner passes were already drawn inside blur(). Clearing here leaves only the draw
    // made by the coming frame.
    engine::DrawLog::shared()->clear();
    driver.frame();
    std::vector<const engine::DrawEntry*> drawn = engine::DrawLog::shared()->entriesFor(blurred);
    ASSERT_EQ(drawn.size(), 1u);
    const std::vector<float>* texel = drawn[0]->uniform("v_texInvSize");
    ASSERT_NE(texel, nullptr);
    // The last pass is horizontal over a texture 100 pixels wide, hence a step of 1/100 in x and
    // none in y.
    EXPECT_EQ(*texel, (std::vector<float>{1.0f / 100, 0}));
}

TEST_F(VisualHelpersTest, BlurOfANodeTooSmallToSnapshotIsAnEmptySprite) {
    // A width of 3 gives 0.75, which the int cast turns into 0 pixels. One such side is enough to
    // prevent the snapshot.
    for (const Size& size : {Size(0, 0), Size(3, 100), Size(100, 0), Size(0, 240)}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        Sprite* blurred = blur(Panel(size), 1);
        ASSERT_NE(blurred, nullptr);
        EXPECT_EQ(blurred->getContentSize(), Size(0, 0));
        EXPECT_EQ(blurred->getTexture(), nullptr);
        // Drawing a frame checks that a sprite without a texture can be put on screen.
        scene->addChild(blurred);
        driver.frame();
    }
    ASSERT_NE(blur(nullptr, 1), nullptr);
}

TEST_F(VisualHelpersTest, BlurActionScalesInThenCallsBack) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<float> scaleAtCall;
    runBlurAction(node, 0.5f, engine::CallFuncN::create([&](Node* n) { scaleAtCall.push_back(n->getScale()); }));
    // No frame has run yet, so this is the value set by the call itself.
    EXPECT_FLOAT_EQ(node->getScale(), 0.1f);
    driver.runFor(0.25f);
    EXPECT_GT(node->getScale(), 0.1f);
    EXPECT_LT(node->getScale(), 1.0f);
    EXPECT_TRUE(scaleAtCall.empty());
    // Brings the total to 0.55 s, just past the duration of 0.5 s.
    driver.runFor(0.3f);
    // A single entry of 1 proves that the callback ran once and only after the scaling was
    // complete.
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
    // Half of the 0.1 s duration: both fades are under way and the callback must still be waiting.
    driver.frame(0.05f);
    EXPECT_LT(backdrop->getOpacity(), 255);
    EXPECT_LT(snapshot->getOpacity(), 255);
    EXPECT_EQ(calledWith, nullptr);
    // Three more steps make 0.2 s in total, twice the duration.
    driver.frames(3, 0.05f);
    EXPECT_EQ(backdrop->getOpacity(), 255);
    EXPECT_EQ(snapshot->getOpacity(), 255);
    EXPECT_FLOAT_EQ(snapshot->getScale(), 1.0f);
    // The callback receives the node that ran the sequence, which is the second sprite.
    EXPECT_EQ(calledWith, snapshot);
}

TEST_F(VisualHelpersTest, DecoratedBackgroundIsTheLayoutOfItsIdAtTheGivenSize) {
    ConfigurableNode* bg = createDecoBg(1, Size(300, 200));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getLayoutFile(), "cellBg1.xml");
    EXPECT_EQ(bg->getContentSize(), Size(300, 200));
    EXPECT_EQ(bg->getDataSource(), nullptr);
    // The layout's inner node must follow the requested size as well, not just the outer one.
    EXPECT_EQ(bg->getByName("bg")->getContentSize(), Size(300, 200));
}

}  // namespace
