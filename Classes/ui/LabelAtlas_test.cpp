/*
 * Checks the character label against a small sprite sheet written to a scratch folder for each
 * test. The fixture writes the frame list and its texture before a label is made, and the tests
 * compare sprite corners, label sizes and the state of the shared frame cache. Expected positions
 * are running sums of the frame widths below.
 */
#include "LabelAtlas.h"
#include "ScratchEngineTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Object.h"
#include "image/Image.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrame.h"
#include "testkit/TestAssets.h"

namespace {

// One character's cell on the sheet; y is left out because the cells all start at 0.
struct Frame {
  std::string name;
  int x, width, height;
};

// A sheet "digits.plist" of character frames side by side on one texture.
class LabelAtlasTest : public ::testing::Test {
protected:
  // The frames differ in width, and the dot in height too, so that a wrong advance or a wrong
  // tallest sprite shows in the results. Each x is the sum of the widths before it: 0, 20, 38, 60.
  LabelAtlasTest() {
    const std::vector<Frame> frames = {{"1", 0, 20, 30}, {"2", 20, 18, 30}, {"0", 38, 22, 30}, {".", 60, 6, 10}};
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "<key>frames</key>\n<dict>\n";
    for (const Frame& f : frames) {
      const std::string size = std::to_string(f.width) + "," + std::to_string(f.height);
      plist += "<key>" + f.name + "</key><dict>" + "<key>frame</key><string>{{" + std::to_string(f.x) + ",0},{" + size +
               "}}</string>" + "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>" +
               "<key>sourceSize</key><string>{" + size + "}</string></dict>\n";
    }
    plist +=
        "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>digits.png</string></dict>\n</dict>\n</plist>\n";
    std::ofstream(root + "digits.plist") << plist;
    // The image is 66 wide because the last frame starts at 60 and is 6 wide.
    std::ofstream(root + "digits.png", std::ios::binary) << engine::encodePng(66, 30, {});
  }

  // The sprites' bottom-left corners and sizes, "x,y wxh" each.
  static std::vector<std::string> sprites(const LabelAtlas* label) {
    std::vector<std::string> out;
    for (engine::Node* child : label->getChildren()) {
      const engine::Point anchor = child->getAnchorPoint();
      const engine::Size size = child->getContentSize();
      // Takes the anchor's share of the size off the position, so the corner comes out the same
      // whichever anchor the label code used.
      const float x = child->getPositionX() - anchor.x * size.width;
      const float y = child->getPositionY() - anchor.y * size.height;
      out.push_back(std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + " " +
                    std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height)));
    }
    return out;
  }

  // Must stay declared before root, which is a reference into it.
  ScratchEngine scratch;
  const std::string& root = scratch.root;
};

// With "1.0" the dot is 6 wide, so the zero starts at 20 + 6 = 26, and the height stays 30 from
// the taller digits. The text of two dots shows the height falling to 10.
TEST_F(LabelAtlasTest, PlacesOneSpritePerCharacterSideBySide) {
  struct Case {
    std::string text;
    std::vector<std::string> sprites;
    engine::Size size;
  };
  const std::vector<Case> cases = {
      {"120", {"0,0 20x30", "20,0 18x30", "38,0 22x30"}, engine::Size(60, 30)},
      {"1.0", {"0,0 20x30", "20,0 6x10", "26,0 22x30"}, engine::Size(48, 30)},
      {"..", {"0,0 6x10", "6,0 6x10"}, engine::Size(12, 10)},
      {"1x2", {"0,0 20x30", "20,0 18x30"}, engine::Size(38, 30)},  // no frame "x"
      {"", {}, engine::Size(0, 0)},
      {"xyz", {}, engine::Size(0, 0)},
  };
  for (const Case& c : cases) {
    LabelAtlas* label = LabelAtlas::create(c.text, "digits.plist");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), c.text);
    EXPECT_EQ(sprites(label), c.sprites) << c.text;
    EXPECT_TRUE(label->getContentSize() == c.size) << c.text;
  }
}

TEST_F(LabelAtlasTest, ANewTextReplacesTheSprites) {
  LabelAtlas* label = LabelAtlas::create("120", "digits.plist");
  // The first sprite starts at 0 again and the width is 22 + 18 = 40, so nothing of the old text's
  // 60 remains.
  label->setString("02");
  EXPECT_EQ(sprites(label), std::vector<std::string>({"0,0 22x30", "22,0 18x30"}));
  EXPECT_TRUE(label->getContentSize() == engine::Size(40, 30));
  label->setString("");
  EXPECT_TRUE(label->getChildren().empty());
  EXPECT_TRUE(label->getContentSize() == engine::Size(0, 0));
}

TEST_F(LabelAtlasTest, KeepsTheSheetLoadedWhileItLives) {
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::sharedSpriteFrameCache();
  LabelAtlas* label = LabelAtlas::create("1", "digits.plist");
  // The label is autoreleased, so this reference keeps it alive when the pool is cleared, and the
  // release below then destroys it at a known moment.
  label->retain();
  engine::AutoreleasePool::clear();
  // The label shows just "1", yet "2" is found, as the sheet is loaded whole.
  EXPECT_NE(cache->spriteFrameByName("2"), nullptr);
  label->release();
  EXPECT_FALSE(cache->isSheetLoaded("digits.plist"));
  EXPECT_EQ(cache->spriteFrameByName("2"), nullptr);

  // A later label loads it again.
  LabelAtlas* again = LabelAtlas::create("2", "digits.plist");
  EXPECT_EQ(sprites(again), std::vector<std::string>({"0,0 18x30"}));
}

}  // namespace
