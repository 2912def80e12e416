/*
 * Builds and runs the chat window, one shared layer that is retained between openings and hidden,
 * not destroyed, when closed. Static fields carry what the next opening should do: callers set
 * s_eAction and its text, and onEnter() applies and resets it. Incoming lines live in Global's
 * three record lists, and the table hands out the cells those records hold, of the kind
 * createChatCell() makes. The list being read (m_shownList) and the channel being written to
 * (s_eChannelTalkTo) are separate: choosing a tab sets both, the selector button only the second.
 * Sending goes from the message box through strFilter() and planChatSend() to the server proxy.
 */
#include "ChatNode.h"

#include "ChatFaces.h"
#include "HubService.h"
#include "SocialScreens.h"

#include <algorithm>
#include <map>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ChatRecord.h"
#include "ChatRules.h"
#include "CheckedRequest.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "Global.h"
#include "HintBox.h"
#include "Layout.h"
#include "LinearLayout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "StringUtil.h"
#include "VendorSdk.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/ControlButton.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/Touch.h"

namespace {

// Lower numbers are served first: the name pop-up's menu at -131, then the buttons, boxes and
// names at -130, then the window itself at -129. The window swallows what lands on it, so a
// control added at -129 or a higher number would lose its touches to it.
constexpr int kWindowPriority = -129;
constexpr int kInnerPriority = -130;
constexpr int kPopupPriority = -131;
constexpr int kMaxMessageChars = 140;
constexpr int kFontSize = 24;
constexpr int kBoxFontSize = 26;
// Child tag looked up in the running scene. When that child is the window's parent, the window
// belongs to the hub, and touches and closing are reported to hubService().
constexpr int kHubTag = 2;
// s_eAction's opening on the personal channel with a preset receiver.
constexpr int kOpenPersonal = 2;
// A relative move along x, so the closing slide ends 770 to the left of wherever the window stood.
constexpr int kSlideOut = -770;
const engine::Color3B kSystemRed(255, 65, 54);
const engine::Color3B kNameBlue(7, 130, 169);

// Dictionary texts of the window.
constexpr int kPlaceholderText = 2011;
constexpr int kWorldLabelText = 2012;
constexpr int kPersonalLabelText = 2013;
constexpr int kRequestSentText = 2019;
constexpr int kSystemLabelText = 2123;
constexpr int kToText = 4014;
constexpr int kSaysText = 4015;
constexpr int kBlacklistedText = 6040;
constexpr int kYouText = 7184;

const char* const kEditBoxBg = "GameMainLayer/ChatEditBoxBg.png";

// hero(), married() and speaker() all read through this, so CGamePlay::getInstance() has to return
// an object before the window is created.
const CGamePlay& play() { return *CGamePlay::getInstance(); }
const DataContract::CreatureBaseInfo& hero() { return play().m_userInfo.heroinfo(); }
// Both tests count: a partner field that is present but 0 still means unmarried. This decides
// whether the spouse tab and the third entry of the channel pop-up appear.
bool married() { return hero().has_partner() && hero().partner() != 0; }

// Gathers the hero's facts that planChatSend() weighs, read afresh for each message so that a
// changed VIP level or partner takes effect at once.
ChatSpeaker speaker() {
  ChatSpeaker s;
  s.vip = hero().vip();
  s.isGM = play().m_userInfo.isgm();
  s.partner = hero().partner();
  return s;
}

engine::MenuItemSprite* imageItem(const char* normal, const char* selected) {
  return engine::MenuItemSprite::create(engine::Sprite::create(normal), engine::Sprite::create(selected));
}

engine::LabelTTF* label(const std::string& text, int size,
                        const engine::Color3B& colour = engine::Color3B(255, 255, 255)) {
  engine::LabelTTF* l = engine::LabelTTF::create(text.c_str(), getDefaultFont(), static_cast<float>(size));
  if (l) l->setColor(colour);
  return l;
}

void hint(int text, int type = HintBox::kTextRed) { HintBox::show(dictionaryText(text), type, false, false); }

// A node's own flag says nothing about hidden ancestors, so the whole parent chain is walked. One
// hidden link is enough for false.
bool visibleUp(const engine::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

// A name on a line: the player it names is kept on the button itself.
class ChatNameButton : public engine::ControlButton {
public:
  // The empty background, zero margins and a size equal to the text's make the button sit in a
  // chat line like a plain word. With active false it gets no tap target, which is how the
  // player's own name is shown.
  static ChatNameButton* create(const std::string& shown, const std::string& name, bool active) {
    engine::LabelTTF* title = label(shown, kFontSize, kNameBlue);
    auto* button = engine::createAutoreleasedWith<ChatNameButton>(
        [&](ChatNameButton* b) { return b->initWithTitleAndBackground(title, engine::Scale9Sprite::create()); });
    if (!button) return nullptr;
    button->m_name = name;
    button->setMargins(0, 0);
    button->setPreferredSize(title ? title->getContentSize() : engine::Size());
    button->setTouchPriority(kInnerPriority);
    button->setEnabled(active);
    if (active)
      button->addTargetWithActionForControlEvents(button, cccontrol_selector(ChatNameButton::onTap),
                                                  engine::kControlEventTouchUpInside);
    return button;
  }
  // Looks the window up at tap time instead of holding a pointer to it. The window's destructor
  // clears ChatNode::instance, so a tap after that is dropped.
  void onTap(engine::Object*, engine::ControlEvent) {
    if (ChatNode* window = ChatNode::instance) window->menuCallbackBtnNameInfo(this, m_name);
  }
  const std::string& name() const { return m_name; }

private:
  std::string m_name;
};

}  // namespace

// Static, so the people written to outlast a window that is released and made again.
// menuCallbackBtnSendChat() adds to it after a message sent by name.
std::vector<std::string> ChatPersonDelegate::m_vecPersonNames;

unsigned int ChatPersonDelegate::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(m_vecPersonNames.size());
}

