/*
 * Tests how chat lines are parsed, filed, capped, sorted and released. The fixture supplies a
 * player named "me", a ChatRecords whose sounds are collected instead of played, and records on
 * which the test holds exactly one reference. That known starting count lets the tests check list
 * ownership through retainCount(). State that outlives a test, such as the cell builder and the
 * installed hub service, is put back afterwards.
 */
#include "ChatRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "HubService.h"
#include "InstalledService.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace {

// Sets up the player and the collecting sound hook. TearDown empties the lists before it drops the
// test's own references, so those are the last ones on each record.
class ChatRecordTest : public ::testing::Test {
protected:
  ChatRecordTest() {
    auto* hero = world.play.m_userInfo.mutable_heroinfo();
    hero->set_id(1);
    hero->set_name("me");
    book.playSound = [this](int n) { sounds.push_back(n); };
  }
  // The builder is shared by the whole process, so one left installed would build cells in later
  // tests.
  ~ChatRecordTest() override { ChatRecordUnit::setCellBuilder(nullptr); }

  // A retained record (the pool's reference handed over to the test).
  ChatRecordUnit* line(long long time, const std::string& from, const std::string& to, const std::string& text,
                       bool worldLine) {
    ChatRecordUnit* r = ChatRecordUnit::create(time, from, to, text, worldLine);
    // Retaining before the pool is cleared keeps the record alive, and clearing drops the pool's
    // reference, which leaves a count of 1.
    r->retain();
    engine::AutoreleasePool::clear();
    owned.push_back(r);
    return r;
  }
  void TearDown() override {
    book.m_worldChat.clear();
    book.m_personalChat.clear();
    book.m_consortChat.clear();
    book.m_pendingChat.clear();
    for (auto* r : owned) r->release();
  }
  void addSpouse(uint64_t id, const std::string& name) {
    // The spouse is found in two steps, the hero's partner id and then the friend with that id, so
    // both must be set.
    world.play.m_userInfo.mutable_heroinfo()->set_partner(id);
    auto* info = world.play.m_friends.add_info()->mutable_info()->mutable_heroinfo();
    info->set_id(id);
    info->set_name(name);
  }
  static std::vector<std::string> texts(const ChatRecordList& list) {
    std::vector<std::string> out;
    for (auto* r : list) out.push_back(r->m_strContent);
    return out;
  }

  // Declared first, so the driver is built before the other members and destroyed after them.
  engine::TestDriver driver;
  coretest::CoreWorld world;
  ChatRecords book;
  std::vector<int> sounds;
  std::vector<ChatRecordUnit*> owned;
};

TEST_F(ChatRecordTest, PrivateLinesAreFiledByBlacklistFriendListAndSpouse) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    bool blacklisted;
    bool friendListLoaded;
    const char* spouse;  // null: no spouse
    // Expected list sizes. They also give the expected reference count: a line from the spouse is
    // in three lists, so 1 + 1 + 1 + 1 + 0 = 4.
    size_t world, personal, consort, pending;
    bool sound, unreadPrivate, unreadConsort;
  };
  const Case cases[] = {
      {"blacklisted sender", "foe", "me", true, true, "wife", 0, 0, 0, 0, false, false, false},
      {"friend list not yet known", "bob", "me", false, false, "wife", 1, 1, 0, 1, true, false, false},
      {"no spouse", "bob", "me", false, true, nullptr, 1, 1, 0, 0, true, false, false},
      {"from someone else while married", "bob", "me", false, true, "wife", 1, 1, 0, 0, true, true, false},
      {"from the spouse", "wife", "me", false, true, "wife", 1, 1, 1, 0, true, false, true},
      {"to the spouse, sent by the player", "me", "wife", false, true, "wife", 1, 1, 1, 0, true, false, false},
      {"to someone else, sent by the player", "me", "bob", false, true, "wife", 1, 1, 0, 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new book for each case starts with empty lists and both unread flags down.
    ChatRecords b;
    sounds.clear();
    b.playSound = [this](int n) { sounds.push_back(n); };
    // Any non-zero value refuses the line; 7 shows that the test's own result is handed back
    // unchanged.
    b.blacklist = [&](const std::string& n) { return c.blacklisted && n == c.from ? 7 : 0; };
    // Replaces the whole game state, so the partner and friends of the previous case do not carry
    // over.
    world.play = CGamePlay();
    world.play.m_userInfo.mutable_heroinfo()->set_name("me");
    world.play.m_bFriendListLoaded = c.friendListLoaded;
    if (c.spouse) addSpouse(42, c.spouse);
    ChatRecordUnit* r = line(100, c.from, c.to, "hi", false);
    EXPECT_EQ(b.addToChatRecordPersonal(r, r->m_llTime), c.blacklisted ? 7 : 0);
    EXPECT_EQ(b.m_worldChat.size(), c.world);
    EXPECT_EQ(b.m_personalChat.size(), c.personal);
    EXPECT_EQ(b.m_consortChat.size(), c.consort);
    EXPECT_EQ(b.m_pendingChat.size(), c.pending);
    // The sound is expected for the player's own lines as well, and a refused line must leave the
    // list empty.
    EXPECT_EQ(sounds, c.sound ? std::vector<int>{8} : std::vector<int>{});
    EXPECT_EQ(b.m_bUnreadPrivate, c.unreadPrivate);
    EXPECT_EQ(b.m_bUnreadConsort, c.unreadConsort);
    // One reference per list and the test's own.
    EXPECT_EQ(r->retainCount(), 1 + c.world + c.personal + c.consort + c.pending);
    b.m_worldChat.clear();
    b.m_personalChat.clear();
    b.m_consortChat.clear();
    b.m_pendingChat.clear();
  }
}

