// The player state's operations over the battle area's pieces: the hero's
// figure built from the avatar's row, the level-up panel over the running
// scene, and the preparation's figures whose places the formation saves.
#include <gtest/gtest.h>

#include "BattleScreens.h"
#include "CGamePlay.h"
#include "CoreTestSupport.h"
#include "LevelUpLayer.h"
#include "PetService.h"
#include "PlayTestSupport.h"
#include "ScreenCalls.h"

namespace {

using coretest::LoadRows;
using coretest::Row;
using playtest::PlayServer;
using playtest::PlayWorld;

class DropTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::vector<Row> curve;
    for (int l = 1; l <= 5; ++l) curve.push_back({{0, std::to_string(9 + l)}, {1, std::to_string(100 * l)}});
    w.tables.curves = LoadRows<tables::CurveTable>(curve);
    w.tables.playerExp = LoadRows<tables::PlayerExpTable>({{{0, "1"}, {3, "10"}, {4, "1"}, {5, "0"}}});
    auto* hero = w.play.m_userInfo.mutable_heroinfo();
    hero->set_typeid_(1);
    hero->set_level(2);  // needs 200
    w.heroAttr(DataContract::Gold, 100);
    w.heroAttr(DataContract::Exp, 50);
  }
  PlayWorld w;
};

TEST(CGamePlay, InitUseInfoTakesTheReplyAndBuildsTheHeroModel) {
  PlayWorld w;
  w.tables.vip = LoadRows<tables::VipTable>({{{0, "3"}, {17, "2"}, {18, "25"}}});
  w.figureRows({7});
  DataContract::UserInfo reply;
  reply.mutable_heroinfo()->set_vip(3);
  reply.mutable_heroinfo()->set_avatarid(9);  // no character row
  reply.mutable_heroinfo()->set_name("Ayla");
  w.play.initUseInfo(reply);
  EXPECT_EQ(w.play.m_nVipBonus2, 25);
  EXPECT_EQ(w.play.m_userInfo.heroinfo().name(), "Ayla");

  // An avatar without a row gets an empty one, which makes no figure.
  w.play.initUseInfo();
  ASSERT_NE(tables::FindRecord(*w.tables.characters, 9), nullptr);  // an empty row was added
  EXPECT_TRUE(tables::FindRecord(*w.tables.characters, 9)->Skin.empty());
  EXPECT_EQ(w.play.getHeroModel(), nullptr);
  w.play.initSuitGroup();  // no model: nothing to dress

  reply.mutable_heroinfo()->set_avatarid(7);
  w.play.initUseInfo(reply);
  w.play.initUseInfo();
  Character* model = w.play.getHeroModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->getCharacterId(), 7);
  EXPECT_EQ(model->m_creatureInfo.name(), "Ayla");
  EXPECT_EQ(model->GetSpineAnimation()->getAnimationName(), "wait");
  w.play.initSuitGroup();
  w.play.initUseInfo();  // a new model replaces the old one
  EXPECT_NE(w.play.getHeroModel(), nullptr);
  EXPECT_NE(w.play.getHeroModel(), model);
}

// More experience than the level needs: the user info comes through the
// cache, becomes the battle's upgraded info, and the level-up panel shows
// the old level and one level gained.
TEST_F(DropTest, ExperienceBeyondTheLevelShowsTheLevelUp) {
  w.play.updateInfoByDrop("G3:0:151");
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Exp), 50);
  EXPECT_EQ(w.play.m_currentBattle.upgradeduserinfo().heroinfo().level(), 2u);
  LevelUpLayer* panel = nullptr;
  for (engine::Node* child : w.scene->getChildren())
    if (auto* p = dynamic_cast<LevelUpLayer*>(child)) panel = p;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getOldLevel(), 2);
  EXPECT_EQ(panel->getLevelsGained(), 1);
  EXPECT_EQ(panel->getZOrder(), 10000);
}

// The six units of the battle preparation write the lineup's positions; the
// formation goes to the loopback server and into the user info at once.
TEST(CGamePlayServer, SendNewFormationSavesThePlacedUnits) {
  PlayServer w;
  w.global.m_allPets.add_currentpets(21);
  w.global.m_allPets.add_currentpets(0);
  w.global.m_allPets.add_currentpets(23);
  w.global.m_allPets.add_currentpets(24);  // no unit: its entries stay
  w.lineup({21, 0, 23, 24});
  w.formation(0, {1, 9, 9, 9, 9, 4}, {0, 7, 0, 24});
  w.global.m_nSavedFightPos = 4;
  w.figureRows({1});
  // A unit on the field has a parent; its record's Position is its place.
  auto unit = [&](uint64_t id, uint32_t position, bool placed) {
    Character* c = Character::create(1);
    c->m_creatureInfo.set_id(id);
    c->m_creatureInfo.set_position(position);
    if (placed) w.scene->addChild(c);
    return c;
  };
  Character* a = unit(21, 2, true);
  Character* b = unit(23, 5, false);  // not placed: does not count
  Character* c = unit(23, 6, true);
  Character* units[6] = {nullptr, b, a, nullptr, c, nullptr};
  w.play.sendNewFormation(units);

  // At once: the user info follows the formation.
  EXPECT_EQ(w.play.m_userInfo.heroinfo().position(), 1u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(0).position(), 2u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(2).position(), 6u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(3).position(), 9u);
  ASSERT_TRUE(w.answered(1));
  ASSERT_EQ(w.script.saved.size(), 1u);
  const DataContract::FormationInfo& saved = w.script.saved[0];
  EXPECT_EQ(std::vector<int>(saved.info(0).items().begin(), saved.info(0).items().end()),
            (std::vector<int>{1, 2, -1, 6, 9, -1}));  // 4 is not among the first five: none
  EXPECT_EQ(std::vector<uint64_t>(saved.pets(0).ids().begin(), saved.pets(0).ids().end()),
            (std::vector<uint64_t>{21, 0, 23, 24}));
  EXPECT_TRUE(w.hints.empty());

  // A kept marker found among the first five stays; a refusal is shown.
  w.global.m_nSavedFightPos = 6;
  w.script.saveError = DataContract::ERR_UNKNOWN;
  w.play.sendNewFormation(units);
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(w.script.saved[1].info(0).items(5), 6);
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_UNKNOWN});
}

}  // namespace
