// The level prizes: rewards for reaching hero levels, each an achievement
// of type 6 that can be taken once it is finished. LvPrizeLayer is the full
// grid (from the activity hub and the main hub); LvPrizeLayerLite the small
// panel of one prize that the map screen opens over the list it holds.
//
// Both are panels added by their caller. LvPrizeLayerLite holds the
// caller's list by reference and writes the taken prize into it only while
// the panel itself lives (the caller owns the panel, so the list outlives
// it). Replies touch a panel only while it is in the running scene. Game
// thread only.
#pragma once

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"

class ConfigurableNode;
class SpineAnimation;
namespace engine {
class MenuItem;
}

class LvPrizeLayer : public DefaultConfigurableDataSource {
public:
  static LvPrizeLayer* create();

  void onEnter() override;
  void onExit() override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  void reloadPrizeData();
  void scrollGridView();
  void Guide_ReloadPrizeData(int index);
  void OnBtnClose(engine::Object* sender);
  // Touching prize `index`, and what its reward reply does.
  void touchPrize(unsigned int index);
  void applyList(const DataContract::AchievementTraceList& reply);
  void applyReward(unsigned int index, DataContract::ErrorCodes error);

  // The grid row to scroll to for `prizes` in `columns` columns; -1 when
  // nothing is claimable or unfinished (no scroll).
  static int scrollRow(const DataContract::AchievementTraceList& prizes, int columns, int* target);

  const DataContract::AchievementTraceList& prizes() const { return m_list; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  bool initPrizes();

  DataContract::AchievementTraceList m_list;
  ConfigurableNode* m_layout = nullptr;     // child
  SpineAnimation* m_character = nullptr;    // in the layout
  engine::MenuItem* m_closeItem = nullptr;  // in the layout
  engine::Point m_offset{0, 0};
};

class LvPrizeLayerLite : public engine::Layer {
public:
  // Null for an index outside the list.
  static LvPrizeLayerLite* create(DataContract::AchievementTraceList& list, int index);

  void OnBtnClose(engine::Object* sender);
  void OnBtnTakeAward(engine::Object* sender);
  engine::MenuItem* takeButton() const { return m_take; }

private:
  LvPrizeLayerLite(DataContract::AchievementTraceList& list, int index) : m_list(list), m_index(index) {}
  bool initPanel();

  DataContract::AchievementTraceList& m_list;  // the caller's
  int m_index;
  ConfigurableNode* m_layout = nullptr;  // child
  engine::MenuItem* m_take = nullptr;    // in the layout
};
