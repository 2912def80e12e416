// The social screen against the loopback server: the friend order a reply
// gets and the parked lines it files, the blacklist kept through a failed
// fetch, receive-all crediting only the gifts received, and a request list
// that refuses blacklisted senders and turns an accepted one into a friend
// (an answer that comes after the player turned to another list removes the
// request, not the row shown then);
// and by a finger: the talk menu acting on its friend after the table was
// reloaded under it and opening the hub's chat to him, and the arena's
// enemies page with its back key, revenge and fight video.
#include "SocialLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "ChatNode.h"
#include "ChatRecord.h"
#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "PlayTestSupport.h"
#include "RecordHelpers.h"
#include "SocialService.h"
#include "SocialServices.h"
#include "SocialCell.h"
#include "ServerTestSupport.h"
#include "SocialTestSupport.h"
#include "VendorSdk.h"
#include "GameService.h"
#include "ScreenCalls.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "text/Label.h"

namespace {

using DataContract::UserInfo;

// Builds the smallest player card the lists accept. The present value packs two 16-bit halves: a
// gift waiting from this player above, one that may be sent to him below. So 1u << 16 is a waiting
// gift, 1 a free send, and 1u << 16 | 1 (65537) both. A zero leaves the field unset instead of
// storing 0. In these tests avatar 1 stands for a woman and 2 for a man.
UserInfo player(uint64_t id, const char* name, uint32_t avatar, uint32_t present = 0) {
  UserInfo u;
  DataContract::CreatureBaseInfo& c = *u.mutable_heroinfo();
  c.set_id(id);
  c.set_name(name);
  c.set_avatarid(avatar);
  c.set_level(10);
  c.set_position(0);
  if (present) c.set_presentinfo(present);
  return u;
}

// Copies the names in the stored order, so a comparison checks the sorting as well as the
// membership. It reads the screen's static list, not the table, and works with no screen open.
std::vector<std::string> friendNames() {
  std::vector<std::string> out;
  for (const UserInfo& u : SocialLayer::s_obFriendList.info()) out.push_back(u.heroinfo().name());
  return out;
}

// The dialog the running scene shows last, or null.
Dialog* shownDialog(engine::Scene* scene) {
  // Each match overwrites the one before, so with several dialogs up the latest child wins. Only
  // direct children of the scene are looked at; a dialog nested deeper gives null.
  Dialog* last = nullptr;
  for (engine::Node* child : scene->getChildren())
    if (auto* d = dynamic_cast<Dialog*>(child)) last = d;
  return last;
}

// The fixture ties one loopback server to the social screen. The screen keeps its lists and its
// entry action in statics that outlive a test, so they are cleared both before and after each one;
// a list left over would otherwise show up in the next test's counts.
class SocialScreenTest : public ::testing::Test {
protected:
  SocialScreenTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    // Texts come out as their dictionary id, so 11027 reads "#11027" and a check names the exact
    // entry used. Entry 11025 keeps a %d instead, which lets a check see the number put into it:
    // fifteen points read "+15".
    setDictionaryLookup([](int id) { return id == 11025 ? std::string("+%d") : "#" + std::to_string(id); });
    w.setConfig({{4110, "5"}});
    installSocialServices();
    DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
    hero.set_name("Loopback");
    hero.set_avatarid(2);
    // The starting balance for every gift check: the expected totals below are 60 plus 5 for each
    // gift credited, so 70 means two and 75 means three.
    w.heroAttr(DataContract::ActionPoints, 60);
    SocialLayer::s_obFriendList.Clear();
    SocialLayer::s_obInvitationList.Clear();
    SocialLayer::s_obBlackList->clear();
    // The handler copies the member at the moment of the call, so a test changes the next reply
    // just by editing friends, without registering an answer again. Edits made after a fetch was
    // answered have no effect until the screen asks anew.
    w.server.GamePeer(0)->Answer("GetFriendList", [this] { return friends; });
    friends.set_error(DataContract::ERR_OK);
    // The second number of the count label, as in "1/20" in the delete and divorce test.
    friends.set_maxfriendcount(20);
  }
  // The body runs before the members are destroyed, so the global hooks are withdrawn while the
  // server object still exists. Anything a test sets in other classes' statics, such as
  // ChatNode's, is not undone here and has to be reset by that test.
  ~SocialScreenTest() override {
    installSocialService(nullptr);
    ChatRecordUnit::setCellBuilder(nullptr);
    setDictionaryLookup(nullptr);
    SocialLayer::s_obFriendList.Clear();
    SocialLayer::s_obInvitationList.Clear();
    SocialLayer::s_obBlackList->clear();
    SocialLayer::s_eAction = 0;
  }
  // Opens the screen on a list, its entry calls answered.
  SocialLayer* open(int list) {
    // With -1 the screen picks the list itself: the enemies if s_eAction is 2, otherwise the love
    // tree for a married player and the dating agency for a single one. State that steers this
    // choice, such as the partner or s_eAction, therefore has to be set before the call. The check
    // is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value; callers test the returned pointer.
    w.driver.director()->replaceScene(SocialLayer::scene(list));
    w.driver.frame();
    EXPECT_TRUE(w.settled());
    return SocialLayer::s_sharedInstance;
  }
  // Gives null with no screen, with no cell at that index, or with a cell of another type. A
  // reload may free or redraw the rows, so fetch the row again after every answer instead of
  // holding the pointer.
  SocialCell* row(int index) {
    SocialLayer* screen = SocialLayer::s_sharedInstance;
    // The cell the table shows, which it keeps while the row is in view.
    return screen ? dynamic_cast<SocialCell*>(screen->table()->cellAtIndex(static_cast<unsigned int>(index))) : nullptr;
  }
  // Gives an empty string when no hint is up, so a comparison with a text fails cleanly instead of
  // reading through a null box.
  static std::string hintShown() {
    HintBox* box = HintBox::current();
    return box ? box->getHint() : std::string();
  }
  // Compares whole lines, arguments included, as in "LackResDialog::Show 100003 true". The record
  // is global and grows, so a test that loops over cases clears it first.
  static bool called(const std::string& call) {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }
  // Adds one for each exact match, the comparison counting as 0 or 1. The server's record covers
  // the whole test, including the calls made while opening the screen, so the tests compare with a
  // count taken earlier or expect a running total.
  size_t calls(const std::string& call) const {
    size_t n = 0;
    for (const std::string& c : w.server.Calls()) n += c == call;
    return n;
  }

  playtest::PlayServer w;
  // The reply to GetFriendList. The screen copies it into s_obFriendList, so a change the screen
  // books, such as a used gift, shows there and not here.
  DataContract::FriendListMsg friends;
};

// The reply sends the spouse last, and the expected order has her first, so the reply's own order
// cannot pass. She is known by her id 3 matching the hero's partner, not by a field of her own
// card.
TEST_F(SocialScreenTest, AFriendListReplySortsFilesParkedLinesAndMarksTheListLoaded) {
  w.play.m_userInfo.mutable_heroinfo()->set_partner(3);
  *friends.add_info() = player(1, "gift", 2, 1u << 16);
  *friends.add_info() = player(2, "plain", 2);
  *friends.add_info() = player(3, "spouse", 1, 1u << 16);
  // Private lines that came before the friend list was known.
  w.global.m_pendingChat.add(ChatRecordUnit::create(0, "spouse", "Loopback", "dear", false));
  w.global.m_pendingChat.add(ChatRecordUnit::create(0, "plain", "Loopback", "yo", false));
  // The lines are parked before this call because filing them needs the friend list: whether a
  // sender is the spouse is only known once the reply is in.
  SocialLayer::getFriendListFromServer();
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(friendNames(), (std::vector<std::string>{"spouse", "plain", "gift"}));
  EXPECT_TRUE(w.play.m_bFriendListLoaded);
  // Both lines leave the parking list, but just one reaches the spouse's chat: "dear" from the
  // partner. That is why the size there is 1 and not 2, while the unread private mark is raised.
  EXPECT_TRUE(w.global.m_pendingChat.empty());
  ASSERT_EQ(w.global.m_consortChat.size(), 1u);
  EXPECT_EQ(w.global.m_consortChat.at(0)->m_strContent, "dear");
  EXPECT_TRUE(w.global.m_chatRecords.m_bUnreadPrivate);
}

// Here a failed fetch must keep the old list, unlike the requests and the enemies, which a refusal
// empties. Emptying the blacklist on an error would let the lines of blocked players through
// again.
TEST_F(SocialScreenTest, AFailedBlacklistFetchKeepsTheBlacklistedFiltered) {
  SocialLayer::addToBlackList(player(1201, "Grumble", 1));
  w.global.resetNetMask(DataContract::MASK_BLACKLIST);
  w.server.GamePeer(0)->Answer("GetBlackList", [] {
    DataContract::FriendListMsg reply;
    reply.set_error(DataContract::ERR_INVALID_MESSAGE);
    return reply;
  });
  SocialLayer::getBlacklistFromServer(false);
  ASSERT_TRUE(w.settled());
  // The one error hint shows that the fetch really went out and was refused. Without this check
  // the entry could have survived simply because nothing was asked.
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_INVALID_MESSAGE});
  ASSERT_EQ(SocialLayer::s_obBlackList->size(), 1u);
  // The blacklisted player's lines and requests stay filtered out.
  EXPECT_TRUE(filterBlacklist("Grumble"));
}

