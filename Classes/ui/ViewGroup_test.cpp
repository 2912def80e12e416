/*
 * Checks which children a ViewGroup makes from a text, which font it passes on and which box it
 * reports. ViewGroup leaves updateLayout abstract, so a LinearLayout stands for it throughout. The
 * fixture writes each child as one line, and the tests compare whole lists of such lines, which
 * covers content, colour, order and z order together.
 */
#include "ViewGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictionaryText.h"
#include "LinearLayout.h"
#include "RichTextTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

class ViewGroupTest : public RichTextTest {
protected:
  // The dictionary lookup is global, so it is taken out after each test; otherwise a later test
  // would find the texts of an earlier one.
  ~ViewGroupTest() override { setDictionaryLookup(nullptr); }

  // A line is the node's description and its z order, such as "b|ff0000 z1" for a red b added
  // second.
  static Lines children(const ViewGroup* group) {
    Lines lines;
    for (engine::Node* child : group->getChildren()) {
      lines.push_back(describe(child) + " z" + std::to_string(child->getZOrder()));
    }
    return lines;
  }
};

TEST_F(ViewGroupTest, AddsOneChildPerPieceInTextOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;  // added one after the other
    Lines children;
  };
  // In the first case the brace after b closes the red span, so the line break and the c are white
  // again.
  const std::vector<Case> cases = {
      {"pieces of one text",
       {"a{#00FF0000b}{picons/coin.png}\nc"},
       {"a|ffffff z0", "b|ff0000 z1", "sprite coin.png 22 z2", "\n|ffffff z3", "c|ffffff z4"}},
      {"a second text follows the first", {"a", "b"}, {"a|ffffff z0", "b|ffffff z1"}},
      {"an open span carries over, its colour is the new text's",
       {"{#00FF0000a", "b}c"},
       {"a|ff0000 z0", "b|ffffff z1", "c|ffffff z2"}},
      {"empty text", {""}, {}},
      {"only closing tokens", {"{#00FF0000}{#}}"}, {"}|ffffff z0"}},
      {"nothing but tokens that yield nothing", {"{#00FF0000}{p}\r{e}"}, {}},
  };
  for (const Case& c : cases) {
    LinearLayout* group = LinearLayout::create();
    for (const std::string& text : c.texts) group->addString(text, font(20));
    EXPECT_EQ(children(group), c.children) << c.name;
  }
}

TEST_F(ViewGroupTest, BuildsTheFontOfTheShortForm) {
  LinearLayout* group = LinearLayout::create();
  group->addString("x", "gbk.ttf", 24.7f, engine::Color3B(1, 2, 3));
  const engine::FontDefinition& def = group->m_stringUnit.getFontDefinition();
  EXPECT_EQ(def.m_fontName, "gbk.ttf");
  EXPECT_EQ(def.m_fontSize, 24);
  EXPECT_EQ(def.m_fontFillColor, engine::Color3B(1, 2, 3));
  EXPECT_EQ(def.m_alignment, engine::kTextAlignmentCenter);
  EXPECT_EQ(def.m_vertAlignment, engine::kVerticalTextAlignmentTop);
  EXPECT_EQ(def.m_dimensions, engine::Size(0, 0));
  EXPECT_TRUE(def.m_stroke.m_strokeEnabled);
  EXPECT_EQ(def.m_stroke.m_strokeColor, engine::Color3B(1, 1, 1));
  EXPECT_EQ(def.m_stroke.m_strokeSize, 3);
  EXPECT_EQ(children(group), Lines({"x|010203 z0"}));
}

TEST_F(ViewGroupTest, AddsDictionaryTextsAndReplacesTexts) {
  LinearLayout* group = LinearLayout::create();
  group->addString(7, font(20));
  EXPECT_TRUE(group->getChildren().empty());  // no dictionary installed

  setDictionaryLookup([](int id) { return id == 7 ? std::string("{#000000FFseven}") : std::string(); });
  group->addString(7, font(20));
  // Id 8 has an empty text and adds no child, so the list below still has one line.
  group->addString(8, font(20));
  EXPECT_EQ(children(group), Lines({"seven|0000ff z0"}));

  group->ResetString("new", font(20));
  // The z order starts at 0 again because the old child is gone before the new one is counted.
  EXPECT_EQ(children(group), Lines({"new|ffffff z0"}));
}

TEST_F(ViewGroupTest, ReportsItsBoxOnTheScreen) {
  engine::Node* outer = engine::Node::create();
  outer->setPosition(100, 50);
  outer->setScaleX(2);
  outer->setScaleY(0.5f);
  LinearLayout* group = LinearLayout::create();
  group->setContentSize(engine::Size(40, 30));
  group->setPosition(10, 20);
  group->setScaleX(1.5f);
  group->setScaleY(2);
  outer->addChild(group);
  // The origin is 100 + 10 * 2 = 120 and 50 + 20 * 0.5 = 60; the size is 40 * 1.5 * 2 = 120 by 30
  // * 2 * 0.5 = 30.
  EXPECT_EQ(group->getViewRect(), engine::Rect(120, 60, 120, 30));
}

}  // namespace
