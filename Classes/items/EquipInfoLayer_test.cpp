// The equipment information panel and its gem list against the loopback
// server: the sockets, bonds and talents it draws; a chosen gem goes into
// the first free socket once (a second tap in flight sends nothing) and a
// tapped socket gives its gem back, both mirrored into the bag and the
// equipment list; a locked socket, a piece without a free socket, a gem
// that does not fit and a server refusal each stop with their hint and
// change nothing; the gem guide walks from the socket to the list.
#include "EquipInfoLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "AreaLinks.h"
#include "ConfigurableNode.h"
#include "EquipRules.h"
#include "ObjectRules.h"
#include "actions/ActionInstants.h"
#include "text/Label.h"
#include "GainItemEffect.h"
#include "GuideTestSupport.h"
#include "HintBox.h"
#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "views/TableView.h"

namespace {

using playtest::PlayServer;
using tables::test::LoadRows;
using tables::test::Row;

constexpr uint64_t kPiece = 3001;
constexpr int kRuby = 101;     // fits weapons
constexpr int kHelmGem = 102;  // fits helmets only

Row gemRow(int id, int mask, int quality, int buff) {
  return {{0, std::to_string(id)},
          {1, "gem " + std::to_string(id)},
          {2, "256"},
          {10, std::to_string(buff)},
          {11, "-1"},
          {16, "a gem"},
          {18, std::to_string(quality)},
          {19, std::to_string(mask)}};
}

DataContract::EquipmentInfo piece(std::vector<int> sockets, uint32_t level = 10) {
  DataContract::EquipmentInfo p;
  p.set_id(kPiece);
  p.set_typeid_(20001);
  p.set_level(level);
  for (int s : sockets) p.add_diamonds(static_cast<uint32_t>(s));
  return p;
}

class EquipInfoTest : public ::testing::Test {
protected:
  EquipInfoTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.play.initUseInfo(w.server.GetFixture().user);
    // A weapon with a bond (skill 7) and two talents, the first enabled.
    Row sword{{0, "20001"}, {1, "Sword"}, {10, "1"},   {25, "3"}, {47, "1"},
              {48, "601"},  {49, "0"},    {50, "602"}, {93, "7"}};
    for (int g = 2; g < 10; ++g) sword[48 + 2 * g] = "-1";
    w.tables.equips = LoadRows<tables::EquipTable>({sword});
    w.tables.items = LoadRows<tables::ItemTable>({gemRow(kRuby, 0b0001, 1, 501), gemRow(kHelmGem, 0b0100, 3, 502)});
    w.global.m_pSimpleBuffTable = LoadRows<tables::SimpleBuffTable>({{{0, "501"}, {3, "hp +100"}},
                                                                     {{0, "502"}, {3, "hp +250"}},
                                                                     {{0, "601"}, {3, "sharp"}},
                                                                     {{0, "602"}, {3, "tough"}},
                                                                     {{0, "701"}, {3, "team hp +10%"}}});
    w.global.m_mapEquipComposition[7] = {{50001, "with the dragon", 701}};
    w.setConfig({{3023, "1"}, {3024, "1"}, {3025, "20"}, {7014, "1"}});
    w.dictionary = {{11077, "opens at %d"}, {7130, "no free socket"}, {7140, "does not fit"}, {6007, "refused"},
                    {20013, "on"},          {7156, "bond: %s"}};
    *w.play.m_equipments.add_equips() = piece({0, 17, 0});
    HintBox::destroySelf();
    w.server.GamePeer(0)->Answer(
        "StudDiamond",
        [this](const DataContract::__RPC_Game_StudDiamond_ARG_uint64_equipId_int32_objId_uint32_slot__& a) {
          sent.push_back({a.objid(), a.slot()});
          return refusal;
        });
  }
  ~EquipInfoTest() override { HintBox::destroySelf(); }

