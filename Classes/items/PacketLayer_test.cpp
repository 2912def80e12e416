// The bag's grid against counts the server sends in its unsigned 32-bit
// counters: every count above 1 is shown as sent, the largest ones too.
#include "PacketLayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace {

constexpr int kStone = 1001;

// The texts of the count labels on the grid's item buttons.
void countTexts(engine::Node* node, std::vector<std::string>& out) {
  // Walks the tree depth first and stops at each menu item, taking only the labels directly on it,
  // so section titles are not collected.
  if (!node) return;
  if (dynamic_cast<engine::MenuItem*>(node)) {
    for (engine::Node* child : node->getChildren())
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) out.push_back(label->getString());
    return;
  }
  for (engine::Node* child : node->getChildren()) countTexts(child, out);
}

TEST(PacketLayerCounts, EachHeldCountIsShownAsTheServerSentIt) {
  playtest::PlayWorld w;
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
  // The item's group in column 17 is the id of the one packet row below, which puts the stone in a
  // titled section.
  w.tables.items = tables::test::LoadRows<tables::ItemTable>(
      {{{0, std::to_string(kStone)}, {1, "stone"}, {2, "1"}, {14, "item/1.png"}, {17, "0"}, {24, "-1"}}});
  w.global.m_pPacketTable = tables::test::LoadRows<tables::PacketTable>({{{0, "0"}, {1, "stones"}}});
  // The cases lie on both sides of the signed limit: read as an int, 2147483648 would be negative
  // and 4294967295 would be -1.
  const struct {
    uint32_t count;
    const char* shown;  // null: no label
  } cases[] = {{1, nullptr},
               {2, "2"},
               {2147483647u, "2147483647"},
               {2147483648u, "2147483648"},
               {4294967294u, "4294967294"},
               {4294967295u, "4294967295"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    w.play.m_bag.Clear();
    w.bagItem(kStone, 1);
    // Written into the message as uint32_t, so the large counts reach the grid without passing
    // through an int.
    w.play.m_bag.mutable_items(0)->set_count(c.count);
    PacketLayer* bag = PacketLayer::create();
    ASSERT_NE(bag, nullptr);
    bag->refreshPacket();
    ASSERT_NE(bag->grid(), nullptr);
    std::vector<std::string> texts;
    countTexts(bag->grid(), texts);
    if (c.shown)
      EXPECT_EQ(texts, std::vector<std::string>{c.shown});
    else
      EXPECT_TRUE(texts.empty());
  }
}

}  // namespace
