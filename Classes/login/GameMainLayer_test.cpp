// The hub against the loopback server on real sockets: its entry calls and
// the first-entry-only building, the fight-power count-up, the mail badge
// and the blacklisted mail, the sign-in routes, the idle guide, the back
// key, the bottom bar, and replies that arrive after the hub has left.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ActivityService.h"
#include "ActivityTables.h"
#include "InstalledService.h"
#include "Navigator.h"
#include "SocialService.h"
#include "ConfigurableNode.h"
#include "BlockingLayer.h"
#include "CCProgerssBar.h"
#include "CharInfoLayer.h"
#include "ConfigTables.h"
#include "Dialog.h"
#include "StringUtil.h"
#include "TableTestUtil.h"
#include "GameService.h"
#include "GuideTestSupport.h"
#include "HubTestSupport.h"
#include "LabelAtlas.h"
#include "LayoutSweepTestSupport.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using hubtest::HubWorld;

class HubTest : public ::testing::Test, public HubWorld {
public:
  GameService& game() { return *server.GamePeer(0); }
};

TEST(FightPowerStep, SmallestRepunitWhoseTenfoldReachesTheDifference) {
  const struct {
    long long difference;
    long long step;
  } cases[] = {{1, 1},
               {10, 1},
               {11, 11},
               {-11, 11},
               {110, 11},
               {111, 111},
               {234, 111},
               {1000, 111},
               {1111, 1111},
               {-5000, 1111},
               {999999999999999999LL, 111111111111111LL}};
  for (const auto& c : cases) EXPECT_EQ(hub::fightPowerStep(c.difference), c.step) << c.difference;
}

TEST_F(HubTest, FirstEntryAsksTheServerAndALaterEntryBuildsNothing) {
  play.m_nPvPMedal = -1;  // unknown: asked
  GameMainLayer* hub = enterHub();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(global.m_nScreenId, 1010);
  for (const char* m : {"GetUserAttr", "GetOpenServeiceTime", "RequestAchievementListFromType"})
    EXPECT_TRUE(replyTo(m)) << m;
  EXPECT_EQ(play.m_nPvPCount, 5) << "the fixture world's challenges left";
  EXPECT_NE(hub->getChildByTag(GameMainLayer::kStatusBarTag), nullptr);
  // The sign-in check follows 0.2 s later; the fixture's answer keeps the
  // daily screen away, and so does the month's.
  driver.runFor(0.25f);
  EXPECT_TRUE(replyTo("GetSignInInfo"));
  EXPECT_TRUE(replyTo("GetMonthSignInInfo"));
  EXPECT_FALSE(called("SignUpLayer::scene 0 1"));
  EXPECT_FALSE(called("CContinuousLoginReward::create true"));

  // Leaving and entering the same layer again builds and asks nothing.
  const unsigned children = hub->getChildrenCount();
  hub->retain();
  engine::Scene* scene = driver.runningScene();
  scene->removeChild(hub, false);
  screenCalls().clear();
  const size_t before = replies.size();
  scene->addChild(hub, 0, 2);
  hub->release();
  EXPECT_EQ(hub->getChildrenCount(), children);
  EXPECT_TRUE(screenCalls().empty());
  ASSERT_TRUE(settled());
  EXPECT_EQ(replies.size(), before);
}