// Receive-all sends one call for each friend and sums up when all the answers are in. The third
// case has its error in the last answer and still expects 70 points and an announcement, so the
// summing up must hang on the number of answers, not on the last one succeeding.
TEST_F(SocialScreenTest, ReceiveAllCreditsOnlyTheGiftsReceivedWhenTheLastAnswerIsIn) {
  struct Case {
    const char* name;
    std::vector<DataContract::ErrorCodes> answers;  // by friend, in row order
    float points;                                   // ActionPoints after
    bool announced;
  } cases[] = {
      {"all three", {DataContract::ERR_OK, DataContract::ERR_OK, DataContract::ERR_OK}, 75, true},
      {"one already taken", {DataContract::ERR_OK, DataContract::ERR_AWARD_HAS_TAKEN, DataContract::ERR_OK}, 70, true},
      {"the last fails", {DataContract::ERR_OK, DataContract::ERR_OK, DataContract::ERR_INVALID_MESSAGE}, 70, true},
      {"none",
       {DataContract::ERR_AWARD_HAS_TAKEN, DataContract::ERR_AWARD_HAS_TAKEN, DataContract::ERR_AWARD_HAS_TAKEN},
       60,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
    hero.set_presentinfo(3u << 16);  // three receives, no sends
    // The balance is rebuilt for each case, since the points credited in the case before would
    // otherwise add up: without this the second case would start from 75.
    hero.clear_attributes();
    w.heroAttr(DataContract::ActionPoints, 60);
    friends.clear_info();
    for (uint64_t id : {11, 12, 13}) *friends.add_info() = player(id, ("f" + std::to_string(id)).c_str(), 2, 1u << 16);
    w.server.GamePeer(0)->Answer("RecieveActionPoint",
                                 [&c](const DataContract::__RPC_Game_RecieveActionPoint_ARG_uint64_friendId__& a) {
                                   DataContract::ItemRecievedMsg reply;
                                   // The ids 11, 12 and 13 map to the answers 0, 1 and 2. A call
                                   // for any other friend makes at() throw instead of passing with
                                   // a wrong answer.
                                   reply.set_error(c.answers.at(a.friendid() - 11));
                                   return reply;
                                 });
    SocialLayer* screen = open(SocialLayer::LIST_FRIENDS);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(friendNames().size(), 3u);
    EXPECT_TRUE(screen->receiveAllButton()->isEnabled());
    // Takes away a hint left by the case before, so the text read at the end belongs to this case.
    if (HintBox* box = HintBox::current()) box->removeFromParent();
    screen->OnGetPhysicalAll(nullptr);
    ASSERT_TRUE(w.settled());
    // The count runs on over the cases, 3 after the first and 6 after the second, so it is checked
    // for whole groups of three calls.
    EXPECT_EQ(calls("Game 1124") % 3, 0u);
    EXPECT_FLOAT_EQ(w.heroValue(DataContract::ActionPoints), c.points);
    HintBox* box = HintBox::current();
    // The announced sum is what was credited, not what was asked for: with one of three gifts
    // refused, 70 - 60 gives "+10". When nothing was credited the text "+0" must not appear.
    EXPECT_EQ(box && box->getHint() == "+" + std::to_string(static_cast<int>(c.points - 60)), c.announced);
  }
}

// Loading the requests already answers some of them: a sender on the blacklist is refused without
// the player seeing him. The order matters, as the blacklist has to be filled before the screen
// opens.
TEST_F(SocialScreenTest, RequestsFromTheBlacklistAreRefusedAndAnAcceptedOneBecomesAFriend) {
  SocialLayer::addToBlackList(player(1201, "Grumble", 1));
  std::vector<std::pair<uint64_t, uint32_t>> answered;
  w.server.GamePeer(0)->Answer("GetFriendRequestList", [] {
    DataContract::FriendListMsg reply;
    reply.set_error(DataContract::ERR_OK);
    *reply.add_info() = player(1201, "Grumble", 1);
    *reply.add_info() = player(1301, "Ivy", 1);
    return reply;
  });
  w.server.GamePeer(0)->Answer(
      "AcceptFriendRequest",
      [&answered](const DataContract::__RPC_Game_AcceptFriendRequest_ARG_uint64_uuid_uint32_accept__& a) {
        // Each entry is the sender's id with the accept flag, 0 for a refusal and 1 for an
        // acceptance, in the order the calls arrive.
        answered.emplace_back(a.uuid(), a.accept());
        return DataContract::ERR_OK;
      });
  SocialLayer* screen = open(SocialLayer::LIST_INVITATION);
  ASSERT_NE(screen, nullptr);
  // Checked before any row is touched, so the refusal of 1201 can only come from the load itself.
  // Ivy's request must not have been answered yet.
  EXPECT_EQ(answered, (std::vector<std::pair<uint64_t, uint32_t>>{{1201, 0}}));
  ASSERT_EQ(SocialLayer::s_obInvitationList.info_size(), 1);
  ASSERT_EQ(screen->numberOfCellsInTableView(screen->table()), 1u);
  // Asks the screen to build the cell as the table would, rather than taking the one on show. This
  // local hides the fixture's row() for the rest of the test.
  auto* row = dynamic_cast<SocialCell*>(screen->tableCellAtIndex(screen->table(), 0));
  ASSERT_NE(row, nullptr);
  // A request row has two choices, refuse in the middle and accept on the right; the left button
  // has no use here.
  EXPECT_FALSE(row->leftButton()->isVisible());
  row->onRight(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(answered.back(), (std::pair<uint64_t, uint32_t>{1301, 1}));
  EXPECT_EQ(SocialLayer::s_obInvitationList.info_size(), 0);
  // An ASSERT, because the next line reads entry 0 and needs the list to hold it.
  ASSERT_EQ(friendNames(), std::vector<std::string>{"Ivy"});
  const DataContract::CreatureBaseInfo& ivy = SocialLayer::s_obFriendList.info(0).heroinfo();
  EXPECT_EQ(ivy.presentinfo(), 1u);                                            // may be sent a gift, none waits
  EXPECT_FLOAT_EQ(getAttribute(ivy.attributes(), DataContract::Relation), 1);  // a friend, though the request had none
}

// The friends are one of each gender, so a missing gender filter would give two rows. The hero has
// no partner, which is what makes the screen open on the agency.
TEST_F(SocialScreenTest, TheDatingAgencyShowsSingleFriendsOfTheOtherGender) {
  *friends.add_info() = player(1, "he", 2);
  *friends.add_info() = player(2, "she", 1);
  // A single player's screen opens on the agency, which it joins.
  SocialLayer* screen = open(-1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getListId(), SocialLayer::LIST_DATING);
  EXPECT_EQ(calls("Game 1163"), 1u);
  w.play.m_userInfo.mutable_heroinfo()->set_avatarid(2);  // a man
  // Marks the friend list as stale, as the server would, before the search among the friends that
  // depends on it.
  w.global.resetNetMask(DataContract::MASK_FRIENDLIST);
  screen->OnSelfPropose(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(screen->getDatingMode(), kDatingSingleFriends);
  // The rows are positions counted from 0, not player ids: 1 is the second friend, "she". As an id
  // it would be "he".
  EXPECT_EQ(screen->datingRows(), std::vector<int>{1});
  // Choosing the agency again starts it over.
  screen->setListId(SocialLayer::LIST_DATING);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(calls("Game 1163"), 2u);
  EXPECT_EQ(screen->getDatingMode(), kDatingNone);
  // The friends button leaves it; choosing the friends again does nothing.
  screen->setListId(SocialLayer::LIST_FRIENDS);
  ASSERT_TRUE(w.settled());
  // Counts the friend list fetches after the first visit. Choosing the list already shown must not
  // ask again; the agency is the exception, where choosing it again joins anew and drops the mode.
  const size_t fetched = calls("Game 1003");
  screen->setListId(SocialLayer::LIST_FRIENDS);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(calls("Game 1003"), fetched);
}

// Covers the three kinds of row in one table: the player's own spouse, a friend married to
// somebody else, and a single friend. The left button follows the upper half of the friend's
// present value and the middle button the lower half.
TEST_F(SocialScreenTest, FriendRowsNameThePartnerAndTheGiftButtonsFollowTheHalves) {
  DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
  hero.set_id(5);
  hero.set_partner(3);
  hero.set_presentinfo(1u << 16);  // a receive left, no sends
  // A friend's card carries just the partner's id, so the name has to come from this map: Oskar's
  // partner 77 is what turns into "Rowan" in his second line.
  w.global.m_mapPlayerNames[5] = "Loopback";
  w.global.m_mapPlayerNames[77] = "Rowan";
  UserInfo spouse = player(3, "Fern", 1, 1);  // a woman, may be sent a gift
  spouse.mutable_heroinfo()->set_partner(5);
  UserInfo married = player(4, "Oskar", 2);  // a man married to Rowan, no gift either way
  married.mutable_heroinfo()->set_partner(77);
  *friends.add_info() = spouse;
  *friends.add_info() = married;
  *friends.add_info() = player(6, "Ivy", 1, 1u << 16);  // single, her gift waits
  SocialLayer* screen = open(SocialLayer::LIST_FRIENDS);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(friendNames(), (std::vector<std::string>{"Fern", "Oskar", "Ivy"}));
  struct Case {
    std::string second;
    // Fern's 1 gives a send and no receive, Oskar's missing value gives neither, and Ivy's 1u <<
    // 16 gives a receive and no send. The player's own lack of sends does not darken Fern's
    // button, which the press further down relies on.
    bool receive, send;
  } cases[] = {{"#11018#2164", false, true}, {"Rowan#2163", false, false}, {"", true, false}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    SocialCell* cell = row(i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->secondLine()->string(), cases[i].second);
    EXPECT_EQ(cell->leftButton()->isEnabled(), cases[i].receive);
    EXPECT_EQ(cell->middleButton()->isEnabled(), cases[i].send);
  }
  // With no sends left the send button still answers, with a hint and no
  // call.
  const size_t sent = calls("Game 1123");
  row(0)->onMiddle(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(hintShown(), "#11027");
  EXPECT_EQ(calls("Game 1123"), sent);
}

// Who is full decides what happens to the request. If the player's own list is full he can make
// room and try again, so the request stays; if the sender's is full there is nothing for the
// player to do, and it goes.
TEST_F(SocialScreenTest, AcceptingARequestWhenAListIsFullKeepsOrDropsItAsTheFullListIs) {
  struct Case {
    const char* name;
    DataContract::ErrorCodes answer;
    int requestsLeft;
    const char* screenCall;  // or null
    int friends;
  } cases[] = {
      {"mine full: the extra-slot dialog, the request stays", DataContract::ERR_FRIEND_NUMBER_EXCEED, 1,
       "LackResDialog::Show 100003 true", 0},
      {"his full: the request goes", DataContract::ERR_HIS_FRIEND_NUMBER_EXCEED, 0, nullptr, 0},
      {"accepted", DataContract::ERR_OK, 0, nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is static and each case counts its friends from zero, so it starts out empty every
    // time.
    SocialLayer::s_obFriendList.Clear();
    // Clears the record of shown screens, so a dialog found afterwards was opened by this case.
    screenCalls().clear();
    w.server.GamePeer(0)->Answer("GetFriendRequestList", [] {
      DataContract::FriendListMsg reply;
      reply.set_error(DataContract::ERR_OK);
      *reply.add_info() = player(1301, "Ivy", 1);
      return reply;
    });
    w.server.GamePeer(0)->Answer(
        "AcceptFriendRequest",
        [&c](const DataContract::__RPC_Game_AcceptFriendRequest_ARG_uint64_uuid_uint32_accept__&) { return c.answer; });
    ASSERT_NE(open(SocialLayer::LIST_INVITATION), nullptr);
    ASSERT_NE(row(0), nullptr);
    row(0)->onRight(nullptr);
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(SocialLayer::s_obInvitationList.info_size(), c.requestsLeft);
    // The server's friend list reply is empty throughout this test. The one friend after
    // "accepted" is therefore added by the screen from the request's own card and not read from
    // the server.
    EXPECT_EQ(SocialLayer::s_obFriendList.info_size(), c.friends);
    if (c.screenCall) {
      EXPECT_TRUE(called(c.screenCall));
    }
  }
}

// Both lists hold a single entry at row 0. If the answer removed whatever stands at the remembered
// row, it would take Fern from the friends; it has to find the request by its sender and remove it
// from the request list, whichever list is on show.
TEST_F(SocialScreenTest, AnAnswerThatComesAfterTheListChangedRemovesTheRequestNotTheRowNowShown) {
  *friends.add_info() = player(1101, "Fern", 1);
  w.server.GamePeer(0)->Answer("GetFriendRequestList", [] {
    DataContract::FriendListMsg reply;
    reply.set_error(DataContract::ERR_OK);
    *reply.add_info() = player(1301, "Ivy", 1);
    return reply;
  });
  w.server.GamePeer(0)->Answer("AcceptFriendRequest", [] { return DataContract::ERR_OK; });
  SocialLayer* screen = open(SocialLayer::LIST_INVITATION);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(row(0), nullptr);
  socialtest::tap(w.driver, row(0)->middleButton());  // refuse Ivy
  // The player turns to the friends before the answer is in.
  screen->setListId(SocialLayer::LIST_FRIENDS);
  // Two things are under way here, the refusal and the change to the friends, and both are
  // finished before anything is checked.
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(SocialLayer::s_obInvitationList.info_size(), 0);
  EXPECT_EQ(friendNames(), std::vector<std::string>{"Fern"});
  EXPECT_EQ(screen->numberOfCellsInTableView(screen->table()), 1u);
}

// Guards the position of a button as well as its action: a tap on a node that lies outside the
// window would not be possible for a player, even if its handler worked.
TEST_F(SocialScreenTest, TheDatingAgencysDetailButtonLiesInTheWindowAndATapExplainsTheAgency) {
  SocialLayer* screen = open(-1);  // a single player: the agency
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getListId(), SocialLayer::LIST_DATING);
  engine::Node* background = screen->getChildByTag(SocialLayer::kPanelTag)->getChildByTag(SocialLayer::kMarriageTag);
  ASSERT_NE(background, nullptr);
  engine::Node* menu = background->getChildByTag(SocialLayer::kMarryMenuTag);
  ASSERT_NE(menu, nullptr);
  // The mode menu's buttons are told apart by tag; 2 is the detail button, while 0 is the "make
  // friends" button used in the candidates test.
  engine::Node* detail = menu->getChildByTag(2);
  ASSERT_NE(detail, nullptr);
  const engine::Size win = w.driver.director()->getWinSize();
  // Both boxes are in world coordinates. The button and the background have different parents, so
  // their local boxes could not be compared.
  EXPECT_TRUE(socialtest::inside(detail->boundingBoxInWorld(), background->boundingBoxInWorld()));
  EXPECT_TRUE(socialtest::inside(detail->boundingBoxInWorld(), engine::Rect(0, 0, win.width, win.height)));
  socialtest::tap(w.driver, detail);
  w.driver.frame();
  EXPECT_NE(shownDialog(w.driver.director()->getRunningScene()), nullptr);
}

// Each part of an enemy row depends on one field of its entry: the video on the battle record id,
// the revenge button on the revenge permission, the defeat stamp on the points robbed. The two
// entries differ in all of these, so that each part is seen both ways.
TEST_F(SocialScreenTest, EnemyRowsShowOnlyWhatTheirEntryAllows) {
  // The two entries with a %d make the inserted number visible in the label, as "7113:12"; the
  // other ids keep the plain form.
  setDictionaryLookup([](int id) {
    if (id == 7113 || id == 7136) return std::to_string(id) + ":%d";
    return "#" + std::to_string(id);
  });
  // A fixed clock makes the elapsed times exact: 7200 seconds earlier reads as 2 hours,
  // "2#3001#2024", and 3 * 86400 seconds earlier as 3 days, "3#3000#2024".
  w.global.m_nServerTime = 1700000000;
  DataContract::RevengeListMsg list;
  list.set_error(DataContract::ERR_OK);
  {
    // The older fight is put first on purpose. The rows are expected newest first, so the order of
    // the entries here cannot pass by itself.
    DataContract::RevengeInfo& older = *list.add_items();  // lost to the player: nothing robbed
    older.set_enemyid(1);
    older.set_battlerecordid(0);
    *older.mutable_info() = player(2001, "Brute", 2);
    older.set_robpvppoint(0);
    older.set_time(1700000000 - 3 * 86400);
    DataContract::RevengeInfo& newer = *list.add_items();
    newer.set_enemyid(2);
    // A record id other than 0 is what gives the row its video button; the older entry has 0 and
    // shows none.
    newer.set_battlerecordid(9);
    *newer.mutable_info() = player(2002, "Thief", 1);
    newer.mutable_info()->mutable_pvpstorehouse()->set_robpoint(12);
    newer.set_robpvppoint(30);
    newer.set_time(1700000000 - 7200);
    // Set to false explicitly, the button is there but dark. The older entry does not set the
    // field, and its row has no revenge button at all.
    newer.set_canrevenge(false);
  }
  w.server.GetFixture().revenges.assign(list.items().begin(), list.items().end());
  // Makes the screen open on the enemies when no list is named. The fixture's destructor sets it
  // back to 0, so it does not reach the next test.
  SocialLayer::s_eAction = 2;
  SocialLayer* screen = open(-1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getListId(), SocialLayer::LIST_ENEMY);
  EXPECT_EQ(screen->sideMenu(), nullptr);
  ASSERT_EQ(screen->numberOfCellsInTableView(screen->table()), 2u);
  SocialCell* thief = row(0);  // the newest first
  SocialCell* brute = row(1);
  ASSERT_TRUE(thief && brute);
  // A row asks for its enemy's storehouse once it is drawn, so these calls may start after the
  // screen's entry calls. The storehouse label exists only when the answer is in.
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(thief->elapsedLabel()->string(), "2#3001#2024");
  EXPECT_TRUE(thief->middleButton()->isVisible());
  EXPECT_FALSE(thief->middleButton()->isEnabled());  // may not take revenge
  EXPECT_TRUE(thief->rightButton()->isVisible());    // the fight's video
  EXPECT_EQ(thief->defeatStamp(), nullptr);
  ASSERT_NE(thief->storehouseLabel(), nullptr);
  EXPECT_EQ(thief->storehouseLabel()->string(), "7113:12");
  EXPECT_EQ(brute->elapsedLabel()->string(), "3#3000#2024");
  EXPECT_FALSE(brute->middleButton()->isVisible());
  EXPECT_FALSE(brute->rightButton()->isVisible());
  EXPECT_NE(brute->defeatStamp(), nullptr);
  EXPECT_FALSE(thief->lastOnline()->isVisible());
}

// The menu outlives the row it was opened from. It must therefore keep what it needs to know of
// its friend instead of pointing at the cell; the reload in the middle of the test frees the cell
// before the menu is used.
TEST_F(SocialScreenTest, TheTalkMenuActsOnItsFriendAfterTheTableReloadedUnderIt) {
  struct Case {
    const char* name;
    bool married;      // to Fern
    const char* item;  // of the talk menu
    const char* call;  // what its confirmation sends
  } cases[] = {
      {"delete Oskar", false, "menu4", "Game 1008"},
      {"divorce Fern", true, "menu3", "Game 1079"},
  };
  // The server agrees to both, whatever its own fixture's marriage.
  w.server.GamePeer(0)->Answer("Divorce", [] { return DataContract::ERR_OK; });
  w.server.GamePeer(0)->Answer("DeleteFriend", [] { return DataContract::ERR_OK; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
    hero.set_id(5);
    hero.clear_partner();
    friends.clear_info();
    UserInfo fern = player(1101, "Fern", 1);
    UserInfo oskar = player(1102, "Oskar", 2);
    // Relation is 1 for a friend and 2 for the spouse. The attribute is added through pointers to
    // the local cards, and has to be there before they are copied into the reply below.
    for (auto [friendOf, relation] : {std::pair<UserInfo*, int>{&oskar, 1}, {&fern, c.married ? 2 : 1}}) {
      DataContract::AttribItem* item = friendOf->mutable_heroinfo()->add_attributes();
      item->set_key(DataContract::Relation);
      item->set_value(static_cast<float>(relation));
    }
    if (c.married) {
      // A marriage is written on both cards, the hero's partner 1101 and Fern's partner 5, the
      // hero's own id. The divorce has to clear both.
      hero.set_partner(1101);
      fern.mutable_heroinfo()->set_partner(5);
    }
    *friends.add_info() = fern;
    *friends.add_info() = oskar;
    ASSERT_NE(open(SocialLayer::LIST_FRIENDS), nullptr);
    ASSERT_EQ(friendNames(), (std::vector<std::string>{"Fern", "Oskar"}));
    // The talk button of the friend's row opens the menu over the screen.
    const int rowOf = c.married ? 0 : 1;
    ASSERT_NE(row(rowOf), nullptr);
    socialtest::tap(w.driver, row(rowOf)->rightButton());
    w.driver.frame();
    engine::Scene* scene = w.driver.director()->getRunningScene();
    // The menu is a child of the scene and not of the row, which is why rebuilding the table
    // leaves it standing.
    auto* menu = dynamic_cast<TalkButtonMainLayer*>(scene->getChildByTag(SocialCell::kTalkMenuTag));
    ASSERT_NE(menu, nullptr);
    // The server says the friend list is stale: the table is rebuilt, its
    // rows freed, while the menu stays up.
    w.global.resetNetMask(DataContract::MASK_FRIENDLIST);
    // From here on a cell fetched earlier must not be used; the menu pointer stays valid, since
    // the scene is not replaced.
    SocialLayer::getFriendListFromServer();
    ASSERT_TRUE(w.settled());
    w.driver.frame();
    auto* item = menu->layout()->findControl<engine::MenuItem>(c.item);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible());
    // Taken just before the tap, as the record already holds the calls of the earlier case and of
    // the opening.
    const size_t before = calls(c.call);
    socialtest::tap(w.driver, item);
    w.driver.frame();
    // Choosing an item closes the menu at once, before the question is answered, so a second item
    // cannot be chosen under the dialog.
    EXPECT_EQ(scene->getChildByTag(SocialCell::kTalkMenuTag), nullptr);
    Dialog* question = shownDialog(scene);
    ASSERT_NE(question, nullptr);
    ASSERT_NE(question->m_pConfirmBtn, nullptr);
    w.driver.runFor(0.5f);  // the question's entrance
    socialtest::tap(w.driver, question->m_pConfirmBtn);
    ASSERT_TRUE(w.settled());
    w.driver.frame();
    EXPECT_EQ(calls(c.call), before + 1);
    // A divorce keeps Fern in the list as an ordinary friend: both partner fields go, her relation
    // falls from 2 to 1 and her second line is empty. A deletion removes the row instead.
    if (c.married) {
      EXPECT_FALSE(hero.has_partner());
      ASSERT_EQ(friendNames(), (std::vector<std::string>{"Fern", "Oskar"}));
      const DataContract::CreatureBaseInfo& ex = SocialLayer::s_obFriendList.info(0).heroinfo();
      EXPECT_FALSE(ex.has_partner());
      EXPECT_FLOAT_EQ(getAttribute(ex.attributes(), DataContract::Relation), 1);
      EXPECT_EQ(row(0)->secondLine()->string(), "");
    } else {
      EXPECT_EQ(friendNames(), std::vector<std::string>{"Fern"});
      EXPECT_EQ(SocialLayer::s_sharedInstance->numberOfCellsInTableView(SocialLayer::s_sharedInstance->table()), 1u);
    }
  }
}

// The chat opens on another screen, so the choice is handed over through ChatNode's statics and
// picked up when the hub has entered. The link to the hub's chat is replaced here by one that just
// notes the hub layer it was given.
TEST_F(SocialScreenTest, TalkInAFriendsMenuOpensTheHubsChatToThatFriend) {
  navtest::StandInScreens screens;
  std::vector<engine::Node*> chatsOpened;
  socialtest::SwappedSlot<std::function<void(engine::Node*)>> link(
      areaLinks().openHubPersonalChat, [&chatsOpened](engine::Node* hub) { chatsOpened.push_back(hub); });
  *friends.add_info() = player(1101, "Fern", 1);
  ASSERT_NE(open(SocialLayer::LIST_FRIENDS), nullptr);
  ASSERT_NE(row(0), nullptr);
  socialtest::tap(w.driver, row(0)->rightButton());
  w.driver.frame();
  auto* menu = dynamic_cast<TalkButtonMainLayer*>(
      w.driver.director()->getRunningScene()->getChildByTag(SocialCell::kTalkMenuTag));
  ASSERT_NE(menu, nullptr);
  socialtest::tap(w.driver, menu->layout()->findControl<engine::MenuItem>("menu1"));
  // More than one frame is needed, as the hub first has to become the running scene and then open
  // its chat.
  w.driver.frames(2);
  // The hub runs and, once entered, opens its chat on the personal channel
  // addressed to Fern.
  engine::Scene* hub = w.driver.director()->getRunningScene();
  ASSERT_TRUE(navigator().is(ScreenId::Hub, hub));
  // Exactly one opening; an ASSERT, because the next line reads the first entry.
  ASSERT_EQ(chatsOpened.size(), 1u);
  EXPECT_EQ(chatsOpened[0], hub->getChildByTag(kHubLayerTag));
  EXPECT_EQ(ChatNode::s_eAction, 2);
  EXPECT_EQ(ChatNode::s_strChatPersonName, "Fern");
  // The fixture's destructor does not touch ChatNode, so the pending action and the name are taken
  // back here. Otherwise a chat opened by a later test would start out addressed to Fern.
  ChatNode::s_eAction = 0;
  ChatNode::s_strChatPersonName.clear();
}

// The add-by-name bar of the friends and of the blacklist, answered or
// not: what is sent, the hint and its colour, whether the bar closes, the
// blacklist read again, the analytics event.
TEST_F(SocialScreenTest, TheNameBarSendsOnlyAnotherPlayersNameAndItsAnswerClosesTheBar) {
  const struct Case {
    const char* name;
    SocialLayer::LIST_ID list;
    const char* typed;
    DataContract::ErrorCodes answer;
    bool sent;
    const char* hint;  // a dictionary hint, or null for the answer's error
    bool green;
    bool closed;  // the bar after the answer
    size_t blacklistReads;
    const char* event;  // the analytics line, or null
  } cases[] = {
      {"friends: no name", SocialLayer::LIST_FRIENDS, "", DataContract::ERR_OK, false, "#2021", false, false, 0,
       nullptr},
      {"friends: a blacklisted name", SocialLayer::LIST_FRIENDS, "Grumble", DataContract::ERR_OK, false, "#6040", false,
       false, 0, nullptr},
      {"friends: the own name", SocialLayer::LIST_FRIENDS, "Loopback", DataContract::ERR_OK, false, "#6031", true,
       false, 0, nullptr},
      {"friends: asked", SocialLayer::LIST_FRIENDS, "Ivy", DataContract::ERR_OK, true, "#2019", true, true, 0,
       "TDCCTalkingDataGA::onEvent friend-invitation,source=2"},
      {"friends: refused", SocialLayer::LIST_FRIENDS, "Ivy", DataContract::ERR_USR_NOT_EXIST, true, nullptr, false,
       false, 0, nullptr},
      {"blacklist: no name", SocialLayer::LIST_BLACKLIST, "", DataContract::ERR_OK, false, "#2021", false, false, 0,
       nullptr},
      {"blacklist: already on it", SocialLayer::LIST_BLACKLIST, "Grumble", DataContract::ERR_OK, false, "#6040", false,
       false, 0, nullptr},
      {"blacklist: the own name", SocialLayer::LIST_BLACKLIST, "Loopback", DataContract::ERR_OK, false, "#2173", true,
       false, 0, nullptr},
      {"blacklist: put on it", SocialLayer::LIST_BLACKLIST, "Ivy", DataContract::ERR_OK, true, "#2071", true, true, 1,
       nullptr},
      {"blacklist: refused", SocialLayer::LIST_BLACKLIST, "Ivy", DataContract::ERR_MARRY_CAN_NOT_BLACK_PARTNER, true,
       nullptr, false, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One known entry for each case, since "blacklist: put on it" replaces the list by the
    // server's two.
    SocialLayer::s_obBlackList->assign(1, player(1201, "Grumble", 1));
    std::vector<std::string> asked, blacked;
    size_t blacklistReads = 0;
    // A copy, so the handlers below do not depend on the loop's case object.
    const DataContract::ErrorCodes answer = c.answer;
    GameService* game = w.server.GamePeer(0);
    game->Answer("SendFriendRequestByName",
                 [&asked, answer](const DataContract::__RPC_Game_SendFriendRequestByName_ARG_string_name__& a) {
                   asked.push_back(a.name());
                   return answer;
                 });
    game->Answer("MoveToBlackListByName",
                 [&blacked, answer](const DataContract::__RPC_Game_MoveToBlackListByName_ARG_string_name__& a) {
                   blacked.push_back(a.name());
                   return answer;
                 });
    // The reply holds one player more than the local list. A list that was read again has 2
    // entries and an untouched one has 1, which tells a fresh read from a name merely added on the
    // screen.
    game->Answer("GetBlackList", [&blacklistReads] {
      ++blacklistReads;
      DataContract::FriendListMsg reply;
      reply.set_error(DataContract::ERR_OK);
      *reply.add_info() = player(1201, "Grumble", 1);
      *reply.add_info() = player(1301, "Ivy", 1);
      return reply;
    });
    SocialLayer* screen = open(c.list);
    ASSERT_NE(screen, nullptr);
    engine::Node* menu = screen->getChildByTag(SocialLayer::kPanelTag)->getChildByTag(SocialLayer::kMenuTag);
    ASSERT_NE(menu, nullptr);
    // The top button opens the bar on both lists; its meaning changes with the list, and in the
    // dating agency it is the refresh.
    socialtest::tap(w.driver, menu->getChildByTag(SocialLayer::kTopButtonTag));
    w.driver.frame();
    ASSERT_TRUE(screen->editBox()->isVisible());
    screen->editBox()->setText(c.typed);
    if (HintBox* box = HintBox::current()) box->removeFromParent();
    // Errors from the server are collected here, while the screen's own texts appear in the hint
    // box. Both are emptied after the bar is opened, so what follows comes from the confirm button
    // alone.
    w.hints.clear();
    clearVendorSdkCalls();
    socialtest::tap(w.driver, menu->getChildByTag(SocialLayer::kConfirmTag));
    ASSERT_TRUE(w.settled());
    // One expected list serves both calls. The two checks below also see to it that a name typed
    // for one list is not sent by the other list's call.
    const std::vector<std::string> sent = c.sent ? std::vector<std::string>{c.typed} : std::vector<std::string>{};
    EXPECT_EQ(asked, c.list == SocialLayer::LIST_FRIENDS ? sent : std::vector<std::string>{});
    EXPECT_EQ(blacked, c.list == SocialLayer::LIST_BLACKLIST ? sent : std::vector<std::string>{});
    if (c.hint) {
      ASSERT_NE(HintBox::current(), nullptr);
      EXPECT_EQ(HintBox::current()->getHint(), c.hint);
      // The colour is checked apart from the success: a name sent is green, but so is the hint for
      // typing one's own name, though nothing is sent then.
      EXPECT_EQ(HintBox::current()->getType(), c.green ? HintBox::kTextGreen : HintBox::kTextRed);
      EXPECT_TRUE(w.hints.empty());
    } else {
      EXPECT_EQ(w.hints, std::vector<int>{c.answer});
    }
    // The bar stays open after any case in which the name was not taken, so the player can correct
    // it.
    EXPECT_EQ(screen->editBox()->isVisible(), !c.closed);
    EXPECT_EQ(blacklistReads, c.blacklistReads);
    // Put on the blacklist, the player's list is the server's again.
    EXPECT_EQ(SocialLayer::s_obBlackList->size(), c.blacklistReads ? 2u : 1u);
    if (c.list == SocialLayer::LIST_BLACKLIST) {
      EXPECT_EQ(screen->numberOfCellsInTableView(screen->table()), SocialLayer::s_obBlackList->size());
    }
    const bool evented =
        std::find(vendorSdkCalls().begin(), vendorSdkCalls().end(), c.event ? c.event : "") != vendorSdkCalls().end();
    EXPECT_EQ(evented, c.event != nullptr);
    EXPECT_FALSE(w.global.m_state.isStale(DataContract::MASK_BLACKLIST));
  }
}

// The enemies read again: an error empties the page, an answer replaces
// it newest first by the whole 64-bit time, equal times in the server's
// order.
TEST_F(SocialScreenTest, TheEnemyListReplyReplacesTheEnemiesNewestFirstAndAnErrorEmptiesThem) {
  // Builds an entry with the given time; the player's id is 2000 plus the enemy id, which keeps
  // the two kinds of id apart in the checks.
  auto enemy = [](uint64_t id, const char* name, uint64_t time) {
    DataContract::RevengeInfo e;
    e.set_enemyid(id);
    e.set_battlerecordid(0);
    *e.mutable_info() = player(2000 + id, name, 2);
    e.set_robpvppoint(0);
    e.set_time(time);
    return e;
  };
  // This is 4294967297. Cut to 32 bits it would be 1 and sort below the twins at 100, while the
  // whole value sorts above 0xFFFFFFFF, the largest 32-bit time.
  const uint64_t high = (uint64_t{1} << 32) + 1;  // after every 32-bit time
  w.server.GetFixture().revenges = {enemy(1, "Old", 0xFFFFFFFFu), enemy(2, "Twin1", 100), enemy(3, "New", high),
                                    enemy(4, "Twin2", 100)};
  // The handler refers to this variable, so changing it decides the next reply without registering
  // the answer again.
  DataContract::ErrorCodes error = DataContract::ERR_OK;
  w.server.GamePeer(0)->Answer("GetRevengeList", [this, &error] {
    DataContract::RevengeListMsg reply = w.server.GetFixture().RevengeListReply();
    reply.set_error(error);
    if (error != DataContract::ERR_OK) reply.clear_items();
    return reply;
  });
  SocialLayer::s_eAction = 2;
  SocialLayer* screen = open(-1);
  ASSERT_NE(screen, nullptr);
  // Reads the names through the same two calls the table uses, the row count and the card of a
  // row. It shows the screen's data whether or not a cell exists for it.
  auto shown = [screen] {
    std::vector<std::string> names;
    for (unsigned int r = 0; r < screen->numberOfCellsInTableView(screen->table()); ++r)
      names.push_back(screen->getUserInfo(static_cast<int>(r)).heroinfo().name());
    return names;
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"New", "Old", "Twin1", "Twin2"}));
  ASSERT_NE(row(3), nullptr);
  // The player cards and the revenge entries are looked up by the same row number, so both must be
  // in the sorted order. A mismatch would send a revenge against the wrong enemy.
  EXPECT_EQ(screen->getRevengeInfo(0)->enemyid(), 3u);
  // An enemy fewer at the next read.
  w.server.GetFixture().revenges.erase(w.server.GetFixture().revenges.begin());
  screen->getRevengeListFromServer();
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(shown(), (std::vector<std::string>{"New", "Twin1", "Twin2"}));
  // The table has to drop the fourth cell too; a shorter list with the old cell still standing
  // would leave a row without data behind it.
  EXPECT_EQ(row(3), nullptr);
  EXPECT_TRUE(w.hints.empty());
  // A refused read empties the page and says why.
  error = DataContract::ERR_NOT_OPEN;
  screen->getRevengeListFromServer();
  ASSERT_TRUE(w.settled());
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(row(0), nullptr);
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_NOT_OPEN});
}

// The dating agency's replies: joining it (a refusal says why), the
// candidates asked by "make friends" (listed highest level first, each
// still to be asked; a refusal keeps the mode menu), the refresh asking
// again, and a candidate asked to be a friend (the row's button goes dark
// for good only when the server took the request).
TEST_F(SocialScreenTest, TheDatingAgencysRepliesListTheCandidatesAndAnAskedOneGoesDark) {
  // Both answers are variables the handlers refer to, so the test turns a refusal into an
  // acceptance between two visits. Joining is asked on each entry to the agency.
  DataContract::ErrorCodes joinAnswer = DataContract::ERR_NOT_OPEN;
  size_t joins = 0;
  w.server.GamePeer(0)->Answer("AddInMatriMonyAgencyList", [&joins, &joinAnswer] {
    ++joins;
    return joinAnswer;
  });
  DataContract::PlayerListMsg candidates;
  size_t wishes = 0;
  w.server.GamePeer(0)->Answer("WishMarry", [&candidates, &wishes] {
    ++wishes;
    return candidates;
  });
  std::vector<uint64_t> asked;
  DataContract::ErrorCodes askAnswer = DataContract::ERR_OK;
  w.server.GamePeer(0)->Answer(
      "SendFriendRequestByUUID",
      [&asked, &askAnswer](const DataContract::__RPC_Game_SendFriendRequestByUUID_ARG_uint64_uuid__& a) {
        asked.push_back(a.uuid());
        return askAnswer;
      });
  SocialLayer* screen = open(-1);  // a single player: the agency
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(joins, 1u);
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_NOT_OPEN});
  joinAnswer = DataContract::ERR_OK;
  w.hints.clear();
  screen->setListId(SocialLayer::LIST_DATING);  // the agency again: joined, nothing said
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(joins, 2u);
  EXPECT_TRUE(w.hints.empty());

  engine::Node* background = screen->getChildByTag(SocialLayer::kPanelTag)->getChildByTag(SocialLayer::kMarriageTag);
  ASSERT_NE(background, nullptr);
  engine::Node* modes = background->getChildByTag(SocialLayer::kMarryMenuTag);
  ASSERT_NE(modes, nullptr);
  engine::Node* top = screen->getChildByTag(SocialLayer::kPanelTag)
                          ->getChildByTag(SocialLayer::kMenuTag)
                          ->getChildByTag(SocialLayer::kTopButtonTag);
  // Lists the candidates in row order, from the screen's data rather than from the cells.
  auto shown = [screen] {
    std::vector<std::string> names;
    for (unsigned int r = 0; r < screen->numberOfCellsInTableView(screen->table()); ++r)
      names.push_back(screen->getUserInfo(static_cast<int>(r)).heroinfo().name());
    return names;
  };
  const struct Case {
    const char* name;
    DataContract::ErrorCodes error;
    std::vector<std::pair<const char*, uint32_t>> players;  // name, level
    std::vector<std::string> rows;
  } cases[] = {
      {"refused", DataContract::ERR_NOT_OPEN, {{"Ann", 9}}, {}},
      {"three, the highest first, equal levels as sent",
       DataContract::ERR_OK,
       {{"Ann", 5}, {"Bea", 30}, {"Cat", 30}},
       {"Bea", "Cat", "Ann"}},
      {"none", DataContract::ERR_OK, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    candidates.Clear();
    candidates.set_error(c.error);
    // Ids run on from 3001 in the order sent. Equal levels must keep that order: Bea and Cat, both
    // 30, stay as sent while Ann with 5 moves from first to last.
    uint64_t id = 3001;
    for (const auto& [name, level] : c.players) {
      UserInfo& u = *candidates.add_info() = player(id++, name, 1);
      // Replaces the level 10 that player() gives everyone; u refers to the entry inside the
      // reply, so this changes what is sent.
      u.mutable_heroinfo()->set_level(level);
    }
    w.hints.clear();
    wishes = 0;
    socialtest::tap(w.driver, modes->getChildByTag(0));  // make friends
    ASSERT_TRUE(w.settled());
    const bool ok = c.error == DataContract::ERR_OK;
    EXPECT_EQ(wishes, 1u);
    // The mode changes with the tap, even if the answer is a refusal. What tells the two apart is
    // which part is on show: the mode menu after a refusal, the table and the top button after an
    // answer.
    EXPECT_EQ(screen->getDatingMode(), kDatingCandidates);
    EXPECT_EQ(w.hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    EXPECT_EQ(modes->isVisible(), !ok);
    EXPECT_EQ(screen->table()->isVisible(), ok);
    EXPECT_EQ(top->isVisible(), ok);
    EXPECT_EQ(shown(), c.rows);
    for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_TRUE(screen->datingRowEnabled(static_cast<int>(r)));
    screen->setListId(SocialLayer::LIST_DATING);  // the mode menu again for the next case
    ASSERT_TRUE(w.settled());
  }
  // The refresh asks again and lists the new candidates.
  socialtest::tap(w.driver, modes->getChildByTag(0));
  ASSERT_TRUE(w.settled());
  candidates.Clear();
  candidates.set_error(DataContract::ERR_OK);
  *candidates.add_info() = player(3101, "Dot", 1);
  *candidates.add_info() = player(3102, "Eve", 1);
  wishes = 0;
  socialtest::tap(w.driver, top);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(wishes, 1u);
  // Both have level 10, so they stay as sent and Eve, 3102, stands at row 1, the row asked below.
  // An ASSERT, since the rest depends on it.
  ASSERT_EQ(shown(), (std::vector<std::string>{"Dot", "Eve"}));

  // Asking a candidate to be a friend.
  const struct Ask {
    const char* name;
    int row;
    DataContract::ErrorCodes answer;
  } asks[] = {{"refused", 1, DataContract::ERR_FRIEND_REQUEST_SEND}, {"asked", 1, DataContract::ERR_OK}};
  for (const Ask& a : asks) {
    SCOPED_TRACE(a.name);
    askAnswer = a.answer;
    asked.clear();
    w.hints.clear();
    if (HintBox* box = HintBox::current()) box->removeFromParent();
    clearVendorSdkCalls();
    ASSERT_NE(row(a.row), nullptr);
    ASSERT_TRUE(row(a.row)->rightButton()->isEnabled());
    socialtest::tap(w.driver, row(a.row)->rightButton());
    ASSERT_TRUE(w.settled());
    const bool ok = a.answer == DataContract::ERR_OK;
    EXPECT_EQ(asked, std::vector<uint64_t>{3102});
    EXPECT_EQ(w.hints, ok ? std::vector<int>{} : std::vector<int>{a.answer});
    EXPECT_EQ(HintBox::current() != nullptr && HintBox::current()->getHint() == "#2019" &&
                  HintBox::current()->getType() == HintBox::kTextGreen,
              ok);
    const bool evented = std::find(vendorSdkCalls().begin(), vendorSdkCalls().end(),
                                   "TDCCTalkingDataGA::onEvent friend-invitation,source=0") != vendorSdkCalls().end();
    EXPECT_EQ(evented, ok);
    // The state is kept in two places, the screen's note for the row and the button on show. The
    // note matters when the cell is drawn again, as the button would otherwise light up anew.
    EXPECT_EQ(screen->datingRowEnabled(a.row), !ok);
    EXPECT_EQ(row(a.row)->rightButton()->isEnabled(), !ok);
    // The neighbour stays open, so the mark belongs to one candidate and not to the whole table.
    EXPECT_TRUE(screen->datingRowEnabled(0));
    EXPECT_TRUE(row(0)->rightButton()->isEnabled());
  }
}

// A friend row's gift buttons and a blacklist row's remove button, each
// answered or refused: the action points, both halves of the player's and
// the friend's gift state, the button, the gift cue, the hint, the row.
TEST_F(SocialScreenTest, ARowsGiftOrRemovalIsBookedOnlyWhenTheServerTookIt) {
  constexpr int kGiftCue = 534;
  // "receive" traced: the player's 2u << 16 | 1 becomes 1u << 16 | 1, Ivy's 1u << 16 | 1 becomes
  // 1, and 60 points become 65. "send" takes from the lower halves instead: the player keeps 2u <<
  // 16, Ivy 1u << 16, and the points stay at 60. The cue needs both a receive left and a gift
  // waiting, so "no receive left" has 0 although Ivy's gift is still there.
  const struct Case {
    const char* name;
    SocialLayer::LIST_ID list;
    int button;          // 0 left, 1 middle, 2 right
    uint32_t ownBefore;  // receives left << 16 | sends left
    DataContract::ErrorCodes answer;
    size_t calls;
    float points;        // ActionPoints after, of 60
    uint32_t ownAfter;   // the player's halves after
    uint32_t herAfter;   // the friend's halves after, of a gift waiting and one to send
    const char* hint;    // a dictionary hint, or null for the answer's error
    int giftCue;         // cue 534's count after
    size_t blacklisted;  // rows on the blacklist after, of 2
  } cases[] = {
      {"receive", SocialLayer::LIST_FRIENDS, 0, 2u << 16 | 1, DataContract::ERR_OK, 1, 65, 1u << 16 | 1, 1, "#11026 5",
       0, 2},
      {"receive refused", SocialLayer::LIST_FRIENDS, 0, 2u << 16 | 1, DataContract::ERR_AP_FULL, 1, 60, 2u << 16 | 1,
       1u << 16 | 1, nullptr, 1, 2},
      {"no receive left", SocialLayer::LIST_FRIENDS, 0, 1, DataContract::ERR_OK, 0, 60, 1, 1u << 16 | 1, "#11028", 0,
       2},
      {"send", SocialLayer::LIST_FRIENDS, 1, 2u << 16 | 1, DataContract::ERR_OK, 1, 60, 2u << 16, 1u << 16, "+5", 1, 2},
      {"send refused", SocialLayer::LIST_FRIENDS, 1, 2u << 16 | 1, DataContract::ERR_FIREND_DO_NOT_EXIST, 1, 60,
       2u << 16 | 1, 1u << 16 | 1, nullptr, 1, 2},
      {"unblock", SocialLayer::LIST_BLACKLIST, 2, 0, DataContract::ERR_OK, 1, 60, 0, 1u << 16 | 1, nullptr, 0, 1},
      {"unblock refused", SocialLayer::LIST_BLACKLIST, 2, 0, DataContract::ERR_INVALID_MESSAGE, 1, 60, 0, 1u << 16 | 1,
       nullptr, 0, 2},
  };
  // Counts the calls of the current case that name the expected player, and hides the fixture's
  // calls(). A call with a wrong id leaves it at 0 and fails the case.
  size_t calls = 0;
  DataContract::ErrorCodes answer = DataContract::ERR_OK;
  GameService* game = w.server.GamePeer(0);
  game->Answer("RecieveActionPoint",
               [&calls, &answer](const DataContract::__RPC_Game_RecieveActionPoint_ARG_uint64_friendId__& a) {
                 calls += a.friendid() == 1101;
                 DataContract::ItemRecievedMsg reply;
                 reply.set_error(answer);
                 return reply;
               });
  game->Answer("SendActionPoint",
               [&calls, &answer](const DataContract::__RPC_Game_SendActionPoint_ARG_uint64_friendId__& a) {
                 calls += a.friendid() == 1101;
                 return answer;
               });
  game->Answer("RemoveFromBlackList",
               [&calls, &answer](const DataContract::__RPC_Game_RemoveFromBlackList_ARG_uint64_uuid__& a) {
                 calls += a.uuid() == 1202;
                 return answer;
               });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    coretest::CueCounts cues;
    DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
    hero.set_presentinfo(c.ownBefore);
    hero.clear_attributes();
    w.heroAttr(DataContract::ActionPoints, 60);
    friends.clear_info();
    *friends.add_info() = player(1101, "Ivy", 1, 1u << 16 | 1);
    // Sulk, the second entry, is the one removed. Taking away the first entry, or the wrong index,
    // would leave Grumble missing at the end.
    SocialLayer::s_obBlackList->assign({player(1201, "Grumble", 1), player(1202, "Sulk", 2)});
    calls = 0;
    answer = c.answer;
    SocialLayer* screen = open(c.list);
    ASSERT_NE(screen, nullptr);
    const int rowOf = c.list == SocialLayer::LIST_BLACKLIST ? 1 : 0;
    ASSERT_NE(row(rowOf), nullptr);
    // The case picks its button by index, in the order left, middle, right. These pointers belong
    // to the row before the answer and are not used after the tap.
    engine::MenuItemSprite* buttons[] = {row(rowOf)->leftButton(), row(rowOf)->middleButton(),
                                         row(rowOf)->rightButton()};
    engine::MenuItemSprite* button = buttons[c.button];
    // Holds for "no receive left" too: the button goes by the friend's gift, and the player's
    // used-up receives are explained by a hint after the press.
    ASSERT_TRUE(button->isEnabled());
    if (HintBox* box = HintBox::current()) box->removeFromParent();
    w.hints.clear();
    socialtest::tap(w.driver, button);
    ASSERT_TRUE(w.settled());
    w.driver.frame();
    // The answer alone does not mean success. In "no receive left" it is ERR_OK but no call is
    // made, so the hint must be red and the button stay lit.
    const bool ok = c.answer == DataContract::ERR_OK && c.calls > 0;
    EXPECT_EQ(calls, c.calls);
    EXPECT_FLOAT_EQ(w.heroValue(DataContract::ActionPoints), c.points);
    EXPECT_EQ(hero.presentinfo(), c.ownAfter);
    ASSERT_EQ(SocialLayer::s_obFriendList.info_size(), 1);
    EXPECT_EQ(SocialLayer::s_obFriendList.info(0).heroinfo().presentinfo(), c.herAfter);
    if (c.hint) {
      ASSERT_NE(HintBox::current(), nullptr);
      EXPECT_EQ(HintBox::current()->getHint(), c.hint);
      EXPECT_EQ(HintBox::current()->getType(), ok ? HintBox::kTextGreen : HintBox::kTextRed);
    } else {
      EXPECT_EQ(w.hints, c.answer == DataContract::ERR_OK ? std::vector<int>{} : std::vector<int>{c.answer});
    }
    if (c.list == SocialLayer::LIST_FRIENDS) {
      EXPECT_EQ(cues.CensusCueNum(kGiftCue, -1), c.giftCue);
      // The row drawn after the answer: its button is dark once used.
      ASSERT_NE(row(0), nullptr);
      // The row may have been redrawn, so its buttons are fetched again. Two suffice, as the cases
      // on the friend list use the left and the middle one.
      engine::MenuItemSprite* now[] = {row(0)->leftButton(), row(0)->middleButton()};
      EXPECT_EQ(now[c.button]->isEnabled(), !ok);
    }
    EXPECT_EQ(SocialLayer::s_obBlackList->size(), c.blacklisted);
    if (c.list == SocialLayer::LIST_BLACKLIST) {
      EXPECT_EQ(screen->numberOfCellsInTableView(screen->table()), c.blacklisted);
      EXPECT_EQ(SocialLayer::s_obBlackList->front().heroinfo().name(), "Grumble");
    }
  }
}

