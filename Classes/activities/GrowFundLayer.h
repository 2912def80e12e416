// The growth-fund screen: the player buys the fund once for diamonds, then
// each level milestone (an achievement of type 5) pays its reward when
// taken. Eight milestones in four rows, row r showing milestones r and
// r + 4.
//
// A layer (tag 2) in its own scene with the notice strip, opened from the
// activity hub; its panel is a child. Replies touch it only while it is in
// the running scene. Game thread only.
#pragma once

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"

class ConfigurableNode;

class GrowFundLayer : public DefaultConfigurableDataSource {
public:
  static GrowFundLayer* create();

  void onEnter() override;
  void keyBackClicked() override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell*) override {}

  void updateInfo(bool bought);
  void updateTxt(bool bought);
  void reloadFundData();
  void refreshCell(ConfigurableNode* node, unsigned int index);
  void OnBtnBuy(engine::Object* sender);
  void OnBtnCharger(engine::Object* sender);
  void btnAchieve(engine::Object* sender);
  // What the replies do.
  void applyFundList(const DataContract::AchievementTraceList& reply);
  void applyBuy(DataContract::ErrorCodes error);
  void applyReward(unsigned int index, DataContract::ErrorCodes error);

  const DataContract::AchievementTraceList& milestones() const { return m_list; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  bool initFund();

  DataContract::AchievementTraceList m_list;
  ConfigurableNode* m_layout = nullptr;  // child
};
