#include "AchievementService.h"

#include <gtest/gtest.h>

#include <vector>

#include "AreaLinks.h"

namespace {

struct RecordingAchievements : AchievementService {
  void addPlayEffect(int id) override { queued.push_back(id); }
  int canReceiveRewardCount() const override { return 3; }
  std::vector<int> queued;
};

// Without the activities area nothing queues and no reward is ready; an
// installed service answers until it is taken out again.
TEST(AchievementService, TheDefaultAnswersUntilAServiceIsInstalled) {
  areaLinks();  // the areas' first installation is done
  AchievementService* areas = &achievementService();
  installAchievementService(nullptr);
  AchievementService& fallback = achievementService();
  fallback.addPlayEffect(4);
  fallback.playEffect();
  fallback.requestAchData();
  EXPECT_EQ(fallback.canReceiveRewardCount(), 0);

  RecordingAchievements recording;
  installAchievementService(&recording);
  achievementService().addPlayEffect(7);
  EXPECT_EQ(recording.queued, std::vector<int>{7});
  EXPECT_EQ(achievementService().canReceiveRewardCount(), 3);
  installAchievementService(areas);
}

}  // namespace
