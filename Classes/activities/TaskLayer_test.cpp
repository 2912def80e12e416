// The task screen against the loopback server: the daily panel's level
// gate, a hand-in that pays the award and empties the list on the day's
// last task (and pays it when its reply comes after the screen left), and
// the box pop-up's take button and exchange; a row under a finger (its
// button hands in, a touch beside it leaves the row as it is) and the row's
// texts clear of its reward icons.
#include "TaskLayer.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"
#include "CCProgerssBar.h"
#include "DailyTaskLayer.h"
#include "ObjectRules.h"
#include "ScreenCheck.h"
#include "views/TableView.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

DataContract::TaskInfo task(uint32_t id, uint32_t count, uint32_t max, uint32_t award, uint32_t gold) {
  DataContract::TaskInfo t;
  t.set_taskid(id);
  t.set_award(award);
  t.set_tasktype(102);
  t.set_objectid(0);
  t.set_count(count);
  t.set_maxcount(max);
  t.set_star(0);
  t.set_goldnum(gold);
  return t;
}

DataContract::TaskListMsg taskReply(std::vector<DataContract::TaskInfo> tasks, uint32_t done, uint32_t max) {
  DataContract::TaskListMsg reply;
  reply.set_error(DataContract::ERR_OK);
  for (const auto& t : tasks) *reply.add_tasks() = t;
  reply.set_completedtasks(done);
  reply.set_maxtaskcount(max);
  reply.set_refreshprice(10);
  return reply;
}

class TaskScreenTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  TaskScreenTest() {
    setConfig({{4026, "10"}});
    play.m_userInfo.mutable_heroinfo()->set_level(10);
    heroAttr(DataContract::Gold, 100);
    dictionary[14001] = "held %d";
    std::vector<acttest::Row> boxes;
    for (int id : {203, 204, 205}) boxes.push_back({{0, std::to_string(id)}, {5, "G1001:x:2"}, {12, "9"}, {13, "30"}});
    tables.exchanges = acttest::LoadRows<tables::ExchangeTable>(boxes);
    game().Answer("GetTodayQuonTask", [this] {
      ++taskQueries;
      return today;
    });
    game().Answer("ExchangeList", [this] {
      DataContract::ExchangeItemListMsg reply;
      reply.set_error(DataContract::ERR_OK);
      for (int id : {203, 204, 205, 999}) {
        auto* e = reply.add_itemlist();
        e->set_id(id);
        e->set_dayhasbuynum(id == 204 ? 1 : 0);
        e->set_totalhasbuynum(0);
      }
      return reply;
    });
  }
  ~TaskScreenTest() override { play.m_tasks.clear(); }

  TaskLayer* open() {
    engine::Scene* scene = TaskLayer::scene();
    driver.director()->replaceScene(scene);
    driver.frame();
    return dynamic_cast<TaskLayer*>(scene->getChildByTag(TaskLayer::kTag));
  }

  DataContract::TaskListMsg today = taskReply({task(1, 3, 3, 5, 40), task(2, 0, 3, 5, 40)}, 3, 5);
  int taskQueries = 0;
  int handIns = 0;
};

TEST_F(TaskScreenTest, ThePanelAsksTheTasksFromTheOpeningLevelOnly) {
  for (int level : {9, 10}) {
    play.m_userInfo.mutable_heroinfo()->set_level(static_cast<uint32_t>(level));
    taskQueries = 0;
    TaskLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TaskLayer::sharedInstance(), screen);
    ASSERT_TRUE(settled());
    EXPECT_EQ(taskQueries, level == 10 ? 1 : 0) << level;
    DailyTaskLayer* daily = screen->dailyPanel();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->listView() != nullptr, level == 10) << "an empty panel below the level";
  }
  EXPECT_EQ(play.m_tasks.size(), 2u);
  EXPECT_EQ(TaskLayer::sharedInstance()->dailyPanel()->maxTaskCount(), 5u);
}

