// The main-task award pop-up: after the first won fight on a main task's
// stage the fight screen shows the task's name and rewards; taking the award
// adds them to the local player state (the server has granted them with the
// fight) and hands control back through the completion callback.
//
// The rules (which task a stage accomplishes, the banners and their times)
// are free functions; the layer is a view over them. The pop-up is an engine
// node owned by its parent from the check until its award is taken, which
// removes it. Game thread only.
#pragma once

#include <functional>
#include <vector>

#include "ActivityTables.h"
#include "node/Layer.h"

class ConfigurableNode;

namespace engine {
class MenuItem;
}

namespace maintask {

// The first main task (ascending Id) whose StageId is `stageId`; null for
// none or without a table.
const tables::MainTaskTableRecord* taskOfStage(const tables::MainTaskTable* table, int stageId);

// One item-gained banner of the award.
struct Banner {
  int objectId;  // 1 gold, 9 stars (task medals), 3 experience
  int count;
  float delay;  // seconds after the award is taken
};
// The banners of the task's positive rewards, in order.
std::vector<Banner> awardBanners(const tables::MainTaskTableRecord& task);
// Seconds from taking the award to closing the pop-up.
float closeDelay(const tables::MainTaskTableRecord& task);

}  // namespace maintask

class MainTaskAccomplished : public engine::Layer {
public:
  static constexpr int kZOrder = 10000;
  static constexpr int kTouchPriority = -130;

  // Shows the pop-up on `parent` when the fight just won is the first clear
  // of a main task's stage (Global's main-task marker is 0 and the stage
  // was played once), and marks it shown; null otherwise.
  static MainTaskAccomplished* checkToStartMainTaskAccomplished(engine::Node* parent, std::function<void()> callback);
  // The pop-up of main task `taskId`; `callback` runs when it closes. Null
  // when the task has no row.
  static MainTaskAccomplished* create(int taskId, std::function<void()> callback);

  void registerWithTouchDispatcher() override;
  void onExit() override;
  // Every touch is claimed: the screen below gets none.
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  // Takes the award: the banners, then the close.
  void onGetAward(engine::Object* sender);
  int taskId() const { return m_nTaskId; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  bool init(int taskId, std::function<void()> callback);
  // Adds the rewards to the player, calls back and leaves the parent.
  void close();

  int m_nTaskId = 0;
  std::function<void()> m_callback;
  ConfigurableNode* m_layout = nullptr;       // a child
  engine::MenuItem* m_awardButton = nullptr;  // in m_layout
};