// The talk menu's questions answered or refused: a friend deleted leaves
// the list, the count and the gift state, the last one takes the
// receive-all button and the gift cue with him; a divorce clears both
// cards and redraws the spouse's row; a refusal changes nothing.
TEST_F(SocialScreenTest, TheTalkMenusDeleteAndDivorceChangeTheListsOnlyWhenTheServerAgrees) {
  constexpr int kGiftCue = 534;
  // The cue is at 1 in every case before the question, since Fern's gift waits and a receive is
  // left. Deleting her takes the waiting gift along, so it falls to 0 even with Oskar still there;
  // the receive-all button, by contrast, goes only when no friend remains.
  const struct Case {
    const char* name;
    bool married;
    bool alone;  // Fern is the only friend
    DataContract::ErrorCodes answer;
    std::vector<std::string> friendsAfter;
    const char* count;  // the count label after
    bool receiveAll;    // shown after
    int giftCue;
  } cases[] = {
      {"delete", false, false, DataContract::ERR_OK, {"Oskar"}, "1/20", true, 0},
      {"delete refused", false, false, DataContract::ERR_FIREND_DO_NOT_EXIST, {"Fern", "Oskar"}, "2/20", true, 1},
      {"delete the last friend", false, true, DataContract::ERR_OK, {}, "0/20", false, 0},
      {"divorce refused", true, false, DataContract::ERR_MARRY_SINGLE, {"Fern", "Oskar"}, "2/20", true, 1},
      {"divorce", true, false, DataContract::ERR_OK, {"Fern", "Oskar"}, "2/20", true, 1},
  };
  DataContract::ErrorCodes answer = DataContract::ERR_OK;
  std::vector<uint64_t> deleted;
  w.server.GamePeer(0)->Answer("Divorce", [&answer] { return answer; });
  w.server.GamePeer(0)->Answer("DeleteFriend",
                               [&answer, &deleted](const DataContract::__RPC_Game_DeleteFriend_ARG_uint64_uuid__& a) {
                                 deleted.push_back(a.uuid());
                                 return answer;
                               });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    coretest::CueCounts cues;
    answer = c.answer;
    deleted.clear();
    DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
    hero.set_id(5);
    // The hero's card is shared by all cases. The ring and the partner of an earlier marriage
    // would otherwise make Fern the spouse in a case that means her as a friend.
    hero.clear_partner();
    hero.clear_ringtype();
    hero.set_presentinfo(1u << 16);  // a receive left
    friends.clear_info();
    UserInfo fern = player(1101, "Fern", 1, 1u << 16);  // her gift waits
    // Adds the attribute without looking for an existing one, so it is to be called once for each
    // card.
    auto relation = [](UserInfo& u, int value) {
      DataContract::AttribItem* item = u.mutable_heroinfo()->add_attributes();
      item->set_key(DataContract::Relation);
      item->set_value(static_cast<float>(value));
    };
    relation(fern, c.married ? 2 : 1);
    if (c.married) {
      hero.set_partner(1101);
      hero.set_ringtype(3);
      fern.mutable_heroinfo()->set_partner(5);
      fern.mutable_heroinfo()->set_ringtype(3);
    }
    *friends.add_info() = fern;
    if (!c.alone) {
      UserInfo oskar = player(1102, "Oskar", 2);
      relation(oskar, 1);
      *friends.add_info() = oskar;
    }
    SocialLayer* screen = open(SocialLayer::LIST_FRIENDS);
    ASSERT_NE(screen, nullptr);
    // Fern has to be on top, because the row tapped below is row 0.
    ASSERT_EQ(friendNames()[0], "Fern");
    EXPECT_EQ(cues.CensusCueNum(kGiftCue, -1), 1);
    ASSERT_NE(row(0), nullptr);
    socialtest::tap(w.driver, row(0)->rightButton());
    w.driver.frame();
    engine::Scene* scene = w.driver.director()->getRunningScene();
    auto* menu = dynamic_cast<TalkButtonMainLayer*>(scene->getChildByTag(SocialCell::kTalkMenuTag));
    ASSERT_NE(menu, nullptr);
    // The divorce and the deletion are different items of the same menu, "menu3" for the spouse
    // and "menu4" for a friend.
    auto* item = menu->layout()->findControl<engine::MenuItem>(c.married ? "menu3" : "menu4");
    ASSERT_NE(item, nullptr);
    socialtest::tap(w.driver, item);
    w.driver.frame();
    Dialog* question = shownDialog(scene);
    ASSERT_NE(question, nullptr);
    w.driver.runFor(0.5f);  // the question's entrance
    // Cleared after the question is up and before it is confirmed, so the hints checked below come
    // from the server's answer.
    if (HintBox* box = HintBox::current()) box->removeFromParent();
    w.hints.clear();
    socialtest::tap(w.driver, question->m_pConfirmBtn);
    ASSERT_TRUE(w.settled());
    w.driver.frame();
    const bool ok = c.answer == DataContract::ERR_OK;
    // Only a deletion names its target; a divorce must not delete the friend as well, so the
    // record has to stay empty.
    EXPECT_EQ(deleted, c.married ? std::vector<uint64_t>{} : std::vector<uint64_t>{1101});
    EXPECT_EQ(friendNames(), c.friendsAfter);
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->table()), c.friendsAfter.size());
    EXPECT_EQ(screen->countLabel()->string(), c.count);
    EXPECT_EQ(screen->receiveAllButton()->isVisible(), c.receiveAll);
    EXPECT_EQ(cues.CensusCueNum(kGiftCue, -1), c.giftCue);
    EXPECT_EQ(w.hints, ok ? std::vector<int>{} : std::vector<int>{c.answer});
    // What follows concerns the marriage. It also reads the first friend, who is missing after the
    // last one was deleted.
    if (!c.married) continue;
    EXPECT_EQ(hero.has_partner(), !ok);
    EXPECT_EQ(hero.has_ringtype(), !ok);
    const DataContract::CreatureBaseInfo& her = SocialLayer::s_obFriendList.info(0).heroinfo();
    EXPECT_EQ(her.has_partner(), !ok);
    EXPECT_EQ(her.has_ringtype(), !ok);
    // An accepted divorce makes the spouse an ordinary friend, 2 to 1. After a refusal the 2 must
    // stand, together with the partner and the ring on both cards.
    EXPECT_FLOAT_EQ(getAttribute(her.attributes(), DataContract::Relation), ok ? 1 : 2);
    EXPECT_EQ(HintBox::current() != nullptr && HintBox::current()->getHint() == "#2147" &&
                  HintBox::current()->getType() == HintBox::kTextGreen,
              ok);
  }
}