  EquipInfoLayer* open(const DataContract::EquipmentInfo& p, int view = kViewEquipGemMounting) {
    EquipInfoLayer* panel = EquipInfoLayer::create(p, nullptr, view, true, nullptr, false);
    if (panel) w.scene->addChild(panel);
    return panel;
  }
  engine::Menu* sockets(EquipInfoLayer* panel) { return findControlIn<engine::Menu>(panel->layout(), "jewNodeMenu"); }
  // The gem list's cell of row `row`, as the table builds it.
  engine::TableViewCell* gemCell(EquipInfoLayer* panel, unsigned row) {
    GemMountLayer* list = panel->gemList();
    auto* table = list ? findControlIn<engine::TableView>(list->layout(), GemMountLayer::kGemList) : nullptr;
    return table ? table->cellAtIndex(row) : nullptr;
  }
  void tapGem(EquipInfoLayer* panel, unsigned row) {
    GemMountLayer* list = panel->gemList();
    list->tableCellTouched(GemMountLayer::kGemList, nullptr, gemCell(panel, row));
  }
  bool shown(EquipInfoLayer* panel, const char* name) {
    engine::Node* node = findControlIn(panel->layout(), name);
    return node && node->isVisible();
  }
  std::string text(EquipInfoLayer* panel, const char* name) {
    auto* label = findControlIn<engine::LabelTTF>(panel->layout(), name);
    return label ? label->getString() : std::string("<none>");
  }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : std::string(); }
  uint32_t listed(int socket) const { return w.play.m_equipments.equips(0).diamonds(socket); }

  PlayServer w;
  struct Sent {
    int32_t object;
    uint32_t slot;
  };
  std::vector<Sent> sent;
  DataContract::ErrorCodes refusal = DataContract::ERR_OK;
};

TEST_F(EquipInfoTest, ThePanelDrawsSocketsBondsAndTalents) {
  EquipInfoLayer* panel = open(piece({0, 17, 0}), kViewEquipPlain);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(sockets(panel)->getChildrenCount(), 3u);
  EXPECT_FALSE(shown(panel, "noJewNode"));
  EXPECT_FALSE(shown(panel, "changeEquipItem"));
  ASSERT_EQ(panel->bonds().size(), 1u);
  EXPECT_EQ(panel->bonds()[0].petId, 50001);
  EXPECT_FALSE(shown(panel, "noJibanTxt"));
  EXPECT_EQ(text(panel, "evoAttTitle1"), "sharp");
  EXPECT_EQ(text(panel, "evoAttEnabled1"), "on");
  EXPECT_EQ(text(panel, "evoAttTitle2"), "tough");
  EXPECT_FALSE(shown(panel, "evoAttTitle3"));
  EXPECT_FALSE(shown(panel, "comingSoonText"));
  panel->removeFromParent();

  // Talents switched off, a piece without sockets and without a bond.
  w.setConfig({{7014, "0"}});
  w.global.m_mapEquipComposition.clear();
  w.tables.equips = LoadRows<tables::EquipTable>({{{0, "20001"}, {10, "1"}, {93, "0"}}});
  panel = open(piece({}), kViewEquipInsidePanel);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(sockets(panel)->getChildrenCount(), 0u);
  EXPECT_TRUE(shown(panel, "noJewNode"));
  EXPECT_TRUE(shown(panel, "changeEquipItem"));
  EXPECT_TRUE(panel->bonds().empty());
  EXPECT_TRUE(shown(panel, "noJibanTxt"));
  EXPECT_TRUE(shown(panel, "comingSoonText"));
  EXPECT_FALSE(shown(panel, "evoAttTitle1"));
}

TEST_F(EquipInfoTest, AChosenGemGoesIntoTheFirstFreeSocketOnce) {
  w.bagItem(kHelmGem, 1);
  w.bagItem(kRuby, 3);
  EquipInfoLayer* panel = open(piece({0, 17, 0}));
  panel->runAction(panel->mountGemAction());
  w.driver.frame();
  ASSERT_NE(panel->gemList(), nullptr);
  ASSERT_EQ(panel->gemList()->rows().size(), 2u);
  EXPECT_TRUE(panel->gemList()->rows()[0].canMount);  // the ruby fits and comes first
  EXPECT_FALSE(panel->gemList()->rows()[1].canMount);

  tapGem(panel, 1);  // the helmet's gem
  EXPECT_EQ(hint(), "does not fit");
  tapGem(panel, 0);
  tapGem(panel, 0);  // in flight: nothing more
  ASSERT_TRUE(w.settled());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].object, kRuby);
  EXPECT_EQ(sent[0].slot, 0u);
  EXPECT_EQ(panel->m_equipment.diamonds(0), static_cast<uint32_t>(kRuby));
  EXPECT_EQ(listed(0), static_cast<uint32_t>(kRuby));
  EXPECT_EQ(getItemCount(kRuby), 2);
  EXPECT_TRUE(panel->busy());
  w.driver.frames(40);  // the mount's effect, then the redraw
  EXPECT_FALSE(panel->busy());

  tapGem(panel, 0);  // into socket 2, the last free one
  ASSERT_TRUE(w.settled());
  w.driver.frames(40);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].slot, 2u);
  HintBox::destroySelf();
  tapGem(panel, 0);
  EXPECT_EQ(hint(), "no free socket");
  EXPECT_TRUE(w.settled());
  EXPECT_EQ(sent.size(), 2u);
}

