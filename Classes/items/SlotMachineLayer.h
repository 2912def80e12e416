// The slot machine, a daily activity shown over the running scene: the
// player pulls the lever, the four reels spin and stop on the symbols the
// server chose, and the player takes the prize or locks up to three reels
// and pulls again. The server decides every outcome; the screen sends the
// locked reels, plays the spin, shows the result and asks for the prize.
// The 18 lamps round the machine ask main.chai's getLampState.
//
// Game thread only. The layer is a child of the running scene (tag 10013,
// z 100) and the data source of its own layout; it swallows every touch
// (priority -130) until "closeItem" removes it. The reels, the lever and
// the dialogs it opens are its children; the lamp tick runs on its
// scheduler from entering to leaving the stage.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "ConfigurableDataSource.h"
#include "DataContract2.pb.h"
#include "SlotMachineRules.h"

class ConfigurableNode;
class SpineAnimation;
namespace engine {
class MenuItem;
class ScrollView;
}  // namespace engine

class SlotMachineLayer : public DefaultConfigurableDataSource {
public:
  static constexpr int kTag = 10013;
  static constexpr int kZOrder = 100;
  static constexpr int kTouchPriority = -130;
  static constexpr int kLamps = 18;
  // The user defaults that switch the two diamond questions off.
  static constexpr const char* kAskWhenLockedKey = "yaoyaolecostdiamondwhenlocked";
  static constexpr const char* kAskWhenNoFreePullKey = "yaoyaolecostdiamondwhennofreelagan";

  // Replaces any machine on the running scene by a new one.
  static void ShowSlotMachineLayer();
  static SlotMachineLayer* create();
  bool init() override;

  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  void onMenuClose(engine::Object* sender);
  void onLagan(engine::Object* sender);
  void onTakeAward(engine::Object* sender);
  void onLock(engine::Object* sender);
  void onUnLock(engine::Object* sender);
  void onConfirmFreePullRunsOut(engine::Object* sender);
  void onDoLagan(engine::Object* sender);
  void noRemindWhenLocked(engine::Object* sender);
  void noRemindWhenNoFreeTimes(engine::Object* sender);
  void onTimeRunsOut(engine::Object* sender);

  // The lamp tick: asks the script for each lamp of the layout.
  void updateLight(float dt);
  bool lampLit(int lamp) const;

  ConfigurableNode* layout() const { return m_pLayout; }
  int machineState() const { return m_nState; }
  bool turnOpen() const { return m_bTurnOpen; }
  int result(int reel) const { return m_results[static_cast<size_t>(reel)]; }
  bool locked(int reel) const { return m_locked[static_cast<size_t>(reel)]; }
  int pullNum() const { return m_nPullNum; }
  int drawNum() const { return m_nDrawNum; }
  engine::ScrollView* reel(int reel) const { return m_reels[static_cast<size_t>(reel)]; }

private:
  void onShakeData(const DataContract::CShakeDataMsg& reply);
  void onShakeCoin(const DataContract::SShakeCoinMsg& reply);
  void onAward(const DataContract::ItemRecievedMsg& reply);
  void buildReels();
  // Guide 1027 arrives from the activity screen: its dialog and the arrow
  // at the lever.
  void SlotMachineLayerGuideFromInit();
  void showResults();
  void refreshBalances();
  void resetLightTiming();
  void updateMenu();
  void updateLockMenu(bool visible, bool enabled);
  void updateReminder();
  void updateDailyCount();
  void askCost(int textId, int diamonds, engine::SEL_MenuHandler confirm, engine::SEL_MenuHandler checkBox);
  void startScroll();
  void ScrollToEnd(int reel);
  void updateMachineStatus(int reel);
  void showBadges(int reel, bool shown);
  int lockedCount() const;
  int lastUnlockedReel() const;
  // The place of `reel` among the unlocked reels.
  int unlockedOrder(int reel) const;

  // Lamp timing (seconds) and the tick counter.
  float m_fElapsed = 0;
  float m_fPhase = 0;
  int m_nTick = 0;
  float m_fRemainingBase = 0;
  ConfigurableNode* m_pLayout = nullptr;  // children
  std::array<std::vector<LoopTime>, kSlotReels> m_times;
  std::array<engine::ScrollView*, kSlotReels> m_reels{};
  SpineAnimation* m_pLever = nullptr;
  engine::MenuItem* m_pLeverItem = nullptr;
  std::array<bool, kSlotReels> m_locked{};
  std::array<int, kSlotReels> m_results{{kNoResult, kNoResult, kNoResult, kNoResult}};
  int m_nState = kSlotIdle;
  int m_nDrawNum = 0;
  int m_nPullNum = 0;
  bool m_bTurnOpen = false;
  std::vector<float> m_tickDelays;
  int m_nBaseLoops = 0;
  int m_nExtraLoops = 0;
  SlotNumbers m_numbers;
  std::map<int, bool> m_lit;

  // Each reel's spin loops still to run.
  static std::array<int, kSlotReels> s_loopsLeft;
};
