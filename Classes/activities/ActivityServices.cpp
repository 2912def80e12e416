/*
 * Connects the rest of the program to the activity screens through two service adapters and the
 * logout steps. The adapters hold no state: each call is passed on to a singleton, a static of a
 * screen, or the task screen found in the running scene at that moment. The installer registers
 * the adapters and the cue manager first, then the resets that return the screens' statics to
 * their starting values.
 */
#include "ActivityServices.h"

#include "AchievementService.h"
#include "ActivityScreens.h"
#include "ActivityService.h"
#include "CGameCue.h"
#include "LogoutResets.h"
#include "TaskLayer.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

// The achievements of the activity screens' singletons.
class ActivityAchievements : public AchievementService {
public:
  void addPlayEffect(int achievementId) override { CAchEffectManager::GetSingletonPtr()->AddPlayEffect(achievementId); }
  void playEffect() override { CAchEffectManager::GetSingletonPtr()->PlayEffect(); }
  void requestAchData() override { CAchievementData::GetSingletonPtr()->RequestAchData(); }
  int canReceiveRewardCount() const override { return CAchievementData::GetSingletonPtr()->CanReceiveRewardCount(); }
};

// The activity screen's kept list and the task screen (the running scene's
// child with the task screen's tag).
class ActivityScreensService : public ActivityService {
public:
  void setActivityData(const DataContract::ActivityInfoMsg& data) override {
    WonderfulActivityLayer::setActivityData(data);
  }
  bool taskListOpen() override {
    TaskLayer* tasks = runningTaskLayer();
    return tasks && tasks->isTaskListOpen();
  }
  void reloadTaskList(const DataContract::TaskListMsg& reply) override {
    TaskLayer* tasks = runningTaskLayer();
    // A reply can arrive after the player has left the task screen; it is then dropped.
    if (!tasks) return;
    tasks->reloadTaskList(reply);
  }
  bool hasActivity() const override { return WonderfulActivityLayer::hasActivity(); }
  bool activityOverlayReopens() const override { return ActivityMainLayer::s_bIsOpening; }
  void setActivityOverlayReopens(bool reopen) override { ActivityMainLayer::s_bIsOpening = reopen; }
  void refreshActivityCue(engine::Node* overlay, int kind, bool all) override {
    // The caller knows the overlay only as a node, so the cast decides: null or a node of another
    // class is ignored.
    if (auto* activity = dynamic_cast<ActivityMainLayer*>(overlay)) activity->RefreshGameCue(kind, all);
  }
  void openPeachFeast(engine::Node* overlay) override {
    if (auto* activity = dynamic_cast<ActivityMainLayer*>(overlay)) activity->OpenEatPeachAction();
  }

private:
  static TaskLayer* runningTaskLayer() {
    engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
    return scene ? dynamic_cast<TaskLayer*>(scene->getChildByTag(TaskLayer::kTag)) : nullptr;
  }
};

}  // namespace

void installActivityServices() {
  // Function-local statics are built once and last until the program ends, so the installed
  // pointers stay valid and a second call passes the same objects.
  static ActivityAchievements achievements;
  installAchievementService(&achievements);
  static ActivityScreensService screens;
  installActivityService(&screens);
  CGameCue::install();
  LogoutResets& resets = logoutResets();
  // The resets capture nothing and touch only statics, so they can run whether or not a screen is
  // open.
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
