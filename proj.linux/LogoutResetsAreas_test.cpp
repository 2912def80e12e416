// Once every area has started, each logout step has its reset but the
// core's own three.
#include <gtest/gtest.h>

#include "AreaLinks.h"
#include "LogoutResets.h"

namespace {

TEST(LogoutResetsAreas, TheAreasRegisterEveryStepOfTheirs) {
  areaLinks();
  const LogoutResets& resets = logoutResets();
  for (int i = 0; i < static_cast<int>(LogoutStep::Count); ++i) {
    const auto step = static_cast<LogoutStep>(i);
    if (step == LogoutStep::PendingBuyAction || step == LogoutStep::NoticeScrolling || step == LogoutStep::Notices)
      continue;
    EXPECT_TRUE(resets.has(step)) << "step " << i;
  }
}

}  // namespace
