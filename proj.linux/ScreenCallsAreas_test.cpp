// The areas' stand-in screens the core calls, opened through the navigator
// every area has filled: each builds its scene with the tags the core looks
// up, sets the shown screen number where the real one does and records the
// call; the few with behaviour of their own keep it.
#include "ScreenCalls.h"

#include <gtest/gtest.h>

#include <functional>

#include "ActivityScreens.h"
#include "BattleScreens.h"
#include "CampaignScreens.h"
#include "GameState.h"
#include "GameTables.h"
#include "TableTestUtil.h"
#include "Global.h"
#include "GuideManager.h"
#include "HubService.h"
#include "ItemScreens.h"
#include "LoginScreens.h"
#include "MailWriteLayer.h"
#include "Navigator.h"
#include "NetworkManager.h"
#include "NoticeLayer.h"
#include "PetScreens.h"
#include "SocialScreens.h"
#include "TaskLayer.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "testing/TestDriver.h"
#include "text/Label.h"

namespace {

// Gives each test its own director, network, Global and GameState, and an empty call record. The
// screens reach Global and GameState through process-wide pointers, so these are set before a test
// body runs and taken back after it.
class StandInScreenTest : public ::testing::Test {
protected:
  // The call record outlives a single test, so it is emptied here; otherwise the exact comparison
  // of records would see the calls of an earlier test.
  StandInScreenTest() : m_global(m_network) {
    Global::setShared(&m_global);
    GameState::install(&m_state);
    screenCalls().clear();
  }
  // The body of a destructor runs before the members are destroyed, so both shared pointers are
  // null by the time m_state and m_global go away.
  ~StandInScreenTest() override {
    GameState::install(nullptr);
    Global::setShared(nullptr);
  }
  // Runs `scene` as the running scene.
  void run(engine::Scene* scene) {
    // Only the first scene of a test may start the director; each later one replaces the scene
    // that runs. Tests call run() several times and need not know which case applies.
    if (m_driver.runningScene())
      m_driver.director()->replaceScene(scene);
    else
      m_driver.director()->runWithScene(scene);
    // One frame is run after the switch. Tests that check that the old scene's layers are gone run
    // one more before looking.
    m_driver.frame();
  }
  // Looks at direct children only: a strip nested deeper in the scene does not count.
  static bool hasNoticeStrip(engine::Node* scene) {
    for (engine::Node* child : scene->getChildren())
      if (dynamic_cast<NoticeLayer*>(child)) return true;
    return false;
  }