// The chat window opened on the love-tree list, as the server pushes
// lines: a line shows in the window the next frame; a world line while the
// personal list shows marks the world tab until that tab is chosen; no
// private mark while the window is open; once it is closed, a private line
// raises the private mark and a world line the blink.
TEST_F(SocialScreenTest, TheChatWindowOnTheSocialScreenShowsPushedLinesAndMarksTheWorldTab) {
  DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
  // The hero's partner is what makes the screen open on the love tree and its chat button
  // available to this test.
  hero.set_id(5);
  hero.set_partner(1101);
  *friends.add_info() = player(1101, "Fern", 1);
  w.global.m_bLoginCompleted = true;
  w.global.m_nServerTime = static_cast<int64_t>(std::time(nullptr));
  SocialLayer* screen = open(-1);  // married: the love tree
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getListId(), SocialLayer::LIST_LOVE_TREE);
  ASSERT_NE(screen->chatButton(), nullptr);
  socialtest::tap(w.driver, screen->chatButton());
  w.driver.runFor(0.5f);  // the slide in
  auto* window = dynamic_cast<ChatNode*>(screen->getChildByTag(SocialLayer::kChatTag));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ChatNode::Chat_opened);
  ASSERT_EQ(window->getCurrentChannel(), 0);
  EXPECT_FALSE(screen->chatButton()->isVisible());
  // Waits until the line has arrived in the world list and then runs one frame, as the screen
  // picks up new lines in its frame and not on arrival. An ASSERT inside the lambda leaves the
  // lambda only; the test itself goes on.
  auto pushWorld = [this](const char* text) {
    const size_t before = w.global.m_worldChat.size();
    w.server.PushChatLine(w.global.m_nServerTime, "Oskar", text);
    ASSERT_TRUE(servertest::PumpWithServer(w.network, w.server, [&] { return w.global.m_worldChat.size() > before; }));
    w.driver.frame();  // the screen's chat refresh
  };
  // The same for a private line, which is waited for in the personal list.
  auto pushPrivate = [this](const char* text) {
    const size_t before = w.global.m_personalChat.size();
    w.server.PushPrivateLine(w.global.m_nServerTime, "Oskar", "Loopback", text);
    ASSERT_TRUE(
        servertest::PumpWithServer(w.network, w.server, [&] { return w.global.m_personalChat.size() > before; }));
    w.driver.frame();
  };
  // Asks for the rows of the channel shown at the moment of the call, so the number changes with
  // the tab and not just with new lines.
  auto rows = [window] { return window->numberOfCellsInTableView(window->messageTable()); };
  engine::Node* worldTab = window->tab(0);
  ASSERT_NE(worldTab, nullptr);

  // The table's own cells, loaded again for the new line.
  auto newestShown = [window, rows] { return window->messageTable()->cellAtIndex(rows() - 1) != nullptr; };
  pushWorld("one");
  EXPECT_EQ(rows(), w.global.m_worldChat.size());
  EXPECT_EQ(rows(), 1u);
  // Looks for the cell at rows() - 1, which needs at least one row. It catches a table whose count
  // has grown but whose cells were not loaded again.
  EXPECT_TRUE(newestShown());
  EXPECT_FALSE(ChatNode::SetGameCue_Blink);
  EXPECT_EQ(worldTab->getChildByTag(ChatNode::kWorldPromptTag), nullptr);

  socialtest::tap(w.driver, window->tab(1));
  w.driver.frame();
  ASSERT_EQ(window->getCurrentChannel(), 1);
  pushWorld("two");
  EXPECT_EQ(rows(), 0u);  // the personal list holds none
  // The window is open but shows the other tab, so the world line counts as unseen. Both marks,
  // the blink and the prompt on the tab, go when the tab is chosen.
  EXPECT_TRUE(ChatNode::SetGameCue_Blink);
  EXPECT_NE(worldTab->getChildByTag(ChatNode::kWorldPromptTag), nullptr);

  socialtest::tap(w.driver, worldTab);
  w.driver.frame();
  EXPECT_EQ(rows(), 2u);
  EXPECT_FALSE(ChatNode::SetGameCue_Blink);
  EXPECT_EQ(worldTab->getChildByTag(ChatNode::kWorldPromptTag), nullptr);

  pushPrivate("psst");
  // Three are "one", "two" and "psst".
  EXPECT_EQ(rows(), 3u);  // a private line is on the world list too
  EXPECT_TRUE(newestShown());
  EXPECT_FALSE(ChatNode::SetGameCue_RedPoint);

  // Closed, the window marks what it has not shown.
  engine::Node* menu = window->getChildByTag(ChatNode::kMenuTag);
  ASSERT_NE(menu, nullptr);
  socialtest::tap(w.driver, menu->getChildByTag(ChatNode::kCloseTag));
  w.driver.runFor(0.5f);
  EXPECT_FALSE(ChatNode::Chat_opened);
  EXPECT_TRUE(screen->chatButton()->isVisible());
  pushPrivate("again");
  EXPECT_TRUE(ChatNode::SetGameCue_RedPoint);
  // The private line enters the world list too, yet it must raise just its own mark; the blink
  // waits for a real world line.
  EXPECT_FALSE(ChatNode::SetGameCue_Blink);
  pushWorld("three");
  EXPECT_TRUE(ChatNode::SetGameCue_Blink);
  // The chat button opens it again, the marks taken off.
  socialtest::tap(w.driver, screen->chatButton());
  w.driver.runFor(0.5f);
  EXPECT_TRUE(ChatNode::Chat_opened);
  // The same window object comes back, so closing hides it and does not destroy it.
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(ChatNode::SetGameCue_RedPoint);
  // The window and its flags are static and not covered by the fixture's destructor. Left alone,
  // the next test would start with a chat counted as open, which keeps the private mark from being
  // raised.
  ChatNode::releaseSharedInstance();
  ChatNode::Chat_opened = ChatNode::SetGameCue_Blink = ChatNode::SetGameCue_RedPoint = false;
}

