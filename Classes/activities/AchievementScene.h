// The achievement screen (screen 1036): the claimable achievements ("typeTV",
// type 2) with their claim buttons and the reached-on-the-way ones
// ("detailedView", type 1) with their reached marks, both read from the
// progress cache (AchievementData.h).
//
// CAchievementScene owns, as children, the controller (the two lists' data
// source), the list view, the status bar and the back-key layer; the
// controller keeps the scene as its delegate, unretained (the scene outlives
// its child). A claim reply touches the screen only while it is in the
// running scene. Game thread only.
#pragma once

#include <string>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"

class ConfigurableNode;

class AchSceneDelegate {
public:
  virtual ~AchSceneDelegate() = default;
  virtual void ResetAchDetailedList(const std::string& listName) = 0;
};

class CAchievementController : public DefaultConfigurableDataSource {
public:
  static constexpr const char* kClaimList = "typeTV";
  static constexpr const char* kReachedList = "detailedView";

  static CAchievementController* createController(AchSceneDelegate* delegate);
  virtual bool AchControllerInit();

  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  // The claim button of a claimable row (its tag is the achievement id).
  void onGetReward(engine::Object* sender);
  // What a claim reply does.
  void applyReward(int achievementId, DataContract::ErrorCodes error);

  const std::string& lastTouchedList() const { return m_lastList; }

private:
  AchSceneDelegate* m_delegate = nullptr;  // the scene; not retained
  std::string m_lastList;
};

// The layer holding the screen's layout.
class CAchievemenTracetView : public engine::Layer {
public:
  static CAchievemenTracetView* create(const engine::Size& size, CAchievementController* controller);
  ConfigurableNode* layout() const { return m_layout; }
  void reload(const std::string& listName);

private:
  ConfigurableNode* m_layout = nullptr;  // child
};

// The back key pops the scene.
class CAchievementBackLayer : public engine::Layer {
public:
  static CAchievementBackLayer* create();
  void keyBackClicked() override;
};

class CAchievementScene : public engine::Scene, public AchSceneDelegate {
public:
  static constexpr int kScreenId = 1036;
  static CAchievementScene* create();

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void ResetAchDetailedList(const std::string& listName) override;

  CAchievementController* controller() const { return m_controller; }
  CAchievemenTracetView* view() const { return m_view; }

private:
  bool initScene();

  CAchievementController* m_controller = nullptr;  // child
  CAchievemenTracetView* m_view = nullptr;         // child
  engine::Node* m_menuPanel = nullptr;             // child, built on entering
};