TEST_F(HubTest, FightPowerCountsUpFromTheLastShownValue) {
  heroAttr(DataContract::Power, 1000);
  GameMainLayer* hub = enterHub();
  EXPECT_EQ(hub->shownFightPower(), 1000) << "the first hub shows it at once";
  EXPECT_EQ(hub->fightPowerToCount(), 0);
  ASSERT_NE(hub->fightPowerLabel(), nullptr);
  EXPECT_EQ(hub->fightPowerLabel()->getString(), "1000");

  play.m_userInfo.mutable_heroinfo()->clear_attributes();
  heroAttr(DataContract::Power, 1200);
  petRow(50001);
  lineupPet(2001, 50001, 5);
  auto* power = play.m_userInfo.mutable_petinfo(0)->add_attributes();
  power->set_key(DataContract::Power);
  power->set_value(34.9f);  // truncated
  hub = enterHub();
  EXPECT_EQ(hub->shownFightPower(), 1000);
  std::vector<std::string> shown;
  for (int k = 0; k < 4; ++k) {
    driver.frame(0.02f);
    shown.push_back(hub->fightPowerLabel()->getString());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1111", "1222", "1233", "1234"}));
  EXPECT_EQ(play.m_nLastFightPower, 1234);
  engine::Node* change = nullptr;
  for (engine::Node* child : hub->fightPowerButton()->getChildren())
    if (dynamic_cast<engine::LabelBMFont*>(child)) change = child;
  ASSERT_NE(change, nullptr);
  EXPECT_STREQ(static_cast<engine::LabelBMFont*>(change)->getString(), "+234");
  driver.runFor(1.1f);
  for (engine::Node* child : hub->fightPowerButton()->getChildren())
    EXPECT_EQ(dynamic_cast<engine::LabelBMFont*>(child), nullptr) << "the change label has gone";
}

TEST_F(HubTest, MailBadgeCapsAt99AndBlacklistedMailIsDeletedInOneCall) {
  global.m_state.blackList.emplace_back().mutable_heroinfo()->set_name("rude");
  std::vector<DataContract::MailOperations> processed;
  game().Answer("RecieveMail", [] {
    DataContract::MailListMsg reply;
    reply.set_error(DataContract::ERR_OK);
    DataContract::MailBox* box = reply.mutable_mails();
    box->set_lastsysmailid(0);
    for (int k = 0; k < 152; ++k) {
      DataContract::Email* mail = box->add_mails();
      mail->set_id(100 + k);
      mail->set_sendername(k < 2 ? "rude" : "friend");
      mail->set_readed(k == 151 ? 1 : 0);
    }
    return reply;
  });
  game().Answer("ProcessMail", [&](const DataContract::__RPC_Game_ProcessMail_ARG_MailOperations_list__& a) {
    processed.push_back(a.list());
    return DataContract::ERR_OK;
  });
  GameMainLayer* hub = enterHub();
  // The entry calls, the new-message state's own mail fetch among them.
  ASSERT_TRUE(settled());
  processed.clear();
  const size_t before = replies.size();
  hub->updateMailUI();
  ASSERT_TRUE(answered(before + 2));
  EXPECT_EQ(global.m_mailBox.mails_size(), 150);
  ASSERT_EQ(processed.size(), 1u);
  ASSERT_EQ(processed[0].ops_size(), 2);
  EXPECT_EQ(processed[0].ops(0).id(), 100u);
  EXPECT_EQ(processed[0].ops(1).id(), 101u);
  EXPECT_EQ(processed[0].ops(0).op(), DataContract::Delete);
  EXPECT_TRUE(hub->topMenu()->getByName("emailRedTip")->isVisible());
  EXPECT_STREQ(hub->topMenu()->getByName<engine::LabelTTF>("lable1")->getString(), "99");

  // The badge with a count: 150 shows as the bitmap count, none hides it.
  hub->refreshMailRedTip(150);
  auto* number = dynamic_cast<engine::LabelBMFont*>(hub->topMenu()->getByName("emailRedTip")->getChildByTag(20011));
  ASSERT_NE(number, nullptr);
  EXPECT_STREQ(number->getString(), "150");
  hub->refreshMailRedTip(0);
  EXPECT_FALSE(hub->topMenu()->getByName("emailRedTip")->isVisible());
}

TEST_F(HubTest, SignInRoutes) {
  const struct {
    const char* name;
    bool taken;
    int day;
    int level;
    bool daily;
    bool monthly;  // asked
  } cases[] = {
      {"day 3", false, 3, 12, true, false},
      {"day 7 goes on to the month", false, 7, 12, false, true},
      {"award taken", true, 0, 12, false, true},
      {"below the sign-in level", false, 3, 9, false, false},
      {"below the month's level", false, 7, 11, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.GetFixture().signInTaken = c.taken;
    server.GetFixture().signInDay = c.day;
    play.m_userInfo.mutable_heroinfo()->set_level(static_cast<uint32_t>(c.level));
    enterHub();
    screenCalls().clear();
    replies.clear();
    driver.runFor(0.25f);
    // Named replies: under load a late reply to one of the entry calls
    // may come first.
    ASSERT_TRUE(replyTo("GetSignInInfo"));
    if (c.monthly) {
      ASSERT_TRUE(replyTo("GetMonthSignInInfo"));
    } else {
      // Whatever else was on its way; the month's must not be among it.
      ASSERT_TRUE(settled());
    }
    EXPECT_EQ(called("SignUpLayer::scene " + std::to_string(c.day) + " 1"), c.daily);
    EXPECT_EQ(asked("GetMonthSignInInfo"), c.monthly);
    EXPECT_TRUE(hints.empty());
  }
}

TEST_F(HubTest, IdleGuidePointsAtTheDungeonButtonUntilATouch) {
  play.m_userInfo.mutable_heroinfo()->set_level(9);
  GameMainLayer* hub = enterHub();
  driver.runFor(9.0f, 0.25f);
  hub->TrigerTouchEventForNoActionGuide();  // 1 s before the limit
  driver.runFor(9.5f, 0.25f);
  EXPECT_EQ(hub->arrow(), nullptr) << "postponed by a full period";
  driver.runFor(1.0f, 0.25f);
  ASSERT_NE(hub->arrow(), nullptr);
  EXPECT_EQ(hub->arrow()->getZOrder(), 203);
  hub->TrigerTouchEventForNoActionGuide();
  EXPECT_EQ(hub->arrow(), nullptr);

  play.m_userInfo.mutable_heroinfo()->set_level(10);
  hub = enterHub();
  driver.runFor(20.0f, 0.5f);
  EXPECT_EQ(hub->arrow(), nullptr) << "no idle guide from level 10";
}

// The lottery guide's home button brings it back to the hub at step 34: the
// hub goes on at the add-pet item of the first open slot (step 35), where a
// finger opens the line-up on that slot. A locked slot's item takes no tap,
// so with every open slot taken the hub leaves the step as it is.
TEST_F(HubTest, TheLotteryGuideGoesOnAtTheAddPetItemOfTheFirstOpenSlot) {
  coretest::RecordingGuide guide;
  const struct {
    const char* name;
    int pets;
    int tag;  // of the item the step points at, -1 for none
  } cases[] = {{"the second slot open and free", 1, 7}, {"both open slots taken", 2, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    guide.starts.clear();
    guide.run(1029, 34);
    DataContract::UserInfo& user = server.GetFixture().user;  // hero level 12: two open slots
    user.mutable_petinfo()->Clear();
    for (int i = 0; i < c.pets; ++i) *user.add_petinfo() = server.GetFixture().pets[static_cast<size_t>(i)];
    play.m_userInfo.CopyFrom(user);
    GameMainLayer* hub = enterHub();
    ASSERT_NE(hub, nullptr);
    replies.clear();
    driver.runFor(0.25f);  // the sign-in check, which runs the hub's guide hook
    ASSERT_TRUE(replyTo("GetSignInInfo"));
    if (c.tag < 0) {
      EXPECT_TRUE(guide.starts.empty());
      EXPECT_EQ(guide.current.step, 34);
      continue;
    }
    ASSERT_EQ(guide.starts.size(), 1u);
    const auto& start = guide.starts[0];
    engine::Node* item = hub->getChildByTag(GameMainLayer::kPetMenuTag)->getChildByTag(c.tag);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(start.target, item);
    EXPECT_EQ(start.parent, hub);
    EXPECT_TRUE(start.dim);
    EXPECT_EQ(start.date.step, 35);
    EXPECT_EQ(start.date.showKind, kGuideShowArrow);
    EXPECT_EQ(start.date.arrowDir, engine::Point(1, 0));
    EXPECT_EQ(start.date.arrowPos, ComputeArrowPos(item, engine::Point(1, 0)));
    // The test hub's figure row stands in front of the bottom bar, which
    // is toggled away (in the game the overlay passes the touch on).
    hub->onBtnFightPower(nullptr);
    screenCalls().clear();
    driver.tapMiddleOf(item);
    EXPECT_TRUE(called("PetLineupLayer::scene 2 0")) << (screenCalls().empty() ? "" : screenCalls().back());
    hub->onBtnFightPower(nullptr);
  }
}

TEST_F(HubTest, BackKeyShowsOneQuitDialog) {
  GameMainLayer* hub = enterHub();
  hub->keyBackClicked();
  Dialog* first = hub->quitDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getParent(), driver.runningScene());
  // While it is shown a second press does nothing.
  hub->keyBackClicked();
  EXPECT_EQ(hub->quitDialog(), first);
  unsigned dialogs = 0;
  for (engine::Node* child : driver.runningScene()->getChildren()) dialogs += dynamic_cast<Dialog*>(child) ? 1 : 0;
  EXPECT_EQ(dialogs, 1u);
  // Once it is closed the next press asks again.
  first->removeFromParent();
  hub->keyBackClicked();
  ASSERT_NE(hub->quitDialog(), nullptr);
  EXPECT_EQ(hub->quitDialog()->getParent(), driver.runningScene());
  // Nothing while the scene holds a temporary blocker (another dialog).
  hub->quitDialog()->removeFromParent();
  BlockingLayerHelper::addTemporaryBlockingLayer();
  hub->keyBackClicked();
  for (engine::Node* child : driver.runningScene()->getChildren()) EXPECT_EQ(dynamic_cast<Dialog*>(child), nullptr);
}

TEST_F(HubTest, BottomBarToggleMovesTheBarAndOutlivesTheHub) {
  GameMainLayer* hub = enterHub();
  EXPECT_EQ(hub->topMenu()->getVars().at("bottomBgBg.offset"), "0, 0");
  hub->onBtnFightPower(nullptr);
  EXPECT_FALSE(global.m_bMenuBarShown);
  EXPECT_EQ(hub->topMenu()->getVars().at("bottomBgBg.offset"), "0, -" + ToString(110.0f));
  hub = enterHub();
  EXPECT_TRUE(hub->bottomBarHidden()) << "the next hub starts hidden too";
  hub->onBtnFightPower(nullptr);
  EXPECT_EQ(hub->topMenu()->getVars().at("bottomBgBg.offset"), "0, 0");
}

TEST_F(HubTest, RepliesAfterTheHubLeftTouchNothing) {
  global.resetNetMask(static_cast<DataContract::NetMask>(1));  // the user info comes from the server
  enterHub();
  const size_t before = replies.size();
  driver.director()->replaceScene(engine::Scene::create());
  driver.frames(2);
  screenCalls().clear();
  ASSERT_TRUE(answered(before + 3));
  EXPECT_FALSE(called("CharInfoLayer::refresh")) << "no status bar built for a gone hub";
}

TEST_F(HubTest, SpecialActivityColumn) {
  const struct {
    const char* name;
    int64_t openService;  // relative to the server time; 0 and -1 as they stand
    bool wonderful;
    bool openShown;
  } cases[] = {
      {"not answered yet", 0, false, false},
      {"none", -1, false, false},
      {"in the future", 3600, false, false},
      {"running", -60, true, true},
  };
  global.m_nServerTime = 1700000000;
  auto row = std::make_unique<tables::ActivityTableRecord>();
  row->Id = 1004;
  row->Days = "7";
  tables.activities = tables::test::LoadRows<tables::ActivityTable>({});
  tables.activities->records[1004] = std::move(row);
  // The activities' kept list, as far as the hub asks about it.
  struct Activities : ActivityService {
    bool any = false;
    bool hasActivity() const override { return any; }
  } kept;
  ActivityService* installed = InstalledService<ActivityService>::install(&kept);
  GameMainLayer* hub = enterHub();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kept.any = c.wonderful;
    const int64_t t = c.openService == 0 || c.openService == -1 ? c.openService : 1700000000 + c.openService;
    hub->setOpenServiceTime(t);
    hub->updateSpecialActivityLayout();
    ConfigurableNode* column = hub->topActivity();
    engine::Node* open = column->getByName("openServerActivityBtn");
    engine::Node* wonderful = column->getByName("wonderfulBtn");
    engine::Node* prize = column->getByName("levelPrizeBtn");
    EXPECT_EQ(open->isVisible(), c.openShown);
    EXPECT_EQ(wonderful->isVisible(), c.wonderful);
    if (c.openService == 0) {
      EXPECT_FALSE(prize->isVisible()) << "laid out only once the time is known";
      continue;
    }
    EXPECT_TRUE(prize->isVisible());
    // The level-prize button follows the last shown button.
    engine::Node* previous = c.wonderful ? wonderful : c.openShown ? open : column->getByName("firstChargeBtn");
    EXPECT_FLOAT_EQ(prize->boundingBox().getMinX(), previous->boundingBox().getMaxX() + 20);
  }
  InstalledService<ActivityService>::install(installed);
}

// The hub's two menu files are package data: with any one of their
// controls missing the hub still opens, without that control (the lookup
// logs the miss), and its first replies are taken; nothing aborts.
TEST_F(HubTest, AHubFileLackingAControlStillOpens) {
  for (const char* file : {"template/GameMainLayer/topMenu.xml", "template/GameMainLayer/topActivity.xml"}) {
    const std::vector<std::string> raised = layoutsweep::withEachControlMissing(file, [&](const std::string& name) {
      ASSERT_NE(enterHub(), nullptr) << file << " without " << name;
      driver.runFor(0.25f);
    });
    EXPECT_EQ(raised, std::vector<std::string>{}) << file;
  }
}

}  // namespace