TEST_F(TaskScreenTest, HandingInTheLastTaskPaysTheAwardAndEmptiesTheList) {
  TaskLayer* screen = open();
  ASSERT_TRUE(settled());
  DailyTaskLayer* daily = screen->dailyPanel();
  ASSERT_TRUE(daily && daily->listView());
  const int held = getItemCount(9);
  // The done task sorts first; the reply says one task is left of five.
  daily->listView()->applyComplete(play.m_tasks[0], taskReply({task(2, 0, 3, 5, 40)}, 4, 5));
  EXPECT_EQ(getItemCount(9), held + 5);
  EXPECT_FLOAT_EQ(heroValue(DataContract::Gold), 140);
  EXPECT_EQ(play.m_tasks.size(), 1u);
  EXPECT_EQ(daily->completedCount(), 4u);
  EXPECT_EQ(std::string(daily->countLabel()->getString()), "held " + std::to_string(held + 5));

  daily->listView()->applyComplete(play.m_tasks[0], taskReply({task(3, 0, 3, 5, 40)}, 5, 5));
  EXPECT_TRUE(play.m_tasks.empty()) << "the day is done: the reply's tasks are not listed";
  EXPECT_EQ(daily->completedCount(), 5u);
}

TEST_F(TaskScreenTest, ARowKeepsItsTaskUnderAFingerAndItsButtonHandsIn) {
  global.m_pTaskTable = acttest::LoadRows<tables::TaskTable>(
      {{{0, "1"},
        {1, "Clear three stages"},
        {2, "Win three story fights on any difficulty"},
        {16, "CommonRes/gold.png"}},
       {{0, "2"}, {1, "Feed a pet"}, {2, "Feed any pet once"}, {16, "CommonRes/gold.png"}}});
  game().Answer("CompleteTask", [this] {
    ++handIns;
    return taskReply({task(2, 0, 3, 5, 40)}, 4, 5);
  });
  TaskLayer* screen = open();
  ASSERT_TRUE(settled());
  TaskListView* list = screen->dailyPanel()->listView();
  ASSERT_NE(list, nullptr);
  // What a row shows lies apart: the texts are neither under the rewards
  // nor under the button, for a short description (row 1) and a long one.
  for (unsigned index : {1u, 0u}) {
    engine::TableViewCell* cell = list->table()->cellAtIndex(index);
    ASSERT_TRUE(onWindow(cell)) << index;
    auto* drawn = dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100));
    ASSERT_NE(drawn, nullptr);
    std::vector<const engine::Node*> parts;
    std::vector<std::string> names;
    for (const char* name :
         {"taskName", "taskDes", "multiplier1", "multiplier1Count", "multiplier2", "multiplier2Count", "item"}) {
      parts.push_back(drawn->findControl(name));
      names.push_back(name);
    }
    EXPECT_EQ(checkApart(parts, names), std::vector<std::string>{}) << index;
  }
  engine::TableViewCell* row = list->table()->cellAtIndex(0);
  auto* node = dynamic_cast<ConfigurableNode*>(row->getChildByTag(100));
  ASSERT_NE(node, nullptr);

  ASSERT_TRUE(tapOn(node->findControl("taskDes")));  // beside the button
  ASSERT_EQ(row->getChildByTag(100), node) << "the row keeps its own node";
  EXPECT_EQ(std::string(node->findControl<engine::LabelTTF>("taskName")->getString()), "Clear three stages");
  ASSERT_TRUE(tapOn(node->findControl("item")));
  ASSERT_TRUE(settled());
  EXPECT_EQ(handIns, 1) << "the done task's button hands it in";
}

TEST_F(TaskScreenTest, AHandInAnsweredAfterThePlayerLeftStillPaysTheAward) {
  game().Answer("CompleteTask", [this] { return taskReply({task(2, 0, 3, 5, 40)}, 4, 5); });
  TaskLayer* screen = open();
  ASSERT_TRUE(settled());
  DailyTaskLayer* daily = screen->dailyPanel();
  ASSERT_TRUE(daily && daily->listView());
  const int held = getItemCount(9);
  engine::Node* button = engine::Node::create();
  button->setTag(0);  // the done task's row
  daily->listView()->onMenuComplete(button);
  driver.director()->replaceScene(engine::Scene::create());
  driver.frame();
  ASSERT_EQ(TaskLayer::sharedInstance(), nullptr) << "the screen is gone before the reply";
  ASSERT_TRUE(settled());
  EXPECT_EQ(getItemCount(9), held + 5);
  EXPECT_FLOAT_EQ(heroValue(DataContract::Gold), 140);
  ASSERT_EQ(play.m_tasks.size(), 1u);
  EXPECT_EQ(play.m_tasks[0].taskid(), 2u);
}