engine::TableViewCell* ChatPersonDelegate::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (!cell) cell = engine::TableViewCell::create();
  // A dequeued cell still holds the menu of its former row, which would otherwise show under the
  // new name and react to taps.
  cell->removeAllChildren();
  if (idx >= m_vecPersonNames.size()) return cell;
  // A copy, because the callback keeps it: the vector can grow and move its strings while this
  // cell is on screen.
  const std::string name = m_vecPersonNames[idx];
  engine::MenuItemLabel* item = engine::MenuItemLabel::create(label(name, 30));
  ChatNode* window = m_window;
  item->setCallback([window, name](engine::Object*) { window->onChooseChatPerson(name); });
  const engine::Size size = cellSizeForTable(table);
  item->setPosition(engine::Point(size.width / 2, size.height / 2));
  engine::Menu* menu = engine::Menu::createWithItem(item);
  menu->setPosition(engine::Point(0, 0));
  menu->setTouchPriority(kInnerPriority);
  cell->addChild(menu);
  return cell;
}

// Set by sharedInstance() and cleared by the destructor, so it is null whenever no shared window
// exists.
ChatNode* ChatNode::instance = nullptr;
// True from chatCreateCallBack() until closeChatCallBack().
bool ChatNode::Chat_opened = false;
bool ChatNode::SetGameCue_Blink = false;
bool ChatNode::SetGameCue_RedPoint = false;
// What the next onEnter() opens with: 1 is the world channel with s_strChatContent in the message
// box, 2 the personal channel with s_strChatPersonName as receiver, 3 the spouse channel, and 0
// keeps the channel last used.
int ChatNode::s_eAction = 0;
int ChatNode::s_eChannelTalkTo = 0;
std::string ChatNode::s_strChatContent;
std::string ChatNode::s_strChatPersonName;

// The extra retain keeps the window alive while it has no parent. If creation fails, instance
// stays null and the next call tries again.
ChatNode* ChatNode::sharedInstance() {
  if (!instance) {
    ChatNode* made = engine::createAutoreleased<ChatNode>();
    if (!made) return nullptr;
    made->retain();
    instance = made;
  }
  return instance;
}

// Gives back the reference taken in sharedInstance(), after taking the window off its parent. The
// destructor, not this method, clears instance, once the last reference is gone.
void ChatNode::releaseSharedInstance() {
  ChatNode* window = instance;
  if (!window) return;
  if (window->getParent()) window->removeFromParentAndCleanup(true);
  window->release();
}

ChatNode::~ChatNode() {
  // The comparison keeps the destruction of some other ChatNode from clearing the pointer to the
  // shared one.
  if (instance == this) instance = nullptr;
}

engine::MenuItemSprite* ChatNode::tab(int tag) const { return tag >= 0 && tag < 3 ? m_tabs[tag] : nullptr; }

// Image pairs 0 to 2 belong to the selector and the channel pop-up, 3 to 5 to the tabs, in the
// order world, personal, spouse. The spouse tab is therefore pair 3 + 2 = 5.
void ChatNode::setItemImages(engine::MenuItemSprite* item, int pair) {
  if (!item) return;
  const ChatImagePair images = chatChannelImages(pair, m_husband);
  item->setNormalImage(engine::Sprite::create(images.normal));
  item->setSelectedImage(engine::Sprite::create(images.selected));
}

// Makes both input boxes. The message box gets the placeholder, free input and the 140 limit; the
// receiver box is a single line without them. A missing background image falls back to an empty
// sprite, so null comes back only when the edit box itself can't be made.
engine::EditBox* ChatNode::makeBox(const engine::Size& size, const engine::Rect& capInsets, bool message) {
  engine::Scale9Sprite* bg = engine::Scale9Sprite::create(capInsets, kEditBoxBg);
  engine::EditBox* box = engine::EditBox::create(size, bg ? bg : engine::Scale9Sprite::create());
  if (!box) return nullptr;
  box->setFont(getDefaultFont(), kBoxFontSize);
  box->setReturnType(engine::kKeyboardReturnTypeDone);
  box->setTouchPriority(kInnerPriority);
  box->setDelegate(this);
  if (message) {
    box->setPlaceHolder(dictionaryText(kPlaceholderText).c_str());
    box->setInputMode(engine::kEditBoxInputModeAny);
    box->setMaxLength(kMaxMessageChars);
  } else {
    box->setInputMode(engine::kEditBoxInputModeSingleLine);
  }
  return box;
}

