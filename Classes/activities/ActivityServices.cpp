#include "ActivityServices.h"

#include "AchievementService.h"
#include "ActivityScreens.h"
#include "LogoutResets.h"
#include "TaskLayer.h"

namespace {

// The achievements of the activity screens' singletons.
class ActivityAchievements : public AchievementService {
public:
  void addPlayEffect(int achievementId) override { CAchEffectManager::GetSingletonPtr()->AddPlayEffect(achievementId); }
  void playEffect() override { CAchEffectManager::GetSingletonPtr()->PlayEffect(); }
  void requestAchData() override { CAchievementData::GetSingletonPtr()->RequestAchData(); }
  int canReceiveRewardCount() const override { return CAchievementData::GetSingletonPtr()->CanReceiveRewardCount(); }
};

}  // namespace

void installActivityServices() {
  static ActivityAchievements achievements;
  installAchievementService(&achievements);
  LogoutResets& resets = logoutResets();
  resets.set(LogoutStep::ActivityTasks, [] {
    ActivityTaskLayer::s_nActivityIndex = -1;
    ActivityTaskLayer::s_tm = nullptr;
  });
  resets.set(LogoutStep::ActivityOverlay, [] {
    ActivityMainLayer::s_bIsOpening = false;
    ActivityMainLayer::m_sActivityType = -1;
  });
  resets.set(LogoutStep::TaskScreen, [] { TaskLayer::s_instance = nullptr; });
  resets.set(LogoutStep::HelpSelection, [] { HelpList::LastSelectedItem = nullptr; });
  resets.set(LogoutStep::HelpText, [] { ScrollLabel::HelpTextID = -1; });
}
