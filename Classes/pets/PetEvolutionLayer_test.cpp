// The evolution screen over the loopback server's player: a pet's
// requirement rows, the confirm's checks in their order (gold, objects,
// material pets with their reasons), the automatic picks, the evolved pet
// mirrored at the end of the animation (freed only after its callback), and
// the hero without a next form.
#include "PetEvolutionLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "EvolutionAnim.h"
#include "FixtureWorld.h"
#include "GuideTestSupport.h"
#include "MenuPanel.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "PetListTableViewCell.h"
#include "PlayTestSupport.h"
#include "ScreenCalls.h"
#include "SpineAnimation.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/MenuItem.h"

namespace {

using tables::test::Row;

constexpr uint64_t kDragon = FixtureWorld::kFirstPetId;      // 50001 evolves into 50002
constexpr uint64_t kSprite = FixtureWorld::kFirstPetId + 2;  // 50004, the companion
constexpr uint64_t kSpare = 2010;                            // 50004, free
constexpr uint64_t kSpare2 = 2011;                           // 50004, free, higher level

Row petRow(int id, int req, int next, int evolutions) {
  return {{0, std::to_string(id)},         {1, "type " + std::to_string(id)},
          {29, std::to_string(req)},       {30, "-1"},
          {31, std::to_string(next)},      {32, "1"},
          {37, std::to_string(evolutions)}};
}

class EvolutionTest : public ::testing::Test {
protected:
  EvolutionTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.figureRows({0, 1, 10, 11, 12});
    w.tables.pets = tables::test::LoadRows<tables::PetTable>(
        {petRow(50001, 1, 50002, 0), petRow(50002, -1, -1, 1), petRow(50003, -1, -1, 0), petRow(50004, -1, -1, 0)});
    // The demo step: three of object 201, one pet of 50004, 5000 gold.
    Row req{{0, "1"}, {2, "201"}, {3, "3"}, {12, "1"}, {13, "50004"}, {18, "5000"}};
    for (int g = 1; g < 5; ++g) req[2 + 2 * g] = "-1";
    for (int k = 1; k < 5; ++k) req[13 + k] = "-1";
    w.tables.evolutionReq = tables::test::LoadRows<tables::EvolutionReqTable>({req});
    w.tables.items = tables::test::LoadRows<tables::ItemTable>({{{0, "201"}, {1, "Star Stone"}}});
    w.dictionary = {{2219, "%s is lacking"}, {2220, "%s: unlock one"}, {2222, "%s: a companion"}};

    FixtureWorld& world = w.server.GetFixture();
    w.play.m_userInfo.CopyFrom(world.user);
    for (const auto& pet : world.pets) *w.global.m_allPets.add_pets() = pet;
    w.global.m_allPets.add_currentpets(kDragon);
    w.global.m_allPets.add_currentpets(FixtureWorld::kFirstPetId + 1);
  }
  void give(uint64_t id, uint32_t level, bool locked = false) {
    DataContract::CreatureBaseInfo pet = w.server.GetFixture().pets[2];
    pet.set_id(id);
    pet.set_level(level);
    pet.set_locked(locked ? 1 : 0);
    w.server.GetFixture().pets.push_back(pet);
    *w.global.m_allPets.add_pets() = pet;
  }
  void stones(uint32_t count) {
    w.bagItem(201, static_cast<int>(count));
    auto* item = w.server.GetFixture().bag.add_items();
    item->set_typeid_(201);
    item->set_count(count);
  }
  void gold(int value) {
    w.play.setuseInfoAttribute(DataContract::Gold, value);
    for (auto& a : *w.server.GetFixture().user.mutable_heroinfo()->mutable_attributes())
      if (a.key() == DataContract::Gold) a.set_value(static_cast<float>(value));
  }
  PetEvolutionLayer* open(uint64_t pet) {
    engine::Scene* scene = PetEvolutionLayer::scene();
    engine::Director::sharedDirector()->replaceScene(scene);
    w.driver.frame();
    auto* layer = dynamic_cast<PetEvolutionLayer*>(scene->getChildByTag(2));
    if (layer && pet) layer->setSelection(pet);
    return layer;
  }
  int indexOf(uint64_t id) const {
    for (int i = 0; i < w.global.m_allPets.pets_size(); ++i)
      if (w.global.m_allPets.pets(i).id() == id) return i;
    return -1;
  }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : ""; }

  playtest::PlayServer w;
};