// The order matters: tabs and buttons are placed first, because the boxes are sized from the gaps
// between them, and the partner list is then sized from the receiver box. Returning false abandons
// the window when the background or one of the two boxes is missing.
bool ChatNode::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  // createChatCell() repeats the width part of this sum to wrap its lines, so the two have to
  // change together.
  setContentSize(engine::Size(win.width - kMenuPanelWidth - 40, win.height - 120));
  ignoreAnchorPointForPosition(false);
  // An odd avatar id gives true: 1 and 3 do, 2 does not. onEnter() works it out again because the
  // shared window can outlive a change of avatar.
  m_husband = hero().avatarid() % 2 == 1;

  m_background = engine::Scale9Sprite::create("GameMainLayer/chatBkg.png");
  if (!m_background) return false;
  m_background->setContentSize(getContentSize());
  Layout(m_background, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(0, 0), true);
  addChild(m_background);

  // The index t serves as tab position, channel number and m_shownList value alike: 0 world, 1
  // personal, 2 spouse. Reordering the tabs would break all three uses.
  for (int t = 0; t < 3; ++t) {
    const ChatImagePair images = chatChannelImages(3 + t, m_husband);
    m_tabs[t] = imageItem(images.normal, images.selected);
    m_tabs[t]->setTag(t);
    m_tabs[t]->setCallback([this, t](engine::Object*) { menuCallbackChannelSelected(t); });
  }
  // Each tab is placed against the one before it, so the first has to have its final position
  // before the others are laid out.
  Layout(m_tabs[0], kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(30, 14), true);
  Layout(m_tabs[1], kAnchorBottomLeft, m_tabs[0], kAnchorBottomRight, engine::Point(10, 0), false);
  Layout(m_tabs[2], kAnchorBottomLeft, m_tabs[1], kAnchorBottomRight, engine::Point(10, 0), false);
  m_personalPrompt = engine::Sprite::create("GameMainLayer/RedPrompt.png");
  if (m_personalPrompt) {
    m_personalPrompt->setScale(0.85f);
    Layout(m_personalPrompt, kAnchorCenter, m_tabs[1], kAnchorTopRight, engine::Point(9, 13), true);
    m_tabs[1]->addChild(m_personalPrompt, 0, kPersonalPromptTag);
    m_personalPrompt->setVisible(false);
  }

  m_close = imageItem("GameMainLayer/ChatBtn3.png", "GameMainLayer/ChatBtn4.png");
  m_close->setCallback([this](engine::Object* s) { menuCallbackBtnChatMini(s); });
  Layout(m_close, kAnchorLeft, this, kAnchorRight, engine::Point(20, 0), true);
  // Starts 60 above its resting place; onShown() drops it by that amount and closing lifts it
  // again.
  m_close->setPositionY(m_close->getPositionY() + 60);
  m_send = imageItem("GameMainLayer/ChatSend.png", "GameMainLayer/ChatSend_sel.png");
  m_send->setCallback([this](engine::Object* s) { menuCallbackBtnSendChat(s); });
  Layout(m_send, kAnchorBottomRight, this, kAnchorBottomRight, engine::Point(22, 10), true);
  m_face = imageItem("GameMainLayer/face_1.png", "GameMainLayer/face_2.png");
  // The picker opens as soon as a finger lands on the button.
  m_face->setTipCallbacks([this](engine::MenuItem* item) { menuCallbackBtnSelectFace(item); }, nullptr, nullptr);
  Layout(m_face, kAnchorRight, m_send, kAnchorLeft, engine::Point(6, 0), false);
  m_selector = imageItem("GameMainLayer/ChatBtnChannel_0.png", "GameMainLayer/ChatBtnChannel_0_sel.png");
  m_selector->setCallback([this](engine::Object* s) { menuCallbackBtnChatChannel(s); });
  Layout(m_selector, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(22, 10), true);
  m_partnerButton = imageItem("GameMainLayer/ChatPersonListBtn.png", "GameMainLayer/ChatPersonListBtn_sel.png");
  m_partnerButton->setCallback([this](engine::Object* s) { menuCallbackBtnPersonList(s); });
  Layout(m_partnerButton, kAnchorLeft, m_selector, kAnchorRight, engine::Point(172, 0), false);
  m_partnerButton->setVisible(false);

  m_menu = engine::Menu::createWithItems(
      {m_tabs[0], m_tabs[1], m_tabs[2], m_close, m_send, m_face, m_selector, m_partnerButton});
  m_close->setTag(kCloseTag);
  m_send->setTag(kSendTag);
  m_face->setTag(kFaceTag);
  m_selector->setTag(kSelectorTag);
  m_partnerButton->setTag(kPartnerButtonTag);
  // The items were laid out in window coordinates before the menu took them as children. A menu
  // anywhere but at the origin would shift them all.
  m_menu->setAnchorPoint(engine::Point(0, 0));
  m_menu->setPosition(engine::Point(0, 0));
  // Above the window's own handler, which registers first at the same
  // priority and would swallow the buttons' touches.
  m_menu->setTouchPriority(kInnerPriority);
  addChild(m_menu, 0, kMenuTag);

  // The message box fills the gap between the selector and the face button. With from at (200, 60)
  // and to at (500, 12) it is 300 wide and 48 high, hung by its bottom right corner on to.
  const engine::Point from = getAnchorPositionWithOffset(m_selector, kAnchorTopRight, engine::Point(9, -3), false);
  const engine::Point to = getAnchorPositionWithOffset(m_face, kAnchorBottomLeft, engine::Point(5, 5), false);
  m_messageBox = makeBox(engine::Size(to.x - from.x, from.y - to.y), engine::Rect(), true);
  if (!m_messageBox) return false;
  m_messageBox->setAnchorPoint(engine::Point(1, 0));
  m_messageBox->setPosition(to);
  addChild(m_messageBox, 0, kMessageBoxTag);

  // Measured while the message box still starts right beside the selector. The receiver box takes
  // the stretch from there to the partner button; on the personal channel setChannelTalkTo()
  // shortens the message box to free exactly that space. The floor of 1 keeps the width positive
  // on a narrow screen.
  const engine::Point boxTopLeft = getAnchorPosition(m_messageBox, kAnchorTopLeft, false);
  const engine::Point listCorner =
      getAnchorPositionWithOffset(m_partnerButton, kAnchorBottomLeft, engine::Point(0, -5), false);
  m_receiverBox =
      makeBox(engine::Size(std::max(1.0f, listCorner.x - boxTopLeft.x), m_messageBox->getContentSize().height),
              engine::Rect(7, 0, 631, 51), false);
  if (!m_receiverBox) return false;
  m_receiverBox->setAnchorPoint(engine::Point(0, 1));
  m_receiverBox->setPosition(boxTopLeft);
  m_receiverBox->setVisible(false);
  addChild(m_receiverBox, 0, kReceiverBoxTag);

  // One row of the partner list is as high as the receiver box. With h at 48 the frame is 240 high
  // and its four cut lines lie 48, 96, 144 and 192 from the top.
  const float h = m_receiverBox->getContentSize().height;
  m_partnerSelector = engine::Scale9Sprite::create("GameMainLayer/chat_friend_selector_bg.png");
  if (m_partnerSelector) {
    m_partnerSelector->setContentSize(engine::Size(163, 5 * h));
    Layout(m_partnerSelector, kAnchorBottomLeft, m_receiverBox, kAnchorBottomLeft, engine::Point(0, 0), false);
    for (int k = 1; k <= 4; ++k) {
      if (engine::Sprite* line = engine::Sprite::create("GameMainLayer/chat_cut_line.png")) {
        Layout(line, kAnchorTop, m_partnerSelector, kAnchorTop, engine::Point(0, k * h), true);
        m_partnerSelector->addChild(line);
      }
    }
    m_partnerSelector->setVisible(false);
    addChild(m_partnerSelector, 1);
  }
  // Added after the frame at the same depth, so the names are drawn over it. The table's own touch
  // handling is off: a name is picked through the menu inside its cell.
  m_partnerList = engine::TableView::create(&m_persons, engine::Size(163, 5 * h));
  m_partnerList->setDelegate(&m_persons);
  m_partnerList->setDirection(engine::kScrollViewDirectionVertical);
  m_partnerList->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_partnerList->setTouchEnabled(false);
  Layout(m_partnerList, kAnchorBottomLeft, m_receiverBox, kAnchorBottomLeft, engine::Point(0, 0), false);
  m_partnerList->setVisible(false);
  addChild(m_partnerList, 1);
  m_partnerList->reloadData();

  // The 30 taken off the width is also in createChatCell()'s line width. If only one of them
  // changes, lines run past the view or wrap too early.
  const engine::Size view(getContentSize().width - 30, getContentSize().height - 143);
  m_table = engine::TableView::create(this, view);
  m_table->setDelegate(this);
  m_table->setDirection(engine::kScrollViewDirectionVertical);
  m_table->setVerticalFillOrder(engine::kTableViewFillTopDown);
  // By its view: the lines it holds grow past it.
  LayoutView(m_table, kAnchorTopLeft, m_background, kAnchorTopLeft, engine::Point(-10, -63), false);
  addChild(m_table, 0, kTableTag);

  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kWindowPriority);
  // Without this, a touch on the window would also reach whatever lies behind it.
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