// Receive-all with a send left: each gift taken is answered by one sent
// back to the same friend; the send-back's answer books the friend's and
// the player's send halves (an award already taken is silent, another
// error says why); with no send left nothing is sent back.
TEST_F(SocialScreenTest, ReceiveAllSendsAGiftBackWhileASendIsLeft) {
  // "sent back" traced: the player's 1u << 16 | 1 becomes 1 by the receive and 0 by the send, and
  // the friend's value goes the same way. If the send back fails, both stop at 1: the receive
  // stays booked and the send is still to be had.
  const struct Case {
    const char* name;
    uint32_t sends;  // left before
    DataContract::ErrorCodes back;
    size_t sentBack;
    uint32_t sendsAfter;
    uint32_t herAfter;  // the friend's halves after, of a gift waiting and one to send
    std::vector<int> hints;
  } cases[] = {
      {"sent back", 1, DataContract::ERR_OK, 1, 0, 0, {}},
      {"already taken: silent", 1, DataContract::ERR_AWARD_HAS_TAKEN, 1, 1, 1, {}},
      {"refused", 1, DataContract::ERR_FIREND_DO_NOT_EXIST, 1, 1, 1, {DataContract::ERR_FIREND_DO_NOT_EXIST}},
      {"no send left", 0, DataContract::ERR_OK, 0, 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
    hero.set_presentinfo(1u << 16 | c.sends);
    friends.clear_info();
    *friends.add_info() = player(11, "f11", 2, 1u << 16 | 1);
    size_t sentBack = 0;
    const DataContract::ErrorCodes back = c.back;
    w.server.GamePeer(0)->Answer("RecieveActionPoint", [] {
      DataContract::ItemRecievedMsg reply;
      reply.set_error(DataContract::ERR_OK);
      return reply;
    });
    w.server.GamePeer(0)->Answer(
        "SendActionPoint", [&sentBack, back](const DataContract::__RPC_Game_SendActionPoint_ARG_uint64_friendId__& a) {
          // Counts the gifts that go to the friend whose gift was taken; one sent to anybody else
          // leaves it at 0.
          sentBack += a.friendid() == 11;
          return back;
        });
    SocialLayer* screen = open(SocialLayer::LIST_FRIENDS);
    ASSERT_NE(screen, nullptr);
    w.hints.clear();
    socialtest::tap(w.driver, screen->receiveAllButton());
    // The send back starts from the answer to the receive, so two rounds of calls have to finish
    // before the halves are compared.
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(sentBack, c.sentBack);
    EXPECT_EQ(hero.presentinfo(), c.sendsAfter);  // the one receive used
    EXPECT_EQ(SocialLayer::s_obFriendList.info(0).heroinfo().presentinfo(), c.herAfter);
    EXPECT_EQ(w.hints, c.hints);
  }
}

// The requests read: a refusal empties them with its hint.
TEST_F(SocialScreenTest, ARefusedRequestListEmptiesTheRequests) {
  *SocialLayer::s_obInvitationList.add_info() = player(1301, "Ivy", 1);
  // The refused reply names Kit, and Ivy was listed before the screen opened. Zero requests at the
  // end show that neither the old entries nor the ones in the refused reply are kept.
  w.server.GamePeer(0)->Answer("GetFriendRequestList", [] {
    DataContract::FriendListMsg reply;
    reply.set_error(DataContract::ERR_NOT_LOGIN);
    *reply.add_info() = player(1302, "Kit", 1);
    return reply;
  });
  SocialLayer* screen = open(SocialLayer::LIST_INVITATION);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(SocialLayer::s_obInvitationList.info_size(), 0);
  EXPECT_EQ(screen->numberOfCellsInTableView(screen->table()), 0u);
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_NOT_LOGIN});
}