namespace {

// The child of the node of type T (the last one), or null.
template <class T>
T* childOf(engine::Node* node) {
  T* found = nullptr;
  for (engine::Node* child : node->getChildren())
    if (auto* t = dynamic_cast<T*>(child)) found = t;
  return found;
}

// The child of the node that is screen `id` (the last one), or null.
engine::Node* screenChild(engine::Node* node, ScreenId id) {
  engine::Node* found = nullptr;
  for (engine::Node* child : node->getChildren())
    if (navigator().is(id, child)) found = child;
  return found;
}

// The activity list the game fetches on its way into the hub, kept as the
// activities area keeps it (that area is not linked here): the hub's event
// button shows while the list names an activity. Installed while it lives.
struct KeptActivities : ActivityService {
  KeptActivities() : before(InstalledService<ActivityService>::install(this)) {}
  ~KeptActivities() override { InstalledService<ActivityService>::install(before); }
  void setActivityData(const DataContract::ActivityInfoMsg& data) override { list = data; }
  bool hasActivity() const override { return list.items_size() > 0; }
  DataContract::ActivityInfoMsg list;
  ActivityService* before;
};

// Every button of the hub opens what it stands for: the scenes that replace
// the hub, and the overlays put on the hub or on its scene. The
// special-activity column's events run as a player finds them, so all its
// buttons are shown: the server's clock comes as after a login, the game
// server opened two days before it (inside the package's seven days of the
// server-opening event), the activity list fetched on the way into the hub
// names the loopback server's event activities, and the game opens the hub.
TEST_F(HubTest, EveryButtonOpensWhatItStandsFor) {
  tables.activities = tables::test::PackageTable<tables::ActivityTable>(GAME_RESOURCES_DIR);
  KeptActivities activities;
  global.m_pServerProxy->GetServerTime(0, [this](const int64_t& seconds) { global.onServerTime(seconds); }, {});
  ASSERT_TRUE(replyTo("GetServerTime"));
  // This loopback server reads the system clock, not the test's.
  server.GetFixture().openServiceTime = global.m_nServerTime - 2 * 86400;
  global.enterGameMainLayer();
  ASSERT_TRUE(replyTo("GetTodayQuonTask"));  // the last reply before the game opens the hub
  driver.frame();
  GameMainLayer* hub = this->hub();
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(settled());
  EXPECT_GT(activities.list.items_size(), 0);
  engine::Scene* scene = driver.runningScene();
  // A finger on a button that is shown, its middle inside the window.
  const engine::Size window = driver.director()->getWinSize();
  auto press = [&](ConfigurableNode* layout, const char* name) -> ::testing::AssertionResult {
    auto* item = dynamic_cast<engine::MenuItem*>(layout ? layout->getByName(name) : nullptr);
    if (!item) return ::testing::AssertionFailure() << name << " is missing";
    for (const engine::Node* n = item; n; n = n->getParent())
      if (!n->isVisible()) return ::testing::AssertionFailure() << name << " is hidden";
    const engine::Size size = item->getContentSize();
    const engine::Point middle = item->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    if (!engine::Rect(0, 0, window.width, window.height).containsPoint(middle))
      return ::testing::AssertionFailure() << name << " is outside the window";
    driver.tapMiddleOf(item);
    return ::testing::AssertionSuccess();
  };
  // A scene switch takes effect at the next frame, which these presses
  // never reach: the hub stays the running scene throughout.
  const struct {
    bool top;  // topMenu, else topActivity
    const char* control;
    const char* call;
  } scenes[] = {
      {true, "petBtn", "PetLayer::scene 0"},
      {true, "equipBtn", "EquipLayer::scene 0"},
      {true, "achBtn", "CAchievementScene::create"},
      {true, "packetBtn", "PacketLayer::scene"},
      {true, "socialBtn", "SocialLayer::scene -1"},
      {true, "emailBtn", "MailLayer::scene"},
      {false, "wonderfulBtn", "WonderfulActivityLayer::scene"},
      {false, "openServerActivityBtn", "OpenServerActivityLayer::ShowOpenServerActivityLayer"},
  };
  // The list the social screen opens on and the chat window, as the social
  // area keeps them.
  struct Social : SocialService {
    ~Social() override {
      if (window) window->release();
    }
    int action = 3;
    void setSocialAction(int value) override { action = value; }
    engine::Node* chatWindow() override {
      if (!window) {
        window = engine::Layer::create();
        window->retain();
      }
      return window;
    }
    engine::Node* window = nullptr;  // retained
  } social;
  SocialService* installed = InstalledService<SocialService>::install(&social);
  for (const auto& c : scenes) {
    SCOPED_TRACE(c.control);
    screenCalls().clear();
    social.action = 3;
    ASSERT_TRUE(press(c.top ? hub->topMenu() : hub->topActivity(), c.control));
    EXPECT_TRUE(called(c.call));
    EXPECT_EQ(social.action, std::string(c.control) == "socialBtn" ? 0 : 3);
  }

  // The activity overlay: on the hub, tag 10011 at z 10000; once there, a
  // press shows it again instead of making another.
  screenCalls().clear();
  ASSERT_TRUE(press(hub->topMenu(), "activityBtn"));
  engine::Node* activity = hub->getChildByTag(GameMainLayer::kActivityTag);
  ASSERT_NE(activity, nullptr);
  EXPECT_TRUE(navigator().is(ScreenId::ActivityMain, activity));
  EXPECT_EQ(activity->getZOrder(), 10000);
  activity->setVisible(false);
  ASSERT_TRUE(press(hub->topMenu(), "activityBtn"));
  EXPECT_TRUE(activity->isVisible());
  EXPECT_EQ(std::count(screenCalls().begin(), screenCalls().end(), "ActivityMainLayer::create"), 1);

  // The overlays on the running scene.
  ASSERT_TRUE(press(hub->topMenu(), "teamBtn"));
  engine::Node* lineup = screenChild(scene, ScreenId::PlayerLineup);
  ASSERT_NE(lineup, nullptr);
  EXPECT_EQ(lineup->getZOrder(), 10000);
  EXPECT_TRUE(called("PetLineupLayer::create 0 0"));
  // The level prizes and the first top-up offer: the layer each screen
  // gave, on the scene.
  for (ScreenId id : {ScreenId::LevelPrize, ScreenId::FirstRecharge}) {
    engine::Node* layer = nullptr;
    const Navigator::Factory factory = [&layer](const ScreenArgs&) { return layer = engine::Layer::create(); };
    Navigator own;
    own.add(id, factory);
    Navigator* shared = installNavigator(&own);
    ASSERT_TRUE(press(hub->topActivity(), id == ScreenId::LevelPrize ? "levelPrizeBtn" : "firstChargeBtn"));
    installNavigator(shared);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), scene);
  }
  ASSERT_TRUE(press(hub->topActivity(), "trialBtn"));
  EXPECT_TRUE(navigator().is(ScreenId::Trial, scene->getChildByTag(GameMainLayer::kTrialTag)));

  // The chat button, bound when the user info came: the chat window on the hub.
  ASSERT_TRUE(press(hub->topMenu(), "chatBtn"));
  engine::Node* chat = hub->getChildByTag(GameMainLayer::kChatWindowTag);
  EXPECT_NE(chat, nullptr);
  EXPECT_EQ(chat, socialService().chatWindow());
  InstalledService<SocialService>::install(installed);
}

