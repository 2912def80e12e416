// The fostering screen over the loopback server: the stored foster state
// shown at once or asked for, the bonus at its limit marked full, the rows a
// profession hides, a roll's offered changes and what it costs, a lacking
// cost object, a save that applies the change, a refused save that gives
// the button back, the hero's own calls, and a roll and a save booked when
// their replies come after the screen left.
#include "FosterLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "FixtureWorld.h"
#include "NavigatorTestSupport.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "base/FileUtils.h"
#include "Navigator.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

using tables::test::Row;

constexpr uint64_t kDragon = FixtureWorld::kFirstPetId;  // type 50001, profession 1
// The same object id as FosterLayer::kFosterStone. It is the cost object in each level price the
// fixture configures, so the tests read its count to see what a roll took.
constexpr int kStone = 8202;

// Limits: FosterLimit0 40 (attack), 1 30 (physical defence), 2 20 (magic
// defence), 3 50 (health).
Row petType(int id, int profession) {
  // Both types built from this get the same four limits and differ only in id and profession, so a
  // difference in the rows shown comes from the profession alone.
  return {{0, std::to_string(id)},          {1, "type"}, {29, "-1"}, {30, "-1"}, {31, "-1"},
          {32, std::to_string(profession)}, {60, "40"},  {61, "30"}, {62, "20"}, {63, "50"}};
}

// The fixture starts the client's caches as copies of the loopback server's world. A test can then
// drive the screen and compare three things: the layer's own creature, the cached record and the
// server's record.
class FosterTest : public ::testing::Test {
protected:
  FosterTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.tables.pets = tables::test::LoadRows<tables::PetTable>({petType(50001, 1), petType(50003, 3)});
    w.tables.playerExp = tables::test::LoadRows<tables::PlayerExpTable>({{{0, "1"}, {84, "1"}, {42, "40"}}});
    // The price of each foster level as id,count pairs, parted by semicolons when there are
    // several. Level 0 takes one stone, level 1 takes two, and the third entry takes four stones
    // and one object 201. The tests start with three stones, enough for level 0 or level 1.
    w.setConfig({{4120, "8202,1"}, {4121, "8202,2"}, {4122, "8202,4;201,1"}});
    w.dictionary = {{2216, "+"}};
    FixtureWorld& world = w.server.GetFixture();
    // The user and the pets are copied from the server's world before any screen opens, because
    // the tests open creatures taken from these caches and expect replies to be booked into them.
    w.play.m_userInfo.CopyFrom(world.user);
    for (const auto& pet : world.pets) *w.global.m_allPets.add_pets() = pet;
    stones(3);
  }
  // Sets the count on both sides: the client's, which is checked before a roll is sent, and the
  // server's bag. The bag entry is appended, not updated, so a second call in one test would leave
  // two entries on the server while the client's count is simply replaced.
  void stones(int count) {
    setItemCount(kStone, count);
    auto* item = w.server.GetFixture().bag.add_items();
    item->set_typeid_(kStone);
    item->set_count(static_cast<uint32_t>(count));
  }
  FosterLayer* open(const DataContract::CreatureBaseInfo& creature) {
    engine::Scene* scene = FosterLayer::scene(creature);
    engine::Director::sharedDirector()->replaceScene(scene);
    // The replacement scene is entered on the next frame, so one frame is driven before the layer
    // is handed to the test. The layer is found by its tag, and the result is null when the scene
    // holds no FosterLayer there.
    w.driver.frame();
    return dynamic_cast<FosterLayer*>(scene->getChildByTag(kSceneLayerTag));
  }
  // Returns the live entry of the pet list, not a copy, so tests call it again after a reply to
  // read the new state. An unknown id yields the first entry, which means the list must not be
  // empty.
  const DataContract::CreatureBaseInfo& cached(uint64_t id) {
    for (const auto& pet : w.global.m_allPets.pets())
      if (pet.id() == id) return pet;
    return w.global.m_allPets.pets(0);
  }
  // A name chain that cannot be resolved throws. Turning that into null lets the helpers below
  // report an absent control as a failed expectation instead of ending the test with an exception.
  static engine::Node* control(FosterLayer* layer, const std::string& chain) {
    try {
      return layer->layout()->getByNameChain(chain);
    } catch (...) {
      return nullptr;
    }
  }
  // A missing control or one that is not a label gives a marker text that no expected value
  // equals, so the failure message shows what went wrong.
  static std::string text(FosterLayer* layer, const std::string& chain) {
    auto* label = dynamic_cast<engine::LabelTTF*>(control(layer, chain));
    return label ? label->getString() : "<none>";
  }
  // False covers a hidden node and a missing one alike; only a true result proves that the name
  // chain exists.
  static bool shown(FosterLayer* layer, const std::string& chain) {
    engine::Node* node = control(layer, chain);
    return node && node->isVisible();
  }
  static engine::MenuItem* save(FosterLayer* layer) {
    return dynamic_cast<engine::MenuItem*>(control(layer, "petFoster.btnSave"));
  }
  // Counts the answered calls of one method by name, over the whole test unless w.replies is
  // cleared in between.
  size_t calls(const std::string& method) const { return std::count(w.replies.begin(), w.replies.end(), method); }

  // The number given to answered() is a running total of replies, not a count since the last wait:
  // in a test that reads, rolls and saves it goes 1, 2, 3.
  playtest::PlayServer w;
};