TEST_F(ChatRecordTest, ListsKeepAtMost101AndReleaseTheOldest) {
  ChatRecordUnit* oldest = line(1, "a", "", "0", true);
  ChatRecordUnit* second = line(2, "a", "", "1", true);
  book.addToChatRecordWorld(oldest);
  book.addToChatRecordWorld(second);
  // Adds 99 lines with times 3 to 101, which with the two above fills the list to exactly 101
  // without dropping one.
  for (int i = 2; i < 101; ++i) book.addToChatRecordWorld(line(1 + i, "a", "", std::to_string(i), true));
  EXPECT_EQ(book.m_worldChat.size(), 101u);
  EXPECT_EQ(oldest->retainCount(), 2u);

  // The line that overflows the list: the front record goes first, then this one is appended and
  // its time of 500 keeps it last.
  book.addToChatRecordWorld(line(500, "a", "", "101", true));
  EXPECT_EQ(book.m_worldChat.size(), 101u);
  EXPECT_EQ(oldest->retainCount(), 1u);  // only the test's reference is left
  EXPECT_EQ(book.m_worldChat.at(0), second);
  EXPECT_EQ(book.m_worldChat.at(100)->m_strContent, "101");

  // The parked list has the same cap.
  for (int i = 0; i < 150; ++i) book.waitChatRecordConsort(second);
  // Lists do not filter duplicates: the same record was added 150 times and holds one entry, and
  // one reference, for each place left.
  EXPECT_EQ(book.m_pendingChat.size(), 101u);
}

TEST_F(ChatRecordTest, WorldListIsSortedByTimeAndStable) {
  book.addToChatRecordWorld(line(20, "a", "", "late", true));
  book.addToChatRecordWorld(line(10, "a", "", "early", true));
  book.addToChatRecordWorld(line(20, "a", "", "late again", true));
  book.addToChatRecordWorld(line(10, "a", "", "early again", true));
  // Both lines of time 10 come before both of time 20, and within each pair the one added first
  // stays first.
  EXPECT_EQ(texts(book.m_worldChat), (std::vector<std::string>{"early", "early again", "late", "late again"}));

  // Until here no blacklist was set, which lets everyone through.
  book.blacklist = [](const std::string& n) { return n == "foe" ? 1 : 0; };
  EXPECT_EQ(book.addToChatRecordWorld(line(5, "foe", "", "spam", true)), 1);
  EXPECT_EQ(book.m_worldChat.size(), 4u);
}

