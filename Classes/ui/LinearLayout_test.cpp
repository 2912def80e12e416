/*
 * Checks how LinearLayout breaks nodes and labels into lines and where it then puts them. A case
 * is a list of Items that layoutOf turns into a layout; after calculateAllLines, describeLines
 * writes the lines as short strings, so a failed comparison shows the whole flow at once. The
 * expected numbers all rest on the text measures given at Item. The placing test goes on to
 * updateLayout, which needs the lines calculated first.
 */
#include "LinearLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RichTextTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// A child of a flow case: a label of `text` at size 20 (ASCII characters
// 10 wide, others 20, lines 25 high), or a plain node of `box` when the text
// is empty.
struct Item {
  std::string text;
  engine::Size box;
};

// The text must not be empty, because an empty one marks a plain node.
Item label(const std::string& text) { return {text, engine::Size()}; }
Item box(float w, float h) { return {"", engine::Size(w, h)}; }

class LinearLayoutTest : public RichTextTest {
protected:
  // Builds the layout without calculating it. The width goes to the setting that the limit type
  // reads: the content width for LIMIT_CONTENT_WIDTH, m_lineWidth for the other types.
  LinearLayout* layoutOf(const std::vector<Item>& items, int limitType, float width) {
    LinearLayout* layout = LinearLayout::create();
    // The remainder of a cut label is created with this definition, so it must be the children's
    // font or the pieces would measure differently from the label they came from.
    layout->m_stringUnit.setFontDefinition(font(20));
    layout->m_limitType = limitType;
    if (limitType == LinearLayout::LIMIT_CONTENT_WIDTH) {
      // No sum of line heights in these tests is 77, so a check can tell that the calculation left
      // the height alone.
      layout->setContentSize(engine::Size(width, 77));
    } else {
      layout->m_lineWidth = width;
    }
    for (const Item& item : items) {
      if (item.text.empty()) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(item.box);
        layout->addChild(node);
      } else {
        layout->addChild(engine::LabelTTF::createWithFontDefinition(item.text.c_str(), font(20)));
      }
    }
    return layout;
  }

  // "[item,item] WxH" per line; an item is its text, or "WxH" for a node.
  static Lines describeLines(const LinearLayout* layout) {
    Lines lines;
    for (const oneLineStruct& line : layout->m_lines) {
      std::string text = "[";
      for (std::size_t i = 0; i < line.nodes.size(); ++i) {
        if (i > 0) text += ",";
        // A label emptied by a cut prints as nothing, so "[300x30,]" means a node followed by an
        // empty label.
        if (auto* l = dynamic_cast<engine::LabelTTF*>(line.nodes[i])) {
          text += l->string();
        } else {
          text += size(line.nodes[i]->getContentSize().width, line.nodes[i]->getContentSize().height);
        }
      }
      lines.push_back(text + "] " + size(line.width, line.height));
    }
    return lines;
  }

  static std::string size(float w, float h) {
    char text[64];
    // %g drops trailing zeros, so 25 prints as "25" and not as "25.000000".
    std::snprintf(text, sizeof text, "%gx%g", w, h);
    return text;
  }
};

