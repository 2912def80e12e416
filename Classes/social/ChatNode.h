// The chat window: one layer, kept alive between openings by its singleton
// (sharedInstance retains it; releaseSharedInstance, at logout, lets it go),
// that shows the world, personal and spouse lines of Global's chat records,
// sends typed lines on the chosen channel, keeps the recent personal
// partners (ChatPersonDelegate) and acts on a line's sender through the name
// pop-up. The hub or the social screen adds it as its child, slides it in
// and calls onShown and chatCreateCallBack. The rules it follows are in
// ChatRules.h. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "node/Layer.h"
#include "views/EditBox.h"
#include "views/TableView.h"

class ChatRecordUnit;
class ChatRecordList;
class ChatNode;
namespace engine {
class Menu;
class MenuItem;
class MenuItemSprite;
class Scale9Sprite;
class Sprite;
}  // namespace engine

// The recent personal partners and the list that shows them.
class ChatPersonDelegate : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  explicit ChatPersonDelegate(ChatNode* window) : m_window(window) {}
  engine::Size cellSizeForTable(engine::TableView*) override { return engine::Size(163, 51); }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView*) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

  static std::vector<std::string> m_vecPersonNames;  // oldest first, at most 5; emptied at logout

private:
  ChatNode* m_window;  // the owner
};

class ChatNode : public engine::Layer,
                 public engine::TableViewDataSource,
                 public engine::TableViewDelegate,
                 public engine::EditBoxDelegate {
public:
  enum CHANNEL : int { CHANNEL_WORLD = 0, CHANNEL_PERSON = 1, CHANNEL_WIFE = 2 };
  // Tags of the window's children the screens and the flows reach.
  static constexpr int kMenuTag = 10;
  static constexpr int kCloseTag = 3, kSendTag = 4, kFaceTag = 5, kSelectorTag = 6, kPartnerButtonTag = 7;
  static constexpr int kMessageBoxTag = 20, kReceiverBoxTag = 21, kTableTag = 22;
  static constexpr int kChannelPopupTag = 1, kFacePickerTag = 1000, kNamePopupTag = 23;
  static constexpr int kPersonalPromptTag = 22222;
  // A line's name buttons in its layout (the layout is ChatRecordUnit's
  // kLineTag child of the cell).
  static constexpr int kSenderButtonTag = 1003, kReceiverButtonTag = 1004;
  static constexpr int kWorldPromptTag = 20010;

  static ChatNode* sharedInstance();
  static void releaseSharedInstance();
  ~ChatNode() override;
  bool init() override;

  // The list shown: 0 world, 1 personal, 2 spouse.
  int getCurrentChannel() const { return m_shownList; }
  void setCurrentChannel(int channel) { m_shownList = channel; }
  // The table cell of one chat line (installed as the records' cell
  // builder); the record retains it.
  static engine::Node* createChatCell(ChatRecordUnit* record);

  // A talk button of another screen (a nearby player's, a friend's): the
  // hub replaces the running scene and, once entered, opens this window on
  // the personal channel addressed to `name`.
  static void talkOnHub(const std::string& name);

  void onShown();
  void updateChat();
  void chatCreateCallBack();
  void openChatPersonLayerAction();
  // With `onlyIfChanged` nothing happens when the channel is the one set.
  void setChannelTalkTo(int channel, bool onlyIfChanged = false);
  int getChannelTalkTo() const { return s_eChannelTalkTo; }
  void menuCallbackChannelSelected(int tab);
  // The world tab (tag 0 of the window's menu).
  engine::Node* worldChannelButton();
  void setInputText(const std::string& text);
  std::string inputText() const;

  // Button actions.
  void menuCallbackBtnSendChat(engine::Object* sender);
  void menuCallbackBtnChatMini(engine::Object* sender);
  void menuCallbackBtnChatChannel(engine::Object* sender);
  void menuCallbackBtnChangeChannel(engine::Object* sender);
  void menuCallbackBtnPersonList(engine::Object* sender);
  void menuCallbackBtnSelectFace(engine::Object* sender);
  void onChooseChatPerson(const std::string& name);
  // The name pop-up of a line's name button, acting on `name`.
  void menuCallbackBtnNameInfo(engine::Node* button, const std::string& name);
  void menuCallbackBtnBeginChat(engine::Object* sender);
  void menuCallbackBtnAddFriend(engine::Object* sender);
  void menuCallBackBtnViewUserInfo(engine::Object* sender);
  void closeChatCallBack();
  const std::string& popupName() const { return m_popupName; }

  engine::EditBox* messageBox() const { return m_messageBox; }
  engine::EditBox* receiverBox() const { return m_receiverBox; }
  engine::TableView* messageTable() const { return m_table; }
  engine::TableView* partnerList() const { return m_partnerList; }
  engine::MenuItemSprite* tab(int tag) const;

  // Table source and delegate.
  engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned int idx) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
  void tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) override;
  void editBoxReturn(engine::EditBox*) override {}

  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  static bool Chat_opened;
  static bool SetGameCue_Blink;
  static bool SetGameCue_RedPoint;
  static int s_eAction;
  static int s_eChannelTalkTo;
  static std::string s_strChatContent;
  static std::string s_strChatPersonName;
  static ChatNode* instance;  // retained; cleared by this object's destructor

private:
  const ChatRecordList* shownRecords() const;
  engine::EditBox* makeBox(const engine::Size& size, const engine::Rect& capInsets, bool message);
  void rebuildMessageBox(const engine::Point& bottomRight, float width, float height);
  void setItemImages(engine::MenuItemSprite* item, int pair);
  void hidePartnerList();
  void hideNamePopup();

  ChatPersonDelegate m_persons{this};
  int m_shownList = 0;
  bool m_firstOpen = true;
  bool m_husband = false;
  engine::Scale9Sprite* m_background = nullptr;
  engine::Menu* m_menu = nullptr;
  engine::MenuItemSprite* m_tabs[3] = {nullptr, nullptr, nullptr};
  engine::MenuItemSprite* m_close = nullptr;
  engine::MenuItemSprite* m_send = nullptr;
  engine::MenuItemSprite* m_face = nullptr;
  engine::MenuItemSprite* m_selector = nullptr;
  engine::MenuItemSprite* m_partnerButton = nullptr;
  engine::Sprite* m_personalPrompt = nullptr;
  engine::EditBox* m_messageBox = nullptr;
  engine::EditBox* m_receiverBox = nullptr;
  engine::Scale9Sprite* m_partnerSelector = nullptr;
  engine::TableView* m_partnerList = nullptr;
  engine::TableView* m_table = nullptr;
  engine::Sprite* m_namePopup = nullptr;
  engine::Node* m_popupOwner = nullptr;  // the name button the pop-up stands at; not retained, compared only
  std::string m_popupName;
};