TEST_F(TaskScreenTest, ABoxTakenTodayCannotBeTakenAndATakenBoxOpens) {
  bagItem(9, 100);
  TaskLayer* screen = open();
  ASSERT_TRUE(settled());
  EXPECT_EQ(screen->boxStates().itemlist_size(), 4) << "the unknown exchange id is kept, not drawn";
  EXPECT_FLOAT_EQ(screen->progressBar()->getPercent(), 1.0f);

  auto popup = [&](int exchangeId) {
    auto* box = engine::Node::create();
    box->setTag(exchangeId);
    screen->tryTakeAward(box);
    driver.frame();
    auto layers = onScene<TaskPrizeLayer>();
    return layers.empty() ? nullptr : layers.back();
  };
  TaskPrizeLayer* taken = popup(204);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->contents(), (std::vector<std::pair<int, int>>{{1001, 2}}));
  EXPECT_FALSE(taken->layout()->findControl<engine::MenuItem>("getBtn")->isEnabled())
      << "taken today, though 100 are held";
  taken->closeTakeAward(nullptr);

  std::vector<int> exchanged;
  game().Answer("ExchangeItem", [&](const DataContract::__RPC_Game_ExchangeItem_ARG_int32_id_int32_excgType__& a) {
    exchanged.push_back(a.id());
    DataContract::ItemRecievedMsg reply;
    reply.set_error(DataContract::ERR_OK);
    auto* item = reply.add_items();
    item->set_objectid(1001);
    item->set_count(2);
    auto* none = reply.add_items();
    none->set_objectid(-1);
    none->set_count(0);
    return reply;
  });
  TaskPrizeLayer* open203 = popup(203);
  engine::MenuItem* take = open203->layout()->findControl<engine::MenuItem>("getBtn");
  ASSERT_TRUE(take->isEnabled());
  replies.clear();
  open203->takeAward(take);
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(exchanged, std::vector<int>{203});
  EXPECT_FALSE(take->isEnabled());
  EXPECT_EQ(getItemCount(1001), 2);
  EXPECT_EQ(screen->boxStates().itemlist(0).dayhasbuynum(), 1u);
}

// Every label's text under `node`.
void labelTexts(const engine::Node* node, std::vector<std::string>& out) {
  if (auto* label = dynamic_cast<const engine::LabelTTF*>(node)) out.push_back(label->getString());
  for (const engine::Node* child : node->getChildren()) labelTexts(child, out);
}

// The row's progress shows the server's 32-bit counters as they are: an
// unbounded maximum is not "-1".
TEST_F(TaskScreenTest, ARowShowsItsCountersInTheirOwnWidth) {
  dictionary[7152] = "%d/%d";
  dictionary[7153] = "done %d/%d";
  const uint32_t top = UINT32_MAX;
  today = taskReply({task(1, 0, top, 5, 40), task(2, top, top, 5, 40), task(3, 7, 3, 5, 40)}, 0, top);
  TaskLayer* screen = open();
  ASSERT_TRUE(settled());
  TaskListView* list = screen->dailyPanel()->listView();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(screen->dailyPanel()->maxTaskCount(), top);
  std::vector<std::string> texts;
  for (unsigned index : {0u, 1u, 2u})
    if (engine::TableViewCell* cell = list->table()->cellAtIndex(index)) labelTexts(cell, texts);
  auto shows = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
  EXPECT_TRUE(shows("0/4294967295"));
  EXPECT_TRUE(shows("done 4294967295/4294967295"));
  EXPECT_TRUE(shows("done 3/3")) << "a count past its maximum shows the maximum";
  for (const std::string& text : texts) EXPECT_EQ(text.find("-1"), std::string::npos) << text;
}

