// The sweep screen: one run or every run left today of a starred stage,
// asked of the server one run at a time (Sweep), each run's awards flying
// into a list (SweepAwards.h), a summary after a series of two runs or
// more; the purchases of action points and sweep tickets beside it. Its
// rules are SweepRules.h.
//
// The campaign writes the dungeon, stage and stage group into Global and
// puts a new layer alone on a new scene (tag kTag). A series locks the
// screen under the running scene's temporary touch blocker until the
// summary closes or the unlock runs; a level-up stops the series and waits
// for the level-up panel's "sweep_level_up". Replies reach the layer only
// while it is in the running scene (CheckedRequest.h); the next run's
// 1 s wait is the layer's own action, so it ends with the layer. Game
// thread only.
#pragma once

#include <string>

#include "DataContract1.pb.h"
#include "SweepRules.h"
#include "node/Layer.h"

class AwardManager;
class ConfigurableNode;
class SpineAnimation;

namespace engine {
class MenuItem;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class SweepLayer : public engine::Layer {
public:
  static constexpr int kTag = 2021130498;  // in its scene
  static constexpr int kOnceItemTag = 0;
  static constexpr int kMoreItemTag = 1;
  static constexpr int kCountLabelTag = 87432;
  // Children of the layer.
  static constexpr int kLayoutTag = 1;
  static constexpr int kSummaryTag = 2;
  static constexpr int kSweepMenuTag = 10;
  static constexpr float kRunInterval = 1.0f;

  static SweepLayer* create();

  void onBtnBack(engine::Object* sender);
  void keyBackClicked() override;
  // A sweep button: the once item asks for one run, the more item for all
  // left.
  void onBtnSweep(engine::Object* sender);
  void doSweep();
  void onBtnBuyAP(engine::Object* sender);
  void onBtnBuyRobot(engine::Object* sender);
  void onBtnResetStage(engine::Object* sender);
  void onBtnSummaryClose(engine::Object* sender);
  // The icon buttons' taps: nothing; the icons only show held tips.
  void onBtnAP(engine::Object*) {}
  void onBtnRobot(engine::Object*) {}
  void OnBtnAPEnabledTips(engine::MenuItem* item);
  void OnBtnRobotEnabledTips(engine::MenuItem* item);
  void OnBtnCloseTips(engine::MenuItem* item);
  void doSweepAfterLevelUpEffect(engine::Object* sender);
  void notifyResetStage(engine::Object* sender);

  void refreshBuyAp();
  void refreshRobotCount();
  void refreshSweepBtns();
  // 1 locks the screen for a series, 0 unlocks it.
  void AllBtnSwitch(int lock);
  void InitializeSummary();
  void addSummary(const DataContract::Award& award);
  void refreshSummary();
  void showSummary();
  bool enoughActionPoint() const;
  bool enoughRobot() const;
  int getSweepTimesLeft() const { return m_sweepTimesLeft; }
  int getRunsDone() const { return m_runsDone; }
  const sweep::Summary& summary() const { return m_totals; }

  ConfigurableNode* layout() const { return m_layout; }
  ConfigurableNode* summaryLayout() const { return m_summary; }
  engine::MenuItemSprite* onceItem() const { return m_onceItem; }
  engine::MenuItemSprite* moreItem() const { return m_moreItem; }
  AwardManager* awards() const { return m_awards; }
  const std::string& apTip() const { return m_apTip; }

  bool init() override;
  void onEnter() override;
  void onExit() override;

private:
  void onSweepReply(const DataContract::SweepResultMsg& reply);
  void placeVipLayout();
  void createSweepBtns();
  void sel_handler();
  void setItemCount(engine::MenuItemSprite* item, int count);
  void playDecoration(const char* name);

  ConfigurableNode* m_layout = nullptr;
  ConfigurableNode* m_summary = nullptr;
  engine::Sprite* m_summaryBlur = nullptr;
  int m_ticketItem = 0;
  int m_ticketExchange = 0;
  int m_ticketsPerBuy = 0;
  int m_ticketPrice = 0;
  int m_ticketObject = 0;  // the object the ticket offer hands out
  int m_apCost = 0;
  int m_sweepTimesLeft = 1;
  int m_runsDone = 0;
  bool m_setUpAsked = false;  // the action-point price and the bag, asked on the first entry
  sweep::Summary m_totals;
  std::string m_apTip;
  std::string m_ticketTip;
  engine::Node* m_apLabel = nullptr;
  SpineAnimation* m_decoration = nullptr;
  AwardManager* m_awards = nullptr;
  engine::MenuItemSprite* m_onceItem = nullptr;
  engine::MenuItemSprite* m_moreItem = nullptr;
  bool m_waitingForLevelUp = false;
};