TEST_F(ChatRecordTest, ClearRangesAndLogoutClearKeepParkedLines) {
  for (int i = 0; i < 5; ++i) book.addToChatRecordWorld(line(i, "a", "", std::to_string(i), true));
  // Removes the records at index 1 and 2, which are "1" and "2".
  book.m_worldChat.clear(1, 2);
  EXPECT_EQ(texts(book.m_worldChat), (std::vector<std::string>{"0", "3", "4"}));
  book.m_worldChat.clear(2, 10);  // clipped to the list
  // A negative start and a start past the end both leave the list as it is.
  book.m_worldChat.clear(-1, 1);
  book.m_worldChat.clear(7, 1);
  EXPECT_EQ(texts(book.m_worldChat), (std::vector<std::string>{"0", "3"}));

  ChatRecordUnit* parked = line(9, "bob", "me", "wait", false);
  book.addToChatRecordPersonal(parked, parked->m_llTime);  // friend list unknown: parked
  // The parked line was also in the world and personal lists. Clearing those must not touch the
  // pending one.
  book.clearChatRecord();
  EXPECT_TRUE(book.m_worldChat.empty());
  EXPECT_TRUE(book.m_personalChat.empty());
  EXPECT_EQ(book.m_pendingChat.size(), 1u);
}

TEST_F(ChatRecordTest, RecordKeepsItsFieldsAndText) {
  // Must be installed before the record is created, because init is the only place that asks for a
  // cell.
  ChatRecordUnit::setCellBuilder([](ChatRecordUnit*) { return engine::Node::create(); });
  // The text is stored as received, printf conversions included.
  ChatRecordUnit* r = line(1700000000, "bob", "me", "%s%n %d 100%", false);
  EXPECT_EQ(r->m_strContent, "%s%n %d 100%");
  EXPECT_EQ(r->m_llTime, 1700000000);
  EXPECT_EQ(r->m_strFrom, "bob");
  EXPECT_EQ(r->m_strTo, "me");
  EXPECT_FALSE(r->m_bWorld);
  // 1700000000 leaves 80000 seconds after whole days, which is 22 hours, 13 minutes and 20
  // seconds.
  EXPECT_EQ(r->m_strTime, "22:13:20");  // the driver's clock: local time is UTC
  ASSERT_NE(r->m_pCell, nullptr);
  // The pool's reference to the cell went when line() cleared the pool, so the record's own is the
  // one left.
  EXPECT_EQ(r->m_pCell->retainCount(), 1u);
}

TEST_F(ChatRecordTest, PrefixesSplitIntoVipGameMasterAndText) {
  struct Case {
    const char* content;
    int vip;
    bool gm;
    const char* shown;
  };
  // The marks count only at the front and in the order VIP, GM. With GM first, the VIP mark stays
  // in the text and the level is 0. Level 13 and a mark without its closing brace are plain text.
  const Case cases[] = {
      {"hello", 0, false, "hello"},
      {"{#VIP3}{#GM}hello", 3, true, "hello"},
      {"{#GM}{#VIP3}hello", 0, true, "{#VIP3}hello"},
      {"{#VIP12}hi", 12, false, "hi"},
      {"{#VIP0}{#GM}", 0, true, ""},
      {"{#VIP13}hi", 0, false, "{#VIP13}hi"},
      {"{#VIP1", 0, false, "{#VIP1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    int vip = -1;
    // Starts as the opposite of the expected value, so a parse that never writes the flag fails
    // the case.
    bool gm = !c.gm;
    std::string shown = "unchanged";
    line(0, "a", "", c.content, true)->parseVIPGMandContent(vip, shown, gm);
    EXPECT_EQ(vip, c.vip);
    EXPECT_EQ(gm, c.gm);
    EXPECT_EQ(shown, c.shown);
  }
  int vip = -1;
  bool gm = true;
  std::string shown = "unchanged";
  // Empty content returns before any output is written, so all three keep their starting values.
  line(0, "a", "", "", true)->parseVIPGMandContent(vip, shown, gm);
  EXPECT_EQ(vip, -1);
  EXPECT_TRUE(gm);
  EXPECT_EQ(shown, "unchanged");
}

// The hub's unread mark is the hub's to show: the core asks its service,
// only for another's line.
TEST_F(ChatRecordTest, UnreadLineShowsTheHubMarkOnlyForOthersLines) {
  // Counts the requests for the mark instead of showing one.
  struct Hub : HubService {
    void showUnreadChatMark() override { ++shown; }
    int shown = 0;
  } hub;
  // install() hands back the previous service, which is restored at the end because this hub lives
  // on the test's stack.
  HubService* before = InstalledService<HubService>::install(&hub);
  book.ReceiveNewRecord(2, true);  // the player's own line
  EXPECT_EQ(hub.shown, 0);
  book.ReceiveNewRecord(1, false);
  EXPECT_TRUE(book.m_bUnreadPrivate);
  EXPECT_EQ(hub.shown, 1);
  InstalledService<HubService>::install(before);
}

}  // namespace