// Returns Global's live list, not a copy, so the callers ask again each time instead of keeping
// the pointer. It is null only when there is no Global, and the table then has no rows.
const ChatRecordList* ChatNode::shownRecords() const {
  Global* g = Global::sharedGlobal();
  if (!g) return nullptr;
  switch (m_shownList) {
    case kChatPersonal: return &g->m_personalChat;
    case kChatSpouse: return &g->m_consortChat;
    default: return &g->m_worldChat;
  }
}

unsigned int ChatNode::numberOfCellsInTableView(engine::TableView*) {
  const ChatRecordList* list = shownRecords();
  return list ? static_cast<unsigned int>(list->size()) : 0;
}

// Heights differ with the number of wrapped lines, so the size comes from the finished cell. A
// record without a cell takes up no room.
engine::Size ChatNode::tableCellSizeForIndex(engine::TableView*, unsigned int idx) {
  const ChatRecordList* list = shownRecords();
  if (!list || idx >= list->size() || !list->at(idx)->m_pCell) return engine::Size(0, 0);
  return list->at(idx)->m_pCell->getContentSize();
}

// The table's reuse queue is not used here: a cell belongs to one record and is shown again as it
// is.
engine::TableViewCell* ChatNode::tableCellAtIndex(engine::TableView*, unsigned int idx) {
  const ChatRecordList* list = shownRecords();
  auto* cell = list && idx < list->size() ? dynamic_cast<engine::TableViewCell*>(list->at(idx)->m_pCell) : nullptr;
  // A record without a cell shows an empty one.
  if (!cell) return engine::TableViewCell::create();
  // A node can have only one parent, so a cell still attached elsewhere is taken off first,
  // without cleanup because it is about to be shown again. One already inside this table's
  // container is left alone.
  if (cell->getParent() && cell->getParent() != m_table->getContainer()) cell->removeFromParentAndCleanup(false);
  return cell;
}

void ChatNode::tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) { cell->setTag(-1); }

