#include "paint/ScenePainter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "node/Layer.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "testing/TestDriver.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace engine {
namespace {

// A 200 x 100 window whose design resolution is its frame: one point is
// one pixel, and engine y = 100 - picture row.
class ScenePainterTest : public ::testing::Test {
protected:
  ScenePainterTest() : driver(options()) { scene = Scene::create(); }
  static TestDriver::Options options() {
    TestDriver::Options o;
    o.frameSize = Size(200, 100);
    return o;
  }
  static int red(uint32_t p) { return (p >> 16) & 0xff; }
  static int green(uint32_t p) { return (p >> 8) & 0xff; }
  static int blue(uint32_t p) { return p & 0xff; }
  static bool inked(uint32_t p) { return (p & 0xffffff) != 0; }
  // The box of every painted (not black) pixel: x0, y0, x1, y1 in picture
  // rows and columns; x0 > x1 when nothing is painted.
  static std::array<int, 4> inkBox(const PaintedPicture& pic) {
    std::array<int, 4> box{pic.width, pic.height, -1, -1};
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x)
        if (inked(pic.at(x, y))) {
          box[0] = std::min(box[0], x);
          box[1] = std::min(box[1], y);
          box[2] = std::max(box[2], x);
          box[3] = std::max(box[3], y);
        }
    return box;
  }

  TestDriver driver;
  Scene* scene;
};

TEST_F(ScenePainterTest, LayersAtTheirPlaceSizeColourAndOpacityWithYPointingDown) {
  LayerColor* low = LayerColor::create(Color4B(255, 0, 0, 255), 50, 40);
  low->setPosition(10, 20);
  scene->addChild(low);
  LayerColor* half = LayerColor::create(Color4B(0, 0, 255, 128), 10, 10);
  half->setPosition(150, 80);
  scene->addChild(half);
  // Scaled twice about its anchor: 10 x 10 points cover 20 x 20 pixels.
  LayerColor* scaled = LayerColor::create(Color4B(0, 255, 0, 255), 10, 10);
  scaled->ignoreAnchorPointForPosition(false);
  scaled->setAnchorPoint(Point(0, 0));
  scaled->setPosition(100, 0);
  scaled->setScale(2);
  scene->addChild(scaled);
  LayerColor* hidden = LayerColor::create(Color4B(255, 255, 255, 255), 20, 20);
  hidden->setPosition(170, 0);
  hidden->setVisible(false);
  scene->addChild(hidden);

  const PaintedPicture pic = paintScene(scene);
  ASSERT_EQ(pic.width, 200);
  ASSERT_EQ(pic.height, 100);
  // Engine (20, 30) is row 100 - 30 = 70.
  EXPECT_EQ(red(pic.at(20, 70)), 255);
  EXPECT_EQ(red(pic.at(59, 41)), 255);  // the layer's top right corner
  EXPECT_FALSE(inked(pic.at(20, 30)));  // above it
  EXPECT_FALSE(inked(pic.at(61, 70)));  // right of it
  EXPECT_NEAR(blue(pic.at(155, 15)), 128, 2);
  EXPECT_EQ(green(pic.at(118, 81)), 255);
  EXPECT_FALSE(inked(pic.at(121, 70)));
  EXPECT_FALSE(inked(pic.at(175, 95)));
}