  // Members are built in this order and destroyed in reverse. m_network has to stand before
  // m_global, whose constructor receives it, and m_driver, being first, goes last.
  engine::TestDriver m_driver;
  NetworkManager m_network;
  Global m_global;
  GameState m_state;
};

// One row of the table below: how to open a screen and what must be true of the scene right
// afterwards.
struct SceneCase {
  // The exact text of the record, with the arguments where the screen notes them, as in
  // "FightRankScene::create 1".
  const char* call;
  // A function and not a ready scene, because the record must be cleared and the screen number
  // preset before the scene is built.
  std::function<engine::Scene*()> build;
  int screenId;  // -1: the shown screen number is left as it was
  int tag;       // the tag of the screen's own layer; -1 none looked up
  // Called only when tag is not -1, so rows without a tag may leave it null.
  std::function<bool(engine::Node*)> isLayer;
  bool noticeStrip;
};

// Makes a type check that can be stored in a table row. dynamic_cast of a null pointer gives null,
// so a tag that finds no child fails the check and does not crash.
template <class T>
std::function<bool(engine::Node*)> is() {
  return [](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; };
}

TEST_F(StandInScreenTest, EachSceneHasItsTagsScreenNumberAndRecord) {
  // A row holds the recorded call, the builder, the screen number, the layer's tag, its type check
  // and whether a notice strip is expected.
  const SceneCase cases[] = {
      {"LoadingLayer::scene", [] { return navigator().scene(ScreenId::Loading); }, 1012, 2, is<LoadingLayer>(), false},
      {"GameMainLayer::scene", [] { return navigator().scene(ScreenId::Hub); }, 1010, 2, is<GameMainLayer>(), true},
      {"FightLayer::scene", [] { return navigator().scene(ScreenId::Fight); }, 1005, 1, is<FightLayer>(), true},
      {"PrepareFightLayer::scene 1 -1",
       [] {
         // The record spells out both arguments, so this one reads "1 -1", with BT_PVP as 1.
         return navigator().scene(ScreenId::PrepareFight, {DataContract::BT_PVP, -1});
       },
       1026, 1, is<PrepareFightLayer>(), true},
      {"FightRankScene::create 1", [] { return navigator().scene(ScreenId::FightRank, {1}); }, 1007, -1, nullptr,
       false},
      {"FightRecordLayer::scene", [] { return navigator().scene(ScreenId::FightRecord); }, 1008, 1,
       is<FightRecordLayer>(), true},
      {"WorldMapScene::create", [] { return navigator().scene(ScreenId::WorldMap); }, -1, -1, nullptr, false},
      {"QibaoTowerLayer::scene", [] { return navigator().scene(ScreenId::QibaoTower); }, 1037, 9, is<QibaoTowerLayer>(),
       true},
      {"WorldBossLayer::scene", [] { return navigator().scene(ScreenId::WorldBoss); }, 1058, -1, nullptr, true},
      {"EncyclopediaLayer::scene", [] { return navigator().scene(ScreenId::Encyclopedia); }, 1004, -1, nullptr, false},
      {"GameShopLayer::scene", [] { return navigator().scene(ScreenId::GameShop); }, 1011, 104, is<GameShopLayer>(),
       true},
      {"PacketLayer::scene", [] { return navigator().scene(ScreenId::Packet); }, 1019, 1, is<PacketLayer>(), true},
      {"LotteryLayer::scene", [] { return navigator().scene(ScreenId::Lottery); }, -1, 4, is<LotteryLayer>(), true},
      {"CExchange::ExchangeInit", [] { return navigator().scene(ScreenId::Exchange); }, -1, -1, nullptr, true},
      {"SocialLayer::scene -1", [] { return navigator().scene(ScreenId::Social, {-1}); }, 1033, 1, is<SocialLayer>(),
       true},
      {"MailLayer::scene", [] { return navigator().scene(ScreenId::Mail); }, 1018, 2, is<MailLayer>(), true},
      {"TaskLayer::scene", [] { return navigator().scene(ScreenId::Task); }, 1034, 101, is<TaskLayer>(), true},
      {"CAchievementScene::create", [] { return navigator().scene(ScreenId::Achievement); }, 1036, -1, nullptr, false},
  };
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.call);
    // Running the previous scene may have recorded more calls; clearing here leaves only what this
    // row's builder does.
    screenCalls().clear();
    // 7 is none of the numbers in the table, so it shows whether the screen wrote its own: the
    // Mail row must turn it into 1018, while the Lottery row, with -1, must leave 7.
    m_global.m_nScreenId = 7;
    engine::Scene* scene = c.build();
    ASSERT_NE(scene, nullptr);
    // Compares the whole list, so a second call recorded while the scene is built fails as well as
    // a missing one.
    EXPECT_EQ(screenCalls(), std::vector<std::string>{c.call});
    EXPECT_EQ(m_global.m_nScreenId, c.screenId == -1 ? 7 : c.screenId);
    if (c.tag != -1) {
      EXPECT_TRUE(c.isLayer(scene->getChildByTag(c.tag)));
    }
    EXPECT_EQ(hasNoticeStrip(scene), c.noticeStrip);
    run(scene);  // each can be the running scene
  }
}

// Checks the nested tags and the static instance pointers, which the table above does not cover.
TEST_F(StandInScreenTest, LoadingAndHubScenesHoldTheChildrenTheCoreReads) {
  engine::Scene* loading = LoadingLayer::scene();
  EXPECT_NE(dynamic_cast<CLogoLayer*>(loading->getChildByTag(1)), nullptr);
  EXPECT_NE(loading->getChildByTag(0), nullptr);  // the login background

  engine::Scene* hub = GameMainLayer::scene();
  // The mark sits three levels down: the hub layer (2), its child 1, then 22222. It must exist
  // from the start but be hidden.
  engine::Node* mark = hub->getChildByTag(2)->getChildByTag(1)->getChildByTag(22222);
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->isVisible());

  // The social and task screens are reachable while they exist.
  engine::Scene* social = SocialLayer::scene(0);
  EXPECT_EQ(SocialLayer::s_sharedInstance, social->getChildByTag(1));
  // The argument 0 selects the love tree list.
  EXPECT_EQ(SocialLayer::s_sharedInstance->getListId(), SocialLayer::LIST_LOVE_TREE);
  engine::Scene* tasks = TaskLayer::scene();
  EXPECT_EQ(TaskLayer::s_instance, tasks->getChildByTag(101));
  // The task scene is run and then replaced by an empty one, with an extra frame to let it go. The
  // social scene was never run, yet its pointer too must be null by then.
  run(tasks);
  run(engine::Scene::create());
  m_driver.frame();
  EXPECT_EQ(SocialLayer::s_sharedInstance, nullptr);
  EXPECT_EQ(TaskLayer::s_instance, nullptr);
}

