// The task screen's rules: box looks and the take button, the award bar
// (a price of 0 gives an empty bar), the box contents and the day's list.
#include "TaskRules.h"

#include <gtest/gtest.h>

namespace {

using taskrules::BoxLook;

TEST(TaskRules, BoxLookAndTakeButtonFollowTodayAndThePrice) {
  const struct {
    int dayHasBuyNum, held, price;
    BoxLook look;
    bool take;
  } cases[] = {
      {1, 100, 30, BoxLook::Opened, false},    // taken today, though affordable
      {0, 29, 30, BoxLook::Closed, false},     // short of the price
      {0, 30, 30, BoxLook::Affordable, true},  // exactly the price
      {0, 0, 0, BoxLook::Affordable, true},    // free box
  };
  for (const auto& c : cases) {
    EXPECT_EQ(taskrules::boxLook(c.dayHasBuyNum, c.held, c.price), c.look) << c.held << "/" << c.price;
    EXPECT_EQ(taskrules::canTakeBox(c.dayHasBuyNum, c.held, c.price), c.take) << c.held << "/" << c.price;
  }
  EXPECT_EQ(taskrules::boxIndex(203), 0);
  EXPECT_EQ(taskrules::boxIndex(205), 2);
  EXPECT_EQ(taskrules::boxIndex(206), -1);
}

TEST(TaskRules, BarFillsByTheFirstBoxPriceAndAZeroPriceLeavesItEmpty) {
  const struct {
    int held;
    float length;
    int price;
    float fill;
  } cases[] = {
      {45, 300, 30, 0.5f}, {100, 300, 30, 1.0f}, {0, 300, 30, 0.0f},
      {45, 300, 0, 0.0f},  {45, 0, 30, 0.0f},    {-5, 300, 30, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(taskrules::barFill(c.held, c.length, c.price), c.fill) << c.held << " " << c.price;
}

TEST(TaskRules, BoxContentsTakeOnlyThreePartTexts) {
  tables::ExchangeTableRecord row;
  row.DropExp = {"G1001:x:3", "P50002:1:1", "", "Gbad:1", "I"};
  EXPECT_EQ(taskrules::boxContents(row), (std::vector<std::pair<int, int>>{{1001, 3}, {50002, 1}}));
  row.ExchangeConfig[0].Count = "30";
  EXPECT_EQ(taskrules::boxPrice(&row), 30);
  EXPECT_EQ(taskrules::boxPrice(nullptr), 0);
}

TEST(TaskRules, AFinishedDayLeavesNoTasks) {
  DataContract::TaskListMsg reply;
  reply.set_error(DataContract::ERR_OK);
  reply.set_refreshprice(0);
  for (uint32_t id : {7u, 8u}) {
    auto* t = reply.add_tasks();
    t->set_taskid(id);
    t->set_award(1);
    t->set_tasktype(102);
    t->set_objectid(0);
    t->set_count(id == 7 ? 2 : 1);
    t->set_maxcount(2);
    t->set_star(0);
    t->set_goldnum(0);
  }
  reply.set_completedtasks(3);
  reply.set_maxtaskcount(5);
  const auto tasks = taskrules::dayTasks(reply);
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_TRUE(taskrules::taskDone(tasks[0]));
  EXPECT_FALSE(taskrules::taskDone(tasks[1]));
  reply.set_completedtasks(5);
  EXPECT_TRUE(taskrules::dayTasks(reply).empty());
}

// The server's counters are 32 unsigned bits: the row shows them so, and a
// count handed to the item calls stays at INT_MAX instead of going negative.
TEST(TaskRules, CountersKeepTheirWidthWhereShown) {
  constexpr uint32_t kTop = UINT32_MAX;
  constexpr uint32_t kIntMax = 2147483647u;
  const struct {
    uint32_t count, max;
    bool done;
    taskrules::Progress shown;
  } cases[] = {
      {0, 3, false, {0, 3}},
      {3, 3, true, {3, 3}},
      {5, 3, true, {3, 3}},  // past the maximum: shown as done
      {0, kTop, false, {0, kTop}},
      {kTop - 1, kTop, false, {kTop - 1, kTop}},
      {kTop, kTop, true, {kTop, kTop}},
      {kTop, 0, true, {0, 0}},
      {0, 0, true, {0, 0}},
  };
  for (const auto& c : cases) {
    DataContract::TaskInfo task;
    task.set_count(c.count);
    task.set_maxcount(c.max);
    EXPECT_EQ(taskrules::taskDone(task), c.done) << c.count << "/" << c.max;
    EXPECT_EQ(taskrules::taskProgress(task), c.shown) << c.count << "/" << c.max;
  }
  const struct {
    uint32_t count;
    int asInt;
  } counts[] = {{0, 0}, {1, 1}, {kIntMax, 2147483647}, {kIntMax + 1, 2147483647}, {kTop, 2147483647}};
  for (const auto& c : counts) EXPECT_EQ(taskrules::clampedCount(c.count), c.asInt) << c.count;
}

}  // namespace