// The bar counts object 8201 in place of the action points.
TEST_F(EvolutionTest, TheStatusBarCountsObject8201InPlaceOfTheActionPoints) {
  navtest::StandInScreens stands;
  open(0);
  const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->statusItems == StatusBarItems{}.show(StatusItem::Ap, false).show(StatusItem::Item8201, true));
}

TEST_F(EvolutionTest, ConfirmChecksGoldThenObjectsThenMaterialPetsAndSendsNothingShort) {
  PetEvolutionLayer* l = open(kDragon);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->costSource().m_nTarget, indexOf(kDragon));
  EXPECT_EQ(l->cost(), 5000);
  EXPECT_EQ(l->costSource().numberOfCellsInTableView(nullptr), 2u);  // one object, one pet type
  EXPECT_TRUE(l->confirmButton()->isVisible());

  gold(4999);
  l->onMenu(nullptr);
  EXPECT_EQ(w.lackCalls.size(), 0u);
  gold(5000);
  l = open(kDragon);
  l->onMenu(nullptr);  // no stones: the object's redirect dialog
  EXPECT_EQ(screenCalls().back(), "LackResDialog::Show 201 true");
  stones(3);
  l = open(kDragon);
  l->onMenu(nullptr);  // the only 50004 is the companion
  EXPECT_EQ(hint(), "type 50004: a companion");
  give(kSpare, 3, true);
  l = open(kDragon);
  l->onMenu(nullptr);  // a locked one comes first among the reasons
  EXPECT_EQ(hint(), "type 50004: unlock one");
  EXPECT_TRUE(w.settled());
  EXPECT_TRUE(w.replies.empty());
}

TEST_F(EvolutionTest, AnEvolutionEatsTheLowestFreePetAndTheNewLayerOpensOnTheEvolvedPet) {
  gold(6000);
  stones(4);
  give(kSpare2, 5);
  give(kSpare, 2);
  PetEvolutionLayer* l = open(kDragon);
  l->onMenu(nullptr);
  ASSERT_TRUE(w.answered(1));
  // The companion of the same type is never picked; the lower level is.
  EXPECT_EQ(l->costSource().m_picks, (std::vector<int>{indexOf(kSpare)}));
  EvolutionAnim* anim = nullptr;
  for (engine::Node* child : l->getChildren())
    if (auto* a = dynamic_cast<EvolutionAnim*>(child)) anim = a;
  ASSERT_NE(anim, nullptr);
  // The tap ends it: the callback replaces the screen that held the
  // animation (the sanitizer sees any use after its release).
  anim->ccTouchEnded(nullptr, nullptr);
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  auto* fresh = dynamic_cast<PetEvolutionLayer*>(running->getChildByTag(2));
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, l);
  EXPECT_EQ(indexOf(kSpare), -1);
  EXPECT_NE(indexOf(kSpare2), -1);
  EXPECT_NE(indexOf(kSprite), -1);
  EXPECT_EQ(w.global.m_allPets.pets(indexOf(kDragon)).typeid_(), 50002u);
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 1000);
  EXPECT_EQ(getItemCount(201), 1);
  EXPECT_EQ(fresh->costSource().m_nTarget, indexOf(kDragon));
  // The evolved form has no further step and no confirm.
  EXPECT_FALSE(fresh->confirmButton()->isVisible());
}