// The VIP badge hangs under the status bar's experience bar, clear of the
// special-activity row beside the bar: a finger on it opens the diamond
// shop's VIP page.
TEST_F(HubTest, TheVipBadgeUnderTheExperienceBarOpensTheVipPage) {
  // The status bar's panels as the package sizes them.
  const auto shipped = tables::test::PackageTable<tables::ConfigTable>(GAME_RESOURCES_DIR);
  std::map<int, std::string> sizes;
  for (int key : {2000, 2001, 2002, 2003}) {
    auto row = shipped->records.find(key);
    ASSERT_NE(row, shipped->records.end()) << key;
    sizes[key] = row->second->Data;
  }
  setConfig(sizes);
  GameMainLayer* hub = enterHub();
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(settled());
  auto* bar = dynamic_cast<CharInfoLayer*>(hub->getChildByTag(GameMainLayer::kStatusBarTag));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->levelBar(), nullptr);
  engine::Menu* menu = childOf<engine::Menu>(bar->levelBar());
  ASSERT_NE(menu, nullptr);
  auto* badge = childOf<engine::MenuItemSprite>(menu);
  ASSERT_NE(badge, nullptr);
  screenCalls().clear();
  driver.tapMiddleOf(badge);
  EXPECT_TRUE(called("ShopBuyDiamondLayer::scene 1"));
}

}  // namespace
