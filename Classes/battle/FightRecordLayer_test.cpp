// The battle records against the loopback server on real 127.0.0.1
// sockets: the list with an empty slot that shows only its buttons, delete
// and save changing only their row after the server agreed (and nothing on
// a refusal), a replay by the row's full 64-bit id through the loading
// screen, sharing to chat, and the chat link that only a decimal id makes
// and that replays after its confirmation.
#include "FightRecordLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGamePlay.h"
#include "Dialog.h"
#include "PlayTestSupport.h"
#include "SocialService.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using playtest::PlayServer;

// The low 32 bits are 42 (0x2A), so an id cut to 32 bits on its way would show up as 42 and fail
// the comparisons.
constexpr uint64_t kDuel = 0x90000002AULL;  // beyond 32 bits

// Id 0 stands for an empty slot and also gets time 0; other ids share one fixed time.
DataContract::BattleRecord record(uint64_t id, const char* name) {
  DataContract::BattleRecord r;
  r.set_id(id);
  r.set_name(name);
  r.set_time(id == 0 ? 0 : 1700000000);
  r.mutable_content()->set_error(DataContract::ERR_OK);
  return r;
}

// Records the last chat request instead of opening a chat, so a test can compare the action and
// text.
class ChatOpening : public SocialService {
public:
  void setChatOpening(int a, const std::string& t) override {
    action = a;
    text = t;
  }
  int action = 0;
  std::string text;
};

class RecordsTest : public ::testing::Test {
protected:
  RecordsTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    // The replay test expects 9, the first number of the 6313 text, as the current dungeon id.
    w.setConfig({{6313, "9;4"}, {6314, ""}});
    w.global.configuration = [this](int id) { return w.tables.configText(id); };
    w.dictionary[2117] = "replay?";
    // Rows 0 and 2 are filled and row 1 is the empty slot; the tests below rely on this order. The
    // list is read when a request arrives, so each open() gets its state at that moment.
    list.set_error(DataContract::ERR_OK);
    *list.add_records() = record(kDuel, "Duel");
    *list.add_records() = record(0, "");
    *list.add_records() = record(7, "Bout");
    GameService* game = w.server.GamePeer(0);
    game->Answer("GetBattleRecordList", [this] { return list; });
    // Notes the requested id and echoes it in the reply. BT_RECORD marks the content, which lets
    // the replay test tell that the current battle came from this reply.
    game->Answer("GetBattleRecord", [this](const DataContract::__RPC_Game_GetBattleRecord_ARG_uint64_uuid__& a) {
      fetched.push_back(a.uuid());
      DataContract::BattleRecordMsg reply;
      reply.set_error(DataContract::ERR_OK);
      *reply.mutable_record() = record(a.uuid(), "fetched");
      reply.mutable_record()->mutable_content()->set_type(DataContract::BT_RECORD);
      return reply;
    });
    // Record 99 is attached whatever code refusal holds. The index is noted for refused calls too,
    // so indexes counts requests and not successes.
    game->Answer("SaveBattleRecord", [this](const DataContract::__RPC_Game_SaveBattleRecord_ARG_int32_index__& a) {
      DataContract::BattleRecordMsg reply;
      reply.set_error(refusal);
      *reply.mutable_record() = record(99, "Kept");
      indexes.push_back(a.index());
      return reply;
    });
    game->Answer("DeleteBattleRecord", [this](const DataContract::__RPC_Game_DeleteBattleRecord_ARG_int32_index__& a) {
      indexes.push_back(a.index());
      return refusal;
    });
    installSocialService(&chat);
  }
  // This body runs before the members are destroyed, so the global service pointer stops pointing
  // at chat while chat still exists, and the proxy goes before the network in w.
  ~RecordsTest() override {
    installSocialService(nullptr);
    w.global.m_pServerProxy.reset();
  }
  engine::Scene* running() const { return engine::Director::sharedDirector()->getRunningScene(); }
  // Each round runs a frame before asking done, so scene changes and actions advance along with
  // the sockets.
  bool pump(const std::function<bool()>& done) {
    return servertest::PumpWithServer(w.network, w.server, [&] {
      w.driver.frame();
      return done();
    });
  }
  // The list node is looked up again in each round because the layer gets it only after the
  // server's reply. A null result means it never came, which callers assert on.
  RecordListView* open() {
    w.driver.director()->replaceScene(FightRecordLayer::scene());
    w.driver.frame();
    RecordListView* view = nullptr;
    pump([&] {
      engine::Node* layer = running()->getChildByTag(FightRecordLayer::kTag);
      view = layer ? dynamic_cast<RecordListView*>(layer->getChildByTag(FightRecordLayer::kListTag)) : nullptr;
      return view != nullptr;
    });
    return view;
  }
  // The button of a row, as the list shows it.
  static engine::MenuItem* button(RecordListView* view, unsigned row, RecordListView::Button which) {
    // Only a cell the table currently shows can be found; a missing cell, menu or tag gives null.
    // The row's first Menu child is the one searched.
    engine::TableViewCell* cell = view->table()->cellAtIndex(row);
    if (!cell) return nullptr;
    for (engine::Node* child : cell->getChildren())
      if (auto* menu = dynamic_cast<engine::Menu*>(child))
        return dynamic_cast<engine::MenuItem*>(menu->getChildByTag(which));
    return nullptr;
  }
  // Counts direct label children, each comparison adding 0 or 1. A filled row gives 2 and an empty
  // slot 0.
  static int labels(engine::TableViewCell* cell) {
    int n = 0;
    for (engine::Node* child : cell->getChildren()) n += dynamic_cast<engine::LabelTTF*>(child) != nullptr;
    return n;
  }

  PlayServer w;
  ChatOpening chat;
  DataContract::BattleRecordListMsg list;
  DataContract::ErrorCodes refusal = DataContract::ERR_OK;
  std::vector<uint64_t> fetched;
  std::vector<int> indexes;
};