// The bar counts the fostering stones in place of the action points.
TEST_F(FosterTest, TheStatusBarCountsTheStonesInPlaceOfTheActionPoints) {
  // Has to exist before the screen opens, since it records the arguments the status bar is opened
  // with.
  navtest::StandInScreens stands;
  open(cached(kDragon));
  const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->statusItems == StatusBarItems{}.show(StatusItem::Ap, false).show(StatusItem::Item8202, true));
}

TEST_F(FosterTest, AStoredStateShowsAtOnceWithItsFullMarksAndAMissingOneIsAskedFor) {
  DataContract::CreatureBaseInfo pet = cached(kDragon);
  // Values chosen around the limits 50, 40, 30 and 20: health and physical defence sit exactly on
  // theirs, the other two just below. 19.9 is the telling one: it must read +19, cut and not
  // rounded, and must not count as full.
  for (auto [code, value] : {std::pair{DataContract::MaxHp, 50.f},
                             {DataContract::PhyAttack, 39.f},
                             {DataContract::PhyDefence, 30.f},
                             {DataContract::MgkDefence, 19.9f}}) {
    auto* a = pet.add_fosterattr();
    a->set_key(code);
    a->set_value(value);
  }
  FosterLayer* layer = open(pet);
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(calls("GetPetFosterInfo"), 0u);
  // Row 2 is left out because profession 1 hides it. A row is full once its value reaches the
  // limit: 50 of 50 and 30 of 30 are, 39 of 40 and 19.9 of 20 are not.
  const struct {
    int row;
    const char* bonus;
    bool full;
  } rows[] = {{0, "+50", true}, {1, "+39", false}, {3, "+30", true}, {4, "+19", false}};
  for (const auto& r : rows) {
    const std::string n = std::to_string(r.row);
    EXPECT_EQ(text(layer, "petFoster.attrAdd" + n + ".count"), r.bonus) << r.row;
    EXPECT_EQ(shown(layer, "petFoster.attrAdd" + n + ".full"), r.full) << r.row;
  }
  // Profession 1 shows the physical attack: the magic row is hidden.
  for (const char* name : {"petFoster.attr2", "petFoster.attrAdd2", "petFoster.attrChange2"})
    EXPECT_FALSE(shown(layer, name)) << name;
  EXPECT_TRUE(shown(layer, "petFoster.attr1"));
  EXPECT_FALSE(save(layer)->isEnabled()) << "no roll waits to be saved";
  EXPECT_FALSE(shown(layer, "petFoster.result"));

  // The cached pet has no stored foster state, unlike the copy opened above, so this opening sends
  // the read. The total of one answer also confirms that the first opening sent none.
  layer = open(cached(kDragon));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(calls("GetPetFosterInfo"), 1u);
  EXPECT_EQ(layer->creature().fosterattr_size(), 5);
  EXPECT_EQ(text(layer, "petFoster.attrAdd0.count"), "+0");
}

