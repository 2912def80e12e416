// The battle records (screen 1008): the server's list of the player's
// records as rows with four buttons each (replay, save, delete, share to
// chat), and the battle-video link (FightVideoNode) that chat text with a
// record's token shows, which replays the record after a confirmation.
// A replay fetches the record and plays it through the battle loading
// screen. Rows are addressed by their index in the list, as the server's
// save and delete calls take it; record ids stay 64-bit values in the rows
// and links, never in node tags.
//
// Game thread only. The screen's list is the copy of the last list reply;
// save and delete change only their row of it after the server agreed.
#pragma once

#include <cstdint>
#include <string>

#include "DataContract2.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace engine {
class MenuItem;
}

class FightRecordLayer : public engine::Layer {
public:
  static constexpr int kScreenId = 1008;
  static constexpr int kTag = 1;
  static constexpr int kListTag = 3;

  // Screen 1008: the layer at tag 1 and the notice strip.
  static engine::Scene* scene();
  bool init() override;
  void onEnter() override;
  void keyBackClicked() override;

  void createMenu();
  void createBG();
  void onMenuBack(engine::Object* sender);

  // Fetches record `id` and plays it (the play buttons and the video links).
  static void replay(std::uint64_t id);

private:
  bool m_built = false;
};

class RecordListView : public engine::Node, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  static constexpr float kRowHeight = 125;
  static constexpr float kRowWidth = 379;
  static constexpr int kRowBackgroundTag = 1000;
  static constexpr int kTableTag = 1;
  static constexpr int kRowMenuTag = 10;  // in a row; rows are tagged with their index
  // The buttons of a row's menu, by tag.
  enum Button { kDeleteButton = 1, kChatButton = 2, kSaveButton = 3, kPlayButton = 4 };

  static RecordListView* create(const engine::Size& size, const DataContract::BattleRecordListMsg& records);

  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned int idx) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}

  // Row buttons; the sender's row is the index of the cell holding its
  // menu.
  void onMenuPlay(engine::Object* sender);
  void onMenuSave(engine::Object* sender);
  void onMenuDel(engine::Object* sender);
  void onMenuChat(engine::Object* sender);

  engine::TableView* table() const { return m_table; }
  const DataContract::BattleRecordListMsg& records() const { return m_records; }

private:
  bool build(const engine::Size& size, const DataContract::BattleRecordListMsg& records);
  // The row of a button; -1 when it is not in a row of the list.
  int rowOf(engine::Object* sender) const;

  engine::TableView* m_table = nullptr;  // child
  DataContract::BattleRecordListMsg m_records;
};

// The "{v" token of chat text, "name:id": "[" + name + "]" in the text's
// font inside a tappable item that asks to replay record `id`.
class FightVideoNode : public engine::Node {
public:
  // Null unless the text is a name, ":" and a decimal record id in range.
  static FightVideoNode* create(const std::string& text, const engine::FontDefinition& font);
  std::int64_t getRecordId() const { return m_recordId; }
  void onClick(engine::Object* sender);
  void onConfirm(engine::Object* sender);

private:
  std::int64_t m_recordId = -1;
};
