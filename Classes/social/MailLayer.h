// The mail screen (screen 1018): the side menu (MailMenuLayer: the inbox
// and the write tab), the list of the kept mail box with the reading view
// (MailRecvLayer, child 998) and, while open, the writing panel
// (MailWriteLayer, child 999). The mail box is fetched on every entry and
// kept in Global's m_mailBox until logout; every change goes to the server
// with one ProcessMail and is applied to the kept box at once. The rules it
// follows are in MailRules.h. Game thread only; the layers live as long as
// the scene, replies that come after them touch only the kept box.
#pragma once

#include <string>

#include "DataContract1.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "views/TableView.h"

class ConfigurableNode;
class MailRecvLayer;
namespace engine {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class MailLayer : public engine::Layer {
public:
  static constexpr int kLayerTag = 2;
  static constexpr int kRecvTag = 998;
  static constexpr int kWriteTag = 999;
  static constexpr int kMenuTag = 3;

  // Screen 1018: the layer at tag 2 and the notice strip.
  static engine::Scene* scene();
  static MailLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // Refreshes the two tabs.
  void updateMenu();
  // The writing panel, shown (made when absent) or removed.
  void showWritePanel();
  void removeWritePanel();
  bool writePanelOpen();
  MailRecvLayer* recvLayer();

private:
  void receive(bool toWrite);
};

class MailMenuLayer : public engine::Layer {
public:
  static constexpr int kInboxTag = 0, kWriteTabTag = 1;
  static MailMenuLayer* create();
  bool init() override;
  void keyBackClicked() override;
  void updateImages();
  void onMenu(engine::Object* sender);

private:
  engine::MenuItemSprite* m_tabs[2] = {nullptr, nullptr};
};

class MailRecvLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  // Tags the flows reach: the list (list background 4, its panel 5, the
  // table 1, a cell and its item by index), the reading node 2 with its
  // panel 6 and menu 10 (first button 1, second 2, view sender 3), the
  // attachment box 12 with its menu 11 (items 10001 + k), the proposal's
  // picture 7.
  static constexpr int kTableTag = 1, kMailNodeTag = 2, kButtonsTag = 10, kAttachmentsTag = 11;
  static constexpr int kListBgTag = 4, kListPanelTag = 5, kReadingPanelTag = 6, kAnimationTag = 7;
  static constexpr int kAttachmentBoxTag = 12;
  static constexpr int kFirstButtonTag = 1, kSecondButtonTag = 2, kSenderButtonTag = 3;
  static constexpr int kFirstAttachmentTag = 10001;
  static constexpr float kCellHeight = 96;

  static MailRecvLayer* create();
  bool init() override;
  void onEnter() override;

  void setMailNodeVisibility(bool visible);
  // Shows mail i of the kept box.
  void showMail(int index);
  // The mail the list opens by itself after an entry or a deletion.
  void openAutomatically();
  int shownIndex() const { return m_shown; }
  engine::TableView* table() const { return m_table; }
  engine::Node* mailNode() const { return m_mailNode; }
  engine::MenuItemSprite* firstButton() const { return m_first; }
  engine::MenuItemSprite* secondButton() const { return m_second; }

  void onBtnViewSender(engine::Object* sender);
  void onBtnReply(engine::Object* sender);
  void onBtnGetAttachment(engine::Object* sender);
  void onBtnDelete(engine::Object* sender);
  void onBtnForceDelete(engine::Object* sender);
  void onBtnProposeReject(engine::Object* sender);
  void onBtnProposeAccept(engine::Object* sender);

  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

  static int m_eOnEnterAction;  // 0 after logout

private:
  void onCellTouched(int index);
  void deleteShown(bool request);
  // Mail `index` leaves the kept box without a request, whichever mail is
  // shown.
  void removeMail(int index);
  void answerProposal(bool accept);
  // The shown mail's attachments taken (the reply said so, or an accepted
  // proposal's ring): the local state, the banners, the buttons.
  void applyAttachments(uint64_t mailId);
  void setReplyButton(engine::MenuItemSprite* item, bool enabled);
  void setDeleteButton(engine::MenuItemSprite* item);
  void removeGuideArrow();
  DataContract::Email* shownMail();
  void refreshShownCell();

  engine::Size m_listSize;
  engine::Size m_cellSize;
  ConfigurableNode* m_listBg = nullptr;
  engine::TableView* m_table = nullptr;
  int m_shown = -1;
  engine::Node* m_mailNode = nullptr;
  engine::MenuItemSprite* m_first = nullptr;
  engine::MenuItemSprite* m_second = nullptr;
  engine::Menu* m_attachments = nullptr;
  engine::Sprite* m_arrow = nullptr;
  std::string m_sender;
};