// The reports come in through the delegate interface, and none wipes another: after progress 40,
// an error and a success, all three can still be read, the failed flag included.
TEST_F(StandInScreenTest, LogoLayerKeepsWhatTheUpdateThreadReports) {
  CLogoLayer* logo = CLogoLayer::create();
  ResourceManagerDelegateProtocol* delegate = logo;
  delegate->onProgress(40);
  delegate->onError("download a.png failed!");
  delegate->onSuccess();
  EXPECT_EQ(logo->updatePercent(), 40);
  EXPECT_TRUE(logo->updateFailed());
  EXPECT_EQ(logo->updateError(), "download a.png failed!");
  EXPECT_TRUE(logo->updateSucceeded());
}

// A plain layer already sits under the help layer's tag. ShowHelper must take its place: the cast
// proves that the new one is found under the tag, and the count of 1 that the old one was removed
// and not just covered.
TEST_F(StandInScreenTest, HelpLayerReplacesTheLayerUnderItsTag) {
  run(engine::Scene::create());
  engine::Scene* scene = m_driver.runningScene();
  scene->addChild(engine::Layer::create(), HelpLayer::kTag, HelpLayer::kTag);  // the settings panel's place
  HelpLayer::ShowHelper();
  auto* help = dynamic_cast<HelpLayer*>(scene->getChildByTag(10001));
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isTouchEnabled());
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// Covers both ways of telling the player that something is short: the layer shown directly, and
// the dialog, which looks in the redirect table first and otherwise falls back to that layer.
TEST_F(StandInScreenTest, LackOfResourceScreensReplaceAndRedirect) {
  run(engine::Scene::create());
  engine::Scene* scene = m_driver.runningScene();
  EXPECT_FALSE(LackResLayer::alive());
  // Two shows in a row, kind 3 and then kind 0: the second must replace the first, so kind 0 is
  // read back and just one such layer is counted.
  LackResLayer::show(3, true, engine::Point(0, 0));
  LackResLayer::show(0, false, engine::Point(0, 0));
  EXPECT_TRUE(LackResLayer::alive());
  auto* layer = dynamic_cast<LackResLayer*>(scene->getChildByTag(LackResLayer::kTag));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getKind(), 0);
  EXPECT_EQ(layer->getZOrder(), 10005);
  int layers = 0;  // the scene also holds the layer's touch blocker
  for (engine::Node* child : scene->getChildren()) layers += dynamic_cast<LackResLayer*>(child) != nullptr;
  EXPECT_EQ(layers, 1);

  // The dialog of a redirect row: pets full.
  GameTables* before = &GameTables::current();
  // The local table lives only as long as this test, so the tables that were current before are
  // put back at the end.
  GameTables tables;
  // One redirect row with 100000 in column 0, the item type asked for next, which therefore brings
  // up the dialog under tag 10003.
  tables.lackRes = tables::test::LoadRows<tables::LackResRedirectTable>({{{0, "100000"}, {1, "pets"}}});
  GameTables::install(&tables);
  LackResDialog::Show(100000, false);
  auto* dialog = dynamic_cast<LackResDialog*>(scene->getChildByTag(10003));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getItemType(), 100000);
  LackResDialog::Show(1, true);  // gold: the layer of kind 2 over the dialog
  // The table has no row for item type 1, so the layer comes up; the dialog stays beneath it.
  EXPECT_NE(scene->getChildByTag(10003), nullptr);
  EXPECT_EQ(dynamic_cast<LackResLayer*>(scene->getChildByTag(LackResLayer::kTag))->getKind(), 2);
  // Item type 11 has no row either and maps to kind 0, which replaces the layer of kind 2 from the
  // call before.
  LackResDialog::Show(11, true);
  EXPECT_EQ(dynamic_cast<LackResLayer*>(scene->getChildByTag(LackResLayer::kTag))->getKind(), 0);
  GameTables::install(before);
}

