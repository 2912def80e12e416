// The help pages: the topic of list 1 linked to the screen the help was
// opened from, the pairs a topic shows, and the layer over the running
// scene (one at a time, the topic taps).
#include "HelpLayer.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"
#include "menu/MenuItem.h"

namespace {

using acttest::LoadRows;
using acttest::Row;

// Builds one table row as column number to text: id in 0, name in 1, type in 12, links in 13. Pair
// k goes to columns 2 + 2k and 3 + 2k, so five pairs fill 2 to 11; a sixth would land on 12 and 13
// and overwrite the type and the links.
Row helpRow(int id, int type, const std::string& links, const std::vector<std::pair<std::string, std::string>>& pairs) {
  Row row{{0, std::to_string(id)}, {1, "topic" + std::to_string(id)}, {12, std::to_string(type)}, {13, links}};
  for (size_t k = 0; k < pairs.size(); ++k) {
    row[static_cast<int>(2 + 2 * k)] = pairs[k].first;
    row[static_cast<int>(3 + 2 * k)] = pairs[k].second;
  }
  return row;
}

// Serves both as fixture data and as the expected detail content, so a topic's pair identifies the
// topic.
std::vector<std::pair<std::string, std::string>> onePair(int id) {
  return {{"title" + std::to_string(id), "text" + std::to_string(id)}};
}

// The rows are given as ids 4, 2, 9 and become 2, 4, 9 in list 1, so the expected values below are
// positions in that order, not ids.
TEST(HelpRules, List1SelectsTheFirstRowLinkingTheScreenElseTheFirstRow) {
  auto table = LoadRows<tables::HelpTable>(
      {helpRow(4, 1, "1010", {}), helpRow(2, 1, "3;7", {}), helpRow(9, 1, "7;x;", {}), helpRow(5, 2, "1034", {})});
  const auto list1 = help::rowsOfType(table.get(), 1);
  ASSERT_EQ(list1.size(), 3u);
  EXPECT_EQ(list1[0]->Id, 2) << "ascending ids";
  EXPECT_EQ(list1[2]->Id, 9);
  EXPECT_EQ(help::rowsOfType(table.get(), 2).size(), 1u);
  EXPECT_TRUE(help::rowsOfType(nullptr, 1).empty());
  const struct {
    int screen;
    int row;
  } cases[] = {
      {7, 0},                // the second id of row 2 (the first row); row 9 links it too
      {1010, 1},             // row 4
      {3, 0},    {1034, 0},  // linked only by a row of list 2
      {0, 0},                // empty and unreadable parts link nothing
      {-1, 0},
  };
  // If "x" or the empty part of "7;x;" were read as 0, screen 0 would give position 2 instead of
  // the fallback 0.
  for (const auto& c : cases) EXPECT_EQ(help::linkedRow(list1, c.screen), c.row) << c.screen;
  EXPECT_EQ(help::linkedRow({}, 7), -1);
}

// Only an empty sub-title ends a topic: "b" with an empty paragraph is kept, while "d" and "e"
// after the gap are dropped.
TEST(HelpRules, ATopicShowsItsPairsUpToTheFirstEmptySubTitle) {
  auto table = LoadRows<tables::HelpTable>(
      {helpRow(1, 1, "", {{"a", "aa"}, {"b", ""}, {"", "lost"}, {"d", "dd"}, {"e", "ee"}}),
       helpRow(2, 1, "", {{"a", "aa"}, {"b", "bb"}, {"c", "cc"}, {"d", "dd"}, {"e", "ee"}}), helpRow(3, 1, "", {})});
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(help::topicPairs(*tables::FindRecord(*table, 1)), (Pairs{{"a", "aa"}, {"b", ""}}));
  EXPECT_EQ(help::topicPairs(*tables::FindRecord(*table, 2)).size(), 5u);
  EXPECT_TRUE(help::topicPairs(*tables::FindRecord(*table, 3)).empty());
}

class HelpScreenTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  // Screen 1007 is linked by topic 2 of list 1 and by topic 3 of list 2, so opening from it also
  // shows that list 2 has no say in the choice.
  HelpScreenTest() {
    global.m_pHelpTable =
        LoadRows<tables::HelpTable>({helpRow(1, 1, "3", onePair(1)), helpRow(2, 1, "1033;1007", onePair(2)),
                                     helpRow(3, 2, "1007", {{"x", "xx"}, {"y", "yy"}})});
  }
  // Both statics outlive a test; without this reset the next one would start with a stale entry
  // pointer and topic.
  ~HelpScreenTest() override {
    HelpList::LastSelectedItem = nullptr;
    ScrollLabel::HelpTextID = -1;
  }