// Lays out one record as time, channel, GM or VIP mark, names and text, wrapped to the table's
// width. The result is complete, so the table needs only its size. A null record gives null.
engine::Node* ChatNode::createChatCell(ChatRecordUnit* record) {
  if (!record) return nullptr;
  const std::string& heroName = hero().name();
  const bool system = isSystemSender(record->m_strFrom);
  int vip = 0;
  bool gm = false;
  std::string body;
  record->parseVIPGMandContent(vip, body, gm);

  LinearLayout* line = LinearLayout::create();
  line->m_limitType = LinearLayout::LIMIT_LINE_WIDTH;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  // The message table's view width: the window's less 30.
  line->m_lineWidth = win.width - kMenuPanelWidth - 40 - 30;
  line->m_alignment = LinearLayout::ALIGN_TOP_LEFT;
  // Each character sits in its own slot of 12 by 24, so times of equal length take equal width
  // whatever their digits: "12:05" always fills 5 x 12 = 60.
  for (char c : record->m_strTime) {
    engine::Node* slot = engine::Node::create();
    slot->setContentSize(engine::Size(12, 24));
    engine::LabelTTF* ch = label(std::string(1, c), kFontSize);
    ch->setPosition(engine::Point(6, 12));
    slot->addChild(ch);
    line->addChild(slot);
  }
  auto spacer = [] {
    engine::Node* s = engine::Node::create();
    s->setContentSize(engine::Size(10, 0));
    return s;
  };
  line->addChild(spacer());
  // The system sender outranks the channel: a system line that came over the world channel still
  // carries the system label, in red.
  const int channelText = system ? kSystemLabelText : record->m_bWorld ? kWorldLabelText : kPersonalLabelText;
  engine::LabelTTF* channel =
      label(dictionaryText(channelText), kFontSize, system ? kSystemRed : engine::Color3B(255, 255, 255));
  line->addChild(channel);
  channel->setTag(ChatRecordUnit::kChannelLabelTag);
  // The GM mark replaces the VIP one, so a GM with VIP 5 shows only the former. Otherwise VIP 3
  // loads "CommonRes/VIP3.png", and VIP 0 shows nothing.
  if (gm) {
    line->addChild(spacer());
    if (engine::Sprite* mark = engine::Sprite::create("CommonRes/gm.png")) line->addChild(mark);
  } else if (vip >= 1) {
    line->addChild(spacer());
    const std::string file = "CommonRes/VIP" + std::to_string(vip) + ".png";
    if (engine::Sprite* mark = engine::Sprite::create(file.c_str())) line->addChild(mark);
  }
  // Both name buttons carry the other party's name, but only that party's button is active. In a
  // line from the hero to Ann, the sender reads as "you" and ignores taps while "Ann" opens the
  // pop-up; in Ann's answer it is the other way round. System lines have no name buttons.
  const std::string partner = chatPartnerOfLine(record->m_strFrom, record->m_strTo, heroName);
  if (!system) {
    const bool mine = record->m_strFrom == heroName;
    if (ChatNameButton* sender =
            ChatNameButton::create(mine ? dictionaryText(kYouText) : record->m_strFrom, partner, !mine)) {
      sender->setTag(kSenderButtonTag);
      line->addChild(sender);
    }
    if (!record->m_bWorld) {
      line->addChild(label(dictionaryText(kToText), kFontSize));
      const bool toMe = record->m_strTo == heroName;
      if (ChatNameButton* receiver =
              ChatNameButton::create(toMe ? dictionaryText(kYouText) : record->m_strTo, partner, !toMe)) {
        receiver->setTag(kReceiverButtonTag);
        line->addChild(receiver);
      }
      line->addChild(label(dictionaryText(kSaysText), kFontSize));
    }
  }
  engine::FontDefinition def;
  def.m_fontName = getDefaultFont();
  def.m_fontSize = kFontSize;
  def.m_fontFillColor = system ? kSystemRed : engine::Color3B(255, 255, 255);
  def.m_stroke.m_strokeEnabled = true;
  def.m_stroke.m_strokeColor = engine::Color3B(1, 1, 1);
  def.m_stroke.m_strokeSize = 3;
  line->addString(": " + body, def);
  // The lines have to be worked out before m_totalHeight is read for the cell below;
  // tableCellSizeForIndex() later passes that size to the table.
  line->calculateAllLines();
  line->updateLayout();

  engine::TableViewCell* cell = engine::TableViewCell::create();
  cell->setContentSize(engine::Size(line->getContentSize().width, line->m_totalHeight));
  line->setPosition(engine::Point(0, 0));
  cell->addChild(line, 0, ChatRecordUnit::kLineTag);
  return cell;
}

// Brings a window that may have been away for long up to date: artwork, the spouse tab, the list
// shown, the channel and the unread marks. Unread lines take precedence over an s_eAction set by a
// caller.
void ChatNode::onEnter() {
  engine::Layer::onEnter();
  m_husband = hero().avatarid() % 2 == 1;
  for (int t = 0; t < 3; ++t) setItemImages(m_tabs[t], 3 + t);
  // A picker left open holds an unretained pointer to the message box, which setChannelTalkTo()
  // further down may replace, so it has to go first.
  removeChildByTag(kFacePickerTag, true);
  updateChat();
  m_tabs[2]->setVisible(married());
  ChatRecords& records = Global::sharedGlobal()->m_chatRecords;
  // Spouse lines win when both flags are set. The private flag then stays set, and that is the one
  // case in which the prompt on the personal tab lights up below.
  if (records.m_bUnreadConsort) {
    s_eAction = 3;
    m_shownList = kChatSpouse;
    records.m_bUnreadConsort = false;
  } else if (records.m_bUnreadPrivate) {
    s_eAction = 2;
    m_shownList = kChatPersonal;
    records.m_bUnreadPrivate = false;
  }
  for (int t = 0; t < 3; ++t) (t == m_shownList ? m_tabs[t]->selected() : m_tabs[t]->unselected());
  if (m_personalPrompt) m_personalPrompt->setVisible(records.m_bUnreadPrivate && m_shownList != kChatPersonal);
  switch (s_eAction) {
    case 1:
      setChannelTalkTo(kChatWorld, true);
      m_messageBox->setText(s_strChatContent.c_str());
      break;
    case 2:
      setChannelTalkTo(kChatPersonal, true);
      // When the personal channel is already current, setChannelTalkTo() returns at once and
      // leaves the box alone, so the receiver's name is written here as well.
      m_receiverBox->setText(s_strChatPersonName.c_str());
      break;
    case 3: setChannelTalkTo(kChatSpouse, true); break;
    // Forced even though the channel is unchanged, so that the selector's image and the box widths
    // match the current state.
    default: setChannelTalkTo(s_eChannelTalkTo, false); break;
  }
  // Used up, so the next opening doesn't repeat the same action.
  s_eAction = 0;
  // Loaded again, since an unread list may have replaced the one shown at the first call.
  updateChat();
}

// The channel pop-up's entries and images are fixed when it is built. Dropping it here makes the
// next opening build one that fits the hero's current marriage and avatar.
void ChatNode::onExit() {
  removeChildByTag(kChannelPopupTag, true);
  engine::Layer::onExit();
}