// Builds by hand the small tree that RefreshMenuUI searches: the button holds the dot under tag
// 20010, and the dot holds the count label under tag 20011.
TEST_F(StandInScreenTest, MailDotShowsTheUnreadCountCappedAt99) {
  CNewUserInfo* info = CNewUserInfo::GetInstance();
  engine::Node* button = engine::Node::create();
  engine::Node* dot = engine::Node::create();
  engine::LabelTTF* count = engine::LabelTTF::create("", "Arial", 20);
  dot->addChild(count, 0, 20011);
  button->addChild(dot, 0, 20010);
  // The rows run on the same dot, so the second also proves that a dot hidden by the first comes
  // back. 150 unread mails read as "99", while 3 stays "3".
  struct {
    int unread;
    bool shown;
    const char* text;
  } rows[] = {{0, false, ""}, {3, true, "3"}, {150, true, "99"}};
  for (const auto& r : rows) {
    info->m_nUnreadMail = r.unread;
    info->RefreshMenuUI(107, button);
    EXPECT_EQ(dot->isVisible(), r.shown) << r.unread;
    // A hidden dot's text is not checked, since nobody sees it.
    if (r.shown) {
      EXPECT_EQ(std::string(count->getString()), r.text) << r.unread;
    }
  }
  // 150 mails are still unread, so a refresh of pane 107 would show the dot again; staying hidden
  // proves that pane 108 does not touch it.
  dot->setVisible(false);
  info->RefreshMenuUI(108, button);  // another pane: untouched
  EXPECT_FALSE(dot->isVisible());
  info->RefreshMenuUI(107, nullptr);  // no button: nothing
  // The singleton still carries 150 unread mails and would otherwise reach the next test with
  // them.
  CNewUserInfo::safeRelease();
}

// getInstance follows the life of the bar: null before one is made, the bar while its scene runs,
// and null again once another scene has replaced it and a further frame has passed.
TEST_F(StandInScreenTest, StatusBarIsTheOneOnScreen) {
  EXPECT_EQ(CharInfoLayer::getInstance(), nullptr);
  engine::Scene* scene = engine::Scene::create();
  CharInfoLayer* bar = CharInfoLayer::create();
  scene->addChild(bar);
  run(scene);
  EXPECT_EQ(CharInfoLayer::getInstance(), bar);
  run(engine::Scene::create());
  m_driver.frame();
  EXPECT_EQ(CharInfoLayer::getInstance(), nullptr);
}

// The navigator's bar takes the items a screen chose; the hub service finds
// a bar only in the scene it is asked about and redraws it with a new
// choice.
TEST_F(StandInScreenTest, TheStatusBarTakesAScreensItemsAndIsFoundInItsOwnScene) {
  // only() turns off what it does not name, so Level is hidden although nobody mentions it, and
  // Gold comes without its add button.
  auto* bar = dynamic_cast<CharInfoLayer*>(
      navigator().open(ScreenId::StatusBar, ScreenArgs{}.withStatusItems(StatusBarItems::only({StatusItem::Gold}))));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->m_bShowGold);
  EXPECT_FALSE(bar->m_bShowLevel);
  EXPECT_FALSE(bar->m_bShowGoldAdd);
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(bar);
  run(scene);
  // Never run and without a bar, it shows that the search stays within the scene it is given and
  // does not fall back to the bar on screen.
  engine::Scene* other = engine::Scene::create();
  EXPECT_EQ(hubService().statusBarIn(scene), bar);
  EXPECT_EQ(hubService().statusBarIn(other), nullptr);
  // The new choice replaces the old one on the same bar: Heart appears and Gold, shown until now,
  // goes away.
  hubService().setStatusBarItems(bar, StatusBarItems{}.show(StatusItem::Heart, true).show(StatusItem::Gold, false));
  EXPECT_TRUE(bar->m_bShowHeart);
  EXPECT_FALSE(bar->m_bShowGold);
  hubService().setStatusBarItems(other, StatusBarItems::only({StatusItem::Gold}));  // no bar: nothing happens
  run(engine::Scene::create());
  m_driver.frame();
}

