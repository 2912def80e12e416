// The session over every area: the logout resets each area registered,
// and entering the hub with the areas' formation, activities and menu.
// The session: the password digest, the account data per server, and the
// flows against the loopback server over real ZeroMQ sockets on 127.0.0.1
// (the logins and their scene states, the channel session's end, the
// archive and the server clock, and a full login whose traces must not hold
// its secrets). The client's network manager and the server run on the
// engine driver's manual clock; the test steps it.
#include "Session.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "ActivityScreens.h"
#include "BattleScreens.h"
#include "AreaLinks.h"
#include "CGamePlay.h"
#include "CampaignScreens.h"
#include "GameCallbacks.h"
#include "ItemScreens.h"
#include "MailWriteLayer.h"
#include "NoticeLayer.h"
#include "PetScreens.h"
#include "RecordHelpers.h"
#include "SocialScreens.h"
#include "TableTestUtil.h"
#include "TaskLayer.h"
#include "CVersion.h"
#include "MyDirectoryProxy.h"
#include "ResourceManager.h"
#include "CredentialStore.h"
#include "DevServer.h"
#include "GameService.h"
#include "Global.h"
#include "LoginScreens.h"
#include "MD5.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "ServerTestSupport.h"
#include "SessionTestSupport.h"
#include "base/Clock.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"
#include "testkit/LogCapture.h"

using namespace DataContract;

