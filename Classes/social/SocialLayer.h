// The social screen (screen 1033): one of six player lists in a table (the
// love tree of a married player, friends, friend requests, the blacklist,
// the dating agency, the arena's enemies), switched by its side menu
// (SocialMenuLayer); the daily action-point gifts with the receive-all
// button, the add-by-name bar, the dating modes, the panel recommending
// nearby players and the chat window's entry. The rows are SocialCell. The
// friend list, the blacklist and the requests are process-wide statics that
// outlive the screen; the enemies, candidates and dating rows are the
// screen's. s_sharedInstance is the latest screen constructed, cleared
// only by its own destruction. The rules it follows are in SocialRules.h.
// Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "SocialRules.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "views/TableView.h"

class ConfigurableNode;
class LoveTreeLayer;
class SocialMenuLayer;
namespace engine {
class EditBox;
class LabelTTF;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// The players the player has blacklisted. One list, the game state's (the
// record helpers read it there), reached as `SocialLayer::s_obBlackList->`.
struct BlackListView {
  std::vector<DataContract::UserInfo>* operator->() const;
  std::vector<DataContract::UserInfo>& operator*() const;
};

class SocialLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  enum LIST_ID : int {
    LIST_LOVE_TREE = kListLoveTree,
    LIST_FRIENDS = kListFriends,
    LIST_INVITATION = kListRequests,
    LIST_BLACKLIST = kListBlacklist,
    LIST_DATING = kListDating,
    LIST_ENEMY = kListEnemies,
  };
  static constexpr LIST_ID kDefaultList = static_cast<LIST_ID>(-1);
  static constexpr float kCellHeight = 95;
  // Tags the flows and the rows reach.
  // Its tag in its scene, and its chat window's.
  static constexpr int kSceneTag = 1, kChatTag = 2;
  static constexpr int kTableTag = 30, kMenuTag = 31, kSideMenuTag = 32, kEditBoxTag = 33, kChatMenuTag = 34;
  static constexpr int kPanelTag = 35;
  // The marriage background in the panel, and the dating agency's menu
  // (make friends, self propose, details) on it.
  static constexpr int kMarriageTag = 36, kMarryMenuTag = 37;
  static constexpr int kReceiveAllTag = 1, kTopButtonTag = 2, kConfirmTag = 3;

  // Screen 1033: the layer at tag 1 and the notice strip; `listId` -1
  // opens the list of the player's state.
  static engine::Scene* scene(int listId);
  static SocialLayer* create();
  ~SocialLayer() override;
  bool init() override;

  void setListId(LIST_ID id);
  LIST_ID getListId() const { return m_listId; }
  int getDatingMode() const { return m_datingMode; }
  // The love-tree panel, null when none.
  LoveTreeLayer* getLoveTreeLayer() const { return m_pLoveTree; }
  void setLoveTreeLayer(LoveTreeLayer* panel);

  // Marks the friend list stale and fetches it; every good answer sorts it,
  // refreshes the live screen, files the parked spouse lines and marks the
  // list loaded.
  static void getFriendListFromServer();
  // With `login` (the login road): scene state 40, and on the reply the
  // blacklisted senders' lines leave the chat records and the archives are
  // fetched. An error keeps the list the player had.
  static void getBlacklistFromServer(bool login);
  void getRevengeListFromServer();
  void onMarriageStatusChanged();
  void requireUpdateChat();
  void chatNodePushWorldChannelCue();
  // The chat window over this screen closed: its chat button shows again.
  void showChatButton();
  // The chat button of the love-tree list, once that list was shown.
  engine::MenuItemSprite* chatButton() const { return m_chatButton; }

  // The row r of the shown list.
  const DataContract::UserInfo& getUserInfo(int row) const;
  DataContract::UserInfo* getMutableUserInfo(int row);
  const DataContract::RevengeInfo* getRevengeInfo(int row) const;
  bool datingRowEnabled(int row) const;
  void disableDatingRow(int row);
  void deleteAndRefresh(int row);
  static void addToBlackList(const DataContract::UserInfo& user);
  void SetSendActionPointCount(int n);
  void SetRecieveActionPointCount(int n);
  void SetFriendSendActionPointCount(int row, int v);
  void SetFriendRecieveActionProintCount(int row, int v);
  void PhysicalCountDepict();
  void refreashPhysical();
  void refreshFriendList();
  void refreshDatingRows();