// The EvolvePet reply, in and out: an error shows its text and changes
// nothing; success plays the break-through and changes nothing until it
// ends; then the gold and the stones are paid, the cached card and the
// team's copy are the reply's, the eaten pet is gone (the team list kept),
// and the evolution is reported by the new card's name. Only a companion's
// evolution marks the user info stale and reads it again.
TEST_F(EvolutionTest, TheEvolvePetRepliesEffectsWhole) {
  struct Case {
    const char* what;
    DataContract::ErrorCodes error;
    bool companion;  // the target is one of the user info's companions
  };
  const Case cases[] = {
      {"refused", DataContract::ERR_PET_CAN_NOT_EVOLVE, false},
      {"evolved", DataContract::ERR_OK, false},
      {"a companion evolved", DataContract::ERR_OK, true},
  };
  const std::vector<DataContract::CreatureBaseInfo> fixturePets = w.server.GetFixture().pets;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.server.GetFixture().pets = fixturePets;
    DataContract::CreatureBaseInfo evolved = w.server.GetFixture().pets[0];
    evolved.set_typeid_(50002);
    evolved.set_level(33);
    evolved.set_name("Evolved");
    w.server.GamePeer(0)->Answer("EvolvePet", [&c, evolved] {
      DataContract::PetInfoMsg reply;
      reply.set_error(c.error);
      reply.mutable_info()->CopyFrom(evolved);
      return reply;
    });
    // Each case starts from the fixture's pets, 6000 gold and 4 stones.
    w.global.m_allPets.clear_pets();
    for (const auto& pet : w.server.GetFixture().pets) *w.global.m_allPets.add_pets() = pet;
    w.play.m_userInfo.CopyFrom(w.server.GetFixture().user);
    w.play.m_userInfo.clear_companion();
    if (c.companion) w.play.m_userInfo.add_companion(kDragon);
    gold(6000);
    w.play.m_bag.clear_items();
    w.bagItem(201, 4);
    give(kSpare, 2);
    GameState::current().netMask &= ~(1u << DataContract::MASK_USER_INFO);
    const DataContract::PetList before = w.global.m_allPets;
    PetEvolutionLayer* l = open(kDragon);
    ASSERT_NE(l, nullptr);
    w.hints.clear();
    w.replies.clear();
    screenCalls().clear();
    w.driver.tapMiddleOf(l->confirmButton());
    ASSERT_TRUE(w.answered(1));
    EXPECT_TRUE(w.settled());
    EvolutionAnim* anim = nullptr;
    for (engine::Node* child : l->getChildren())
      if (auto* a = dynamic_cast<EvolutionAnim*>(child)) anim = a;
    const bool reported = std::find(screenCalls().begin(), screenCalls().end(),
                                    "TDCCTalkingDataGA::onEvent pet-breakthough name=Evolved") != screenCalls().end();
    if (c.error != DataContract::ERR_OK) {
      EXPECT_EQ(w.hints, (std::vector<int>{c.error}));
      EXPECT_EQ(anim, nullptr);
      EXPECT_FALSE(reported);
      EXPECT_EQ(w.replies, (std::vector<std::string>{"EvolvePet"}));
      EXPECT_EQ(w.global.m_allPets.SerializeAsString(), before.SerializeAsString());
      EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 6000);
      EXPECT_EQ(getItemCount(201), 4);
      EXPECT_FALSE(GameState::current().isStale(DataContract::MASK_USER_INFO));
      continue;
    }
    EXPECT_TRUE(w.hints.empty());
    EXPECT_TRUE(reported);
    EXPECT_EQ(w.replies, c.companion ? (std::vector<std::string>{"EvolvePet", "GetUserInfo"})
                                     : std::vector<std::string>{"EvolvePet"});
    if (!c.companion) {
      EXPECT_FALSE(GameState::current().isStale(DataContract::MASK_USER_INFO));
    }
    // Nothing is mirrored while the break-through plays.
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(w.global.m_allPets.SerializeAsString(), before.SerializeAsString());
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 6000);
    EXPECT_EQ(getItemCount(201), 4);
    const int team = w.global.m_allPets.currentpets_size();
    anim->ccTouchEnded(nullptr, nullptr);
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 1000);
    EXPECT_EQ(getItemCount(201), 1);
    ASSERT_NE(indexOf(kDragon), -1);
    EXPECT_EQ(w.global.m_allPets.pets(indexOf(kDragon)).SerializeAsString(), evolved.SerializeAsString());
    bool mirrored = false;
    for (const auto& card : w.play.m_userInfo.petinfo())
      if (card.id() == kDragon) mirrored = card.typeid_() == 50002 && card.level() == 33;
    EXPECT_TRUE(mirrored) << "the team's card follows";
    EXPECT_EQ(indexOf(kSpare), -1);
    EXPECT_EQ(w.global.m_allPets.pets_size(), before.pets_size() - 1);
    EXPECT_EQ(w.global.m_allPets.currentpets_size(), team);
  }
}