TEST_F(FosterTest, ARollOffersChangesAndASaveAppliesThem) {
  FosterLayer* layer = open(cached(kDragon));
  ASSERT_TRUE(w.answered(1));
  // Activating the menu item, instead of calling onSelectFosterLevel directly, also checks that
  // the layout's button is wired to the level it stands for.
  auto* select = dynamic_cast<engine::MenuItem*>(control(layer, "petFoster.fosterTypeNode.select1"));
  ASSERT_NE(select, nullptr);
  select->activate();
  EXPECT_EQ(layer->selectedLevel(), 1);
  layer->onBtnFoster(nullptr);
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(getItemCount(kStone), 1) << "level 1 costs two stones";
  EXPECT_EQ(cached(kDragon).fostercount(), 1u);
  EXPECT_TRUE(save(layer)->isEnabled());
  EXPECT_TRUE(shown(layer, "petFoster.result"));
  // The world's level-1 offer: health +24, attack +6, physical defence -2,
  // magic defence 0.
  const struct {
    // The arrow follows any change other than zero, down as well as up: -2 has one, +0 has none.
    int row;
    const char* change;
    bool arrow;
  } rows[] = {{0, "+24", true}, {1, "+6", true}, {3, "-2", true}, {4, "+0", false}};
  for (const auto& r : rows) {
    const std::string n = std::to_string(r.row);
    EXPECT_EQ(text(layer, "petFoster.attrChange" + n + ".count"), r.change) << r.row;
    EXPECT_EQ(shown(layer, "petFoster.attrChange" + n + ".arrow"), r.arrow) << r.row;
  }
  EXPECT_NE(std::find(screenCalls().begin(), screenCalls().end(), "FosterLayer::startFosterEffectAnim"),
            screenCalls().end());

  layer->onBtnSave(save(layer));
  // Checked before the reply is awaited: the button goes off at the press, so the same offer
  // cannot be sent twice while the save is under way.
  EXPECT_FALSE(save(layer)->isEnabled());
  ASSERT_TRUE(w.answered(3));
  EXPECT_EQ(layer->creature().lastfosterattr_size(), 0);
  // The bonus was 0 after the read, so the offered +24 gives 24, below the health limit of 50. The
  // next line checks that the server holds the same value.
  EXPECT_EQ(getAttribute(cached(kDragon).fosterattr(), DataContract::MaxHp), 24);
  EXPECT_EQ(getAttribute(w.server.GetFixture().pets[0].fosterattr(), DataContract::MaxHp), 24);
  // Thirty frames of 0.1 seconds give three seconds. The checks on the drawn rows have to wait for
  // this, because the save's reply changes the creature at once but the right region is redrawn
  // only as arrows land.
  for (int i = 0; i < 30; ++i) w.driver.frame(0.1f);  // the arrows land, the rows are redrawn
  EXPECT_FALSE(shown(layer, "petFoster.result"));
  EXPECT_EQ(text(layer, "petFoster.attrAdd0.count"), "+24");
  EXPECT_EQ(text(layer, "petFoster.attrAdd3.count"), "+0") << "the bonus never goes below 0";
}

