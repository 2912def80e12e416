// The task screen (screen 1034): on the left the bar of the held task-award
// item (object 9) and the three star-prize boxes, on the right the daily
// task panel (DailyTaskLayer.h) with its task rows (TaskListView), on the
// side the menu panel. A box opens TaskPrizeLayer, the pop-up of its
// contents with the button that exchanges the award item for them.
//
// TaskLayer::s_instance is the live screen: set when the layer is made,
// cleared when it is destroyed (only by itself), and cleared at logout. The
// pop-up and the hand-in reply reach the screen only through it. Every node
// here is a child of its screen; the box states live as long as the screen
// and are asked again each time it enters the scene. Game thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"

class CCProgerssBar;
class ConfigurableNode;
class DailyTaskLayer;

class TaskLayer : public DefaultConfigurableDataSource {
public:
  static constexpr int kTag = 101;
  static constexpr int kScreenId = 1034;
  // The child of a box's normal image that plays its animation.
  static constexpr int kBoxAnimationTag = 562321;

  static TaskLayer* create();
  // Screen 1034: the layer at tag 101 and the notice strip.
  static engine::Scene* scene();
  static TaskLayer* sharedInstance() { return s_instance; }
  ~TaskLayer() override;

  bool init() override;
  void onEnter() override;
  void keyBackClicked() override;

  void refreshPackageStatus();
  void refreshProgress();
  void tryTakeAward(engine::Object* sender);
  void updataExchangeMenu() {}
  void updataDailyMenu() {}
  // What the box list reply does.
  void applyBoxStates(const DataContract::ExchangeItemListMsg& reply);

  // The daily panel shows its task list (after a share the core reloads it).
  bool isTaskListOpen() const;
  // Shows the player's tasks again in the daily panel's list, keeping its
  // offset, and stores the counts of `reply`.
  void reloadTaskList(const DataContract::TaskListMsg& reply);

  DataContract::ExchangeItemListMsg& boxStates() { return m_boxStates; }
  DailyTaskLayer* dailyPanel() const { return m_daily; }
  CCProgerssBar* progressBar() const { return m_bar; }
  float barLength() const { return m_barLength; }
  ConfigurableNode* leftPanel() const { return m_left; }

  // The task screen while it exists; null after logout.
  static TaskLayer* s_instance;

private:
  void build();

  DataContract::ExchangeItemListMsg m_boxStates;
  DailyTaskLayer* m_daily = nullptr;    // child of the right panel
  engine::Node* m_menuPanel = nullptr;  // child
  CCProgerssBar* m_bar = nullptr;       // child of the left layout
  ConfigurableNode* m_left = nullptr;   // child of the left panel
  float m_barLength = 0;
  bool m_built = false;
};

// The pop-up of a box's contents; its tag is the box's exchange id.
class TaskPrizeLayer : public DefaultConfigurableDataSource {
public:
  static TaskPrizeLayer* create();
  bool init() override;
  void onEnter() override;

  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  void takeAward(engine::Object* sender);
  void closeTakeAward(engine::Object* sender);
  // What the exchange reply does.
  void applyAward(const DataContract::ItemRecievedMsg& reply);

  const std::vector<std::pair<int, int>>& contents() const { return m_contents; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  std::vector<std::pair<int, int>> m_contents;  // {object id, count}
  ConfigurableNode* m_layout = nullptr;         // child
};

// The daily task rows; its rows are the player's task list.
class TaskListView : public DefaultConfigurableDataSource {
public:
  static TaskListView* create(const engine::Size& size);
  void onEnter() override;

  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  // A row does nothing of its own (its button acts): the list has no
  // selected look, and the row keeps what it shows.
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  void onMenuFight(engine::Object* sender);
  void onMenuComplete(engine::Object* sender);
  // What the hand-in reply does on screen, for the task handed in: it books
  // the award (all a reply that comes after the screen left does) and shows
  // it with the panel's new list.
  void applyComplete(const DataContract::TaskInfo& handedIn, const DataContract::TaskListMsg& reply);
  // Reloads the rows keeping the offset.
  void reload();

  engine::TableView* table() const;

private:
  ConfigurableNode* m_layout = nullptr;  // child
};