// A gem held beyond the int range (the bag's unsigned 32-bit counter) shows
// its count clamped to 2^31 - 1 on the gem list, not a negative count.
TEST_F(EquipInfoTest, AGemHeldBeyondTheIntRangeShowsItsCountClamped) {
  const struct {
    uint32_t held;
    const char* shown;
  } cases[] = {{3, "3"}, {2147483647u, "2147483647"}, {2147483648u, "2147483647"}, {4294967295u, "2147483647"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    w.play.m_bag.Clear();
    w.bagItem(kRuby, 1);
    w.play.m_bag.mutable_items(0)->set_count(c.held);
    EquipInfoLayer* panel = open(piece({0, 17, 0}));
    panel->runAction(panel->mountGemAction());
    w.driver.frame();
    ASSERT_NE(panel->gemList(), nullptr);
    std::vector<std::string> texts;
    std::vector<engine::Node*> open{gemCell(panel, 0)};
    while (!open.empty()) {
      engine::Node* node = open.back();
      open.pop_back();
      if (!node) continue;
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(node)) texts.push_back(label->getString());
      for (engine::Node* child : node->getChildren()) open.push_back(child);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(c.shown)), texts.end());
    panel->removeFromParent();
  }
}

TEST_F(EquipInfoTest, ATappedSocketGivesItsGemBackUnlessItIsLockedOrRefused) {
  EquipInfoLayer* panel = open(piece({kRuby, 17, kRuby}, 19));
  panel->onMountGem(nullptr);  // the gem list opens
  ASSERT_NE(panel->gemList(), nullptr);

  panel->onMountGem(sockets(panel)->getChildByTag(2));  // opens at 20
  EXPECT_EQ(hint(), "opens at 20");
  EXPECT_TRUE(w.settled());
  EXPECT_TRUE(sent.empty());

  refusal = static_cast<DataContract::ErrorCodes>(7);
  panel->onMountGem(sockets(panel)->getChildByTag(0));
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(hint(), "refused");
  EXPECT_FALSE(panel->busy());
  EXPECT_EQ(panel->m_equipment.diamonds(0), static_cast<uint32_t>(kRuby));
  EXPECT_EQ(getItemCount(kRuby), 0);

  refusal = DataContract::ERR_OK;
  panel->onMountGem(sockets(panel)->getChildByTag(0));
  ASSERT_TRUE(w.settled());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].object, -1);
  EXPECT_EQ(sent[1].slot, 0u);
  EXPECT_EQ(equiprules::socketValue(panel->m_equipment.diamonds(0)), -1);
  EXPECT_EQ(equiprules::socketValue(listed(0)), -1);
  EXPECT_EQ(getItemCount(kRuby), 1);
  w.driver.frames(40);
  EXPECT_FALSE(panel->busy());
  ASSERT_EQ(panel->gemList()->rows().size(), 1u);  // the list took the gem back
}

// Counts the notifications of one name while it lives.
using playtest::NotificationCount;