// Notes each sort choice in the order it arrives. It has no table to offer, so getTableView
// answers null, and getVector hands out an empty list that lives as long as the delegate.
class RecordingSortDelegate : public PetSortDelegate {
public:
  std::vector<int>& getVector() override { return order; }
  engine::TableView* getTableView() override { return nullptr; }
  void handleSortEvent(PetSortType type) override { chosen.push_back(type); }
  std::vector<int> order;
  std::vector<PetSortType> chosen;
};

// A series of independent checks that values passed to a layer can be read back, and that static
// state is reset where a later test could meet it.
TEST_F(StandInScreenTest, LayersKeepWhatTheirCallersHandThem) {
  PrepareFightLayer* prepare =
      dynamic_cast<PrepareFightLayer*>(PrepareFightLayer::scene(DataContract::BT_BOSS, 2)->getChildByTag(1));
  ASSERT_NE(prepare, nullptr);
  // The third argument is the one kept as the fight parameter; the battle type still comes from
  // scene().
  prepare->EnterFight(0, 0, 42);
  EXPECT_EQ(prepare->getFightParam(), 42);
  EXPECT_EQ(prepare->getBattleType(), DataContract::BT_BOSS);

  RecordingSortDelegate delegate;
  PetSortLayer* sort = PetSortLayer::create();
  ASSERT_NE(sort, nullptr);
  sort->setDelegate(&delegate);
  // A choice does two things: it tells the delegate once and is remembered in the static
  // s_eSortType, which is set back to none below because it outlives the layer.
  sort->choose(kPetSortNewest);
  EXPECT_EQ(delegate.chosen, std::vector<PetSortType>{kPetSortNewest});
  EXPECT_EQ(PetSortLayer::s_eSortType, kPetSortNewest);
  PetSortLayer::s_eSortType = kPetSortNone;

  DataContract::UserInfo user;
  user.mutable_heroinfo()->set_name("a");
  PetLineupLayer* lineup = PetLineupLayer::create(user, 0, nullptr, 1);
  ASSERT_NE(lineup, nullptr);
  ASSERT_NE(lineup->m_user, nullptr);
  EXPECT_EQ(lineup->m_user->heroinfo().name(), "a");
  // Calling it twice must not stack blockers, so the children with the blocker's tag are counted
  // rather than just looked up.
  lineup->resetTouchPriority();
  lineup->resetTouchPriority();  // one blocker
  auto* blocker = dynamic_cast<engine::Layer*>(lineup->getChildByTag(PetLineupLayer::kBlockerTag));
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->getTouchPriority(), -150);
  int blockers = 0;
  for (engine::Node* child : lineup->getChildren()) blockers += child->getTag() == PetLineupLayer::kBlockerTag;
  EXPECT_EQ(blockers, 1);

  // The blacklist is the game state's one list.
  DataContract::UserInfo blocked;
  blocked.mutable_heroinfo()->set_name("b");
  // Pushing through the static pointer and counting in m_state proves that both reach the same
  // list.
  SocialLayer::s_obBlackList->push_back(blocked);
  EXPECT_EQ(m_state.blackList.size(), 1u);

  // A video text needs the form "name:number": "Duel:123" gives record 123, while an empty text
  // and a bare "123" without a colon give no node.
  EXPECT_EQ(FightVideoNode::create("", engine::FontDefinition()), nullptr);
  EXPECT_EQ(FightVideoNode::create("123", engine::FontDefinition()), nullptr);
  FightVideoNode* video = FightVideoNode::create("Duel:123", engine::FontDefinition());
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->getRecordId(), 123);

  DataContract::ActivityInfoMsg activities;
  activities.set_error(DataContract::ERR_OK);
  auto* pet = activities.add_items();
  pet->set_id(9);
  pet->set_name("");
  pet->set_type(DataContract::TimeLimitedPet);
  pet->set_starttime(100);
  pet->set_endtime(200);
  // The activity list is static. A lookup by type finds the entry stored above, with end time 200,
  // and gives null for a type that is not in the list; the empty message at the end clears it
  // again.
  WonderfulActivityLayer::setActivityData(activities);
  ASSERT_NE(WonderfulActivityLayer::getActivityDataByType(DataContract::TimeLimitedPet), nullptr);
  EXPECT_EQ(WonderfulActivityLayer::getActivityDataByType(DataContract::TimeLimitedPet)->endtime(), 200);
  EXPECT_EQ(WonderfulActivityLayer::getActivityDataByType(DataContract::Exchage), nullptr);
  WonderfulActivityLayer::setActivityData(DataContract::ActivityInfoMsg());
}

}  // namespace