// Scrolls only when the lines overflow the view. With 900 of content in a view of 500, offset 0
// shows the lowest 500, where the last record is; shorter content stays where reloadData() put it.
void ChatNode::updateChat() {
  if (!m_table) return;
  m_table->reloadData();
  // The newest line at the bottom of the view.
  if (m_table->getContentSize().height > m_table->getViewSize().height)
    m_table->setContentOffset(engine::Point(0, 0), false);
}

// Takes the player to the hub with the personal channel addressed to name. The statics are set
// before the scene changes because onEnter() reads them when the window opens. Without a hub scene
// nothing is changed.
void ChatNode::talkOnHub(const std::string& name) {
  engine::Scene* scene = navigator().scene(ScreenId::Hub);
  if (!scene) return;
  s_eAction = kOpenPersonal;
  s_strChatPersonName = name;
  engine::Node* hub = scene->getChildByTag(kHubLayerTag);
  if (hub && navigator().is(ScreenId::Hub, hub)) {
    // The hub's first action, once it has entered and built its buttons.
    engine::NodeHandle<engine::Node> handle(hub);
    // Queued before replaceScene() below. The handle gives null if the hub is gone by the time the
    // action runs, and the call is then skipped.
    hub->runAction(engine::CallFunc::create([handle] {
      if (engine::Node* entered = handle.get()) areaLinks().openHubPersonalChat(entered);
    }));
  }
  engine::Director::sharedDirector()->replaceScene(scene);
}

// Lays the button out anew before moving it, because MoveBy is relative: starting from wherever
// the last closing left it would let it drift a little further each time.
void ChatNode::onShown() {
  Layout(m_close, kAnchorLeft, this, kAnchorRight, engine::Point(20, 0), true);
  m_close->setPositionY(m_close->getPositionY() + 60);
  m_close->runAction(engine::MoveBy::create(0.3f, engine::Point(0, -60)));
}

void ChatNode::chatCreateCallBack() {
  // A copy, since the box it is read from is removed during the rebuild. It is the bottom right
  // corner because the box is anchored at (1, 0).
  const engine::Point bottomRight = m_messageBox->getPosition();
  rebuildMessageBox(bottomRight, m_messageBox->getContentSize().width, m_messageBox->getContentSize().height);
  m_firstOpen = false;
  Chat_opened = true;
  SetGameCue_RedPoint = false;
  SetGameCue_Blink = false;
  gameCues().clearPrivateChatCue();
}

// Replaces the message box with one of another size, keeping its text and corner. The old box is
// removed, so no pointer to it may be used afterwards; SelectFaceDialog keeps such a pointer, so
// the box must not be rebuilt while the picker is open.
void ChatNode::rebuildMessageBox(const engine::Point& bottomRight, float width, float height) {
  const std::string text = m_messageBox ? m_messageBox->getText() : "";
  if (m_messageBox) m_messageBox->removeFromParentAndCleanup(true);
  m_messageBox = makeBox(engine::Size(std::max(1.0f, width), height), engine::Rect(10, 10, 625, 31), true);
  m_messageBox->setText(text.c_str());
  m_messageBox->setAnchorPoint(engine::Point(1, 0));
  m_messageBox->setPosition(bottomRight);
  addChild(m_messageBox, 0, kMessageBoxTag);
}

// Sets the channel that messages go to and refits the input row; the list being read is not
// touched. With onlyIfChanged, a call for the current channel does nothing at all, not even
// refresh the receiver.
void ChatNode::setChannelTalkTo(int channel, bool onlyIfChanged) {
  if (onlyIfChanged && channel == s_eChannelTalkTo) return;
  s_eChannelTalkTo = channel;
  // Keeps the image pair within 0 to 2 whatever number comes in: 5 would show the spouse image.
  setItemImages(m_selector, std::clamp(channel, 0, 2));
  const bool personal = channel == kChatPersonal;
  m_receiverBox->setVisible(personal);
  m_partnerButton->setVisible(personal);
  if (personal) m_receiverBox->setText(s_strChatPersonName.c_str());
  const engine::Point from = getAnchorPositionWithOffset(
      personal ? static_cast<engine::Node*>(m_partnerButton) : static_cast<engine::Node*>(m_selector), kAnchorTopRight,
      engine::Point(9, -3), false);
  // The right corner stays put and only the left edge moves. With the corner at x 700, a start at
  // 190 beside the selector gives a width of 510, and a start at 350 beside the partner button
  // gives 350.
  const engine::Point bottomRight = getAnchorPosition(m_messageBox, kAnchorBottomRight, false);
  hideNamePopup();
  hidePartnerList();
  rebuildMessageBox(bottomRight, bottomRight.x - from.x, m_messageBox->getContentSize().height);
}

// Choosing a tab shows its list, clears that channel's unread mark and makes it the channel to
// write to. Numbers outside 0 to 2 are ignored.
void ChatNode::menuCallbackChannelSelected(int tab) {
  if (tab < 0 || tab > 2) return;
  for (int t = 0; t < 3; ++t) (t == tab ? m_tabs[t]->selected() : m_tabs[t]->unselected());
  // Tapping the tab already shown skips the reload, so the player's scroll position is kept.
  if (m_shownList != tab) {
    m_shownList = tab;
    updateChat();
  }
  ChatRecords& records = Global::sharedGlobal()->m_chatRecords;
  if (tab == kChatWorld) {
    m_tabs[0]->removeChildByTag(kWorldPromptTag, true);
    SetGameCue_Blink = false;
  } else if (tab == kChatPersonal) {
    records.m_bUnreadPrivate = false;
    if (m_personalPrompt) m_personalPrompt->setVisible(false);
  } else {
    records.m_bUnreadConsort = false;
  }
  setChannelTalkTo(tab, true);
}

void ChatNode::openChatPersonLayerAction() {
  if (m_tabs[1]) menuCallbackChannelSelected(kChatPersonal);
}

