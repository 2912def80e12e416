// The preparation screen's player rows and choice lists: HumanInfoEntry
// (one player's row: effigy, name, relation or rank, a second line, the
// check box, and on a partner's row the fight cool-down), the friend list
// FriendInfoView (tag 501 in the preparation panel), from which one friend
// fighter joins the lineup, and the arena's OpponentInfoView, whose ticked
// row is CGamePlay's chosen opponent. Their rules are FriendChoice.h.
//
// Rows and lists own copies of the user data. The lists are the data
// source and delegate of their own table views, which are their children;
// they reach the preparation screen as their ancestor and place or take
// out the friend fighter through it. The friend fighter is tracked by its
// full 64-bit hero id. A row's cool-down is its own schedule. Game thread
// only.
#pragma once

#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"
#include "node/Node.h"
#include "views/TableView.h"

class PrepareFightLayer;

namespace engine {
class LabelBMFont;
class MenuItem;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class HumanInfoEntry;

class HumanInfoDelegate {
public:
  virtual ~HumanInfoDelegate() = default;
  // The row wants its tick set (or cleared); answers the tick it gets.
  virtual bool checkBoxSelected(HumanInfoEntry* cell, bool ticked) = 0;
};

class HumanInfoEntry : public engine::TableViewCell {
public:
  enum EntryType { kWithCheckBox = 2 };
  enum RightText { kRelationText = 0, kRankText = 1 };
  // The second line: 3 marriage and storehouse, 2 skills.
  enum PlayerInfoType { kSkills = 2, kMarriage = 3 };
  static constexpr float kCoolDownTick = 1.0f;

  static HumanInfoEntry* createWithParams(const DataContract::UserInfo& user, int entryType, const engine::Size& size,
                                          bool ticked, int rightText, int infoType);
  static HumanInfoEntry* createWithParams(const DataContract::UserInfoTime& user, int entryType,
                                          const engine::Size& size, bool ticked, int rightText, int infoType);

  void UpdateCheckBoxStatus(bool ticked);
  bool isTicked() const { return m_ticked; }
  // Switches the background between its normal and selected look.
  void cellTouched();
  // True when the friend may fight now; else tells the player why not.
  bool IsCoolDown();
  void onEffigyClicked(engine::Object* sender);
  void onChecked(engine::Object* sender);
  void HumanInfoEntryGuideFromChecked(engine::Object* sender);
  void onPatenerFightCDTimer(float dt);

  const DataContract::UserInfo& userInfo() const { return m_userInfo; }
  long long coolDown() const { return m_coolDown; }
  engine::Node* tickMark() const { return m_tick; }
  engine::MenuItem* checkBox() const { return m_checkBox; }
  engine::Node* rightTextLabel() const { return m_rightText; }
  engine::LabelBMFont* coolDownLabel() const { return m_coolDownLabel; }
  void setDelegate(HumanInfoDelegate* d) { m_delegate = d; }

private:
  bool build(const engine::Size& size, int rightText, int infoType);

  DataContract::UserInfo m_userInfo;
  long long m_coolDown = 0;
  bool m_ticked = false;
  bool m_selectedLook = false;
  HumanInfoDelegate* m_delegate = nullptr;  // the list; outlives its rows
  engine::MenuItemSprite* m_background = nullptr;
  engine::MenuItem* m_effigy = nullptr;
  engine::Node* m_tick = nullptr;
  engine::MenuItem* m_checkBox = nullptr;
  engine::Node* m_rightText = nullptr;
  engine::LabelBMFont* m_coolDownLabel = nullptr;
};

class FriendInfoView : public engine::Node,
                       public engine::TableViewDataSource,
                       public engine::TableViewDelegate,
                       public HumanInfoDelegate {
public:
  static constexpr int kTag = 501;
  static constexpr int kTableTag = 1;  // the table view, a child
  static constexpr float kRowHeight = 125;
  static constexpr float kCellHeight = 120;
  static constexpr int kCoolDownObject = 100009;

  static FriendInfoView* create(const engine::Size& size, const std::vector<DataContract::UserInfoTime>& friends);

  // The friend fighter leaves the lineup (a drop outside the slots, a
  // refresh); the number is not used.
  void removeFight(int unused);
  // Unticks every visible row; the flag is not used.
  void setTableViewEnabled(bool unused);
  bool checkBoxSelected(HumanInfoEntry* cell, bool ticked) override;

  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}

  engine::TableView* table() const { return m_tableView; }
  const std::vector<DataContract::UserInfoTime>& friends() const { return m_friends; }
  bool remembered(size_t row) const { return row < m_selected.size() && m_selected[row]; }
  int fighterCount() const { return m_fighterCount; }
  uint64_t fighterId() const { return m_fighterId; }

private:
  bool build(const engine::Size& size, const std::vector<DataContract::UserInfoTime>& friends);
  PrepareFightLayer* screen() const;
  // Takes the friend fighter out and forgets every remembered tick.
  void takeOut();
  void untickVisible();
  int rowOf(HumanInfoEntry* cell) const;

  std::vector<DataContract::UserInfoTime> m_friends;
  std::vector<bool> m_selected;
  engine::TableView* m_tableView = nullptr;
  int m_fighterCount = 0;
  uint64_t m_fighterId = 0;
};

class OpponentInfoView : public engine::Node, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  static constexpr int kTableTag = 1;  // the table view, a child
  static constexpr float kRowHeight = 125;
  static constexpr float kCellWidth = 379;

  static OpponentInfoView* create(const engine::Size& size, const std::vector<DataContract::UserInfo>& opponents);

  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned int idx) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}

  engine::TableView* table() const { return m_tableView; }

private:
  bool build(const engine::Size& size, const std::vector<DataContract::UserInfo>& opponents);

  std::vector<DataContract::UserInfo> m_opponents;
  engine::TableView* m_tableView = nullptr;
};