  // The chosen topic is selected on a frame after opening, so frames run before the state is read.
  // The result is null unless exactly one help layer is on the scene, which makes a non-null
  // result a check for duplicates too.
  HelpLayer* open(int screenId) {
    global.m_nScreenId = screenId;
    HelpLayer::ShowHelper();
    driver.frame();
    driver.frame();
    auto layers = onScene<HelpLayer>();
    return layers.size() == 1 ? layers[0] : nullptr;
  }
  // The entry of topic `id` in list `type`.
  static engine::MenuItem* entry(HelpLayer* layer, int type, int id) {
    // Entries are found by tag because each carries its topic id there; a missing one gives null.
    engine::Node* menu = layer->list(type)->scrollView()->getContainer();
    return dynamic_cast<engine::MenuItem*>(menu->getChildByTag(id));
  }
};

// Screen 1010 is linked by no row here and falls back to topic 1.
TEST_F(HelpScreenTest, OpeningFromALinkedScreenShowsThatTopicSelected) {
  const struct {
    int screen;
    int topic;
  } cases[] = {{1007, 2}, {1033, 2}, {3, 1}, {1010, 1}};
  for (const auto& c : cases) {
    HelpLayer* layer = open(c.screen);
    ASSERT_NE(layer, nullptr) << c.screen;
    EXPECT_EQ(ScrollLabel::HelpTextID, c.topic) << c.screen;
    ASSERT_NE(layer->detail(), nullptr) << c.screen;
    EXPECT_EQ(layer->detail()->pairs(), onePair(c.topic)) << c.screen;
    EXPECT_EQ(HelpList::LastSelectedItem, entry(layer, 1, c.topic)) << c.screen;
    EXPECT_TRUE(HelpList::LastSelectedItem->isSelected()) << c.screen;
    EXPECT_EQ(layer->list(2)->selectIndex(), -1) << "list 2 chooses nothing";
    layer->onMenuClose(nullptr);
    EXPECT_EQ(HelpList::LastSelectedItem, nullptr) << "it went with the layer";
  }
  EXPECT_TRUE(onScene<HelpLayer>().empty());
}

// Use only the second pointer after the second opening, as the replaced layer may already be
// freed.
TEST_F(HelpScreenTest, AnotherOpeningReplacesTheOpenLayer) {
  HelpLayer* first = open(3);
  ASSERT_NE(first, nullptr);
  HelpLayer* second = open(1007);
  ASSERT_NE(second, nullptr) << "exactly one layer";
  EXPECT_EQ(second->getTag(), HelpLayer::kTag);
  EXPECT_EQ(second->getZOrder(), HelpLayer::kTag);
  EXPECT_EQ(ScrollLabel::HelpTextID, 2);
}

TEST_F(HelpScreenTest, TappingATopicShowsItAndMovesTheHighlight) {
  HelpLayer* layer = open(3);
  ASSERT_NE(layer, nullptr);
  engine::MenuItem* first = entry(layer, 1, 1);
  engine::MenuItem* other = entry(layer, 2, 3);
  ASSERT_NE(other, nullptr);
  // The tapped entry is in the other list, so this covers the highlight being shared by both
  // lists.
  layer->list(2)->onListClicked(other);
  EXPECT_EQ(ScrollLabel::HelpTextID, 3);
  EXPECT_EQ(layer->detail()->pairs(), (std::vector<std::pair<std::string, std::string>>{{"x", "xx"}, {"y", "yy"}}));
  EXPECT_TRUE(other->isSelected());
  EXPECT_FALSE(first->isSelected());

  // An entry without a topic id changes nothing.
  ScrollLabel* shown = layer->detail();
  // Comparing the detail pointer shows that the view was not even rebuilt with the same content.
  engine::MenuItem* empty = engine::MenuItem::create();
  for (int tag : {0, -4}) {
    empty->setTag(tag);
    layer->list(1)->onListClicked(empty);
    EXPECT_EQ(ScrollLabel::HelpTextID, 3) << tag;
    EXPECT_EQ(layer->detail(), shown) << tag;
    EXPECT_EQ(HelpList::LastSelectedItem, other) << tag;
  }

  // A touch anywhere keeps the current topic highlighted.
  other->unselected();
  layer->ccTouchEnded(nullptr, nullptr);
  EXPECT_TRUE(other->isSelected());
}

// The topic id is reset first because it survives between openings and nothing here would
// overwrite it.
TEST_F(HelpScreenTest, WithoutTopicsTheLayerOpensEmpty) {
  global.m_pHelpTable = LoadRows<tables::HelpTable>({});
  ScrollLabel::HelpTextID = -1;
  HelpLayer* layer = open(3);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->list(1)->rows().empty());
  EXPECT_EQ(HelpList::LastSelectedItem, nullptr);
  EXPECT_EQ(layer->detail(), nullptr);
  EXPECT_EQ(ScrollLabel::HelpTextID, -1);
}

}  // namespace
