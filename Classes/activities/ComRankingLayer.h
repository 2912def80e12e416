// The common ranking list: a modal panel over the running scene with a
// table of ranked players (rank, portrait, name, level) and a close button.
// Type 0 is the PvP ranking, asked from the server when the panel enters
// the scene; other types show an empty list. The arena's ranking button
// opens it through the navigator, which adds it to the running scene.
//
// The layer owns its layout and the last reply; a portrait's tag is its
// row's index, so a row keeps its player's full 64-bit id. A reply reaches
// the panel only while it is in the running scene. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

class ConfigurableNode;

class ComRankingLayer : public DefaultConfigurableDataSource {
public:
  static constexpr int kPvPRanking = 0;
  static constexpr int kTouchPriority = -128;

  static ComRankingLayer* create(int type);

  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  void GetRankingDataFromServer();
  void GetPvPRankingFromServer();
  void onMenuClose(engine::Object* sender);
  // A portrait: shows that player's details over it, unless they were the
  // last asked for.
  void onUserInfoClick(engine::Object* sender);
  void applyRanking(const DataContract::ComRankingDataListMsg& reply);

  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell*) override {}

  int type() const { return m_type; }
  const DataContract::ComRankingDataListMsg& ranking() const { return m_reply; }
  ConfigurableNode* layout() const { return m_layout; }
  int64_t lastRequestedId() const { return m_lastRequested; }

private:
  bool initWithType(int type);

  int m_type = -1;
  DataContract::ComRankingDataListMsg m_reply;
  int64_t m_lastRequested = -1;
  ConfigurableNode* m_layout = nullptr;  // child
};
