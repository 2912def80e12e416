// The lineup's side menu: the extra buttons per slot (companion page,
// placeholder, pet, hero with and without the rope), their enabled states at
// the level cap and without a next form, and the stuntman button that clears
// the role at once but asks before giving it.
#include "PetLineupMenuLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dialog.h"
#include "FixtureWorld.h"
#include "MenuItemRope.h"
#include "PetLineupLayer.h"
#include "PlayTestSupport.h"
#include "RecordHelpers.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"

namespace {

using tables::test::Row;

class LineupMenuTest : public ::testing::Test {
protected:
  LineupMenuTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.figureRows({0, 1, 10, 11, 12});
    w.setConfig({{2031, "5"}, {2032, "10"}, {2033, "20"}, {2034, "30"}, {2042, "50004"}, {1041, "1"}, {3037, "5"}});
    // 50001 may reach level 60 and evolves; 50003 stops at 8 and does not.
    w.tables.pets = tables::test::LoadRows<tables::PetTable>({
        {{0, "50001"}, {1, "Dragon"}, {7, "60"}, {29, "1"}, {32, "1"}},
        {{0, "50003"}, {1, "Spirit"}, {7, "8"}, {29, "-1"}, {32, "1"}},
        {{0, "50004"}, {1, "Sprite"}, {7, "60"}, {29, "-1"}, {32, "1"}},
    });
    heroRows(-1);
    w.play.m_userInfo.CopyFrom(fixture.user);  // hero level 12, pets at 10 and 8
    for (const auto& pet : fixture.pets) *w.global.m_allPets.add_pets() = pet;
    setStuntmanRequester([this](uint64_t id, std::function<void(int)> reply) {
      asked.push_back(id);
      reply(answer);
    });
  }
  ~LineupMenuTest() override { PetLineupLayer::m_pPetLineupLayer = nullptr; }

  // Hero type 1: a next form, and the other profession given.
  void heroRows(int otherProfession) {
    Row hero{{0, "1"}, {41, "2"}, {85, std::to_string(otherProfession)}};
    w.tables.playerExp = tables::test::LoadRows<tables::PlayerExpTable>({hero, {{0, "2"}, {41, "-1"}, {85, "-1"}}});
  }
  PetLineupMenuLayer* open(int slot) {
    engine::Scene* scene = PetLineupLayer::scene(w.play.m_userInfo, slot, nullptr, 0);
    engine::Director::sharedDirector()->replaceScene(scene);
    w.driver.frame();
    lineup = dynamic_cast<PetLineupLayer*>(scene->getChildByTag(PetLineupLayer::kSceneTag));
    if (!lineup) return nullptr;
    for (engine::Node* child : lineup->getChildren())
      if (auto* menu = dynamic_cast<PetLineupMenuLayer*>(child)) return menu;
    return nullptr;
  }

  FixtureWorld fixture;
  playtest::PlayWorld w;
  PetLineupLayer* lineup = nullptr;
  std::vector<uint64_t> asked;
  int answer = 0;  // the stuntman requests' reply code
};

TEST_F(LineupMenuTest, EachSlotGetsItsButtons) {
  PetLineupMenuLayer* menu = open(6);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->upgradeButton(), nullptr);
  EXPECT_EQ(menu->evolutionButton(), nullptr);
  EXPECT_EQ(menu->stuntmanButton(), nullptr);
  EXPECT_NE(menu->panel(), nullptr);

  w.play.m_userInfo.mutable_heroinfo()->set_level(20);  // three open slots, the third empty
  menu = open(3);
  ASSERT_TRUE(lineup::isPlaceholder(lineup->flags()));
  EXPECT_EQ(menu->upgradeButton(), nullptr);
  EXPECT_EQ(menu->fosterButton(), nullptr);
  EXPECT_EQ(menu->stuntmanButton(), nullptr);

  menu = open(1);
  EXPECT_NE(menu->upgradeButton(), nullptr);
  EXPECT_NE(menu->evolutionButton(), nullptr);
  EXPECT_NE(menu->fosterButton(), nullptr);
  EXPECT_NE(menu->stuntmanButton(), nullptr);
  EXPECT_EQ(menu->rope(), nullptr);

  // The hero: evolution and fostering; the rope only with another profession.
  menu = open(0);
  EXPECT_EQ(menu->upgradeButton(), nullptr);
  EXPECT_TRUE(menu->evolutionButton()->isEnabled());
  EXPECT_EQ(menu->rope(), nullptr);
  heroRows(2);
  menu = open(0);
  EXPECT_NE(menu->rope(), nullptr);
}

TEST_F(LineupMenuTest, UpgradeStopsAtTheCapAndEvolutionWithoutARequirement) {
  // The dragon at 10 is below min(12 + 5, 60); the spirit at 8 is at its
  // MaxLevel and has no requirement row.
  PetLineupMenuLayer* menu = open(1);
  EXPECT_TRUE(menu->upgradeButton()->isEnabled());
  EXPECT_TRUE(menu->evolutionButton()->isEnabled());
  menu = open(2);
  EXPECT_FALSE(menu->upgradeButton()->isEnabled());
  EXPECT_FALSE(menu->evolutionButton()->isEnabled());
  // At the hero's bound: 17.
  w.global.m_allPets.mutable_pets(0)->set_level(17);
  w.play.m_userInfo.mutable_petinfo(0)->set_level(17);
  menu = open(1);
  EXPECT_FALSE(menu->upgradeButton()->isEnabled());
  // Opening the upgrade disables the button until the lineup redraws.
  w.play.m_userInfo.mutable_petinfo(0)->set_level(10);
  menu = open(1);
  menu->onPetUpgrade(nullptr);
  EXPECT_FALSE(menu->upgradeButton()->isEnabled());
  EXPECT_EQ(w.global.m_nScreenId, 1025);
}