  // Buttons.
  void OnGetPhysicalAll(engine::Object* sender);
  void OnTopButton(engine::Object* sender);
  void OnConfirm(engine::Object* sender);
  void OnMakeFriends(engine::Object* sender);
  void OnSelfPropose(engine::Object* sender);
  void OnDatingDetail(engine::Object* sender);
  void OnBtnChat(engine::Object* sender);

  engine::TableView* table() const { return m_table; }
  engine::EditBox* editBox() const { return m_editBox; }
  engine::MenuItemSprite* receiveAllButton() const { return m_receiveAll; }
  engine::Node* recommendPanel() const { return m_recommend; }
  engine::LabelTTF* countLabel() const { return m_countLabel; }
  SocialMenuLayer* sideMenu() const { return m_sideMenu; }
  const std::vector<int>& datingRows() const { return m_datingRows; }

  // Table source and delegate.
  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
  void tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) override { cell->setTag(-1); }

  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void keyBackClicked() override;

  static SocialLayer* s_sharedInstance;
  static int s_eAction;  // 0 by marriage, 1 the requests, 2 the arena's enemies
  static DataContract::FriendListMsg s_obFriendList;
  static BlackListView s_obBlackList;
  static DataContract::FriendListMsg s_obInvitationList;
  static std::vector<bool> m_bEnable;  // per dating row: may still be asked

private:
  void loadRequests();
  void loadBlacklist();
  void sendDatingRequest();
  void RecommendFriend();
  void CreateMarryMenu();
  void closeEditBar();
  void setTopButton(const char* normal, const char* selected);
  void updataChat(float);
  size_t shownCount() const;

  LIST_ID m_listId = kDefaultList;
  int m_datingMode = kDatingNone;
  bool m_fromArena = false;
  bool m_chatPending = false;
  engine::Size m_tableSize;
  std::vector<DataContract::RevengeInfo> m_enemies;
  DataContract::PlayerListMsg m_candidates;
  std::vector<int> m_datingRows;
  std::vector<int> m_giftRows;
  ConfigurableNode* m_panel = nullptr;
  ConfigurableNode* m_marriageBg = nullptr;
  engine::TableView* m_table = nullptr;
  engine::Sprite* m_title = nullptr;
  engine::LabelTTF* m_countLabel = nullptr;
  engine::LabelTTF* m_receivesLabel = nullptr;
  engine::LabelTTF* m_prompt = nullptr;
  engine::Node* m_topStrip = nullptr;
  engine::Node* m_bottomStrip = nullptr;
  engine::Menu* m_menu = nullptr;
  engine::MenuItemSprite* m_receiveAll = nullptr;
  engine::MenuItemSprite* m_topButton = nullptr;
  engine::MenuItemSprite* m_confirm = nullptr;
  engine::EditBox* m_editBox = nullptr;
  engine::Node* m_recommend = nullptr;
  engine::Menu* m_marryMenu = nullptr;
  engine::LabelTTF* m_emptyLabel = nullptr;
  engine::Menu* m_chatMenu = nullptr;
  engine::MenuItemSprite* m_chatButton = nullptr;  // in m_chatMenu
  SocialMenuLayer* m_sideMenu = nullptr;
  LoveTreeLayer* m_pLoveTree = nullptr;  // a child when set
};

// The side menu: the list buttons of the married or the single player.
class SocialMenuLayer : public engine::Layer {
public:
  static SocialMenuLayer* create();
  bool init() override;
  void refresh();
  // Each button shows its current pictures when its list is shown.
  void updateImages();
  void onEnter() override;
  // The button of index 0 love tree, 1 friends, 2 requests, 3 nearby
  // players, 4 dating agency; null when this menu has none.
  engine::MenuItemSprite* button(int index) const;

private:
  void onTap(int index);
  engine::Node* m_panel = nullptr;
  engine::MenuItemSprite* m_buttons[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};