// The hand-in reply, whole: the award into object 9 (and the medal counter
// once it is known), the gold, the banner pair, the task off the list, the
// completed count up by one, the list refilled from the reply unless the day
// is done, the panel's counts from the reply; a pet task's reply replaces
// the cached pets, any other task's leaves them; a refused hand-in changes
// nothing.
TEST_F(TaskScreenTest, AHandInReplyBooksItsWholeEffect) {
  const struct {
    const char* name;
    uint32_t type;
    bool withPets;
    int medal;  // the counter before; -1 not known yet
    uint32_t doneAfter;
    DataContract::ErrorCodes error;
    bool petsReplaced;
    size_t listed;  // tasks listed after
  } cases[] = {
      {"a pet task with pets", 0, true, 4, 4, DataContract::ERR_OK, true, 1},
      {"a pet task without pets", 0, false, -1, 4, DataContract::ERR_OK, false, 1},
      {"another task with pets", 102, true, 4, 4, DataContract::ERR_OK, false, 1},
      {"the day's last task", 102, false, 4, 5, DataContract::ERR_OK, false, 0},
      {"refused", 0, true, 4, 4, DataContract::ERR_AWARD_HAS_TAKEN, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A pet task's count is recounted from the pets held (none of its kind
    // here): a maximum of 0 keeps it done.
    DataContract::TaskInfo handed = c.type == 0 ? task(1, 0, 0, 5, 40) : task(1, 3, 3, 5, 40);
    handed.set_tasktype(c.type);
    today = taskReply({handed, task(2, 0, 3, 5, 40)}, 3, 5);
    DataContract::TaskListMsg after = taskReply({task(2, 0, 3, 5, 40)}, c.doneAfter, 5);
    after.set_error(c.error);
    if (c.withPets) {
      after.mutable_pets()->set_error(0);
      after.mutable_pets()->mutable_info()->add_currentpets(777);
    }
    game().Answer("CompleteTask", [&after] { return after; });
    play.m_nTaskMedal = c.medal;
    global.m_allPets.Clear();
    hints.clear();
    TaskLayer* screen = open();
    ASSERT_TRUE(settled());
    DailyTaskLayer* daily = screen->dailyPanel();
    ASSERT_TRUE(daily && daily->listView());
    ASSERT_EQ(play.m_tasks.size(), 2u);
    ASSERT_EQ(play.m_tasks[0].taskid(), 1u) << "the done task sorts first";
    const int held = getItemCount(9);
    const float gold = heroValue(DataContract::Gold);
    engine::TableViewCell* row = daily->listView()->table()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(tapOn(dynamic_cast<ConfigurableNode*>(row->getChildByTag(100))->findControl("item")));
    ASSERT_TRUE(settled());
    const bool ok = c.error == DataContract::ERR_OK;
    EXPECT_EQ(getItemCount(9) - held, ok ? 5 : 0);
    EXPECT_EQ(play.m_nTaskMedal, c.medal == -1 || !ok ? c.medal : c.medal + 5);
    EXPECT_FLOAT_EQ(heroValue(DataContract::Gold) - gold, ok ? 40 : 0);
    EXPECT_EQ(global.m_allPets.currentpets_size() == 1, c.petsReplaced);
    EXPECT_EQ(play.m_tasks.size(), c.listed);
    EXPECT_EQ(daily->completedCount(), ok ? c.doneAfter : 3u);
    EXPECT_EQ(hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    driver.director()->replaceScene(engine::Scene::create());
    driver.frame();
  }
}

// The box exchange reply, whole: the take button off, each received object
// by its kind (below 50000 into the bag, from 50000 the pet cache marked
// stale, -1 nothing), the box's counts up by one and the box drawn opened;
// a refused exchange only says why.
TEST_F(TaskScreenTest, ABoxExchangeReplyGrantsByKindAndOpensTheBox) {
  const struct {
    int object;
    DataContract::ErrorCodes error;
    int bagDelta;
    bool petsStale;
  } cases[] = {
      {1001, DataContract::ERR_OK, 2, false},
      {49999, DataContract::ERR_OK, 2, false},
      {50000, DataContract::ERR_OK, 0, true},
      {-1, DataContract::ERR_OK, 0, false},
      {1001, DataContract::ERR_AWARD_HAS_TAKEN, 0, false},
  };
  bagItem(9, 100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    game().Answer("ExchangeItem", [&c] {
      DataContract::ItemRecievedMsg reply;
      reply.set_error(c.error);
      auto* item = reply.add_items();
      item->set_objectid(c.object);
      item->set_count(2);
      return reply;
    });
    hints.clear();
    TaskLayer* screen = open();
    ASSERT_TRUE(settled());
    auto* box = engine::Node::create();
    box->setTag(203);
    screen->tryTakeAward(box);
    driver.frame();
    auto popups = onScene<TaskPrizeLayer>();
    ASSERT_FALSE(popups.empty());
    engine::MenuItem* take = popups.back()->layout()->findControl<engine::MenuItem>("getBtn");
    ASSERT_TRUE(take->isEnabled());
    const int held = c.object > 0 ? getItemCount(c.object) : 0;
    global.m_state.netMask = 0;
    ASSERT_TRUE(tapOn(take));
    ASSERT_TRUE(settled());
    const bool ok = c.error == DataContract::ERR_OK;
    EXPECT_EQ(take->isEnabled(), !ok);
    if (c.object > 0) {
      EXPECT_EQ(getItemCount(c.object) - held, c.bagDelta);
    }
    EXPECT_EQ(global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO), c.petsStale);
    EXPECT_EQ(screen->boxStates().itemlist(0).dayhasbuynum(), ok ? 1u : 0u);
    EXPECT_EQ(screen->boxStates().itemlist(0).totalhasbuynum(), ok ? 1u : 0u);
    EXPECT_EQ(hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    driver.director()->replaceScene(engine::Scene::create());
    driver.frame();
  }
}

// The day's task reply, in and out: the counts kept, the tasks listed (done
// first, in reply order otherwise) or none once the day is done, the award
// count shown; a refused reply says why and leaves the list and the counts.
TEST_F(TaskScreenTest, TheDaysTaskReplyKeepsItsCountsAndListsTheTasksDoneFirst) {
  bagItem(9, 7);
  DataContract::TaskListMsg refused = taskReply({task(5, 0, 3, 5, 40)}, 1, 5);
  refused.set_error(DataContract::ERR_INVALID_MESSAGE);
  const struct {
    const char* name;
    DataContract::TaskListMsg reply;
    std::vector<uint32_t> listed;
    uint32_t completed, max, price;
    bool panel;
  } cases[] = {
      {"tasks left",
       taskReply({task(1, 0, 3, 5, 40), task(2, 3, 3, 5, 40), task(3, 5, 4, 5, 40)}, 2, 5),
       {2, 3, 1},
       2,
       5,
       10,
       true},
      {"one short of the day", taskReply({task(4, 0, 3, 5, 40)}, 4, 5), {4}, 4, 5, 10, true},
      {"the day done", taskReply({task(4, 3, 3, 5, 40)}, 5, 5), {}, 5, 5, 10, true},
      {"refused", refused, {99}, 0, 0, 0, false},
  };
  std::vector<uint32_t> asked;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game().Answer("GetTodayQuonTask",
                  [&asked, reply = c.reply](const DataContract::__RPC_Game_GetTodayQuonTask_ARG_uint32_err__& a) {
                    asked.push_back(a.err());
                    return reply;
                  });
    play.m_tasks = {task(99, 0, 1, 1, 1)};
    hints.clear();
    asked.clear();
    TaskLayer* screen = open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(asked, std::vector<uint32_t>{0xFFFFFFFFu});
    std::vector<uint32_t> listed;
    for (const auto& t : play.m_tasks) listed.push_back(t.taskid());
    EXPECT_EQ(listed, c.listed);
    DailyTaskLayer* daily = screen->dailyPanel();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->completedCount(), c.completed);
    EXPECT_EQ(daily->maxTaskCount(), c.max);
    EXPECT_EQ(daily->refreshPrice(), c.price);
    EXPECT_EQ(daily->listView() != nullptr, c.panel);
    EXPECT_EQ(daily->getChildByTag(DailyTaskLayer::kDoneMarkTag) != nullptr, c.panel);
    ASSERT_EQ(daily->countLabel() != nullptr, c.panel);
    if (c.panel) {
      EXPECT_EQ(std::string(daily->countLabel()->getString()), "held 7");
    }
    EXPECT_EQ(hints, c.panel ? std::vector<int>{} : std::vector<int>{DataContract::ERR_INVALID_MESSAGE});
  }
}

}  // namespace
