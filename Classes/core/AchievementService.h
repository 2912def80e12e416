// The achievements as the core and the other areas see them: the queue of
// reached-achievement effects, the request of the achievement data and the
// count of rewards ready to take. The activities area owns them and installs
// its service at start-up; while nothing is installed, this base class
// answers: nothing queues or shows, nothing is asked, no reward is ready.
//
// Game thread only. The installed service is not owned and must outlive its
// use (the area's lives for the whole process).
#pragma once

class AchievementService {
public:
  virtual ~AchievementService() = default;
  // Queues the effect of a reached achievement.
  virtual void addPlayEffect(int /*achievementId*/) {}
  // Shows the first queued effect when a scene runs.
  virtual void playEffect() {}
  // Asks the server for the achievement data.
  virtual void requestAchData() {}
  // The achievement rewards that can be taken.
  virtual int canReceiveRewardCount() const { return 0; }
};

// The installed service (the area's start-up installs it, see Navigator.h),
// else the default above.
AchievementService& achievementService();
// Installs `service`; null goes back to the default.
void installAchievementService(AchievementService* service);