// The mount and the removal replies, their whole effect: taken, the socket
// (on the panel and in the equipment list) and the bag change by the gem, a
// removal announces the gem back, and once the effect has played the gem
// list hears of it, the player is read again and the panel is free; refused,
// a hint, nothing changed, nothing read, the panel free at once.
TEST_F(EquipInfoTest, TheMountAndRemovalRepliesInAndTheirEffectsOut) {
  const struct {
    const char* name;
    bool mount;
    DataContract::ErrorCodes error;
  } cases[] = {{"mount, taken", true, DataContract::ERR_OK},
               {"mount, refused", true, static_cast<DataContract::ErrorCodes>(7)},
               {"removal, taken", false, DataContract::ERR_OK},
               {"removal, refused", false, static_cast<DataContract::ErrorCodes>(7)}};
  auto userReads = [this] { return std::count(w.server.Calls().begin(), w.server.Calls().end(), "Game 1000"); };
  auto banners = [this] {
    int n = 0;
    for (engine::Node* child : w.scene->getChildren())
      n += child->getZOrder() == GainItemEffect::kZOrder && dynamic_cast<engine::Sprite*>(child) != nullptr;
    return n;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool taken = c.error == DataContract::ERR_OK;
    const int before = c.mount ? 0 : kRuby;
    const int after = taken ? (c.mount ? kRuby : -1) : before;
    w.play.m_bag.Clear();
    w.bagItem(kRuby, 3);
    w.play.m_equipments.Clear();
    *w.play.m_equipments.add_equips() = piece({before, 17});
    HintBox::destroySelf();
    refusal = c.error;
    EquipInfoLayer* panel = open(piece({before, 17}));
    panel->onMountGem(nullptr);
    w.driver.frame();
    ASSERT_NE(panel->gemList(), nullptr);
    NotificationCount mounted("gem_mount_event");
    const auto reads = userReads();
    const int shown = banners();
    if (c.mount)
      tapGem(panel, 0);
    else
      panel->onMountGem(sockets(panel)->getChildByTag(0));
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(HintBox::current() != nullptr, !taken);
    EXPECT_EQ(equiprules::socketValue(panel->m_equipment.diamonds(0)), after);
    EXPECT_EQ(equiprules::socketValue(listed(0)), after);
    EXPECT_EQ(getItemCount(kRuby), taken ? (c.mount ? 2 : 4) : 3);
    EXPECT_EQ(banners() - shown, taken && !c.mount ? 1 : 0);
    EXPECT_EQ(panel->busy(), taken) << "busy until the effect has played";
    w.driver.frames(40);
    ASSERT_TRUE(w.settled());
    EXPECT_FALSE(panel->busy());
    EXPECT_EQ(mounted.count, taken ? 1 : 0);
    EXPECT_EQ(userReads() - reads, taken ? 1 : 0);
    ASSERT_EQ(panel->gemList()->rows().size(), 1u);
    panel->removeFromParent();
  }
}

TEST_F(EquipInfoTest, TheGemGuideLeadsFromTheFirstSocketToTheList) {
  coretest::RecordingGuide guide;
  w.bagItem(kRuby, 1);
  guide.run(1013, 32);
  EquipInfoLayer* panel = open(piece({0, 0}));
  ASSERT_EQ(guide.resets.size(), 1u);
  EXPECT_EQ(guide.resets[0].target, sockets(panel)->getChildByTag(0));
  EXPECT_EQ(guide.resets[0].date.step, 33);
  panel->onMountGem(nullptr);
  ASSERT_EQ(guide.resets.size(), 2u);
  EXPECT_EQ(guide.resets[1].target, gemCell(panel, 0));
  EXPECT_EQ(guide.resets[1].date.step, 34);
  tapGem(panel, 0);
  EXPECT_EQ(guide.ended, 1);
  EXPECT_EQ(guide.finished, (std::vector<int>{1013}));
}

}  // namespace

namespace {

TEST_F(EquipInfoTest, AGemThatFitsNothingIsListedGreyedWithoutAFitText) {
  w.tables.items = LoadRows<tables::ItemTable>({gemRow(kRuby, 0b0001, 1, 501), gemRow(kHelmGem, 0, 3, 502)});
  w.bagItem(kHelmGem, 1);
  EquipInfoLayer* panel = open(piece({0}));
  panel->onMountGem(nullptr);
  engine::TableViewCell* cell = gemCell(panel, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getTag(), kHelmGem);
  auto* row = dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(std::string(findControlIn<engine::LabelTTF>(row, "canMountPosition")->getString()), "");
  const engine::Color3B grey = findControlIn<engine::LabelTTF>(row, "gemName")->getColor();
  EXPECT_EQ(grey.r, 133);
  EXPECT_EQ(grey.g, 133);
  EXPECT_FALSE(findControlIn<engine::MenuItem>(row, "compose")->isEnabled());
  tapGem(panel, 0);
  EXPECT_EQ(hint(), "does not fit");
  EXPECT_TRUE(w.settled());
  EXPECT_TRUE(sent.empty());
}

}  // namespace
