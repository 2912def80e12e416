// Task navigation: each daily-task type to the place where the player does
// that task. The fight button of a task row runs the action of its task's
// type, which replaces the running scene with the feature's screen or opens
// a panel over it; other areas' screens open only through the navigator.
//
// A process-wide registry built on first use and never changed afterwards.
// Game thread only.
#pragma once

#include <functional>
#include <map>

class DoTaskFun {
public:
  using Action = std::function<int()>;

  static DoTaskFun* GetSingletonPtr();
  // Fills the registry with every task type's action.
  void DoTaskInit();
  // Runs the action of `taskType`: 1 when it acted, 0 when it refused, -1
  // for a type without an action (nothing happens).
  int DoTask(int taskType);
  const std::map<int, Action>& actions() const { return m_actions; }

  static int DoTask_ShareBlog();
  static int DoTask_Dungeon();
  static int DoTask_DungeonHard();
  static int DoTask_ClimbTower();
  static int DoTask_RobMonster();
  static int DoTask_PickGenseng();
  static int DoTask_Arena();
  static int DoTask_CollectMine();
  static int DoTask_PlayerFoster();
  static int DoTask_EnhanceEquip();
  static int DoTask_UpPet();
  static int DoTask_Apprentice();
  static int DoTask_Worldboss();
  static int DoTask_EatPeach();
  static int DoTask_SendActionPoint();
  static int DoTask_ShopMystical();
  static int DoTask_Chat();
  static int DoTask_Marry();
  static int DoTask_Recharge();

private:
  std::map<int, Action> m_actions;
};
