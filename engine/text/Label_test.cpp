#include "text/Label.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/Log.h"
#include "image/Image.h"
#include "render/ShaderCache.h"
#include "sprite/Texture2D.h"
#include "testkit/AssetDriverTest.h"
#include "testkit/LogCapture.h"
#include "testing/TestDriver.h"
#include "text/TextMetrics.h"

namespace engine {
namespace {

class LabelTest : public AssetDriverTest {
protected:
  ~LabelTest() override {
    BMFontConfiguration::purgeCache();
    TextureCache::purgeSharedTextureCache();
    ShaderCache::purgeSharedShaderCache();
  }
  std::vector<std::string> log;
  LogCapture capture{log};
};

// "\xe4\xbd\xa0\xe5\xa5\xbd" is two three-byte characters.
TEST(TextMetricsTest, SizesFollowTheFixedRule) {
  struct Case {
    const char* text;
    float size, wrap;
    float w, h;
    size_t lines;
  } cases[] = {
      {"", 20, 0, 0, 0, 0},
      {"abcd", 20, 0, 40, 25, 1},
      {"\xe4\xbd\xa0\xe5\xa5\xbd", 20, 0, 40, 25, 1},
      {"ab\xe4\xbd\xa0", 10, 0, 20, 12.5f, 1},
      {"ab\ncdef", 20, 0, 40, 50, 2},
      {"ab\n", 20, 0, 20, 50, 2},
      // Wrapping at 50 (size 20: 10 per ASCII byte): "abc de" -> "abc" / "de".
      {"abc de", 20, 50, 30, 50, 2},
      // Exactly fitting words stay on one line.
      {"ab cd", 20, 50, 50, 25, 1},
      // A word longer than the line is split between characters.
      {"abcdefghijkl", 20, 50, 50, 75, 3},
      // Every wide character may start a line.
      {"\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0", 20, 45, 40, 50, 2},
      // An invalid byte counts as one ASCII character.
      {"a\xff", 20, 0, 20, 25, 1},
  };
  for (const auto& c : cases) {
    Size s = text::measure(c.text, c.size, c.wrap);
    EXPECT_FLOAT_EQ(s.width, c.w) << c.text;
    EXPECT_FLOAT_EQ(s.height, c.h) << c.text;
    if (*c.text) {
      EXPECT_EQ(text::wrapLines(c.text, c.size, c.wrap).size(), c.lines) << c.text;
    }
  }
  EXPECT_EQ(text::wrapLines("abc de", 20, 50), (std::vector<std::string>{"abc", "de"}));

  // The text-to-image facility measures with the same rule.
  Image one;
  ASSERT_TRUE(one.initWithString("\xe4\xbd\xa0", 0, 0, Image::kAlignTopLeft, "font.ttf", 22));
  EXPECT_EQ(one.getWidth(), 22);
  ASSERT_TRUE(one.initWithString("W", 0, 0, Image::kAlignTopLeft, "font.ttf", 22));
  EXPECT_EQ(one.getWidth(), 11);
  EXPECT_FALSE(one.initWithString("", 0, 0));
}

TEST_F(LabelTest, TtfLabelSizeFollowsTextAndDimensions) {
  LabelTTF* l = LabelTTF::create("Hello", "fonts/default.ttf", 20);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->getContentSize(), Size(50, 25));
  l->setString("Hello\xe4\xbd\xa0");
  EXPECT_EQ(l->getContentSize(), Size(70, 25));
  EXPECT_STREQ(l->getString(), "Hello\xe4\xbd\xa0");
  l->setDimensions(Size(40, 0));  // wraps, width fixed
  EXPECT_EQ(l->getLines(), (std::vector<std::string>{"Hell", "o\xe4\xbd\xa0"}));
  EXPECT_EQ(l->getContentSize(), Size(40, 50));
  l->setDimensions(Size(200, 100));
  EXPECT_EQ(l->getContentSize(), Size(200, 100));
  l->setString("");
  EXPECT_EQ(l->getContentSize(), Size(200, 100));

  FontDefinition def;
  def.m_fontName = "fonts/default.ttf";
  def.m_fontSize = 24;
  def.m_alignment = kTextAlignmentLeft;
  def.m_fontFillColor = Color3B(247, 176, 123);
  def.m_stroke.m_strokeEnabled = true;
  def.m_stroke.m_strokeColor = Color3B(67, 46, 27);
  LabelTTF* d = LabelTTF::createWithFontDefinition("ab", def);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getContentSize(), Size(24, 30));
  EXPECT_EQ(d->getColor(), Color3B(247, 176, 123));
  EXPECT_TRUE(d->getTextDefinition().m_stroke.m_strokeEnabled);
  EXPECT_EQ(d->getTextDefinition().m_stroke.m_strokeSize, 3);
  EXPECT_EQ(d->getHorizontalAlignment(), kTextAlignmentLeft);
  d->enableShadow(Size(2, -2), 0.5f, 1);
  EXPECT_TRUE(d->getTextDefinition().m_shadow.m_shadowEnabled);
  EXPECT_EQ(d->getAnchorPoint(), Point(0.5f, 0.5f));
}

