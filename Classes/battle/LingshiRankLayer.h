// The arena's spirit-stone ranking tab: the common ranking of the type that
// configuration 7010 names, as a table of at most 50 rows with the player's
// own score and rank, and its reward brackets as a grid of up to three
// reward icons each (a tap shows the object's description). The ranking
// itself is the server's.
//
// Game thread only; a tab layer of the arena scene (FightRankScene), alive
// while that tab is shown.
#pragma once

#include <string>
#include <vector>

#include "ConfigTexts.h"
#include "ConfigurableDataSource.h"
#include "DataContract2.pb.h"

class ConfigurableNode;

class LingshiRankLayer : public DefaultConfigurableDataSource {
public:
  static constexpr int kRankingTypeConfig = 7010;

  // Null when the layout cannot be built.
  static LingshiRankLayer* create();
  void onEnter() override;
  void keyBackClicked() override;

  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;

  // A ranking reply: the table's rows and the player's score and rank.
  void showRanking(const DataContract::ComRankingDataListMsg& reply);

  ConfigurableNode* getLayout() const { return m_view; }
  const std::vector<RankingObjectData>& getAwardRows() const { return m_awardRows; }
  const DataContract::ComRankingDataListMsg& getRankData() const { return m_rankData; }

private:
  bool build();

  ConfigurableNode* m_view = nullptr;  // child
  engine::TableView* m_rankTable = nullptr;
  engine::TableView* m_awardGrid = nullptr;
  DataContract::ComRankingDataListMsg m_rankData;
  std::vector<RankingObjectData> m_awardRows;
  unsigned int m_rankRows = 0;
};