namespace {

using sessiontest::SessionFlowTest;

// Building the loading scene resets the session: every value onLogout
// names is back at its start value, the proxies and connections are gone,
// and no timer of the session fires any more.
TEST_F(SessionFlowTest, LogoutResetsEverySessionValue) {
  // One row per value: dirty moves it off its start value and isReset asks whether the start value
  // is back. A new session value that the logout has to clear needs a row here, with a dirty value
  // that differs from the start value; otherwise the row would pass without a reset.
  struct Entry {
    const char* name;
    std::function<void()> dirty;
    std::function<bool()> isReset;
  };
  // Fetched once for the rows that capture it, so the same object is dirtied before the logout and
  // read after it.
  CGamePlay* play = CGamePlay::getInstance();
  // Static, so that the lambdas without a capture can name it and its address stays valid after
  // the test ends. Several rows store this address, cast to another pointer type, merely as a
  // value that is not null; the object is no layer, menu item or action, so the reset may only
  // drop such a pointer and not call through it.
  static struct tm someTime {};
  const std::vector<Entry> table = {
      {"m_nSavedFightPos", [&] { m_global.m_nSavedFightPos = 3; }, [&] { return m_global.m_nSavedFightPos == -2; }},
      {"m_nMainTaskId", [&] { m_global.m_nMainTaskId = 12; }, [&] { return m_global.m_nMainTaskId == -1; }},
      {"m_mailBox", [&] { m_global.m_mailBox.add_mails(); }, [&] { return m_global.m_mailBox.mails_size() == 0; }},
      {"m_bMenuBarShown", [&] { m_global.m_bMenuBarShown = false; }, [&] { return m_global.m_bMenuBarShown; }},
      {"m_bClockStarted", [&] { m_global.m_bClockStarted = true; }, [&] { return !m_global.m_bClockStarted; }},
      {"m_nCacheMask", [&] { m_global.m_nCacheMask = 0; }, [&] { return m_global.m_nCacheMask == 0xffffu; }},
      {"chat records", [&] { m_global.m_chatRecords.m_worldChat.add(ChatRecordUnit::create(0, "a", "b", "c", true)); },
       [&] { return m_global.m_chatRecords.m_worldChat.size() == 0; }},
      {"m_pServerProxy", [] {}, [&] { return m_global.m_pServerProxy == nullptr; }},
      {"Login&Game", [] {}, [&] { return m_network.GetSocket("Login&Game") == nullptr; }},
      {"Directory", [&] { m_network.Connect("Directory", m_server.DirectoryEndpoint(), ZMQ_DEALER, false, ""); },
       [&] { return m_network.GetSocket("Directory") == nullptr; }},
      {"CGamePlay medals and fight power",
       [&] { play->m_nTaskMedal = play->m_nPvPMedal = play->m_nPvPCount = play->m_nLastFightPower = 5; },
       [&] {
         // These four start at -1 and not at 0, so a reset that merely zeroed them would fail.
         return play->m_nTaskMedal == -1 && play->m_nPvPMedal == -1 && play->m_nPvPCount == -1 &&
                play->m_nLastFightPower == -1;
       }},
      {"CGamePlay::m_bFriendListLoaded", [&] { play->m_bFriendListLoaded = true; },
       [&] { return !play->m_bFriendListLoaded; }},
      {"ActivityTaskLayer",
       [] {
         // The index and the time pointer are set together, as the reset has to clear both: -1 for
         // the one, null for the other.
         ActivityTaskLayer::s_nActivityIndex = 2;
         ActivityTaskLayer::s_tm = &someTime;
       },
       [] { return ActivityTaskLayer::s_nActivityIndex == -1 && ActivityTaskLayer::s_tm == nullptr; }},
      {"ActivityMainLayer",
       [] {
         ActivityMainLayer::s_bIsOpening = true;
         ActivityMainLayer::m_sActivityType = 11;
       },
       [] { return !ActivityMainLayer::s_bIsOpening && ActivityMainLayer::m_sActivityType == -1; }},
      {"TrialLayer::reOpen", [] { TrialLayer::reOpen = true; }, [] { return !TrialLayer::reOpen; }},
      {"SocialLayer lists",
       [] {
         SocialLayer::s_obFriendList.add_info();
         // The black list is held through a pointer, unlike the two lists beside it. The check
         // below reads through that pointer again, so the reset has to leave a list there,
         // emptied, and not a null.
         SocialLayer::s_obBlackList->emplace_back();
         SocialLayer::s_obInvitationList.add_info();
       },
       [] {
         return SocialLayer::s_obFriendList.info_size() == 0 && SocialLayer::s_obBlackList->empty() &&
                SocialLayer::s_obInvitationList.info_size() == 0;
       }},
      {"MailWriteLayer",
       [] {
         MailWriteLayer::s_strTitle = "t";
         MailWriteLayer::s_strSendName = "n";
         MailWriteLayer::s_strContent = "c";
         // The action is part of the row because a draft with cleared texts but a kept action
         // would be only half reset.
         MailWriteLayer::m_eAction = 2;
       },
       [] {
         return MailWriteLayer::s_strTitle.empty() && MailWriteLayer::s_strSendName.empty() &&
                MailWriteLayer::s_strContent.empty() && MailWriteLayer::m_eAction == 0;
       }},
      {"MailRecvLayer::m_eOnEnterAction", [] { MailRecvLayer::m_eOnEnterAction = 3; },
       [] { return MailRecvLayer::m_eOnEnterAction == 0; }},
      {"WorldMapScene::m_PrevScene", [] { WorldMapScene::m_PrevScene = 4; },
       [] { return WorldMapScene::m_PrevScene == 0; }},
      {"MapLayer",
       [] {
         MapLayer::m_OldPosition = engine::Point(5, 6);
         // The flag's start value is true, so false is the dirty one here.
         MapLayer::m_bFirstTime = false;
       },
       [] { return MapLayer::m_OldPosition.x == 0 && MapLayer::m_OldPosition.y == 0 && MapLayer::m_bFirstTime; }},
      {"TaskLayer::s_instance", [] { TaskLayer::s_instance = reinterpret_cast<TaskLayer*>(&someTime); },
       [] { return TaskLayer::s_instance == nullptr; }},
      {"NoticeLayer",
       [] {
         NoticeLayer::m_TextScrolling = true;
         // A queued notice and the scrolling flag belong together: the reset must empty the queue
         // and also clear the flag.
         NoticeLayer::m_Notices.push_back(Notice{"n", 0, 1, 0});
       },
       [] { return !NoticeLayer::m_TextScrolling && NoticeLayer::m_Notices.empty(); }},
      {"HelpList::LastSelectedItem",
       [] { HelpList::LastSelectedItem = reinterpret_cast<engine::MenuItem*>(&someTime); },
       [] { return HelpList::LastSelectedItem == nullptr; }},
      {"GAME_CALLBACKS::s_pFunc", [] { GAME_CALLBACKS::s_pFunc = reinterpret_cast<engine::Action*>(&someTime); },
       [] { return GAME_CALLBACKS::s_pFunc == nullptr; }},
      {"ScrollLabel::HelpTextID", [] { ScrollLabel::HelpTextID = 8; }, [] { return ScrollLabel::HelpTextID == -1; }},
      {"FightRankScene::m_eLayer", [] { FightRankScene::m_eLayer = 2; }, [] { return FightRankScene::m_eLayer == -1; }},
      {"FormationLayer::getFormationInfo", [] { FormationLayer::getFormationInfo()->set_index(3); },
       [] { return !FormationLayer::getFormationInfo()->has_index(); }},
      {"ChatNode statics",
       [] {
         // The shared instance is asked for before the statics are set, so the reset runs after
         // that call has been made.
         ChatNode::sharedInstance();
         ChatNode::s_eAction = 1;
         ChatNode::s_eChannelTalkTo = 2;
         ChatNode::s_strChatContent = "c";
         ChatNode::s_strChatPersonName = "p";
         ChatNode::Chat_opened = true;
         ChatNode::SetGameCue_RedPoint = true;
         ChatNode::SetGameCue_Blink = true;
       },
       [] {
         return ChatNode::s_eAction == 0 && ChatNode::s_eChannelTalkTo == 0 && ChatNode::s_strChatContent.empty() &&
                ChatNode::s_strChatPersonName.empty() && !ChatNode::Chat_opened && !ChatNode::SetGameCue_RedPoint &&
                !ChatNode::SetGameCue_Blink;
       }},
      {"ChatPersonDelegate::m_vecPersonNames", [] { ChatPersonDelegate::m_vecPersonNames.push_back("x"); },
       [] { return ChatPersonDelegate::m_vecPersonNames.empty(); }},
      {"dezi campaign values",
       [] {
         dezi::lastDifficulty = 2;
         dezi::lastMapPosition = engine::Point(1, 1);
         dezi::lastDungeon = 4;
       },
       [] {
         // The start position is (-9999, 9999), not the origin, and the start dungeon is -1, while
         // the difficulty starts at 0.
         return dezi::lastDifficulty == 0 && dezi::lastMapPosition.x == -9999 && dezi::lastMapPosition.y == 9999 &&
                dezi::lastDungeon == -1;
       }},
      {"LocationBasedServiceLayer::s_NearPlayerList", [] { LocationBasedServiceLayer::s_NearPlayerList.add_gplist(); },
       [] { return LocationBasedServiceLayer::s_NearPlayerList.gplist_size() == 0; }},
      {"BindAccountLayer::eQuitType", [] { BindAccountLayer::eQuitType = 1; },
       [] { return BindAccountLayer::eQuitType == 0; }},
      {"GameMenuLayer::MENU_PANE_OFFSET", [] { GameMenuLayer::MENU_PANE_OFFSET = engine::Point(0, 0); },
       [] { return GameMenuLayer::MENU_PANE_OFFSET.x == 0 && GameMenuLayer::MENU_PANE_OFFSET.y == -1234; }},
      {"PetCell",
       [] {
         PetCell::s_uCurPetId[0] = 7;
         PetCell::s_uCurPetId[1] = 8;
         // An empty function is enough, since the row only compares the pointer with null.
         PetCell::s_pChangePetFunc = [](int64_t) {};
       },
       [] {
         // Both slots must go back to -1; resetting only the first would leave 8 in the second.
         return PetCell::s_uCurPetId[0] == -1 && PetCell::s_uCurPetId[1] == -1 && PetCell::s_pChangePetFunc == nullptr;
       }},
      {"PrepareFightLayer",
       [] {
         // Zero is the dirty value, because the start value is one allowed reminder.
         PrepareFightLayer::m_AllowRemindTimes = 0;
         PrepareFightLayer::m_bEnterFight = true;
       },
       [] { return PrepareFightLayer::m_AllowRemindTimes == 1 && !PrepareFightLayer::m_bEnterFight; }},
      {"CInviteLayer::s_nShareHight", [] { CInviteLayer::s_nShareHight = 9; },
       [] { return CInviteLayer::s_nShareHight == 0; }},
      {"InviteGiftListView::m_nCount", [] { InviteGiftListView::m_nCount = 9; },
       [] { return InviteGiftListView::m_nCount == 0; }},
      {"ShopCouponLayer::s_mCellHeight", [] { ShopCouponLayer::s_mCellHeight[1] = 2; },
       [] { return ShopCouponLayer::s_mCellHeight.empty(); }},
      {"PetSortLayer::s_eSortType", [] { PetSortLayer::s_eSortType = kPetSortNewest; },
       [] { return PetSortLayer::s_eSortType == kPetSortNone; }},
      {"CNewUserInfo", [] { CNewUserInfo::GetInstance()->m_nUnreadMail = 5; },
       [] { return CNewUserInfo::GetInstance()->m_nUnreadMail == 0; }},
  };
  // Everything is dirtied before the one logout, so the rows are checked against a single reset
  // and not one after another.
  for (const Entry& e : table) e.dirty();
  bool fired = false;
  // Two timers, registered with different last arguments, "" and "ap". Both write the same flag,
  // so either one surviving the logout is enough to fail the test.
  m_network.RegisterTimedEvent(
      std::chrono::seconds(1), [&] { fired = true; }, "");
  m_network.RegisterTimedEvent(
      std::chrono::seconds(1), [&] { fired = true; }, "ap");
  // The argument is evaluated first, so the loading scene is built, and the session reset, before
  // replaceScene is entered. The rows are then checked without a frame in between: the reset may
  // not wait until the scene is shown.
  engine::Director::sharedDirector()->replaceScene(LoadingLayer::scene());
  for (const Entry& e : table) EXPECT_TRUE(e.isReset()) << e.name;
  // Two seconds take the clock past the one-second due time, so a timer still registered would
  // fire in the Run below.
  m_driver.clock().advanceSeconds(2);
  m_network.Run();
  EXPECT_FALSE(fired);
  // The replaced scene takes over with the next frame, which is why the screen number is read only
  // after it.
  m_driver.frame();
  EXPECT_EQ(m_global.m_nScreenId, 1012);
}

// Entering the hub: the cached reads, the formation (once), the activities,
// the dungeon list, the achievements and the extra award; then, from the
// daily-task level on, today's tasks and the hub; below it the hub at once
// unless the guide takes over; a failed dungeon list opens nothing.
// A guide that takes over entering the hub or not, as a case says;
// installed in the core's links for its lifetime.
struct HubGuide : NoGuide {
  // Keeps the function found in the links so that the destructor can put it back. The new function
  // captures this object's address, so the object must stay where it is while installed.
  HubGuide() : installed(areaLinks().guide) {
    areaLinks().guide = [this]() -> GuideService* { return this; };
  }
  ~HubGuide() override { areaLinks().guide = installed; }
  // The one answer the hub's entry depends on here; the other calls keep what NoGuide gives.
  bool EnterGameMainLayerBeforeTryGuide() override { return takesOver; }
  bool takesOver = false;
  std::function<GuideService*()> installed;
};

TEST_F(SessionFlowTest, EnteringTheHub) {
  // Declared first and so destroyed last, after the local play object. The links get their former
  // guide back even when an ASSERT leaves the test early.
  HubGuide guide;
  GameTables::install(&m_global.m_tables);
  GameState::install(&m_global.m_state);
  CGamePlay play;
  CGamePlay::install(&play);
  // Builds the config table anew for a case, as only the value of row 4026 changes between cases.
  // Rows 2031 to 2034 hold the levels 1, 5, 12 and 30; the hero of level 12 reaches three of them,
  // which is the partner count expected below.
  auto configure = [&](const char* dailyTaskLevel) {
    using tables::test::Row;
    std::vector<Row> rows;
    const std::map<int, std::string> values{
        {4026, dailyTaskLevel}, {2031, "1"}, {2032, "5"}, {2033, "12"}, {2034, "30"}};
    // Only columns 0 and 3 are filled: the id and its value as text.
    for (const auto& [id, text] : values) rows.push_back({{0, std::to_string(id)}, {3, text}});
    m_global.m_tables.config = tables::test::LoadRows<tables::ConfigTable>(rows);
  };
  m_server.GetFixture().extraAwardUsers.insert("ann");
  m_global.m_strUserName = "ann";
  // This task has the id 2. The check on m_tasks[0] below relies on it being the complete one.
  m_server.GetFixture().tasks[1].set_count(3);  // complete: sorted first
  // The level column steers the path: the hero is at level 12, so "10" leads through today's tasks
  // and "20" goes around them. The failing case stands last, because the answer it overrides is
  // not put back inside the loop.
  const struct {
    const char* what;
    const char* dailyTaskLevel;
    bool guideTakesOver;
    bool allTasksDone;
    ErrorCodes dungeonError;
    bool hub;
  } cases[] = {
      {"daily tasks", "10", false, false, ERR_OK, true},
      {"all tasks done", "10", false, true, ERR_OK, true},
      {"below the daily-task level", "20", false, false, ERR_OK, true},
      {"the guide takes over", "20", true, false, ERR_OK, false},
      {"the dungeon list fails", "10", false, false, ERR_INVALID_MESSAGE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    configure(c.dailyTaskLevel);
    guide.takesOver = c.guideTakesOver;
    m_server.GetFixture().completedTasks = c.allTasksDone ? 5 : 0;
    // The override answers with the request's description first and the reply second, the reply
    // carrying the error. The lambda holds the case by reference, which is sound because the table
    // outlives the loop.
    if (c.dungeonError != ERR_OK)
      m_server.OverrideAnswer("Game", 1017, [&c](const ServiceDesc& request, const std::string&) {
        DungeonInfoMsg reply;
        reply.set_error(c.dungeonError);
        return std::vector<std::string>{request.SerializeAsString(), reply.SerializeAsString()};
      });
    // What the previous case left behind is cleared from here on, so the counts and flags read
    // below belong to this case alone. The saved fight position is deliberately not among them, as
    // the formation is to be asked for once over the whole table.
    m_global.m_nCacheMask = 0xffff;
    m_global.m_bExtraAward = false;
    m_hints.clear();
    m_sent.clear();
    screenCalls().clear();
    play.m_tasks.clear();
    // Set to the opposite of the expected result, so the later check proves that the answer wrote
    // it.
    play.m_bAllTasksDone = !c.allTasksDone;
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    GameMenuLayer::MENU_PANE_OFFSET = engine::Point(0, 0);
    // Read before the call, which changes the position. -2 is the start value after a logout; once
    // the first formation has arrived it is 10, so later cases expect no further request.
    const bool formationAsked = m_global.m_nSavedFightPos == -2;

    m_global.enterGameMainLayer();
    // Read straight after the call and before the network is pumped: the entry itself must move
    // the offset, without waiting for a reply.
    EXPECT_EQ(GameMenuLayer::MENU_PANE_OFFSET.y, -1234);
    // The extra award comes in every case, even with a failed dungeon list, so it serves as a wait
    // that all the cases can share.
    ASSERT_TRUE(pump([&] { return m_global.m_bExtraAward; }));
    // With "10" the test 10 <= 12 holds and the tasks are asked for; with "20" it does not. A
    // failed dungeon list ends the path before the tasks at either level.
    const bool asksTasks = std::atoi(c.dailyTaskLevel) <= 12 && c.dungeonError == ERR_OK;
    if (asksTasks) {
      // Only the task path opens the hub after one more reply, so it needs a wait of its own.
      ASSERT_TRUE(pump([&] { return !screenCalls().empty() && screenCalls().back() == "GameMainLayer::scene"; }));
    }
    // The counts below include expected zeros, which mean something only when late requests have
    // had their chance to appear.
    settle();

    EXPECT_EQ(std::count(m_sent.begin(), m_sent.end(), "Game GetFormation"), formationAsked ? 1 : 0);
    EXPECT_EQ(m_global.m_nSavedFightPos, 10);  // element 5 of the fixture's positions
    // Holds in later cases too, where no formation was requested: the one received first is kept.
    EXPECT_EQ(FormationLayer::getFormationInfo()->pets(0).ids(0), FixtureWorld::kFirstPetId);
    EXPECT_EQ(play.m_nUnlockedPartners, 3);  // hero level 12
    EXPECT_EQ(play.m_userInfo.heroinfo().level(), 12u);
    EXPECT_NE(WonderfulActivityLayer::getActivityDataByType(Exchage), nullptr);
    // Asked for once in every case, whether or not the hub opens.
    EXPECT_EQ(std::count(m_sent.begin(), m_sent.end(), "Game RequestAchievementList"), 1);
    EXPECT_EQ(std::count(m_sent.begin(), m_sent.end(), "Game GetTodayQuonTask"), asksTasks ? 1 : 0);
    EXPECT_EQ(dezi::dungeonInfoCache.filled, c.dungeonError == ERR_OK);
    // No hub is expected in two cases: the guide took over, or the dungeon list failed.
    EXPECT_EQ(std::count(screenCalls().begin(), screenCalls().end(), "GameMainLayer::scene"), c.hub ? 1 : 0);
    // The failure must show exactly one hint, the error code of the reply; the other cases show
    // none.
    EXPECT_EQ(m_hints, c.dungeonError == ERR_OK ? std::vector<int>{} : std::vector<int>{c.dungeonError});
    if (asksTasks) {
      EXPECT_EQ(play.m_bAllTasksDone, c.allTasksDone);
      // With all tasks done the list stays empty and only the flag tells it; otherwise two tasks
      // remain.
      EXPECT_EQ(play.m_tasks.size(), c.allTasksDone ? 0u : 2u);
      if (!c.allTasksDone) {
        // Complete first; the collect-pets task recounted without the pets
        // on the unlocked partner places.
        EXPECT_EQ(play.m_tasks[0].taskid(), 2u);
        EXPECT_EQ(play.m_tasks[1].count(), 0u);
      }
    }
  }
  // The play object is local to this test, so its pointer must be taken out before it goes out of
  // scope. The tables and the state are uninstalled with it.
  CGamePlay::install(nullptr);
  GameState::install(nullptr);
  GameTables::install(nullptr);
}

// Logout, session loss and an account change during play end the session
// after the current network pass: proxies gone, connections closed, the
// loading scene next. On the enter-game screen an account change only logs
// the new account in; a failed change does nothing.
TEST_F(SessionFlowTest, ChannelEndsTearTheSessionDownAfterThePass) {
  // logsOut says whether the platform's logout call is expected in the log. The session ends in
  // all three cases, but only the first two make that call.
  const struct {
    const char* name;
    std::function<void(Global&)> act;
    bool logsOut;
  } cases[] = {
      {"logout", [](Global& g) { g.SorviSDKLogout(); }, true},
      {"session invalid", [](Global& g) { g.HandleSessionInvalid(); }, true},
      {"account change", [](Global& g) { g.HandleSorviAccountChange(true, "", "用户7", "sess-\xF0\x9F\x98\x80-42"); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    // Log and capture are made anew for each case, so the count of logout lines starts from zero.
    engine::LogCapture capture(log);
    // The case before has dropped the proxy, so a new connection is needed to have something to
    // tear down.
    if (!m_global.m_pServerProxy) connect();
    // A second connection besides the login one, to show that the teardown closes both.
    m_network.Connect("Directory", m_server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
    screenCalls().clear();
    // 1010 is the hub, so the account change counts as one during play. The last part of the test
    // uses 1015 to get the other behaviour.
    m_global.m_nScreenId = 1010;
    c.act(m_global);
    // The action may only note the end of the session. Dropping the proxy at once would take it
    // away from a network pass that could still be using it; the Run below carries the teardown
    // out.
    EXPECT_NE(m_global.m_pServerProxy, nullptr);  // not inside the pass
    m_network.Run();
    EXPECT_EQ(m_global.m_pServerProxy, nullptr);
    EXPECT_EQ(m_network.GetSocket("Login&Game"), nullptr);
    EXPECT_EQ(m_network.GetSocket("Directory"), nullptr);
    // Compares the whole list, so a second loading scene or a different screen would fail as well.
    EXPECT_EQ(screenCalls(), std::vector<std::string>{"LoadingLayer::scene"});
    // The scene change takes effect with this frame; until then the screen number is still the old
    // one.
    m_driver.frame();
    EXPECT_EQ(m_global.m_nScreenId, 1012);
    const auto logouts = std::count_if(log.begin(), log.end(), [](const std::string& line) {
      return line.find("Java_com_zarn_tamsu_logoutSorvi_jni") != std::string::npos;
    });
    EXPECT_EQ(logouts, c.logsOut ? 1 : 0);
  }

  // The loop's last case has ended its session, so the enter-game part starts from a fresh
  // connection.
  connect();
  m_global.m_nScreenId = 1015;
  // A known start value, so that state 0 after the failed change means that nothing was written.
  m_global.m_pSceneState->setSceneState(nullptr, 0);
  // The first argument reports failure here. The user and session ids hold characters outside
  // ASCII, one of them four bytes long in UTF-8, and the successful change below has to log in
  // with the same ones.
  m_global.HandleSorviAccountChange(false, "", "用户7", "sess-\xF0\x9F\x98\x80-42");
  m_network.Run();
  EXPECT_EQ(state(), 0);
  m_global.HandleSorviAccountChange(true, "", "用户7", "sess-\xF0\x9F\x98\x80-42");
  ASSERT_TRUE(awaitState(0));
  EXPECT_EQ(state(), SceneState::kChannelLoginSucceeded);
  // Unlike during play, the proxy survives: the new account is logged in and the session is not
  // torn down.
  EXPECT_NE(m_global.m_pServerProxy, nullptr);
}

}  // namespace