// Sizes from layouts and scripts are floats; ones an int cannot hold are held
// in range instead of being converted with undefined results.
TEST_F(LabelTest, TtfFontSizesBeyondTheIntRangeAreHeldInRange) {
  struct Case {
    float size;
    float expected;
  };
  const Case cases[] = {{20.7f, 20}, {-5, 0}, {std::nanf(""), 0}, {1e30f, 2147483520.0f}, {-1e30f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    LabelTTF* made = LabelTTF::create("ab", "fonts/default.ttf", c.size);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getFontSize(), c.expected);
    LabelTTF* set = LabelTTF::create("ab", "fonts/default.ttf", 10);
    set->setFontSize(c.size);
    EXPECT_EQ(set->getFontSize(), c.expected);
  }
}

TEST_F(LabelTest, BitmapFontLabelReadsTheFntFile) {
  LabelBMFont* l = LabelBMFont::create("10+1", "fonts/digits.fnt");
  ASSERT_NE(l, nullptr);
  BMFontConfiguration* c = l->getConfiguration();
  EXPECT_EQ(c->lineHeight, 30);
  EXPECT_EQ(c->face, "Digits");
  EXPECT_EQ(c->pages.at(0), "font.png");
  ASSERT_EQ(c->chars.count(20320), 1u);
  EXPECT_EQ(c->chars.at(49).rect, Rect(14, 0, 10, 24));
  // 12 + (16 - 2 kerning) + 14 + 12.
  EXPECT_EQ(l->getContentSize(), Size(52, 30));
  l->setString(
      "1\n\xe4\xbd\xa0"
      "0x");
  EXPECT_EQ(l->getContentSize(), Size(42, 60));
  EXPECT_EQ(l->getMissingCharacters(), (std::vector<int>{'x'}));
  EXPECT_NE(TextureCache::sharedTextureCache()->textureForKey("fonts/font.png"), nullptr);

  EXPECT_EQ(LabelBMFont::create("1", "fonts/none.fnt"), nullptr);
  BMFontConfiguration bad;
  std::string error;
  EXPECT_FALSE(bad.parse("info face=\"x\"\nchar id=1 xadvance=2\n", &error));
  EXPECT_EQ(error, "no common line");
  EXPECT_FALSE(bad.parse("common lineHeight=3\nchar id=z xadvance=2\n", &error));
  EXPECT_EQ(error, "malformed char on line 2");
}

// Metrics beyond the int range refuse the font (they were wrapped, so
// 2^32 + 30 read as 30); large ones that fit still load, and the label's
// size is summed without overflow, its texture held at the int range.
TEST_F(LabelTest, BitmapFontNumbersBeyondTheIntRange) {
  struct Case {
    const char* file;
    const char* logged;  // the one log line; null for none
    Size size;           // of the label "1\n1" when the font loads
  } cases[] = {
      {"fonts/line-height-overflow.fnt",
       "bitmap font: fonts/line-height-overflow.fnt: malformed common on line 2 (lineHeight beyond the int range)",
       SizeZero},
      {"fonts/advance-overflow.fnt",
       "bitmap font: fonts/advance-overflow.fnt: malformed char on line 4 (xadvance beyond the int range)", SizeZero},
      {"fonts/size-overflow.fnt", "bitmap font: size beyond the int range on line 1; ignored", Size(12, 60)},
      {"fonts/tall.fnt", nullptr, Size(2e9f, 4e9f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    log.clear();
    LabelBMFont* l = LabelBMFont::create("1\n1", c.file);
    if (c.logged) {
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log[0], c.logged);
    } else {
      EXPECT_TRUE(log.empty()) << log[0];
    }
    if (c.size.width == 0) {
      EXPECT_EQ(l, nullptr);
      continue;
    }
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), c.size);
    EXPECT_EQ(l->getConfiguration()->size, c.logged ? 0 : 32);
    ASSERT_NE(l->getTexture(), nullptr);
    EXPECT_EQ(l->getTexture()->getPixelsHigh(), c.size.height > 3e9f ? 2147483647 : 60);
  }
}

TEST_F(LabelTest, BitmapFontLabelTakesOpacityThroughTheColourInterface) {
  LabelBMFont* l = LabelBMFont::create("10", "fonts/digits.fnt");
  ASSERT_NE(l, nullptr);
  RGBAProtocol* rgba = l;  // what fades and script bindings reach
  rgba->setOpacity(300);
  EXPECT_EQ(rgba->getOpacity(), 255);
  rgba->setOpacity(60);
  l->setString("101");
  EXPECT_EQ(rgba->getOpacity(), 60);
}

TEST_F(LabelTest, CharacterMapLabelHasOneCellPerCharacter) {
  // font.png is 64 x 64: 4 x 2 cells of 16 x 32 from '0'.
  LabelAtlas* l = LabelAtlas::create("123", "fonts/font.png", 16, 32, '0');
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->getContentSize(), Size(48, 32));
  l->setString("12345");
  EXPECT_EQ(l->getContentSize(), Size(80, 32));
  EXPECT_EQ(l->cellFor('0'), Rect(0, 0, 16, 32));
  EXPECT_EQ(l->cellFor('5'), Rect(16, 32, 16, 32));
  EXPECT_EQ(l->cellFor('8'), RectZero);  // past the image
  EXPECT_EQ(l->cellFor(' '), RectZero);  // before the map
  EXPECT_EQ(LabelAtlas::create("1", "fonts/font.png", 0, 32, '0'), nullptr);
}

}  // namespace
}  // namespace engine
