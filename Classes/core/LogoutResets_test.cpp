/*
 * Registers resets that record their own label or count their runs, then compares what ran with
 * what was expected. Each test builds its own registry, so the process-wide one and the areas'
 * resets in it are untouched.
 */
#include "LogoutResets.h"

#include <gtest/gtest.h>

#include "AreaLinks.h"

#include <string>
#include <vector>

namespace {

// Resets run in step order whatever order they were registered in; a step
// registered again keeps only its last reset, an empty one removes it, and
// steps nobody registered are skipped.
TEST(LogoutResets, RunInStepOrderWithOneResetPerStep) {
  // `ran` lists the labels in the order the resets should run, which is the enum's order and not
  // that of `registered`.
  struct Case {
    const char* name;
    std::vector<LogoutStep> registered;  // in registration order
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases = {
      {"none", {}, {}},
      {"in order",
       {LogoutStep::ActivityTasks, LogoutStep::Formation, LogoutStep::NewUserInfo},
       {"ActivityTasks", "Formation", "NewUserInfo"}},
      {"reversed",
       {LogoutStep::NewUserInfo, LogoutStep::Formation, LogoutStep::ActivityTasks},
       {"ActivityTasks", "Formation", "NewUserInfo"}},
      {"registered twice",
       {LogoutStep::PetSort, LogoutStep::SocialLists, LogoutStep::PetSort},
       {"SocialLists", "PetSort 2"}},
  };
  // Names just the steps used in the cases; a new case with another step needs its name here, or
  // its label reads "other".
  const auto name = [](LogoutStep step) -> std::string {
    switch (step) {
      case LogoutStep::ActivityTasks: return "ActivityTasks";
      case LogoutStep::Formation: return "Formation";
      case LogoutStep::NewUserInfo: return "NewUserInfo";
      case LogoutStep::PetSort: return "PetSort";
      case LogoutStep::SocialLists: return "SocialLists";
      default: return "other";
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogoutResets resets;
    std::vector<std::string> ran;
    std::vector<int> times(static_cast<size_t>(LogoutStep::Count), 0);
    for (LogoutStep step : c.registered) {
      // Counts registrations per step so that a replacement can be told from the reset it
      // replaced: the second PetSort is labelled "PetSort 2", and the plain "PetSort" must not
      // appear.
      const int nth = ++times[static_cast<size_t>(step)];
      const std::string label = name(step) + (nth > 1 ? " " + std::to_string(nth) : "");
      // The label is captured by value because it is gone when the loop pass ends, long before
      // run() calls the reset.
      resets.set(step, [&ran, label] { ran.push_back(label); });
    }
    resets.run();
    EXPECT_EQ(ran, c.ran);
  }
}

TEST(LogoutResets, AnEmptyResetRemovesTheStep) {
  LogoutResets resets;
  int runs = 0;
  resets.set(LogoutStep::MailDraft, [&runs] { ++runs; });
  EXPECT_TRUE(resets.has(LogoutStep::MailDraft));
  // The braces make an empty std::function, which is stored over the old one and reads as false in
  // has().
  resets.set(LogoutStep::MailDraft, {});
  EXPECT_FALSE(resets.has(LogoutStep::MailDraft));
  resets.set(LogoutStep::Count, [&runs] { ++runs; });  // not a step: ignored
  resets.run();
  EXPECT_EQ(runs, 0);
}

}  // namespace