// Hands out the world tab itself. A child tagged kWorldPromptTag on it is removed when that tab is
// chosen.
engine::Node* ChatNode::worldChannelButton() { return m_tabs[0]; }

void ChatNode::setInputText(const std::string& text) { m_messageBox->setText(text.c_str()); }
std::string ChatNode::inputText() const { return m_messageBox->getText(); }

void ChatNode::menuCallbackBtnChatChannel(engine::Object*) {
  // The pop-up is built once per stay on screen and afterwards only shown and hidden; onExit()
  // removes it.
  if (engine::Node* popup = getChildByTag(kChannelPopupTag)) {
    popup->setVisible(true);
    return;
  }
  std::vector<engine::MenuItem*> items;
  const int count = married() ? 3 : 2;
  float h = 0;
  for (int k = 0; k < count; ++k) {
    const ChatImagePair images = chatChannelImages(k, m_husband);
    engine::MenuItemSprite* item = imageItem(images.normal, images.selected);
    item->setTag(k);
    item->setAnchorPoint(engine::Point(0, 0));
    item->setCallback([this](engine::Object* s) { menuCallbackBtnChangeChannel(s); });
    if (k == 0) h = item->getContentSize().height;
    items.push_back(item);
  }
  // Stacks the entries with channel 0 on top. With three entries of height 40 they stand at y 80,
  // 40 and 0.
  for (int k = 0; k < count; ++k) items[k]->setPosition(engine::Point(0, (count - 1 - k) * h));
  engine::Menu* popup = engine::Menu::createWithItems(items);
  popup->setAnchorPoint(engine::Point(0, 0));
  // Works out the selector's bottom left corner from whatever anchor it has. A 150 by 50 selector
  // centred at (97, 35) gives (22, 10).
  popup->setPosition(m_selector->getPosition() -
                     engine::Point(m_selector->getAnchorPoint().x * m_selector->getContentSize().width,
                                   m_selector->getAnchorPoint().y * m_selector->getContentSize().height));
  popup->setTouchPriority(kInnerPriority);
  addChild(popup, 2, kChannelPopupTag);
}

void ChatNode::menuCallbackBtnChangeChannel(engine::Object* sender) {
  // Hidden, not removed: the sender is an item of this pop-up, and its tag, the channel number, is
  // read next.
  if (engine::Node* popup = getChildByTag(kChannelPopupTag)) popup->setVisible(false);
  if (auto* item = dynamic_cast<engine::Node*>(sender)) setChannelTalkTo(item->getTag(), true);
}

void ChatNode::hidePartnerList() {
  if (m_partnerSelector) m_partnerSelector->setVisible(false);
  m_partnerList->setVisible(false);
  m_receiverBox->setEnabled(true);
}

void ChatNode::menuCallbackBtnPersonList(engine::Object*) {
  if (m_partnerList->isVisible()) {
    hidePartnerList();
    return;
  }
  if (m_partnerSelector) m_partnerSelector->setVisible(true);
  m_partnerList->setVisible(true);
  // The open list lies over the receiver box, and both handle touches at the same priority, so the
  // box is switched off until hidePartnerList() turns it on again.
  m_receiverBox->setEnabled(false);
}

// The name goes to both places: sending reads the box, while setChannelTalkTo() refills the box
// from the static.
void ChatNode::onChooseChatPerson(const std::string& name) {
  s_strChatPersonName = name;
  m_receiverBox->setText(name.c_str());
  hidePartnerList();
}

// Filters the text, lets planChatSend() decide how or whether it goes out, then sends it. The
// message box is emptied only after a send, so a text refused with a hint stays there for editing.
void ChatNode::menuCallbackBtnSendChat(engine::Object*) {
  std::string text = m_messageBox->getText();
  if (text.empty()) return;
  std::string filtered;
  if (strFilter(text.c_str(), filtered, 1)) text = filtered;
  std::string receiver = s_strChatPersonName;
  // The box is the authority on the personal channel, since the player may have typed a name
  // instead of picking one. Storing it keeps it for the next time the channel is shown.
  if (s_eChannelTalkTo == kChatPersonal) receiver = s_strChatPersonName = m_receiverBox->getText();
  const ChatSend send = planChatSend(s_eChannelTalkTo, speaker(), text, receiver);
  MyServerProxy* proxy = Global::serverProxy();
  if (send.kind == ChatSend::kHint) {
    hint(send.hint);
    return;
  }
  if (send.kind == ChatSend::kNothing || !proxy) return;
  if (send.kind == ChatSend::kSpeak) proxy->Speak(send.wire);
  if (send.kind == ChatSend::kByUUID) proxy->SendByUUID(send.spouse, send.wire);
  if (send.kind == ChatSend::kByName) {
    proxy->SendByUserName(send.receiver, send.wire);
    // Only messages sent by name add to the partner list, and it is reloaded only when
    // addChatPartner() reports a change.
    if (addChatPartner(ChatPersonDelegate::m_vecPersonNames, send.receiver)) m_partnerList->reloadData();
  }
  m_messageBox->setText("");
  TDCCTalkingDataGA::onEvent("chat-say-sth");
  // The server counts chat lines for achievements; the reply says nothing.
  proxy->ChatAchEvent(0, [](const DataContract::ErrorCodes&) {}, {});
}

void ChatNode::menuCallbackBtnSelectFace(engine::Object*) {
  // One picker at a time: a second would stack on the first and use the same tag.
  if (getChildByTag(kFacePickerTag)) return;
  engine::Node* picker = SelectFaceDialog::create(m_messageBox);
  if (!picker) return;
  Layout(picker, kAnchorCenter, m_face, kAnchorCenter, engine::Point(-50, 230), false);
  addChild(picker, 10, kFacePickerTag);
}

void ChatNode::hideNamePopup() {
  if (m_namePopup) m_namePopup->setVisible(false);
}