TEST_F(LineupMenuTest, TheStuntmanIsClearedAtOnceAndGivenOnlyAfterAsking) {
  PetLineupMenuLayer* menu = open(1);
  menu->onSetStuntman(nullptr);
  EXPECT_TRUE(asked.empty());
  Dialog* dialog = nullptr;
  for (engine::Node* child : engine::Director::sharedDirector()->getRunningScene()->getChildren())
    if (auto* d = dynamic_cast<Dialog*>(child)) dialog = d;
  ASSERT_NE(dialog, nullptr);
  menu->onRealSetStuntman(nullptr);
  EXPECT_EQ(asked, (std::vector<uint64_t>{FixtureWorld::kFirstPetId}));
  EXPECT_EQ(w.play.m_nStuntman, FixtureWorld::kFirstPetId);

  // Now the stuntman: the same button clears the role without a dialog.
  menu = open(1);
  menu->onSetStuntman(nullptr);
  EXPECT_EQ(asked, (std::vector<uint64_t>{FixtureWorld::kFirstPetId, 0}));
  EXPECT_EQ(w.play.m_nStuntman, 0u);
  for (engine::Node* child : engine::Director::sharedDirector()->getRunningScene()->getChildren())
    EXPECT_EQ(dynamic_cast<Dialog*>(child), nullptr);
}

// The stuntman reply, in and out, from the button of the shown pet (the
// first team pet, A): a pet that is not the stuntman is given the role
// after the dialog, the stuntman loses it at once. Success names the pet in
// the player state and the user info, locks it and remembers its own lock;
// the pet that loses the role gets its own lock back. The button then
// offers the other action. A refusal changes nothing.
TEST_F(LineupMenuTest, TheStuntmanRepliesEffectsWhole) {
  const uint64_t a = FixtureWorld::kFirstPetId, b = FixtureWorld::kFirstPetId + 1;
  struct Case {
    const char* what;
    uint64_t before;   // the stuntman before, 0 for none
    uint32_t ownLock;  // the stuntman's own lock remembered before
    uint32_t aLocked;  // A's cached lock before
    int error;
    uint64_t sent;
    uint64_t after;
    uint32_t aAfter, bAfter;  // the cached locks after
  };
  const Case cases[] = {
      {"given", 0, 0, 0, 0, a, a, 1, 0},
      {"given to a locked pet", 0, 0, 1, 0, a, a, 1, 0},
      {"moved from another pet", b, 0, 0, 0, a, a, 1, 0},
      {"taken back from a pet locked before", a, 1, 1, 0, 0, 0, 1, 0},
      {"taken back from a pet unlocked before", a, 0, 1, 0, 0, 0, 0, 0},
      {"giving refused", b, 0, 0, DataContract::ERR_ARGUMNET_ERROR, a, b, 0, 1},
      {"taking back refused", a, 0, 1, DataContract::ERR_ARGUMNET_ERROR, 0, a, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.play.m_userInfo.CopyFrom(fixture.user);
    w.global.m_allPets.clear_pets();
    for (const auto& pet : fixture.pets) *w.global.m_allPets.add_pets() = pet;
    auto lockOf = [this](uint64_t id) -> DataContract::CreatureBaseInfo& {
      for (auto& pet : *w.global.m_allPets.mutable_pets())
        if (pet.id() == id) return pet;
      return *w.global.m_allPets.mutable_pets(0);
    };
    lockOf(a).set_locked(c.aLocked);
    lockOf(b).set_locked(c.before == b ? 1 : 0);
    w.play.m_nStuntman = c.before;
    w.play.m_nStuntmanLock = static_cast<int>(c.ownLock);
    if (c.before != 0)
      w.play.m_userInfo.set_stuntman(c.before);
    else
      w.play.m_userInfo.clear_stuntman();
    answer = c.error;
    asked.clear();
    PetLineupMenuLayer* menu = open(1);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(lineup->shownCreature().id(), a);
    ASSERT_NE(menu->stuntmanButton(), nullptr);
    w.driver.tapMiddleOf(menu->stuntmanButton());
    Dialog* dialog = nullptr;
    for (engine::Node* child : engine::Director::sharedDirector()->getRunningScene()->getChildren())
      if (auto* d = dynamic_cast<Dialog*>(child)) dialog = d;
    EXPECT_EQ(dialog != nullptr, c.before != a) << "only giving the role asks first";
    // The dialog builds no confirm button without its layout, which the
    // tests' package lacks: its handler stands for the tap.
    if (dialog) {
      dialog->onBtnConfirm(nullptr);
      w.driver.runFor(1.0f, 0.05f);
    }
    EXPECT_EQ(asked, (std::vector<uint64_t>{c.sent}));
    EXPECT_EQ(w.play.m_nStuntman, c.after);
    EXPECT_EQ(w.play.m_userInfo.has_stuntman() ? w.play.m_userInfo.stuntman() : 0u, c.after);
    EXPECT_EQ(lockOf(a).locked(), c.aAfter);
    EXPECT_EQ(lockOf(b).locked(), c.bAfter);
    if (c.after == a) {
      EXPECT_EQ(w.play.m_nStuntmanLock, static_cast<int>(c.error == 0 ? c.aLocked : c.ownLock));
    }
    auto* normal = dynamic_cast<engine::Sprite*>(menu->stuntmanButton()->getNormalImage());
    ASSERT_TRUE(normal && normal->getTexture());
    const bool offersUnset = normal->getTexture()->getFile().find("unset_stuntman") != std::string::npos;
    EXPECT_EQ(offersUnset, c.after == a);
  }
}

}  // namespace
