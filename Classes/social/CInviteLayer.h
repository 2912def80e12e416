// The invitation screen: the player's own invitation code with the three
// share buttons (InviteShareListView), the code entry while no inviter is
// recorded, and the invitation gifts still to be taken (InviteGiftListView).
// The invitation state (m_IviteeInfo) and the gift list's state are
// process-wide: every successful GetInviteeInfo anywhere refreshes them
// through SetInviteInfo, and they outlive the screen. The rules are in
// InviteRules.h and InviteCode.h. Game thread only; a reply that comes after
// the screen is gone changes only the process-wide state.
#pragma once

#include "DataContract1.pb.h"
#include "InviteRules.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "views/TableView.h"

namespace engine {
class EditBox;
}

class CInviteLayer : public engine::Layer {
public:
  static constexpr int kConfirmTag = 1000;
  static constexpr int kGiftListTag = 20, kShareListTag = 21, kCodeLabelTag = 22, kMenuTag = 23;

  // A new scene with the screen (tag 2) and the notice strip.
  static engine::Scene* scene();
  static CInviteLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override {}
  void keyBackClicked() override;

  // Keeps the state and recomputes the gift list's.
  static void SetInviteInfo(const DataContract::InviteeInfo& info);
  void OnBtnInvite(engine::Object* sender);
  engine::EditBox* codeBox() const { return m_codeBox; }

  static DataContract::InviteeInfo m_IviteeInfo;
  static int s_nShareHight;  // -90 with an inviter, -180 without; 0 after logout

private:
  engine::EditBox* m_codeBox = nullptr;
};

class InviteGiftListView : public engine::Node, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  static constexpr int kTableTag = 1;
  static constexpr int kRowItemTag = 1, kGiftBoxTag = 2;
  static InviteGiftListView* create();
  bool init() override;
  void onEnter() override;

  // The gifts still to be taken and which are complete.
  static void GetCompleteInfo(const DataContract::InviteeInfo& info);
  void onMenuGainPrize(engine::Object* sender);
  void OnBtnActivityImg(engine::Object*) {}
  engine::TableView* table() const { return m_table; }

  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

  static InviteGiftState m_InviteState[kInviteGiftCount];
  static int m_nCount;  // entries of m_InviteState in use; 0 after logout

private:
  engine::TableView* m_table = nullptr;
  engine::Size m_cellSize;
};

class InviteShareListView : public engine::Node, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  static constexpr int kTableTag = 1;
  static constexpr unsigned kRows = 3;  // one per share platform
  static InviteShareListView* create();
  bool init() override;
  void onEnter() override;
  void onBtnShare(engine::Object* sender);
  engine::TableView* table() const { return m_table; }

  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView*) override { return kRows; }
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

private:
  engine::TableView* m_table = nullptr;
  engine::Size m_cellSize;
};