TEST_F(FosterTest, ARollAndASaveAnsweredAfterThePlayerLeftAreBookedAllTheSame) {
  // Leaving is a scene change plus the frame that carries it out. The tests below call it between
  // the button press and settled(), so that the reply finds the screen gone.
  const auto leave = [this] {
    engine::Director::sharedDirector()->replaceScene(engine::Scene::create());
    w.driver.frame();
  };
  FosterLayer* layer = open(cached(kDragon));
  ASSERT_TRUE(w.settled());
  // The extra reference keeps the layer alive after its scene is replaced, so its creature can
  // still be read below; the release further down pairs with it.
  layer->retain();
  layer->onBtnFoster(nullptr);  // level 0: one stone
  leave();
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(getItemCount(kStone), 2);
  EXPECT_EQ(cached(kDragon).fostercount(), 1u);
  EXPECT_EQ(cached(kDragon).lastfosterattr_size(), 5) << "the offer waits in the cached pet";
  EXPECT_EQ(layer->creature().fostercount(), 0u) << "the gone screen keeps its own copy";
  layer->release();

  // The screen is opened on the cached pet, which now carries the offer booked from the late
  // reply, so it can be saved without another roll. This layer is not retained and must not be
  // touched after leave().
  layer = open(cached(kDragon));
  ASSERT_TRUE(w.settled());
  layer->onBtnSave(save(layer));
  leave();
  ASSERT_TRUE(w.settled());
  const DataContract::CreatureBaseInfo& served = w.server.GetFixture().pets[0];
  EXPECT_EQ(cached(kDragon).lastfosterattr_size(), 0);
  EXPECT_EQ(getAttribute(cached(kDragon).fosterattr(), DataContract::MaxHp),
            getAttribute(served.fosterattr(), DataContract::MaxHp));
  // Without this check the comparison above would also pass if neither side had changed and both
  // were still 0.
  EXPECT_NE(getAttribute(served.fosterattr(), DataContract::MaxHp), 0) << "the saved offer changed the health";
}

TEST_F(FosterTest, ALackingCostObjectOpensItsDialogAndSendsNothing) {
  FosterLayer* layer = open(cached(kDragon));
  ASSERT_TRUE(w.answered(1));
  // Only the client's count drops to zero; the server's bag keeps its stones. The roll is
  // therefore stopped by the client's own check, before anything is sent.
  setItemCount(kStone, 0);
  layer->onBtnFoster(nullptr);
  EXPECT_EQ(screenCalls().back(), "LackResDialog::Show 8202 true");
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(calls("FosterPet"), 0u);
}

TEST_F(FosterTest, ARefusedSaveShowsTheErrorAndGivesTheButtonBack) {
  FosterLayer* layer = open(cached(kDragon));
  ASSERT_TRUE(w.answered(1));
  layer->onBtnFoster(nullptr);
  ASSERT_TRUE(w.answered(2));
  w.server.GamePeer(0)->Answer("SavePetFoster", [] {
    DataContract::PetInfoMsg reply;
    reply.set_error(DataContract::ERR_ARGUMNET_ERROR);
    // The message's required fields must be filled even in a refusal, or protobuf would not treat
    // the reply as complete.
    FillRequiredDefaults(*reply.mutable_info());
    return reply;
  });
  layer->onBtnSave(save(layer));
  ASSERT_TRUE(w.answered(3));
  EXPECT_EQ(w.hints, (std::vector<int>{DataContract::ERR_ARGUMNET_ERROR}));
  EXPECT_TRUE(save(layer)->isEnabled()) << "the roll still waits to be saved";
  EXPECT_EQ(layer->creature().lastfosterattr_size(), 5);
}

