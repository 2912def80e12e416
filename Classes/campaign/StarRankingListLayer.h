// The campaign's star ranking: a dialog over the world map (opened by the
// dungeon menu's ranking button) with the player's own rank and star total
// and a list of the ranked players (portrait, name, level, stars); tapping a
// portrait asks for that player's details. The server computes the ranking;
// the dialog asks once per opening (GetComRankingList with configuration
// 7013) and sorts the list by stars, highest first, keeping the server's
// order among equals.
//
// Game thread only. The caller adds the dialog to the running scene; it
// lives until closed or the scene goes. Cells keep their entries, so the
// 64-bit player ids never pass through node tags.
#pragma once

#include <string>
#include <vector>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

class ConfigurableNode;

namespace starranking {
// The own-rank line: `ranked` (text 11057) alone while unranked (-1), else
// text 11057 followed by text 5084 as one format of the rank counted from 1.
std::string ownRankText(int selfRank, const std::string& ranked, const std::string& number);
// Highest star total first; equal totals keep their order.
void sortByStars(std::vector<DataContract::RankingDataForClient>& entries);
}  // namespace starranking

class StarRankingCell : public engine::TableViewCell {
public:
  // A cell of `size` for `entry` at rank `rank` (from 1).
  static StarRankingCell* createCell(const engine::Size& size, const DataContract::RankingDataForClient& entry,
                                     int rank);
  void onUserInfoClick(engine::Object* sender);
  const DataContract::RankingDataForClient& entry() const { return m_entry; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  bool build(const engine::Size& size, const DataContract::RankingDataForClient& entry, int rank);
  ConfigurableNode* m_layout = nullptr;
  DataContract::RankingDataForClient m_entry;
};

class StarRankingListLayer : public DefaultConfigurableDataSource {
public:
  static StarRankingListLayer* create();
  bool init() override;
  void OnCloseBtn(engine::Object* sender);

  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::Size cellSizeForTable(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell*) override {}

  const std::vector<DataContract::RankingDataForClient>& entries() const { return m_entries; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  void takeRanking(const DataContract::ComRankingDataListMsg& reply);
  ConfigurableNode* m_layout = nullptr;
  engine::TableView* m_table = nullptr;
  std::vector<DataContract::RankingDataForClient> m_entries;
};