TEST_F(ScenePainterTest, DrawOrderClipsAndStandInPictures) {
  // A child below zero is painted under its parent, one above over it.
  LayerColor* parent = LayerColor::create(Color4B(255, 0, 0, 255), 40, 40);
  LayerColor* under = LayerColor::create(Color4B(0, 255, 0, 255), 60, 20);
  LayerColor* over = LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
  parent->addChild(under, -1);
  parent->addChild(over, 1);
  scene->addChild(parent);
  // A scroll view shows its container only within its view.
  ScrollView* scroll = ScrollView::create(Size(30, 30));
  scroll->setPosition(100, 0);
  scroll->getContainer()->addChild(LayerColor::create(Color4B(255, 255, 0, 255), 100, 100));
  scene->addChild(scroll);
  // A picture the package lacks: a box framed in red.
  Sprite* missing = Sprite::create("no-such-picture.png");
  ASSERT_NE(missing, nullptr);
  missing->setAnchorPoint(Point(0, 0));
  missing->setPosition(160, 40);
  scene->addChild(missing);

  const PaintedPicture pic = paintScene(scene);
  EXPECT_EQ(red(pic.at(20, 80)), 255);    // the parent over the child below zero
  EXPECT_EQ(green(pic.at(50, 90)), 255);  // the child below zero, beyond the parent
  EXPECT_EQ(blue(pic.at(5, 95)), 255);    // the child above
  EXPECT_EQ(red(pic.at(110, 90)), 255);
  EXPECT_EQ(green(pic.at(110, 90)), 255);
  EXPECT_FALSE(inked(pic.at(140, 90)));  // the container beyond the view
  EXPECT_FALSE(inked(pic.at(110, 50)));
  const Size size = missing->getContentSize();
  ASSERT_GT(size.width, 2);
  const uint32_t frame = pic.at(160, 60 - static_cast<int>(size.height / 2));
  EXPECT_GT(red(frame), 200);
  EXPECT_LT(green(frame), 60);
}

// A node scaled to nothing (a progress bar's piece at 0 %) shows nothing,
// and the nodes painted after it still show.
TEST_F(ScenePainterTest, ANodeScaledToNothingLeavesTheRestPainted) {
  LayerColor* flat = LayerColor::create(Color4B(255, 0, 0, 255), 40, 40);
  flat->setScaleX(0);
  flat->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 10, 10));
  scene->addChild(flat, 0);
  LayerColor* after = LayerColor::create(Color4B(0, 255, 0, 255), 20, 20);
  after->setPosition(100, 0);
  scene->addChild(after, 1);

  const PaintedPicture pic = paintScene(scene);
  EXPECT_EQ(green(pic.at(110, 90)), 255);
  EXPECT_FALSE(inked(pic.at(0, 90)));
}

TEST_F(ScenePainterTest, TextAtItsSizeAndAlignment) {
  // Two ASCII characters of 20 points: 20 wide, 25 high (TextMetrics.h).
  LabelTTF* left = LabelTTF::create("HH", "Arial", 20);
  left->setAnchorPoint(Point(0, 0));
  left->setPosition(10, 10);
  scene->addChild(left);
  PaintedPicture pic = paintScene(scene);
  std::array<int, 4> box = inkBox(pic);
  // Within the label's box (rows 65..90), give or take the outline.
  EXPECT_GE(box[0], 9);
  EXPECT_LE(box[2], 31);
  EXPECT_GE(box[1], 64);
  EXPECT_LE(box[3], 91);
  EXPECT_GT(box[2] - box[0], 12);  // both characters are there

  // Right-aligned in a box of 100 points: the text ends at the box's end.
  left->removeFromParent();
  LabelTTF* right = LabelTTF::create("HH", "Arial", 20, Size(100, 25), kTextAlignmentRight);
  right->setAnchorPoint(Point(0, 0));
  right->setPosition(50, 10);
  scene->addChild(right);
  pic = paintScene(scene);
  box = inkBox(pic);
  EXPECT_GE(box[0], 129);
  EXPECT_LE(box[2], 151);
  EXPECT_GT(box[2], 140);
}

TEST_F(ScenePainterTest, WritesAPngOfThePicture) {
  scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 20, 20));
  const std::string path = driver.writablePath() + "scene.png";
  std::string error;
  ASSERT_TRUE(paintSceneToPng(scene, path, &error)) << error;
  cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(back), 200);
  EXPECT_EQ(cairo_image_surface_get_height(back), 100);
  cairo_surface_destroy(back);
  EXPECT_FALSE(paintSceneToPng(scene, driver.writablePath() + "no/such/folder/x.png", &error));
  EXPECT_NE(error.find("x.png"), std::string::npos);
}

}  // namespace
}  // namespace engine