// Opens the options pop-up beside the tapped name. It is built on first use and then moved and
// shown again; its items read m_popupName when tapped, so setting that first is enough to point it
// at another player.
void ChatNode::menuCallbackBtnNameInfo(engine::Node* button, const std::string& name) {
  m_popupName = name;
  // The button sits inside the table's scrolling content, so the middle of its right edge goes
  // through world coordinates to reach the window's own.
  const engine::Point at = convertToNodeSpace(
      button->convertToWorldSpace(engine::Point(button->getContentSize().width, button->getContentSize().height / 2)));
  if (m_namePopup) {
    m_namePopup->setVisible(true);
    if (m_popupOwner != button) m_namePopup->setPosition(at);
    m_popupOwner = button;
    return;
  }
  m_namePopup = engine::Sprite::create("GameMainLayer/chat_btn_option_bg.png");
  if (!m_namePopup) return;
  m_popupOwner = button;
  m_namePopup->setAnchorPoint(engine::Point(0, 0.5f));
  m_namePopup->setPosition(at);
  addChild(m_namePopup, 100, kNamePopupTag);
  engine::MenuItemSprite* talk =
      imageItem("GameMainLayer/ChatBtnPerson_0.png", "GameMainLayer/ChatBtnPerson_0_sel.png");
  talk->setCallback([this](engine::Object* s) { menuCallbackBtnBeginChat(s); });
  Layout(talk, kAnchorTop, m_namePopup, kAnchorTop, engine::Point(10, 16), true);
  engine::MenuItemSprite* add = imageItem("GameMainLayer/ChatBtnPerson_1.png", "GameMainLayer/ChatBtnPerson_1_sel.png");
  add->setCallback([this](engine::Object* s) { menuCallbackBtnAddFriend(s); });
  Layout(add, kAnchorTop, talk, kAnchorBottom, engine::Point(0, 6), false);
  engine::MenuItemSprite* view = imageItem("Lottery/btn_check1.png", "Lottery/btn_check2.png");
  view->setCallback([this](engine::Object* s) { menuCallBackBtnViewUserInfo(s); });
  Layout(view, kAnchorTop, add, kAnchorBottom, engine::Point(0, 6), false);
  talk->setTag(0);
  add->setTag(1);
  view->setTag(2);
  engine::Menu* menu = engine::Menu::createWithItems({talk, add, view});
  menu->setPosition(engine::Point(0, 0));
  menu->setAnchorPoint(engine::Point(0, 0));
  menu->setTouchPriority(kPopupPriority);
  m_namePopup->addChild(menu, 0, 1);
  TDCCTalkingDataGA::onEvent("chat-menu-pop");
}

// The order matters: setChannelTalkTo() can write the previous receiver into the box, so the new
// name has to follow it.
void ChatNode::menuCallbackBtnBeginChat(engine::Object*) {
  hideNamePopup();
  setChannelTalkTo(kChatPersonal, true);
  s_strChatPersonName = m_popupName;
  m_receiverBox->setText(m_popupName.c_str());
}

// A blacklisted name gets a hint and leaves the pop-up open. Otherwise the pop-up closes, and the
// green hint waits for the request's callback.
void ChatNode::menuCallbackBtnAddFriend(engine::Object*) {
  if (filterBlacklist(m_popupName)) {
    hint(kBlacklistedText);
    return;
  }
  hideNamePopup();
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  const std::string name = m_popupName;
  checkedRequest([&](auto reply) { proxy->SendFriendRequestByName(name, reply, {}); },
                 [](const DataContract::ErrorCodes&) {
                   hint(kRequestSentText, HintBox::kTextGreen);
                   const std::map<std::string, std::string> source{{"source", "1"}};
                   TDCCTalkingDataGA::onEvent("friend-invitation", &source);
                 });
}

void ChatNode::menuCallBackBtnViewUserInfo(engine::Object*) {
  showPlayerInfoByName(m_popupName, nullptr);
  hideNamePopup();
}

// The window is hidden only after the slide has finished, as hiding it sooner would hide the slide
// too. The handle covers a window destroyed in the meantime, and the close button rises alongside
// by the 60 that onShown() lowered it.
void ChatNode::menuCallbackBtnChatMini(engine::Object*) {
  engine::NodeHandle<ChatNode> self(this);
  runAction(
      engine::Sequence::create(engine::EaseIn::create(engine::MoveBy::create(0.3f, engine::Point(kSlideOut, 0)), 4),
                               engine::CallFunc::create([self] {
                                 if (ChatNode* window = self.get()) window->closeChatCallBack();
                               }),
                               nullptr));
  m_close->runAction(engine::MoveBy::create(0.3f, engine::Point(0, 60)));
}

// Hides the window but leaves it on its parent. Then whoever opened it is told: the hub when it is
// the parent, otherwise the social layer if there is one.
void ChatNode::closeChatCallBack() {
  setVisible(false);
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  engine::Node* opener = getParent();
  if (opener && scene && scene->getChildByTag(kHubTag) == opener) {
    hubService().chatClosed();
  } else if (SocialLayer* social = SocialLayer::s_sharedInstance) {
    social->showChatButton();
  }
  Chat_opened = false;
  gameCues().pushPrivateChatCue();
}

bool ChatNode::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  // A closed window is only hidden, so it checks for itself and its ancestors before claiming a
  // touch.
  if (!visibleUp(this)) return false;
  const engine::Point local = convertToNodeSpace(touch->getLocation());
  const engine::Size size = getContentSize();
  // Touches outside the window are left to the handlers behind it; the edges count as inside.
  if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (scene && getParent() && scene->getChildByTag(kHubTag) == getParent()) hubService().playerActed();
  return true;
}

// Reached for touches that began on the window and that no control in front took, so tapping
// beside the name pop-up closes it.
void ChatNode::ccTouchEnded(engine::Touch*, engine::Event*) { hideNamePopup(); }