// The Evolve reply of the hero, in and out: an error shows its text and
// changes nothing; success pays the hero row's requirements at once (the
// gold entry, object 1, lowers the gold), and the hero takes the reply's
// card by the end of the break-through. Nothing more is sent.
TEST_F(EvolutionTest, TheHeroEvolveRepliesEffectsWhole) {
  const uint32_t heroType = w.play.m_userInfo.heroinfo().typeid_();
  // Two stones and 300 gold.
  Row hero{{0, std::to_string(heroType)},
           {2, "0"},
           {41, std::to_string(heroType + 1)},
           {15, "201"},
           {16, "2"},
           {17, "1"},
           {18, "300"}};
  for (int g = 2; g < 5; ++g) hero[15 + 2 * g] = "-1";
  w.tables.playerExp = tables::test::LoadRows<tables::PlayerExpTable>({hero});
  const DataContract::ErrorCodes cases[] = {DataContract::ERR_ITEM_NOT_ENOUGH, DataContract::ERR_OK};
  for (DataContract::ErrorCodes error : cases) {
    SCOPED_TRACE(error);
    w.play.m_userInfo.CopyFrom(w.server.GetFixture().user);
    gold(1000);
    w.play.m_bag.clear_items();
    w.bagItem(201, 5);
    DataContract::UserInfo answer = w.play.m_userInfo;
    answer.mutable_heroinfo()->set_typeid_(heroType + 1);
    answer.mutable_heroinfo()->set_level(44);
    w.server.GamePeer(0)->Answer("Evolve", [error, answer] {
      DataContract::UserInfoMsg reply;
      reply.set_error(error);
      reply.mutable_info()->CopyFrom(answer);
      return reply;
    });
    PetEvolutionLayer* l = open(0);
    ASSERT_NE(l, nullptr);
    l->setEvoHero();
    w.hints.clear();
    w.replies.clear();
    w.driver.tapMiddleOf(l->confirmButton());
    ASSERT_TRUE(w.answered(1));
    EXPECT_TRUE(w.settled());
    EXPECT_EQ(w.replies, (std::vector<std::string>{"Evolve"}));
    EvolutionAnim* anim = nullptr;
    for (engine::Node* child : l->getChildren())
      if (auto* a = dynamic_cast<EvolutionAnim*>(child)) anim = a;
    if (error != DataContract::ERR_OK) {
      EXPECT_EQ(w.hints, (std::vector<int>{error}));
      EXPECT_EQ(anim, nullptr);
      EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 1000);
      EXPECT_EQ(getItemCount(201), 5);
      EXPECT_EQ(w.play.m_userInfo.heroinfo().typeid_(), heroType);
      continue;
    }
    EXPECT_TRUE(w.hints.empty());
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 700);
    EXPECT_EQ(getItemCount(201), 3);
    ASSERT_NE(anim, nullptr);
    anim->ccTouchEnded(nullptr, nullptr);
    EXPECT_EQ(w.play.m_userInfo.heroinfo().SerializeAsString(), answer.heroinfo().SerializeAsString());
  }
}

// The hero's break-through: the darkening begins 0.6 s in, during the
// flash; the card is refreshed 1 s after the flash's second.
TEST_F(EvolutionTest, TheBreakThroughDarkensDuringTheFlashAndRefreshesAfterIt) {
  engine::Node* model = engine::Node::create();
  model->setContentSize(engine::Size(100, 100));
  int refreshed = 0;
  EvolutionAnim* anim = EvolutionAnim::create(
      model, 2, EvolutionAnim::kHero, [] {}, [&refreshed] { ++refreshed; });
  ASSERT_NE(anim, nullptr);
  w.scene->addChild(anim);
  w.driver.runFor(0.5f);
  EXPECT_EQ(anim->darkening(), nullptr);
  w.driver.runFor(0.2f);
  EXPECT_NE(anim->darkening(), nullptr) << "the darkening runs beside the flash";
  w.driver.runFor(1.2f);  // 1.9 s
  EXPECT_EQ(refreshed, 0);
  w.driver.runFor(0.2f);  // 2.1 s
  EXPECT_EQ(refreshed, 1);
}

TEST_F(EvolutionTest, TheEvolvableOnlyBoxFiltersAndBringsBackThePets) {
  stones(3);
  give(kSpare, 2);
  PetEvolutionLayer* l = open(0);
  const size_t all = l->petSource().m_list.size();
  EXPECT_EQ(all, static_cast<size_t>(w.global.m_allPets.pets_size()));
  l->SetSelecEvolutionAll(true);
  ASSERT_EQ(l->petSource().m_list.size(), 1u);
  EXPECT_EQ(w.global.m_allPets.pets(l->petSource().m_list[0]).id(), kDragon);
  l->SetSelecEvolutionAll(false);
  EXPECT_EQ(l->petSource().m_list.size(), all);
}