// The fostering replies, in and out, for a pet and for the hero: the
// state's read, the roll and the save. A refusal shows its text and changes
// nothing (no cost taken, no result, the save button as it was). A read
// shows and books the reply's card. A roll takes the sent level's cost from the
// bag, books the reply's card (the pet list's entry; the hero's own card)
// and offers its result. A save books the reply's card (for a pet in the
// pet list and the team's copy alike) and leaves no result pending.
TEST_F(FosterTest, TheFosterRepliesEffectsWhole) {
  // The order matters: these values are the first index into the table of expected method names
  // below, and the hero flag is the second.
  enum Call { kRead, kRoll, kSave };
  struct Case {
    const char* what;
    bool hero;
    Call call;
    DataContract::ErrorCodes error;
  };
  const Case cases[] = {
      {"pet read refused", false, kRead, DataContract::ERR_PET_NOT_EXIST},
      {"pet read", false, kRead, DataContract::ERR_OK},
      {"pet roll refused", false, kRoll, DataContract::ERR_ITEM_NOT_ENOUGH},
      {"pet roll", false, kRoll, DataContract::ERR_OK},
      {"pet save refused", false, kSave, DataContract::ERR_ARGUMNET_ERROR},
      {"pet save", false, kSave, DataContract::ERR_OK},
      {"hero read refused", true, kRead, DataContract::ERR_CHAR_NOT_EXIST},
      {"hero read", true, kRead, DataContract::ERR_OK},
      {"hero roll refused", true, kRoll, DataContract::ERR_ITEM_NOT_ENOUGH},
      {"hero roll", true, kRoll, DataContract::ERR_OK},
      {"hero save refused", true, kSave, DataContract::ERR_ARGUMNET_ERROR},
      {"hero save", true, kSave, DataContract::ERR_OK},
  };
  // Replaces the list with four attributes of which only health is not zero, so one number tells a
  // stored state (5), an offer (9) and a saved sum (14) apart.
  auto attrs = [](google::protobuf::RepeatedPtrField<DataContract::AttribItem>* list, float health) {
    list->Clear();
    for (DataContract::AttributeCodes code :
         {DataContract::MaxHp, DataContract::PhyAttack, DataContract::PhyDefence, DataContract::MgkDefence}) {
      auto* a = list->Add();
      a->set_key(code);
      a->set_value(code == DataContract::MaxHp ? health : 0);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.play.m_userInfo.CopyFrom(w.server.GetFixture().user);
    w.global.m_allPets.clear_pets();
    for (const auto& pet : w.server.GetFixture().pets) *w.global.m_allPets.add_pets() = pet;
    setItemCount(kStone, 3);
    // The creature as the screen opens on it: no state for a read, a
    // stored state for a roll, a pending result too for a save.
    DataContract::CreatureBaseInfo shown = c.hero ? w.play.m_userInfo.heroinfo() : cached(kDragon);
    if (c.call != kRead) attrs(shown.mutable_fosterattr(), 5);
    if (c.call == kSave) attrs(shown.mutable_lastfosterattr(), 9);
    // The prepared creature is also written into the cached record, so the cache and the screen
    // start out equal and any later difference comes from the reply.
    if (c.hero)
      w.play.m_userInfo.mutable_heroinfo()->CopyFrom(shown);
    else
      syncMyPetInfo(shown);
    // The reply's card: a roll offers +9 health, a save holds it.
    DataContract::CreatureBaseInfo answer = shown;
    // The count of 7 is set only in the reply, so finding it in the layer or the cache shows that
    // the reply's card was taken over whole and not worked out locally.
    answer.set_fostercount(7);
    attrs(answer.mutable_fosterattr(), c.call == kSave ? 14 : 5);
    if (c.call == kRoll)
      attrs(answer.mutable_lastfosterattr(), 9);
    else
      answer.clear_lastfosterattr();
    // The hero's calls answer with a whole user record, so the card is placed inside a copy of the
    // current one. The rest of the user then stays as it was.
    DataContract::UserInfo heroAnswer = w.play.m_userInfo;
    heroAnswer.mutable_heroinfo()->CopyFrom(answer);
    auto pet = [&c, answer] {
      DataContract::PetInfoMsg reply;
      reply.set_error(c.error);
      reply.mutable_info()->CopyFrom(answer);
      return reply;
    };
    auto hero = [&c, heroAnswer] {
      DataContract::UserInfoMsg reply;
      reply.set_error(c.error);
      reply.mutable_info()->CopyFrom(heroAnswer);
      return reply;
    };
    // All six methods are answered in every case. A call sent for the wrong kind of creature would
    // still get its reply and then fail the check on the method name.
    for (const char* method : {"GetPetFosterInfo", "FosterPet", "SavePetFoster"})
      w.server.GamePeer(0)->Answer(method, pet);
    for (const char* method : {"GetFosterInfo", "Foster", "SaveFoster"}) w.server.GamePeer(0)->Answer(method, hero);
    // Snapshots taken after the caches are prepared and before the screen opens; a refused call
    // must leave both records equal to them byte for byte.
    const DataContract::UserInfo userBefore = w.play.m_userInfo;
    const DataContract::PetList petsBefore = w.global.m_allPets;
    w.hints.clear();
    w.replies.clear();
    screenCalls().clear();
    FosterLayer* layer = open(shown);
    ASSERT_NE(layer, nullptr);
    // A read is sent by opening the screen, so that case needs no tap. For the other two, opening
    // must send nothing, and the call comes from a tap on the real button.
    if (c.call != kRead) {
      ASSERT_TRUE(w.settled());
      EXPECT_TRUE(w.replies.empty()) << "a stored state is not asked for";
      w.driver.tapMiddleOf(control(layer, c.call == kRoll ? "petFoster.btnFoster" : "petFoster.btnSave"));
    }
    ASSERT_TRUE(w.answered(1));
    EXPECT_TRUE(w.settled());
    const char* sent[3][2] = {
        {"GetPetFosterInfo", "GetFosterInfo"}, {"FosterPet", "Foster"}, {"SavePetFoster", "SaveFoster"}};
    EXPECT_EQ(w.replies, (std::vector<std::string>{sent[c.call][c.hero]}));
    const bool animated = std::find(screenCalls().begin(), screenCalls().end(), "FosterLayer::startFosterEffectAnim") !=
                          screenCalls().end();
    if (c.error != DataContract::ERR_OK) {
      EXPECT_EQ(w.hints, (std::vector<int>{c.error}));
      EXPECT_EQ(layer->creature().SerializeAsString(), shown.SerializeAsString());
      EXPECT_EQ(w.play.m_userInfo.SerializeAsString(), userBefore.SerializeAsString());
      EXPECT_EQ(w.global.m_allPets.SerializeAsString(), petsBefore.SerializeAsString());
      EXPECT_EQ(getItemCount(kStone), 3);
      EXPECT_FALSE(animated);
      if (c.call != kRead) {
        // After a refused roll there is still no offer, so the button stays off; after a refused
        // save the offer of 9 is still pending, so it comes back on.
        EXPECT_EQ(save(layer)->isEnabled(), c.call == kSave) << "a refused save may be tried again";
      }
      continue;
    }
    EXPECT_TRUE(w.hints.empty());
    EXPECT_EQ(layer->creature().SerializeAsString(), answer.SerializeAsString());
    EXPECT_EQ(getItemCount(kStone), c.call == kRoll ? 2 : 3) << "level 0 costs one stone";
    EXPECT_EQ(animated, c.call == kRoll);
    if (c.call == kRead) {
      // The state read is booked as the server's newest card.
      EXPECT_EQ((c.hero ? w.play.m_userInfo.heroinfo() : cached(kDragon)).SerializeAsString(),
                answer.SerializeAsString());
      continue;
    }
    EXPECT_EQ(save(layer)->isEnabled(), c.call == kRoll);
    if (c.hero) {
      EXPECT_EQ(w.play.m_userInfo.heroinfo().SerializeAsString(), answer.SerializeAsString());
      continue;
    }
    EXPECT_EQ(cached(kDragon).fostercount(), 7u);
    // Four entries, since the scripted offer is built with four attributes; after a save none may
    // remain.
    EXPECT_EQ(cached(kDragon).lastfosterattr_size(), c.call == kRoll ? 4 : 0);
    if (c.call == kSave) {
      EXPECT_EQ(getAttribute(cached(kDragon).fosterattr(), DataContract::MaxHp), 14);
      // Starts as false, so the check also fails when the team has no card with the dragon's id.
      bool mirrored = false;
      for (const auto& card : w.play.m_userInfo.petinfo())
        if (card.id() == kDragon) mirrored = getAttribute(card.fosterattr(), DataContract::MaxHp) == 14;
      EXPECT_TRUE(mirrored) << "the team's copy follows the save";
    }
  }
}

// A creature type of 0 marks the hero, which switches all three calls to their hero versions. No
// level is selected, so the roll is level 0 and leaves two of the three stones.
TEST_F(FosterTest, TheHeroUsesItsOwnCallsAndItsRecordFollows) {
  FosterLayer* layer = open(w.play.m_userInfo.heroinfo());
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(calls("GetFosterInfo"), 1u);
  layer->onBtnFoster(nullptr);
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(calls("Foster"), 1u);
  EXPECT_EQ(getItemCount(kStone), 2);
  layer->onBtnSave(save(layer));
  ASSERT_TRUE(w.answered(3));
  EXPECT_EQ(calls("SaveFoster"), 1u);
  EXPECT_EQ(getAttribute(w.play.m_userInfo.heroinfo().fosterattr(), DataContract::MaxHp), 12);
}

}  // namespace