// An enemy row asks his storehouse by the low 32 bits of his id; the
// answer names its points, a refusal shows its hint and no points.
TEST_F(SocialScreenTest, AnEnemyRowsStorehouseIsAskedByTheLowBitsAndARefusalShowsNoPoints) {
  setDictionaryLookup([](int id) { return id == 7113 ? std::string("7113:%d") : "#" + std::to_string(id); });
  const struct Case {
    const char* name;
    DataContract::ErrorCodes answer;
  } cases[] = {{"answered", DataContract::ERR_OK}, {"refused", DataContract::ERR_NOT_OPEN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataContract::RevengeInfo robber;
    robber.set_enemyid(2);
    robber.set_battlerecordid(0);
    *robber.mutable_info() = player((uint64_t{1} << 32) + 2002, "Thief", 1);
    robber.set_robpvppoint(30);
    robber.set_time(1);
    w.server.GetFixture().revenges.assign(1, robber);
    // The robber's id is 4294967296 + 2002. The call's argument has 32 bits, so the server sees
    // 2002, and exactly one call for the one row.
    std::vector<uint32_t> asked;
    const DataContract::ErrorCodes answer = c.answer;
    w.server.GamePeer(0)->Answer(
        "GetPvPPointSH", [&asked, answer](const DataContract::__RPC_Game_GetPvPPointSH_ARG_uint32_placeholders__& a) {
          asked.push_back(a.placeholders());
          DataContract::PvPPointStorehouseMsg reply;
          reply.set_error(answer);
          // Filled in for the refusal as well, so a missing label comes from the error and not
          // from a reply without points.
          reply.mutable_pvppointsh()->set_robpoint(12);
          return reply;
        });
    w.hints.clear();
    SocialLayer::s_eAction = 2;
    SocialLayer* screen = open(-1);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(row(0), nullptr);
    // The storehouse is asked when the row is drawn, and the label checked below is made from the
    // answer, so the calls are finished first.
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(asked, std::vector<uint32_t>{2002});
    const bool ok = c.answer == DataContract::ERR_OK;
    EXPECT_EQ(row(0)->storehouseLabel() != nullptr, ok);
    if (ok) {
      EXPECT_EQ(row(0)->storehouseLabel()->string(), "7113:12");
    }
    EXPECT_EQ(w.hints, ok ? std::vector<int>{} : std::vector<int>{c.answer});
  }
}

// Puts the enemies page inside an arena scene, where leaving it has to go through the arena. It
// adds one enemy who offers both ways out, a revenge and a fight video, and records what the arena
// is told about them.
class ArenaEnemiesTest : public SocialScreenTest {
protected:
  ArenaEnemiesTest() {
    w.global.m_nServerTime = 1700000000;
    DataContract::RevengeInfo robber;
    robber.set_enemyid(2);
    robber.set_battlerecordid(9);
    *robber.mutable_info() = player(2002, "Thief", 1);
    robber.set_robpvppoint(30);
    robber.set_time(1700000000 - 7200);
    // Lights the revenge button; together with record 9, which gives the video button, both can be
    // tapped in one row.
    robber.set_canrevenge(true);
    w.server.GetFixture().revenges.assign(1, robber);
    w.server.GamePeer(0)->Answer("GetBattleRecord", [] {
      DataContract::BattleRecordMsg reply;
      reply.set_error(DataContract::ERR_OK);
      return reply;
    });
  }
  // The arena scene (a stand-in) showing the enemies page, as its tab does.
  SocialLayer* openInArena() {
    engine::Scene* scene = navigator().scene(ScreenId::FightRank);
    // Set before the layer is created, as it is what selects the enemies page.
    SocialLayer::s_eAction = 2;
    SocialLayer* enemies = SocialLayer::create();
    // Gives null if either part could not be made; the callers check it before they use a row.
    if (!scene || !enemies) return nullptr;
    scene->addChild(enemies);
    w.driver.director()->replaceScene(scene);
    w.driver.frame();
    EXPECT_TRUE(w.settled());
    w.driver.frame();
    // Remembers the latest arena for comparison only; the director owns the running scene. A
    // second call replaces it, so check what was noted for the first arena before opening another.
    arena = scene;
    return enemies;
  }

  navtest::StandInScreens screens;
  engine::Scene* arena = nullptr;
  // One entry for each time the arena is told that a fight starts from its enemies: the scene it
  // was given and true for a revenge, false for a video.
  std::vector<std::pair<engine::Node*, bool>> marked;
  // Declared after the list it writes to, so it is destroyed before that list.
  socialtest::SwappedSlot<std::function<void(engine::Node*, bool)>> markLink{
      areaLinks().markArenaEnemiesFight,
      [this](engine::Node* running, bool revenge) { marked.emplace_back(running, revenge); }};
};

// Inside the arena the back key changes the tab and does not leave the scene. The checks therefore
// need all three: the map was asked for once with this arena, the arena still runs, and the hub
// was not opened.
TEST_F(ArenaEnemiesTest, TheBackKeyTurnsTheArenaToItsMapTab) {
  std::vector<engine::Node*> mapShown;
  socialtest::SwappedSlot<std::function<void(engine::Node*)>> link(
      areaLinks().showArenaMap, [&mapShown](engine::Node* running) { mapShown.push_back(running); });
  ASSERT_NE(openInArena(), nullptr);
  EXPECT_TRUE(w.driver.pressBack());
  w.driver.frame();
  EXPECT_EQ(mapShown, std::vector<engine::Node*>{arena});
  EXPECT_EQ(w.driver.director()->getRunningScene(), arena);
  EXPECT_FALSE(screens.wasOpened(ScreenId::Hub));
}

TEST_F(ArenaEnemiesTest, ARevengeAndAFightVideoTellTheArenaTheyLeaveFromItsEnemies) {
  SocialLayer* enemies = openInArena();
  ASSERT_NE(enemies, nullptr);
  ASSERT_EQ(enemies->numberOfCellsInTableView(enemies->table()), 1u);
  ASSERT_NE(row(0), nullptr);
  // The fight video: once the record is in.
  socialtest::tap(w.driver, row(0)->rightButton());
  ASSERT_TRUE(w.settled());
  EXPECT_TRUE(screens.wasOpened(ScreenId::FightLoading));
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0], (std::pair<engine::Node*, bool>{arena, false}));
  // The revenge, from the arena again.
  ASSERT_NE(openInArena(), nullptr);
  ASSERT_NE(row(0), nullptr);
  socialtest::tap(w.driver, row(0)->middleButton());
  w.driver.frame();
  // The first arena was left for the fight loading, so the test opened a new one, and this second
  // mark has to carry the new scene. The row was fetched anew for the same reason.
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked[1], (std::pair<engine::Node*, bool>{arena, true}));
  std::optional<ScreenArgs> prepared = screens.lastOpened(ScreenId::PrepareFight);
  ASSERT_TRUE(prepared.has_value());
  EXPECT_EQ(prepared->number, DataContract::BT_PVP);
  EXPECT_EQ(prepared->second, 0);
  // The preparation screen gets just the kind of fight; the opponent himself travels in the global
  // state and has to be the enemy of the tapped row.
  EXPECT_EQ(w.global.m_opponentInfo.heroinfo().name(), "Thief");
}