// The new-player evolution guide after the hero evolved: its dialog from the
// confirm gives way to the arrow at the side menu's home button once the
// animation has been tapped away.
TEST_F(EvolutionTest, TheEvolutionGuidePointsHomeOnceTheHeroHasEvolved) {
  const uint32_t heroType = w.play.m_userInfo.heroinfo().typeid_();
  Row hero{{0, std::to_string(heroType)}, {2, "0"}, {41, std::to_string(heroType + 1)}};
  for (int g = 0; g < 5; ++g) hero[15 + 2 * g] = "-1";
  w.tables.playerExp = tables::test::LoadRows<tables::PlayerExpTable>({hero});
  w.server.GamePeer(0)->Answer("Evolve", [&](const DataContract::__RPC_Game_Evolve_ARG_int32_placeholders__&) {
    DataContract::UserInfoMsg reply;
    reply.set_error(DataContract::ERR_OK);
    reply.mutable_info()->CopyFrom(w.play.m_userInfo);
    reply.mutable_info()->mutable_heroinfo()->set_typeid_(heroType + 1);
    return reply;
  });
  coretest::RecordingGuide guide;
  guide.run(5, 6);
  PetEvolutionLayer* l = open(0);
  ASSERT_TRUE(l->confirmButton()->isVisible());
  const engine::Size size = l->confirmButton()->getContentSize();
  w.driver.tap(l->confirmButton()->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
  ASSERT_EQ(guide.resets.size(), 1u);
  EXPECT_EQ(guide.resets[0].date.showKind, kGuideShowDialog);
  ASSERT_TRUE(w.answered(1));
  w.driver.frame();
  w.driver.tap(engine::Point(480, 320));  // the animation ends on a touch
  w.driver.frame();
  ASSERT_EQ(guide.resets.size(), 2u);
  engine::Node* home = guide.resets[1].target;
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->getTag(), kMenuPaneHome);
  EXPECT_EQ(guide.resets[1].parent, l);
  EXPECT_EQ(guide.resets[1].date.step, 7);
  EXPECT_EQ(guide.resets[1].date.showKind, kGuideShowArrow);
  EXPECT_EQ(guide.resets[1].date.arrowDir, engine::Point(1, 0));
  EXPECT_EQ(w.play.m_userInfo.heroinfo().typeid_(), heroType + 1);
}

// The hero's break-through figure wears the suit of the hero's type; when
// the hero takes its new card halfway through, the figure changes into the
// new type's suit.
TEST_F(EvolutionTest, TheHerosBreakThroughFigureChangesIntoTheNewTypesSuit) {
  const uint32_t heroType = w.play.m_userInfo.heroinfo().typeid_();
  Row hero{
      {0, std::to_string(heroType)}, {2, "0"}, {41, std::to_string(heroType + 1)}, {91, "hat/hat1.png"}, {92, "01"}};
  Row next{{0, std::to_string(heroType + 1)}, {2, "1"}, {41, "-1"}, {91, "hat/hat2.png"}, {92, "02"}};
  for (int g = 0; g < 5; ++g) hero[15 + 2 * g] = next[15 + 2 * g] = "-1";
  w.tables.playerExp = tables::test::LoadRows<tables::PlayerExpTable>({hero, next});
  w.server.GamePeer(0)->Answer("Evolve", [&](const DataContract::__RPC_Game_Evolve_ARG_int32_placeholders__&) {
    DataContract::UserInfoMsg reply;
    reply.set_error(DataContract::ERR_OK);
    reply.mutable_info()->CopyFrom(w.play.m_userInfo);
    reply.mutable_info()->mutable_heroinfo()->set_typeid_(heroType + 1);
    return reply;
  });
  PetEvolutionLayer* l = open(0);
  ASSERT_NE(l, nullptr);
  l->setEvoHero();
  w.driver.tapMiddleOf(l->confirmButton());
  ASSERT_TRUE(w.answered(1));
  w.driver.frame();
  SpineAnimation* figure = nullptr;
  for (engine::Node* child : l->getChildren())
    if (auto* anim = dynamic_cast<EvolutionAnim*>(child))
      for (engine::Node* part : anim->getChildren())
        if (!figure) figure = dynamic_cast<SpineAnimation*>(part);
  ASSERT_NE(figure, nullptr);
  figure->retain();  // the animation may end and drop it
  EXPECT_EQ(figure->getSkinName(), "01");
  EXPECT_EQ(figure->getAttachment("hat"), "hat/hat1.png");
  // The card comes 1 s after the flash's second.
  w.driver.runFor(2.2f, 0.05f);
  EXPECT_EQ(w.play.m_userInfo.heroinfo().typeid_(), heroType + 1);
  EXPECT_EQ(figure->getSkinName(), "02");
  EXPECT_EQ(figure->getAttachment("hat"), "hat/hat2.png");
  figure->release();
}

}  // namespace