TEST_F(LinearLayoutTest, FlowsChildrenIntoLines) {
  const std::string a8(8, 'a'), a10(10, 'a'), a15(15, 'a'), a20(20, 'a');
  // Each character takes three bytes, so a cut inside one would show as a broken string.
  const std::string wide = "\xe4\xb8\xad\xe6\x96\x87";  // two characters, 20 each
  struct Case {
    const char* name;
    std::vector<Item> items;
    float width;
    Lines lines;
    float totalHeight;
  };
  // Some results are less obvious. Three labels of 80 need 240, so the third is cut at the 40
  // left, after four characters. At a width of 205 the 5 left hold no character: "bc" leaves an
  // empty label on the first line and moves on whole. The node of 300 finds even an empty line too
  // short, so a line of 0 x 0 precedes it; the label after it finds no room and likewise leaves an
  // empty piece there.
  const std::vector<Case> cases = {
      {"two of three nodes fit",
       {box(80, 25), box(80, 25), box(80, 25)},
       200,
       {"[80x25,80x25] 160x25", "[80x25] 80x25"},
       50},
      {"a label is cut where a node would move on",
       {label(a8), label(a8), label(a8)},
       200,
       {"[" + a8 + "," + a8 + ",aaaa] 200x25", "[aaaa] 40x25"},
       50},
      {"too long a label is cut",
       {label(std::string(30, 'a'))},
       200,
       {"[" + a20 + "] 200x25", "[" + a10 + "] 100x25"},
       50},
      {"and cut again while still too long",
       {label(std::string(50, 'a'))},
       200,
       {"[" + a20 + "] 200x25", "[" + a20 + "] 200x25", "[" + a10 + "] 100x25"},
       75},
      {"the cut fills the rest of a line",
       {label(a15), label(std::string(10, 'b'))},
       200,
       {"[" + a15 + ",bbbbb] 200x25", "[bbbbb] 50x25"},
       50},
      {"a child filling the line exactly ends it",
       {label(std::string(12, 'a')), label(a8), label("c")},
       200,
       {"[" + std::string(12, 'a') + "," + a8 + "] 200x25", "[c] 10x25"},
       50},
      {"a line break ends the line", {label("ab"), label("\n"), label("cd")}, 200, {"[ab] 20x25", "[cd] 20x25"}, 50},
      {"two line breaks leave an empty line",
       {label("ab"), label("\n"), label("\n"), label("cd")},
       200,
       {"[ab] 20x25", "[] 0x20", "[cd] 20x25"},
       70},
      {"a line narrower than a character takes one", {label("abc")}, 5, {"[a] 10x25", "[b] 10x25", "[c] 10x25"}, 75},
      {"also of wide characters", {label(wide)}, 15, {"[\xe4\xb8\xad] 20x25", "[\xe6\x96\x87] 20x25"}, 50},
      {"no room left on a used line moves the text on",
       {label(a20), label("bc")},
       205,
       {"[" + a20 + ",] 200x25", "[bc] 20x25"},
       50},
      {"a node that does not fit starts the next line",
       {label(a15), box(100, 30)},
       200,
       {"[" + a15 + "] 150x25", "[100x30] 100x30"},
       55},
      {"a node wider than the line stands alone",
       {box(300, 30), label("ab")},
       200,
       {"[] 0x0", "[300x30,] 300x30", "[ab] 20x25"},
       55},
      {"a node between labels sets the line height",
       {label("ab"), box(10, 40), label("cd")},
       200,
       {"[ab,10x40,cd] 50x40"},
       40},
  };
  for (const Case& c : cases) {
    // Each case needs a new layout, since a calculation cuts the labels it is given.
    LinearLayout* layout = layoutOf(c.items, LinearLayout::LIMIT_LINE_WIDTH, c.width);
    layout->calculateAllLines();
    EXPECT_EQ(describeLines(layout), c.lines) << c.name;
    EXPECT_EQ(layout->m_totalHeight, c.totalHeight) << c.name;
    // The width stays the limit even where a line is wider, as with the node of 300 in a width of
    // 200; only the height follows the lines.
    EXPECT_EQ(layout->getContentSize(), engine::Size(c.width, c.totalHeight)) << c.name;
  }
}

TEST_F(LinearLayoutTest, ACutLabelKeepsItsPlaceAndColour) {
  LinearLayout* layout = LinearLayout::create();
  layout->m_limitType = LinearLayout::LIMIT_LINE_WIDTH;
  layout->m_lineWidth = 100;
  // The markup yields three labels: x, the 25 coloured letters and y.
  layout->addString("x{#00FF0000" + std::string(25, 'r') + "}y", font(20));
  layout->calculateAllLines();
  Lines children;
  for (engine::Node* child : layout->getChildren()) children.push_back(describe(child));
  // x takes 10 of the 100, so 9 letters fit beside it, 10 fill the next line and 6 remain. Each
  // remainder has to stand right behind the piece it came from; added at the end instead, it would
  // come after y.
  EXPECT_EQ(children, Lines({"x|ffffff", std::string(9, 'r') + "|ff0000", std::string(10, 'r') + "|ff0000",
                             std::string(6, 'r') + "|ff0000", "y|ffffff"}));
  EXPECT_EQ(describeLines(layout),
            Lines({"[x," + std::string(9, 'r') + "] 100x25", "[" + std::string(10, 'r') + "] 100x25",
                   "[" + std::string(6, 'r') + ",y] 70x25"}));
}

TEST_F(LinearLayoutTest, LimitsByItsOwnWidthOrByTheWidestLine) {
  const std::string a8(8, 'a');
  LinearLayout* own = layoutOf({label(a8), label(a8)}, LinearLayout::LIMIT_CONTENT_WIDTH, 100);
  own->calculateAllLines();
  // The first label uses 80 of 100, so two letters of the second stay and six go on.
  EXPECT_EQ(describeLines(own), Lines({"[" + a8 + ",aa] 100x25", "[aaaaaa] 60x25"}));
  EXPECT_EQ(own->getContentSize(), engine::Size(100, 77));  // its own size stays

  const std::string a15(15, 'a'), b9(9, 'b'), c15(15, 'c');
  // The width of 0 passed here is no limit: LIMIT_NONE ignores m_lineWidth and then overwrites it
  // with the widest line, 15 letters or 150.
  LinearLayout* free = layoutOf({label(b9), label("\n"), label(a15)}, LinearLayout::LIMIT_NONE, 0);
  free->calculateAllLines();
  EXPECT_EQ(free->m_lineWidth, 150);
  EXPECT_EQ(free->m_limitType, LinearLayout::LIMIT_LINE_WIDTH);
  EXPECT_EQ(free->getContentSize(), engine::Size(150, 50));
  // The next calculation wraps at the widest line.
  free->addChild(engine::LabelTTF::createWithFontDefinition((c15 + "c").c_str(), font(20)));
  // The label of 15 letters now fills the limit of 150 exactly and ends its line; the new one
  // needs 160, so its last letter wraps.
  free->calculateAllLines();
  EXPECT_EQ(describeLines(free),
            Lines({"[" + b9 + "] 90x25", "[" + a15 + "] 150x25", "[" + c15 + "] 150x25", "[c] 10x25"}));

  // Any other limit type is a limit of 0: one character per line.
  LinearLayout* zero = layoutOf({label("ab")}, 7, 0);
  // Even at a limit of 0 the calculation ends, because an empty line takes one character and the
  // remainder shrinks each time.
  zero->calculateAllLines();
  EXPECT_EQ(describeLines(zero), Lines({"[a] 10x25", "[b] 10x25"}));
}