TEST_F(RecordsTest, TheListShowsEachRowAndAnEmptySlotOnlyItsButtons) {
  RecordListView* view = open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(w.global.m_nScreenId, FightRecordLayer::kScreenId);
  EXPECT_EQ(view->numberOfCellsInTableView(view->table()), 3u);
  for (unsigned row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    for (auto which : {RecordListView::kDeleteButton, RecordListView::kChatButton, RecordListView::kSaveButton,
                       RecordListView::kPlayButton})
      EXPECT_NE(button(view, row, which), nullptr);
    EXPECT_EQ(labels(view->table()->cellAtIndex(row)), row == 1 ? 0 : 2);
  }
  // An empty slot's play button asks for record 0.
  button(view, 1, RecordListView::kPlayButton)->activate();
  // The request travels over a socket, so the id is seen only some frames after the tap.
  ASSERT_TRUE(pump([&] { return !fetched.empty(); }));
  EXPECT_EQ(fetched, (std::vector<uint64_t>{0}));
}

TEST_F(RecordsTest, SaveAndDeleteChangeOnlyTheirRowAfterTheServerAgreed) {
  RecordListView* view = open();
  ASSERT_NE(view, nullptr);
  refusal = DataContract::ERR_CHAR_NOT_EXIST;
  // Cleared before each tap, so that the wait ends on the reply to this tap and not on an earlier
  // one such as the list's.
  w.replies.clear();
  button(view, 0, RecordListView::kDeleteButton)->activate();
  ASSERT_TRUE(pump([&] { return !w.replies.empty(); }));
  EXPECT_EQ(view->records().records(0).id(), kDuel);
  EXPECT_EQ(w.hints, (std::vector<int>{DataContract::ERR_CHAR_NOT_EXIST}));

  refusal = DataContract::ERR_OK;
  w.replies.clear();
  button(view, 0, RecordListView::kDeleteButton)->activate();
  ASSERT_TRUE(pump([&] { return !w.replies.empty(); }));
  EXPECT_EQ(view->records().records(0).id(), 0u);
  EXPECT_EQ(view->records().records_size(), 3);  // the row stays, empty
  EXPECT_EQ(labels(view->table()->cellAtIndex(0)), 0);

  w.replies.clear();
  // Row 1 was empty from the start; the save puts the reply's record 99 there while row 2 keeps id
  // 7.
  button(view, 1, RecordListView::kSaveButton)->activate();
  ASSERT_TRUE(pump([&] { return !w.replies.empty(); }));
  EXPECT_EQ(view->records().records(1).id(), 99u);
  EXPECT_EQ(view->records().records(2).id(), 7u);
  // The refused delete, the accepted delete and the save each sent their row's index.
  EXPECT_EQ(indexes, (std::vector<int>{0, 0, 1}));
}

TEST_F(RecordsTest, AReplayPlaysTheFetchedRecordAndSharingFillsTheChat) {
  RecordListView* view = open();
  ASSERT_NE(view, nullptr);
  const int before = w.play.m_nBattleSeq;
  // Cleared after open(), so the first entry is the screen the replay asked for.
  screenCalls().clear();
  button(view, 0, RecordListView::kPlayButton)->activate();
  ASSERT_TRUE(pump([&] { return w.play.m_nBattleSeq == before + 1; }));
  EXPECT_EQ(fetched, (std::vector<uint64_t>{kDuel}));
  EXPECT_EQ(w.play.m_currentBattle.type(), DataContract::BT_RECORD);
  EXPECT_EQ(w.global.m_nCurDungeonId, 9);
  EXPECT_EQ(screenCalls().front(), "FightLoadingLayer::scene");

  // Opened anew after the replay, so row 2 comes from a fresh list reply.
  view = open();
  ASSERT_NE(view, nullptr);
  screenCalls().clear();
  button(view, 2, RecordListView::kChatButton)->activate();
  EXPECT_EQ(chat.action, 1);
  // The share text is built from row 2's name and id, Bout and 7, in the name:id form that the
  // chat link parses.
  EXPECT_EQ(chat.text, "%%{vBout:7}");
  EXPECT_EQ(screenCalls(), (std::vector<std::string>{"GameMainLayer::scene"}));
}

TEST_F(RecordsTest, AChatLinkNeedsADecimalIdAndReplaysAfterItsConfirmation) {
  // No colon here, and a letter after the digits in the next case; both must give null rather than
  // a link to record 42.
  EXPECT_EQ(FightVideoNode::create("Duel", engine::FontDefinition()), nullptr);
  EXPECT_EQ(FightVideoNode::create("Duel:42x", engine::FontDefinition()), nullptr);
  FightVideoNode* link = FightVideoNode::create("Duel:" + std::to_string(kDuel), engine::FontDefinition());
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->getRecordId(), static_cast<int64_t>(kDuel));
  running()->addChild(link);
  link->onClick(nullptr);
  Dialog* dialog = nullptr;
  // The confirmation is added to the running scene, so it is found by type among the scene's
  // children.
  for (engine::Node* child : running()->getChildren())
    if (auto* d = dynamic_cast<Dialog*>(child)) dialog = d;
  ASSERT_NE(dialog, nullptr);
  dialog->onBtnConfirm(nullptr);
  ASSERT_TRUE(pump([&] { return !fetched.empty(); }));
  EXPECT_EQ(fetched, (std::vector<uint64_t>{kDuel}));
}

}  // namespace