// The fight video's record answered or refused: answered, the fight is set
// up from it (the dungeon of configuration 6313, one battle more) and the
// fight loading opens from the arena's enemies; refused, the error's hint
// and nothing set up.
TEST_F(ArenaEnemiesTest, AFightVideosRecordSetsUpTheFightOnlyWhenAnswered) {
  w.setConfig({{4110, "5"}, {6313, "7;9"}});
  const struct Case {
    const char* name;
    // The refused case runs first because the record of opened screens lives through both: at that
    // point no fight loading has been opened that could be mistaken for this case's.
    DataContract::ErrorCodes answer;
  } cases[] = {{"refused", DataContract::ERR_BATTLE_NOT_EXIST}, {"answered", DataContract::ERR_OK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DataContract::ErrorCodes answer = c.answer;
    w.server.GamePeer(0)->Answer("GetBattleRecord", [answer] {
      DataContract::BattleRecordMsg reply;
      reply.set_error(answer);
      if (answer == DataContract::ERR_OK) {
        DataContract::BattleRecord& record = *reply.mutable_record();
        record.set_name("Thief");
        // The same record number as on the robber's entry.
        record.set_id(9);
        record.set_time(1);
      }
      return reply;
    });
    ASSERT_NE(openInArena(), nullptr);
    marked.clear();
    w.hints.clear();
    // Set to 0, so the 7 found after an answer was written by this case, and a refusal is seen to
    // leave the 0 alone.
    w.global.m_nCurDungeonId = 0;
    // The counter is compared with its value before the tap, so the check does not depend on where
    // it starts.
    const int battles = w.play.m_nBattleSeq;
    ASSERT_NE(row(0), nullptr);
    socialtest::tap(w.driver, row(0)->rightButton());
    ASSERT_TRUE(w.settled());
    w.driver.frame();
    const bool ok = c.answer == DataContract::ERR_OK;
    EXPECT_EQ(screens.wasOpened(ScreenId::FightLoading), ok);
    EXPECT_EQ(marked.size(), ok ? 1u : 0u);
    EXPECT_EQ(w.play.m_nBattleSeq, battles + (ok ? 1 : 0));
    // The setting "7;9" is a list parted by a semicolon, and the fight takes its first number.
    EXPECT_EQ(w.global.m_nCurDungeonId, ok ? 7 : 0);
    EXPECT_EQ(w.hints, ok ? std::vector<int>{} : std::vector<int>{c.answer});
  }
}

}  // namespace
