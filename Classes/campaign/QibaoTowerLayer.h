// The tower screen (screen 1037, tag 9 in its scene): the current floor
// with its drops and the power its sweep needs, the main button (challenge,
// sweep, finished, sweeping; TowerRules.h), the fail counter, the two
// encouragement buffs, the road of 100 floors with the friends standing on
// them, and the ranking overlay (today's and yesterday's, tag 10003 on the
// running scene). The server keeps the climb (TowerData); the screen shows
// its own copy, replaced by every GetTowerData reply. A challenge goes
// through the battle preparation; a sweep runs on a timer of configuration
// 6307 seconds per floor and goes on floor after floor while the next floor
// can be swept.
//
// Game thread only. The screen lives while its scene runs; its timers stop
// when it leaves. Replies reach it through weak handles (CheckedRequest.h),
// so a reply after the screen left changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ConfigTexts.h"
#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"
#include "TowerRules.h"

class CCProgerssBar;
class ConfigurableNode;
namespace engine {
class MenuItem;
class Scene;
}  // namespace engine

class QibaoTowerLayer : public DefaultConfigurableDataSource {
public:
  static constexpr int kTag = 9;
  static constexpr int kScreenId = 1037;
  static constexpr int kActivityType = 11;  // the battle screens return here
  // The buffs' tags, sent as BuyTowerBuff's sign.
  static constexpr int kApBuff = 1;
  static constexpr int kHpBuff = 2;

  struct DropsOrEnemy {
    int objectId = 0;
    int count = 0;
  };

  // Screen 1037: the layer at tag kTag and the notice strip.
  static engine::Scene* scene();
  static QibaoTowerLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;

  // Asks for the tower data again (GetTowerData).
  void refresh();
  void challenge(engine::Object* sender);
  void sweep(engine::Object* sender);
  void BuyTowerBuff(engine::Object* sender);
  void onCharacterSelected(engine::Object* sender);
  // Shows floor `floor`'s drops (none for a floor outside 0 to 99).
  void parseChallengeAward(int floor);
  void updateFightFail();
  void updateGuWuRequirement();
  void showPlayerOnTower();

  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  // For tests and the scenario runner.
  tower::ButtonState buttonState() const { return m_state; }
  const DataContract::TowerData& towerData() const { return m_data; }
  const std::vector<DropsOrEnemy>& drops() const { return m_drops; }
  ConfigurableNode* layout() const { return m_layout; }
  engine::MenuItem* mainButton() const { return m_button; }
  // The friend (FriendId) standing on the floor, 0 for none.
  uint64_t friendOnFloor(int floor) const;

private:
  void applyTowerData(const DataContract::TowerData& data, bool afterSweep);
  void setButtonState(tower::ButtonState state);
  void showFloorNumber();
  void showSweepRequirement(int floor);
  void startSweepTimer();
  void onSweepTimer(float dt);
  void onSweepProgress(float dt);
  void stopTimers();
  // The tower data again after a sweep's awards were booked.
  void afterSweepAwards();
  void scrollRoad(bool afterSweep);
  engine::TableViewCell* roadCell(engine::TableView* view, unsigned int idx);
  engine::TableViewCell* dropCell(engine::TableView* view, unsigned int idx);
  void openRanking(engine::Object* sender);

  ConfigurableNode* m_layout = nullptr;  // a child
  engine::MenuItem* m_button = nullptr;  // "challengebotton", in the layout
  engine::TableView* m_road = nullptr;
  engine::TableView* m_dropGrid = nullptr;
  CCProgerssBar* m_sweepBar = nullptr;
  engine::MenuItem* m_todayRank = nullptr;
  DataContract::TowerData m_data;
  bool m_haveData = false;
  std::vector<DataContract::TowerFriendData> m_friends;
  std::vector<DropsOrEnemy> m_drops;
  tower::ButtonState m_state = tower::kChallenge;
  int m_sweepSeconds = 0;  // configuration 6307, per floor
  float m_sweepElapsed = 0;
  int m_roadCells = 0;
  bool m_hpBought = false;
  bool m_apBought = false;
};

// The tower ranking over the running scene (tag 10003, z 9000): today's
// (type 0) or yesterday's (type 1) list, the player's own ranks and the
// award of each rank range. Rows keep the players' 64-bit ids.
class QibaoTowerRankList : public DefaultConfigurableDataSource {
public:
  static constexpr int kTag = 10003;
  static constexpr int kZOrder = 9000;
  static int showType;  // 0 today, 1 yesterday

  static void ShowRankList(int type);
  static QibaoTowerRankList* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void registerWithTouchDispatcher() override;

  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell*) override {}

  const std::vector<DataContract::RankingDataForClient>& rows() const { return m_rows; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  void showSelfRank(int ranking, bool today);
  void onPortrait(engine::Object* sender);
  ConfigurableNode* m_layout = nullptr;
  engine::TableView* m_table = nullptr;
  std::vector<DataContract::RankingDataForClient> m_rows;
  std::vector<RankingObjectData> m_awards;
};