TEST_F(LinearLayoutTest, PlacesLinesByTheAlignments) {
  // Lines: [label 100x25, node 40x40] 140x40 and [label 20x25] 20x25, in
  // an area of 200 x 65.
  struct Case {
    int alignment, childAlignment;
    std::vector<engine::Point> positions;  // the label, the node, the second label
  };
  // Positions are those of the anchor points, so a label 25 high and a node 40 high on one line
  // share the same y. Centred, the lines start at (200 - 140) / 2 = 30 and (200 - 20) / 2 = 90.
  // The first line spans 25 to 65 with its middle at 45, the second 0 to 25 with its middle at
  // 12.5.
  const std::vector<Case> cases = {
      {LinearLayout::ALIGN_BOTTOM_LEFT, LinearLayout::CHILD_ALIGN_BOTTOM, {{0, 25}, {100, 25}, {0, 0}}},
      {LinearLayout::ALIGN_CENTER, LinearLayout::CHILD_ALIGN_MIDDLE, {{30, 45}, {130, 45}, {90, 12.5f}}},
      {LinearLayout::ALIGN_TOP_RIGHT, LinearLayout::CHILD_ALIGN_TOP, {{60, 65}, {160, 65}, {180, 25}}},
      {LinearLayout::ALIGN_BOTTOM, LinearLayout::CHILD_ALIGN_TOP, {{30, 65}, {130, 65}, {90, 25}}},
  };
  for (const Case& c : cases) {
    LinearLayout* layout = layoutOf({label(std::string(10, 'a')), box(40, 40), label("\n"), label("bb")},
                                    LinearLayout::LIMIT_LINE_WIDTH, 200);
    layout->m_alignment = c.alignment;
    layout->m_childAlignment = c.childAlignment;
    layout->calculateAllLines();
    layout->updateLayout();
    const auto& children = layout->getChildren();
    // Child 2 is the line break, which belongs to no line and gets no position.
    const std::vector<engine::Node*> placed = {children[0], children[1], children[3]};
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i]->getPosition(), c.positions[i]) << c.alignment << "/" << c.childAlignment << " #" << i;
      // The anchor points come from calculateAllLines; updateLayout sets positions only.
      EXPECT_EQ(placed[i]->getAnchorPoint(), LinearLayout::getChildAnchorPoint(c.childAlignment));
    }
  }
}

TEST_F(LinearLayoutTest, StartsEmptyAndReadsAlignmentsOutsideTheTablesAsZero) {
  LinearLayout* layout = LinearLayout::create();
  EXPECT_EQ(layout->m_lineWidth, 0);
  EXPECT_EQ(layout->m_totalHeight, 0);
  // Compared as plain numbers because layout files carry these values, so renumbering an enum
  // would change what existing files mean.
  EXPECT_EQ(layout->m_alignment, 6);
  EXPECT_EQ(layout->m_childAlignment, 2);
  EXPECT_EQ(layout->m_limitType, 0);
  EXPECT_TRUE(layout->m_lines.empty());

  EXPECT_EQ(LinearLayout::getLayoutAnchorPoint(1), engine::Point(0.5f, 1));
  EXPECT_EQ(LinearLayout::getLayoutAnchorPoint(5), engine::Point(1, 0.5f));
  EXPECT_EQ(LinearLayout::getChildAnchorPoint(1), engine::Point(0, 0.5f));
  // -1 and 9 lie just outside the nine entries, as -1 and 3 do for the three child alignments.
  for (int bad : {-1, 9, 1000}) EXPECT_EQ(LinearLayout::getLayoutAnchorPoint(bad), engine::PointZero) << bad;
  for (int bad : {-1, 3}) EXPECT_EQ(LinearLayout::getChildAnchorPoint(bad), engine::PointZero) << bad;
}

}  // namespace
