/*
 * Runs the mail screen: it fetches the player's mails, lists them, shows one for reading and
 * carries out reply, take, delete and proposal answers. MailLayer holds the tabs, the list and the
 * write panel as tagged children, and the presence of the write panel's tag decides which tab is
 * active. The server's answer replaces the global mail box before the list is built, and the list
 * reads that box directly. The mail being read is kept as an index into the box, so code that
 * removes a mail has to keep index, table and reading node in step.
 */
#include "MailLayer.h"

#include <cstdio>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "Layout.h"
#include "LinearLayout.h"
#include "MailRules.h"
#include "MailWriteLayer.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ObjectRules.h"
#include "ProposeAnimNode.h"
#include "RecordHelpers.h"
#include "ScrollMenu.h"
#include "SocialLayer.h"
#include "StringUtil.h"
#include "VisualHelpers.h"
#include "QuestionDialog.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/ClippingNode.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace {

constexpr int kScreenNumber = 1018;
constexpr int kUnreadMailCue = 502;
constexpr int kMailGuideBit = 35;  // of "guidArchive": the attachment arrow was seen
constexpr int kKettleItem = 8102;
constexpr int kLoveTreeGuide = 1026;
constexpr int kRelationSpouse = 2;
constexpr int kDialogZ = 10000;
constexpr int kAnimationZ = 100;
constexpr float kHeaderHeight = 110;  // points
constexpr float kAttachmentBoxHeight = 94;
constexpr float kFieldHeight = 38;

// Dictionary texts.
constexpr int kReplyPrefixText = 2116;
constexpr int kAcceptProposalText = 2143;
constexpr int kRefuseProposalText = 2144;
constexpr int kDeleteWithAttachmentsText = 2151;
constexpr int kSenderText = 3003;
constexpr int kTitleText = 3004;
constexpr int kNoAttachmentText = 3005;

const engine::Color3B kHeaderFill(255, 224, 193);
const engine::Color3B kExpiryFill(222, 79, 20);
const engine::Color3B kUrgentFill(255, 65, 54);
const engine::Color3B kReadFill(170, 170, 170);

// A reference to the one box shared with the rest of the game. Pointers and indices taken from it
// hold until a mail is removed or the box is swapped.
DataContract::MailBox& mailBox() { return Global::sharedGlobal()->m_mailBox; }
DataContract::CreatureBaseInfo& ownHero() { return *CGamePlay::getInstance()->m_userInfo.mutable_heroinfo(); }

// Linear search by mail id, -1 when the mail is gone. Answers from the server find their mail this
// way, because an index noted when the request was sent may point at another mail by then.
int mailIndexOf(uint64_t id) {
  const DataContract::MailBox& box = mailBox();
  for (int i = 0; i < box.mails_size(); ++i)
    if (box.mails(i).id() == id) return i;
  return -1;
}

// Sends a batch of one operation and does nothing on success; callers change the local box
// themselves without waiting. Without a proxy nothing is sent.
void sendOperation(DataContract::MailOperationType op, uint64_t id) {
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  DataContract::MailOperations ops;
  DataContract::MailOperationItem* item = ops.add_ops();
  item->set_op(op);
  item->set_id(id);
  // The request lambda captures `ops` and `p` by reference, so it has to run before this function
  // returns.
  checkedRequest([&](auto reply) { p->ProcessMail(ops, reply, {}); }, [](const DataContract::ErrorCodes&) {});
}

engine::LabelTTF* label(const std::string& text, float size, const engine::Color3B& fill) {
  engine::LabelTTF* l = engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
  l->setColor(fill);
  return l;
}

// Without a `disabled` path the item gets no picture for its disabled state.
engine::MenuItemSprite* imageItem(const char* normal, const char* selected, const char* disabled = nullptr) {
  return engine::MenuItemSprite::create(engine::Sprite::create(normal), engine::Sprite::create(selected),
                                        disabled ? engine::Sprite::create(disabled) : nullptr);
}

// `node` shown through a window of `size` whose bottom-left is the node's
// place; the clipping node takes the node's place in `parent`.
engine::Node* clipped(engine::Node* node, const engine::Size& size) {
  engine::LayerColor* stencil =
      engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), size.width, size.height);
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  clip->addChild(node);
  return clip;
}

struct ObjectLook {
  std::string icon;
  std::string name;
  int itemType = 0;
  bool described = false;  // a row of its range's table describes it
};
// The id range picks the table: 50000 and up is a pet, 20000 to 49999 equipment, anything lower an
// item. So 8102 is looked up in the items and 20000 in the equipment. A missing table or row
// leaves icon and name empty and `described` false. Pets and equipment keep itemType 0, as it is
// read from the item table alone.
ObjectLook lookOf(int64_t id) {
  ObjectLook look;
  const GameTables& t = GameTables::current();
  const int key = static_cast<int>(id);
  if (id >= 50000) {
    if (t.pets && t.pets->records.count(key)) {
      look.icon = t.pets->records.at(key)->Icon;
      look.name = t.pets->records.at(key)->Name;
      look.described = true;
    }
  } else if (id >= 20000) {
    if (t.equips && t.equips->records.count(key)) {
      look.icon = t.equips->records.at(key)->Icon;
      look.name = t.equips->records.at(key)->Name;
      look.described = true;
    }
  } else if (t.items && t.items->records.count(key)) {
    look.icon = t.items->records.at(key)->Icon;
    look.name = t.items->records.at(key)->Name;
    look.itemType = t.items->records.at(key)->Type;
    look.described = true;
  }
  return look;
}

}  // namespace

// ---------------------------------------------------------------- MailLayer

engine::Scene* MailLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  if (MailLayer* layer = create()) scene->addChild(layer, 0, kLayerTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

MailLayer* MailLayer::create() { return engine::createAutoreleased<MailLayer>(); }

// Sets the size and nothing more; the children are built in onEnter.
bool MailLayer::init() {
  if (!engine::Layer::init()) return false;
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  return true;
}

// Builds background, tabs and status bar, then asks for the mails. The tab menu has to be added
// before showWritePanel(), which looks it up by tag to switch the pictures.
void MailLayer::onEnter() {
  engine::Layer::onEnter();
  if (ConfigurableNode* bg = createDecoBg(1, getContentSize())) {
    Layout(bg, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(0, 0), true);
    addChild(bg, -1);
  }
  if (MailMenuLayer* menu = MailMenuLayer::create()) addChild(menu, 1, kMenuTag);
  if (engine::Node* bar = navigator().open(ScreenId::StatusBar)) {
    Layout(bar, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(0, 0), true);
    addChild(bar, 1000);
  }
  // Whether another screen sent the player here to write: then no mail
  // opens by itself (it would be marked read unseen). The panel takes the
  // request back as it is built, so it is read here.
  const bool toWrite = MailWriteLayer::m_eAction == 1;
  if (toWrite) showWritePanel();
  receive(toWrite);
}

// Fetches the mails and builds the list from the answer. On an error the old box stays as it was
// and no new list is added. Without a proxy the screen stays without a fresh list.
void MailLayer::receive(bool toWrite) {
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  // The box is the game's, whether or not the screen still stands.
  engine::NodeHandle<MailLayer> self(this);
  p->RecieveMail(0,
                 [self, toWrite](const DataContract::MailListMsg& reply) {
                   if (reply.error() != DataContract::ERR_OK) {
                     showReplyError(reply.error());
                     return;
                   }
                   // receiveMails sorts the answer into the box to keep, the operations to send
                   // back and two facts about the player's partnership; the name filter is handed
                   // in as a callback.
                   MailEntry entry =
                       receiveMails(reply.mails(), [](const std::string& name) { return filterBlacklist(name); });
                   Global* g = Global::sharedGlobal();
                   if (entry.proposalAccepted) g->resetNetMask(DataContract::MASK_USER_INFO);
                   // The divorce is applied to the local hero at once, so partner and ring are
                   // gone without reading the user info again.
                   if (entry.divorced) {
                     DataContract::CreatureBaseInfo& hero = ownHero();
                     hero.clear_partner();
                     hero.clear_ringtype();
                   }
                   // The swap must come before the list is created below, since its table counts
                   // and draws straight from this box. The old mails end up in `entry` and are
                   // freed with it.
                   g->m_mailBox.Swap(&entry.box);
                   if (entry.deletes.ops_size() > 0)
                     if (MyServerProxy* q = Global::serverProxy())
                       q->ProcessMail(entry.deletes, [](const DataContract::ErrorCodes&) {}, {});
                   // Everything above concerns the game's data and runs even if the player has
                   // left; from here on the screen itself is needed.
                   MailLayer* screen = self.get();
                   if (!screen) return;
                   // Has to be set before the list is added, because the list reads it in its
                   // onEnter: 0 lets a mail open by itself, 1 holds that back.
                   MailRecvLayer::m_eOnEnterAction = toWrite ? 1 : 0;
                   // Takes away a list from an earlier answer, so that two never share the tag.
                   screen->removeChildByTag(kRecvTag, true);
                   if (MailRecvLayer* list = MailRecvLayer::create()) screen->addChild(list, kRecvTag, kRecvTag);
                 },
                 {});
}

// The unread count is taken on leaving, when the mails read during this visit are already marked
// in the box.
void MailLayer::onExit() {
  if (Global* g = Global::sharedGlobal())
    gameCues().PushCue(false, kUnreadMailCue, unreadMails(g->m_mailBox), -1, true);
  engine::Layer::onExit();
}

// Does nothing while there is no menu child, as the cast of a null node gives null.
void MailLayer::updateMenu() {
  if (auto* menu = dynamic_cast<MailMenuLayer*>(getChildByTag(kMenuTag))) menu->updateImages();
}

bool MailLayer::writePanelOpen() { return getChildByTag(kWriteTag) != nullptr; }

MailRecvLayer* MailLayer::recvLayer() { return dynamic_cast<MailRecvLayer*>(getChildByTag(kRecvTag)); }

// A panel that is already open is kept, with whatever it holds; no second one is laid over it.
void MailLayer::showWritePanel() {
  if (!writePanelOpen())
    if (MailWriteLayer* panel = MailWriteLayer::create()) addChild(panel, kWriteTag, kWriteTag);
  updateMenu();
}

// The menu is updated after the removal, because it works out the active tab from whether the
// panel is still a child.
void MailLayer::removeWritePanel() {
  removeChildByTag(kWriteTag, true);
  updateMenu();
}

// ------------------------------------------------------------ MailMenuLayer

MailMenuLayer* MailMenuLayer::create() { return engine::createAutoreleased<MailMenuLayer>(); }

// Builds the two tabs. Their tags serve as indices into m_tabs and into the picture table of
// updateImages(), so kInboxTag and kWriteTabTag must stay 0 and 1.
bool MailMenuLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_tabs[kInboxTag] = imageItem("Mail/btn_recv1.png", "Mail/btn_recv2.png");
  m_tabs[kWriteTabTag] = imageItem("Mail/btn_write1.png", "Mail/btn_write2.png");
  engine::Array* items = engine::Array::create();
  for (int k = 0; k < 2; ++k) {
    m_tabs[k]->setTag(k);
    m_tabs[k]->setCallback([this](engine::Object* s) { onMenu(s); });
    items->addObject(m_tabs[k]);
  }
  MenuPanelConfig config;
  config.resetPannelConfig();
  if (engine::Sprite* panel = buildMenuPanel(config, items, false, false)) {
    Layout(panel, kAnchorTopRight, this, kAnchorTopRight, engine::Point(0, 0), true);
    addChild(panel);
  }
  // Needed for keyBackClicked() to be called at all.
  setKeypadEnabled(true);
  // There is no parent yet at this point, so the inbox tab is drawn as active; MailLayer calls
  // updateImages() again when its panels change.
  updateImages();
  return true;
}

void MailMenuLayer::keyBackClicked() { backKeyClick(); }

void MailMenuLayer::updateImages() {
  auto* screen = dynamic_cast<MailLayer*>(getParent());
  const int active = screen && screen->writePanelOpen() ? kWriteTabTag : kInboxTag;
  // Indexed by tab, then inactive or active, then normal or pressed. The active write tab, for
  // instance, uses kImages[1][1], which is btn_write3 and btn_write4.
  static const char* const kImages[2][2][2] = {
      {{"Mail/btn_recv1.png", "Mail/btn_recv2.png"}, {"Mail/btn_recv3.png", "Mail/btn_recv4.png"}},
      {{"Mail/btn_write1.png", "Mail/btn_write2.png"}, {"Mail/btn_write3.png", "Mail/btn_write4.png"}},
  };
  for (int k = 0; k < 2; ++k) {
    if (!m_tabs[k]) continue;
    const int on = k == active ? 1 : 0;
    m_tabs[k]->setNormalImage(engine::Sprite::create(kImages[k][on][0]));
    m_tabs[k]->setSelectedImage(engine::Sprite::create(kImages[k][on][1]));
  }
}

void MailMenuLayer::onMenu(engine::Object* sender) {
  auto* screen = dynamic_cast<MailLayer*>(getParent());
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!screen || !item) return;
  // A tag other than the inbox's counts as the write tab.
  if (item->getTag() == kInboxTag)
    screen->removeWritePanel();
  else
    screen->showWritePanel();
}

// ------------------------------------------------------------ MailRecvLayer

int MailRecvLayer::m_eOnEnterAction = 0;

MailRecvLayer* MailRecvLayer::create() { return engine::createAutoreleased<MailRecvLayer>(); }

bool MailRecvLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Point m = kGlobalMargin;
  // Leaves room for the left margin and for the tab panel on the right, and for the margin above
  // and below plus 50 points in height.
  m_listSize = engine::Size(win.width - m.x - kMenuPanelWidth, win.height - 2 * m.y - 50);
  return true;
}

// Builds the frame, the title and the table inside it. showMail() needs m_listBg, so no mail can
// be opened before this has run.
void MailRecvLayer::onEnter() {
  engine::Layer::onEnter();
  // onEnter comes again whenever the node returns to the stage; the list is built once.
  if (m_listBg) return;
  m_listBg = createDecoBg(2, m_listSize);
  if (!m_listBg) return;
  m_listBg->setAnchorPoint(engine::Point(0, 0));
  m_listBg->setPosition(kGlobalMargin);
  addChild(m_listBg, 0, kListBgTag);
  ConfigurableNode* panel =
      createDecoBg(6, engine::Size(m_listSize.width * 0.45f, m_listSize.height - kGlobalMargin.y));
  if (!panel) return;
  Layout(panel, kAnchorBottomLeft, m_listBg, kAnchorBottomLeft, engine::Point(5, 5), true);
  m_listBg->addChild(panel, 1, kListPanelTag);
  float titleHeight = 0;
  if (engine::Sprite* title = engine::Sprite::create("Mail/listlabel.png")) {
    Layout(title, kAnchorTopLeft, panel, kAnchorTopLeft, engine::Point(20, 20), true);
    panel->addChild(title);
    titleHeight = title->getContentSize().height;
  }
  const engine::Size panelSize = panel->getContentSize();
  const engine::Size tableSize(panelSize.width - 40, panelSize.height - titleHeight - 55);
  // Set before the table is created, because the table asks this layer for its cell size.
  m_cellSize = engine::Size(tableSize.width, kCellHeight);
  m_table = engine::TableView::create(this, tableSize);
  m_table->setDelegate(this);
  m_table->setDirection(engine::kScrollViewDirectionVertical);
  Layout(m_table, kAnchorBottomLeft, panel, kAnchorBottomLeft, engine::Point(20, 25), true);
  panel->addChild(m_table, 1, kTableTag);
  m_table->reloadData();
  if (m_eOnEnterAction == 0 && mailBox().mails_size() > 0) {
    // The opening is run as an action, after onEnter has returned, and goes through a handle
    // rather than a bare `this`.
    engine::NodeHandle<MailRecvLayer> self(this);
    runAction(engine::CallFunc::create([self] {
      if (MailRecvLayer* list = self.get()) list->openAutomatically();
    }));
  }
}

engine::Size MailRecvLayer::cellSizeForTable(engine::TableView*) { return m_cellSize; }

// Taken live from the box, so a change in the number of mails must be followed by a reload of the
// table.
unsigned int MailRecvLayer::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(mailBox().mails_size());
}

// Fills a row from the mail at `idx`. A recycled cell is emptied first; otherwise the texts of its
// former mail would stay underneath.
engine::TableViewCell* MailRecvLayer::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (cell)
    cell->removeAllChildrenWithCleanup(true);
  else
    cell = engine::TableViewCell::create();
  const int index = static_cast<int>(idx);
  // The box may have shrunk since the table last counted; such a row is left blank instead of
  // reading past the end.
  if (index >= mailBox().mails_size()) return cell;
  const DataContract::Email& mail = mailBox().mails(index);
  // Two points less than the row height leave a gap between neighbouring rows.
  const engine::Size size(m_cellSize.width, m_cellSize.height - 2);
  cell->setContentSize(size);
  cell->setTag(index);

  ConfigurableNode* normal = createDecoBg(15, size);
  ConfigurableNode* selected = createDecoBg(8, size);
  engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, selected);
  item->setContentSize(size);
  item->setTag(index);
  // The row remembers its index, not the mail's id. After a deletion the table has to be reloaded,
  // or a touch would open the wrong mail.
  item->setCallback([this, index](engine::Object*) { onCellTouched(index); });
  Layout(item, kAnchorBottomLeft, cell, kAnchorBottomLeft, engine::Point(0, 0), true);
  engine::Array* items = engine::Array::create();
  items->addObject(item);
  ScrollMenu* menu = ScrollMenu::createWithArray(items);
  menu->setPosition(engine::Point(0, 0));
  cell->addChild(menu, 0, 1);

  // The mail being read gets a different square, which is why the row must be redrawn when m_shown
  // changes.
  engine::Sprite* square = engine::Sprite::create(index == m_shown ? "Mail/square1.png" : "Mail/square2.png");
  if (!square) return cell;
  Layout(square, kAnchorLeft, cell, kAnchorLeft, engine::Point(5, 0), true);
  cell->addChild(square, 1);
  if (engine::Sprite* icon = engine::Sprite::create(mailIcon(mail).c_str())) {
    Layout(icon, kAnchorCenter, square, kAnchorCenter, engine::Point(0, 0), true);
    square->addChild(icon);
  }
  const bool read = mail.readed() != 0;
  engine::LabelTTF* sender = label(mail.sendername(), 24, read ? kReadFill : kHeaderFill);
  sender->setAnchorPoint(engine::Point(0, 1));
  sender->setPosition(getAnchorPosition(square, kAnchorTopRight, false) + engine::Point(10, -8));
  cell->addChild(sender, 1);
  engine::LabelTTF* title = label(mail.title(), 24, read ? kReadFill : kHeaderFill);
  title->setAnchorPoint(engine::Point(0, 0));
  title->setPosition(getAnchorPosition(square, kAnchorBottomRight, false) + engine::Point(10, 8));
  cell->addChild(clipped(title, engine::Size(size.width - 10, size.height)), 1);

  // The time left is in seconds and negative once the mail has expired; mailExpiry turns it into a
  // number, a unit text and the urgent flag that picks the colour.
  const ExpiryText expiry = mailExpiry(mail.expiretime() - static_cast<int64_t>(engine::Clock::nowSeconds()));
  engine::LabelTTF* left = label(std::to_string(expiry.value) + dictionaryText(expiry.unitText), 24,
                                 expiry.urgent ? kUrgentFill : kExpiryFill);
  left->setAnchorPoint(engine::Point(1, 0.5f));
  // The label belongs to `item`, while the height comes from `sender` in the cell. The two agree
  // because the item sits at the cell's bottom left corner.
  left->setPosition(engine::Point(size.width - 10, getAnchorPosition(sender, kAnchorRight, false).y));
  item->addChild(left, 1);
  return cell;
}

void MailRecvLayer::onCellTouched(int index) {
  // The write panel goes first: showMail() hides the new reading node as long as that panel is
  // open.
  if (auto* screen = dynamic_cast<MailLayer*>(getParent())) screen->removeWritePanel();
  showMail(index);
}

// autoOpenIndex picks the mail from the last shown index and the number left; a negative result
// means that none is opened.
void MailRecvLayer::openAutomatically() {
  const int next = autoOpenIndex(m_shown, mailBox().mails_size());
  if (next >= 0) showMail(next);
}

void MailRecvLayer::setMailNodeVisibility(bool visible) {
  if (m_mailNode) m_mailNode->setVisible(visible);
}

// Null when nothing valid is shown, for example when m_shown is 2 and the box has shrunk to two
// mails. The pointer leads into the box and must not be used after a mail is removed.
DataContract::Email* MailRecvLayer::shownMail() {
  DataContract::MailBox& box = mailBox();
  return m_shown >= 0 && m_shown < box.mails_size() ? box.mutable_mails(m_shown) : nullptr;
}

void MailRecvLayer::refreshShownCell() {
  if (m_table && m_shown >= 0) m_table->updateCellAtIndex(static_cast<unsigned int>(m_shown));
}

// Gives the button pictures, callback and state together, so it can also turn an existing Refuse
// button into Reply once a proposal has been accepted.
void MailRecvLayer::setReplyButton(engine::MenuItemSprite* item, bool enabled) {
  if (!item) return;
  item->setNormalImage(engine::Sprite::create("Mail/reply_n.png"));
  item->setSelectedImage(engine::Sprite::create("Mail/reply_s.png"));
  item->setDisabledImage(engine::Sprite::create("Mail/reply_n_gray.png"));
  item->setCallback([this](engine::Object* s) { onBtnReply(s); });
  item->setEnabled(enabled);
}

// Used for a new button and also to turn Take or Accept into Delete in place, once the attachments
// have been taken.
void MailRecvLayer::setDeleteButton(engine::MenuItemSprite* item) {
  if (!item) return;
  item->setNormalImage(engine::Sprite::create("Mail/delete_n.png"));
  item->setSelectedImage(engine::Sprite::create("Mail/delete_s.png"));
  item->setDisabledImage(engine::Sprite::create("Mail/delete_gray.png"));
  item->setCallback([this](engine::Object* s) { onBtnDelete(s); });
  item->setEnabled(true);
}

// Makes the mail at `index` the shown one and builds its reading node from scratch: header, text,
// buttons and attachments. It then marks the mail read and redraws the list. An index outside the
// box, or a list without its background, changes nothing.
void MailRecvLayer::showMail(int index) {
  DataContract::MailBox& box = mailBox();
  if (index < 0 || index >= box.mails_size() || !m_listBg) return;
  m_shown = index;
  auto* screen = dynamic_cast<MailLayer*>(getParent());
  if (screen) screen->updateMenu();
  // The arrow stands in the old reading node: it goes first, with it.
  removeGuideArrow();
  if (m_mailNode) m_mailNode->removeFromParentAndCleanup(true);
  // These pointed into the node just removed. They are cleared before the early returns below, so
  // a half-built node leaves null and not stale pointers.
  m_first = m_second = nullptr;
  m_attachments = nullptr;
  m_mailNode = engine::Node::create();
  m_mailNode->setAnchorPoint(engine::Point(0, 0));
  m_mailNode->setPosition(engine::Point(0, 0));
  addChild(m_mailNode, 1, kMailNodeTag);
  // A mail opened behind the write panel is built all the same but stays hidden.
  m_mailNode->setVisible(!(screen && screen->writePanelOpen()));
  const DataContract::Email mail = box.mails(index);
  m_sender = mail.sendername();

  // The list panel takes 45 percent of the width, and this one takes the other 55 less a margin.
  const engine::Size panelSize(m_listSize.width * 0.55f - 20, m_listSize.height - 20);
  ConfigurableNode* panel = createDecoBg(10, panelSize);
  if (!panel) return;
  Layout(panel, kAnchorTopRight, m_listBg, kAnchorTopRight, engine::Point(-10, -10), false);
  m_mailNode->addChild(panel, 0, kReadingPanelTag);
  const float boxWidth = panelSize.width - 20;
  ConfigurableNode* header = createDecoBg(14, engine::Size(boxWidth, kHeaderHeight));
  // The content box gets what the others leave. The 200 points cover the gaps of 10, 4 and 4, the
  // attachment box of 94, and 88 for the buttons beneath it.
  ConfigurableNode* content = createDecoBg(14, engine::Size(boxWidth, panelSize.height - kHeaderHeight - 200));
  ConfigurableNode* attachBox = createDecoBg(14, engine::Size(boxWidth, kAttachmentBoxHeight));
  if (!header || !content || !attachBox) return;
  Layout(header, kAnchorTop, panel, kAnchorTop, engine::Point(0, 10), true);
  panel->addChild(header);
  Layout(content, kAnchorTop, header, kAnchorBottom, engine::Point(0, 4), false);
  panel->addChild(content);
  Layout(attachBox, kAnchorTop, content, kAnchorBottom, engine::Point(0, 4), false);
  panel->addChild(attachBox, 0, kAttachmentBoxTag);

  // The header: sender and title.
  engine::LabelTTF* senderLabel = label(dictionaryText(kSenderText), 24, kHeaderFill);
  Layout(senderLabel, kAnchorTopLeft, header, kAnchorTopLeft, engine::Point(15, 15), true);
  header->addChild(senderLabel);
  engine::LabelTTF* titleLabel = label(dictionaryText(kTitleText), 24, kHeaderFill);
  Layout(titleLabel, kAnchorBottomLeft, header, kAnchorBottomLeft, engine::Point(15, 15), true);
  header->addChild(titleLabel);
  const float titleFieldWidth = getAnchorPositionWithOffset(header, kAnchorRight, engine::Point(10, 10), true).x -
                                getAnchorPosition(titleLabel, kAnchorRight, false).x;
  engine::MenuItemSprite* view = imageItem("Lottery/btn_check1.png", "Lottery/btn_check2.png");
  if (view) {
    const float h = view->getContentSize().height;
    // Scales the button to the field height, so a picture 76 points high gets the factor 0.5. A
    // height of zero would divide by zero and is left alone.
    if (h > 0) view->setScale(kFieldHeight / h);
    view->setTag(kSenderButtonTag);
    view->setCallback([this](engine::Object* s) { onBtnViewSender(s); });
    // A system mail has no player behind it whose details could be opened.
    view->setVisible(mail.sendername() != kSystemSender);
  }
  engine::LabelTTF* senderName = label(mail.sendername(), 22, engine::Color3B(255, 255, 255));
  Layout(senderName, kAnchorLeft, senderLabel, kAnchorRight, engine::Point(9, 0), false);
  header->addChild(senderName);
  engine::LabelTTF* title = label(mail.title(), 22, engine::Color3B(255, 255, 255));
  Layout(title, kAnchorLeft, titleLabel, kAnchorRight, engine::Point(9, 0), false);
  header->addChild(clipped(title, engine::Size(titleFieldWidth - 10, kFieldHeight)));

  // The content.
  LinearLayout* text = LinearLayout::create();
  // The line limit has to be set before the text is added, and the lines calculated before
  // m_totalHeight is read further down. The temporary font definition lives until addString() has
  // returned.
  text->m_limitType = LinearLayout::LIMIT_LINE_WIDTH;
  text->m_lineWidth = boxWidth - 20;
  text->m_alignment = LinearLayout::ALIGN_TOP_LEFT;
  text->addString(mail.content(), *std::unique_ptr<engine::FontDefinition>(createOutlinedFontDefinition(
                                      24, engine::Color3B(255, 255, 255), engine::Color3B(0, 0, 0))));
  text->calculateAllLines();
  text->updateLayout();
  const engine::Size contentSize = content->getContentSize();
  // Text taller than the box less its 10 point margins goes into a scroll view; shorter text is
  // placed directly at the top.
  if (text->m_totalHeight > contentSize.height - 20) {
    engine::ScrollView* scroll =
        engine::ScrollView::create(engine::Size(contentSize.width - 20, contentSize.height - 20), nullptr);
    scroll->setDirection(engine::kScrollViewDirectionVertical);
    scroll->getContainer()->addChild(text);
    scroll->setContentSize(engine::Size(contentSize.width - 20, text->m_totalHeight));
    text->setPosition(engine::Point(0, 0));
    // The container is measured from its bottom, so offset 0 would show the end of the text. With
    // a view of 300 and a text of 500 points the smallest offset is -200, which shows the
    // beginning.
    scroll->setContentOffset(scroll->minContainerOffset());
    Layout(scroll, kAnchorBottomLeft, content, kAnchorBottomLeft, engine::Point(10, 10), true);
    content->addChild(scroll);
  } else {
    Layout(text, kAnchorTopLeft, content, kAnchorTopLeft, engine::Point(10, 10), true);
    content->addChild(text);
  }

  // The buttons.
  const MailButtons buttons = mailButtons(mail);
  if (!buttons.known) {
    engine::logMessage("assertion: showMail: a mail of kind %d", static_cast<int>(mail.tag()));
  } else {
    if (buttons.first == MailButton::Refuse) {
      m_first = imageItem("Mail/reject1.png", "Mail/reject2.png");
      m_first->setCallback([this](engine::Object* s) { onBtnProposeReject(s); });
      m_second = imageItem("Mail/accept1.png", "Mail/accept2.png");
      m_second->setCallback([this](engine::Object* s) { onBtnProposeAccept(s); });
    } else {
      m_first = imageItem("Mail/reply_n.png", "Mail/reply_s.png", "Mail/reply_n_gray.png");
      setReplyButton(m_first, buttons.firstEnabled);
      if (buttons.second == MailButton::Take) {
        m_second = imageItem("Mail/extraction_n.png", "Mail/extraction_s.png");
        m_second->setCallback([this](engine::Object* s) { onBtnGetAttachment(s); });
      } else {
        m_second = imageItem("Mail/delete_n.png", "Mail/delete_s.png", "Mail/delete_gray.png");
        setDeleteButton(m_second);
      }
    }
    // The buttons hang below the attachment box at a third and two thirds of its width. The
    // positions are in the reading panel's coordinates, as their menu sits at that panel's origin.
    const float w = attachBox->getContentSize().width;
    const engine::Point base = getAnchorPosition(attachBox, kAnchorBottomLeft, false);
    m_first->setTag(kFirstButtonTag);
    m_first->setAnchorPoint(engine::Point(0.5f, 1));
    m_first->setPosition(base + engine::Point(w * 0.333f, -6));
    m_second->setTag(kSecondButtonTag);
    m_second->setAnchorPoint(engine::Point(0.5f, 1));
    m_second->setPosition(base + engine::Point(w * 0.666f, -6));
  }
  engine::Array* items = engine::Array::create();
  if (m_first) items->addObject(m_first);
  if (m_second) items->addObject(m_second);
  if (view) {
    Layout(view, kAnchorTopRight, header, kAnchorTopRight, engine::Point(-10, -10), false);
    items->addObject(view);
  }
  engine::Menu* menu = engine::Menu::createWithArray(items);
  menu->setPosition(engine::Point(0, 0));
  panel->addChild(menu, 1, kButtonsTag);

  // The attachments.
  m_attachments = engine::Menu::create();
  m_attachments->setPosition(engine::Point(0, 0));
  attachBox->addChild(m_attachments, 1, kAttachmentsTag);
  removeGuideArrow();
  if (!hasAttachments(mail)) {
    engine::LabelTTF* none = label(dictionaryText(kNoAttachmentText), 30, engine::Color3B(255, 255, 255));
    Layout(none, kAnchorCenter, attachBox, kAnchorCenter, engine::Point(0, 0), true);
    attachBox->addChild(none);
  }
  // Half the width less 7.5 leaves 5 points at both edges and between the two: a box of 400 gives
  // 5 + 192.5 + 5 + 192.5 + 5.
  const engine::Size itemSize(attachBox->getContentSize().width * 0.5f - 7.5f, kAttachmentBoxHeight - 10);
  for (int k = 0; k < mail.attachments().objects_size(); ++k) {
    const DataContract::KeyCountPair& object = mail.attachments().objects(k);
    const ObjectLook look = lookOf(object.objectid());
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(createDecoBg(15, itemSize), nullptr);
    item->setContentSize(itemSize);
    item->setTag(kFirstAttachmentTag + k);
    // In a proposal the objects cannot be touched; they are handed over when the player accepts.
    if (mail.tag() != DataContract::MT_PROPOSE) item->setCallback([this](engine::Object* s) { onBtnGetAttachment(s); });
    // Two show side by side; later ones take the second place too.
    if (k == 0)
      Layout(item, kAnchorLeft, attachBox, kAnchorLeft, engine::Point(5, 0), true);
    else
      Layout(item, kAnchorRight, attachBox, kAnchorRight, engine::Point(5, 0), true);
    m_attachments->addChild(item);
    float iconRight = 0;
    if (engine::Sprite* icon = engine::Sprite::create(look.icon.c_str())) {
      const float h = icon->getContentSize().height;
      if (h > 0) icon->setScale(itemSize.height / h);
      Layout(icon, kAnchorLeft, item, kAnchorLeft, engine::Point(0, 0), true);
      item->addChild(icon);
      // The name gets the width left beside the scaled icon; without an icon it has the whole
      // item.
      iconRight = icon->getContentSize().width * icon->getScale();
    }
    engine::LabelTTF* name =
        engine::LabelTTF::create((look.name + "\n x " + std::to_string(object.count())).c_str(), getDefaultFont(), 20,
                                 engine::Size(itemSize.width - iconRight, 0), engine::kTextAlignmentLeft);
    name->setAnchorPoint(engine::Point(0, 0.5f));
    name->setPosition(engine::Point(iconRight, itemSize.height / 2));
    item->addChild(name);
    // The arrow points at the first object and appears until the archive bit is set, which
    // onBtnGetAttachment() does.
    if (k == 0 && Global::sharedGlobal()->testArchive("guidArchive", kMailGuideBit) == 0) {
      m_arrow = engine::Sprite::create("CommonRes/guidearrow.png");
      if (m_arrow) {
        m_arrow->setAnchorPoint(engine::Point(1, 0));
        m_arrow->setRotation(45);
        m_arrow->setPosition(getAnchorPosition(item, kAnchorTop, false) - engine::Point(20, 20));
        // The two moves cancel out, so the arrow swings in place however long it runs.
        m_arrow->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Point(10, -10)),
                                     engine::MoveBy::create(0.5f, engine::Point(-10, 10)), nullptr)));
        attachBox->addChild(m_arrow, 2);
      }
    }
  }

  // The server is told once, on the first opening. The local mark is set without waiting for an
  // answer, so the reload below already draws the row as read.
  if (mail.readed() == 0) {
    sendOperation(DataContract::Open, mail.id());
    box.mutable_mails(index)->set_readed(1);
  }
  reloadTableView(m_table);
}

// May be called with no arrow present; the pointer is cleared so that a second call does nothing.
void MailRecvLayer::removeGuideArrow() {
  if (m_arrow) m_arrow->removeFromParentAndCleanup(true);
  m_arrow = nullptr;
}

void MailRecvLayer::onBtnViewSender(engine::Object* sender) {
  if (!m_sender.empty()) showPlayerInfoByName(m_sender, dynamic_cast<engine::Node*>(sender));
}

// Opens the write panel, or uses the one already open, and fills in the recipient and the prefixed
// title. The panel is fetched back by tag because showWritePanel() returns nothing.
void MailRecvLayer::onBtnReply(engine::Object*) {
  auto* screen = dynamic_cast<MailLayer*>(getParent());
  const DataContract::Email* mail = shownMail();
  if (!screen || !mail) return;
  screen->showWritePanel();
  if (auto* panel = dynamic_cast<MailWriteLayer*>(screen->getChildByTag(MailLayer::kWriteTag))) {
    panel->setRecipient(mail->sendername());
    panel->setTitle(replyTitle(mail->title(), dictionaryText(kReplyPrefixText)));
  }
}

// Serves both the Take button and a touch on an object, and takes all the mail's attachments in
// one operation. Nothing is changed in the mail until the server has agreed. Touches are ignored
// while the write panel is open.
void MailRecvLayer::onBtnGetAttachment(engine::Object*) {
  auto* screen = dynamic_cast<MailLayer*>(getParent());
  const DataContract::Email* mail = shownMail();
  if (!mail || (screen && screen->writePanelOpen())) return;
  Global* g = Global::sharedGlobal();
  // Touching with the arrow on show counts as having understood it, whatever becomes of the
  // request.
  if (m_arrow && g->testArchive("guidArchive", kMailGuideBit) == 0) {
    removeGuideArrow();
    g->saveArchive("guidArchive", kMailGuideBit);
  }
  switch (mail->tag()) {
    case DataContract::MT_NORMAL:
    case DataContract::MT_PROPOSE_ACCEPTED:
    case DataContract::MT_PROPOSE_REFUSED: break;
    // The objects of a proposal go through answerProposal(), never through a plain take.
    case DataContract::MT_PROPOSE: return;
    default:
      engine::logMessage("assertion: onBtnGetAttachment: a mail of kind %d", static_cast<int>(mail->tag()));
      return;
  }
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  DataContract::MailOperations ops;
  DataContract::MailOperationItem* op = ops.add_ops();
  op->set_op(DataContract::GetAttach);
  op->set_id(mail->id());
  // The answer carries the id, since `mail` points into the box and the box may have changed by
  // then.
  const uint64_t id = mail->id();
  checkedRequest(
      this, [&](auto reply) { p->ProcessMail(ops, reply, {}); },
      [id](MailRecvLayer* self, const DataContract::ErrorCodes&) { self->applyAttachments(id); });
}

// Books the objects of a mail on the client after the server has granted them, then empties the
// mail and adjusts its buttons. It is reached from a plain take and from an accepted proposal. A
// mail no longer in the box is ignored.
void MailRecvLayer::applyAttachments(uint64_t mailId) {
  const int index = mailIndexOf(mailId);
  if (index < 0) return;
  DataContract::Email& mail = *mailBox().mutable_mails(index);
  // The objects on screen belong to the mail being read, which may no longer be this one.
  if (m_attachments && index == m_shown) m_attachments->setVisible(false);
  Global* g = Global::sharedGlobal();
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  const google::protobuf::RepeatedPtrField<DataContract::KeyCountPair> objects = mail.attachments().objects();
  for (int k = 0; k < objects.size(); ++k) {
    const DataContract::KeyCountPair& object = objects.Get(k);
    // The banners hang on the running scene, not on this layer; without a scene they are skipped
    // and the booking goes on.
    if (running)
      if (GainItemEffect* banner =
              GainItemEffect::create(object.objectid(), static_cast<int>(object.count()), static_cast<float>(k), 0))
        running->addChild(banner);
    const ObjectLook look = lookOf(object.objectid());
    // Equipment, pets and bag contents are marked to be read again from the server, while a
    // CountItem has its count raised locally.
    switch (attachmentEffect(object.objectid(), look.itemType)) {
      case AttachmentEffect::Equipment: g->resetNetMask(DataContract::MASK_EQUIP_LIST); break;
      case AttachmentEffect::Pets: g->resetNetMask(DataContract::MASK_ALL_PETS_INFO); break;
      case AttachmentEffect::Bag: g->resetNetMask(DataContract::MASK_BAG_INFO); break;
      case AttachmentEffect::CountItem: changeItemCount(object.objectid(), static_cast<int>(object.count())); break;
    }
    // The server has booked an object this client's tables do not know
    // wherever it keeps such things: the bag is read again too, so the
    // object is not lost to the cache.
    if (!look.described) {
      engine::logMessage("mail %llu: attachment object %d has no table row; the bag is read again",
                         static_cast<unsigned long long>(mailId), static_cast<int>(object.objectid()));
      g->resetNetMask(DataContract::MASK_BAG_INFO);
    }
    hubService().refreshStatusBar();
    GuideService* guide = areaLinks().guide ? areaLinks().guide() : nullptr;
    if (object.objectid() == kKettleItem && guide && guide->CheckSingleGuide(kLoveTreeGuide))
      guide->CreateGuidePreludeLayer(kLoveTreeGuide);
  }
  // With the objects gone, deleting this mail no longer asks for confirmation. It follows the
  // loop, and the row is redrawn afterwards because its icon is chosen from the mail.
  mail.mutable_attachments()->clear_objects();
  if (m_table) m_table->updateCellAtIndex(static_cast<unsigned int>(index));
  // If the player has opened another mail in the meantime, the buttons on screen belong to that
  // one and must not change.
  if (index != m_shown) return;
  switch (mail.tag()) {
    case DataContract::MT_PROPOSE_ACCEPTED:
      if (ProposeAnimNode* anim = ProposeAnimNode::create(ProposeAnimNode::ANIM_SUCCESS, mail.senderid()))
        addChild(anim, kAnimationZ, kAnimationTag);
      break;
    case DataContract::MT_PROPOSE_REFUSED:
      if (ProposeAnimNode* anim = ProposeAnimNode::create(ProposeAnimNode::ANIM_FAILED, mail.senderid()))
        addChild(anim, kAnimationZ, kAnimationTag);
      if (m_second) m_second->setEnabled(true);
      break;
    case DataContract::MT_PROPOSE:
      // An accepted proposal needs no Refuse button any more; its place goes to Reply, and the
      // second button becomes Delete below.
      if (m_first) setReplyButton(m_first, true);
      break;
    default: break;
  }
  setDeleteButton(m_second);
}

// A mail that still holds objects is deleted after a question, any other at once. The question may
// outlive the list, so its callback goes through a handle.
void MailRecvLayer::onBtnDelete(engine::Object*) {
  auto* screen = dynamic_cast<MailLayer*>(getParent());
  const DataContract::Email* mail = shownMail();
  if (!mail || (screen && screen->writePanelOpen())) return;
  if (!hasAttachments(*mail)) {
    deleteShown(true);
    return;
  }
  engine::NodeHandle<MailRecvLayer> self(this);
  askQuestion(dictionaryText(kDeleteWithAttachmentsText), kDialogZ, [self] {
    if (MailRecvLayer* list = self.get()) list->onBtnForceDelete(nullptr);
  });
}

void MailRecvLayer::onBtnForceDelete(engine::Object*) { deleteShown(true); }

// Removes the shown mail and moves on to another. `request` is false when the server needs no
// Delete, as after a refused proposal.
void MailRecvLayer::deleteShown(bool request) {
  const DataContract::Email* mail = shownMail();
  if (!mail) return;
  // The id has to be read before the removal below, which makes `mail` invalid.
  if (request) sendOperation(DataContract::Delete, mail->id());
  // m_shown keeps its value and now stands on the mail that followed. Deleting index 2 of five
  // leaves four, and index 2 is the former 3. After the last one it lies past the end, and
  // shownMail() gives null.
  mailBox().mutable_mails()->DeleteSubrange(m_shown, 1);
  reloadTableView(m_table);
  // Hidden first, so that the deleted mail does not stay readable when no other mail is opened.
  setMailNodeVisibility(false);
  openAutomatically();
}

// Takes out a mail the server has already dealt with, whether or not it is the one being read; no
// request is sent.
void MailRecvLayer::removeMail(int index) {
  if (index == m_shown) {
    deleteShown(false);
    return;
  }
  if (index < 0 || index >= mailBox().mails_size()) return;
  // Another mail is shown (the player opened it while the answer was on
  // its way): it stays shown, one place further up when it came after.
  mailBox().mutable_mails()->DeleteSubrange(index, 1);
  // With mail 3 shown and mail 1 removed, the shown mail is now number 2. This comes before the
  // reload, which marks the row by m_shown.
  if (index < m_shown) --m_shown;
  reloadTableView(m_table);
}

void MailRecvLayer::onBtnProposeReject(engine::Object*) {
  engine::NodeHandle<MailRecvLayer> self(this);
  askQuestion(dictionaryText(kRefuseProposalText), kDialogZ, [self] {
    if (MailRecvLayer* list = self.get()) list->answerProposal(false);
  });
}

void MailRecvLayer::onBtnProposeAccept(engine::Object*) {
  engine::NodeHandle<MailRecvLayer> self(this);
  askQuestion(dictionaryText(kAcceptProposalText), kDialogZ, [self] {
    // The friend list is requested before the answer goes out, and also when the mail list is
    // already gone.
    SocialLayer::getFriendListFromServer();
    if (MailRecvLayer* list = self.get()) list->answerProposal(true);
  });
}

// Sends the player's answer, 1 for yes and 0 for no, and changes local data when the reply
// arrives. The mail is the one shown when the question is confirmed, and from then on it is
// followed by its id.
void MailRecvLayer::answerProposal(bool accept) {
  const DataContract::Email* mail = shownMail();
  MyServerProxy* p = Global::serverProxy();
  if (!mail || !p) return;
  const uint64_t id = mail->id();
  checkedRequest(
      this, [&](auto reply) { p->AcceptPropose(id, accept ? 1 : 0, reply, {}); },
      [id, accept](MailRecvLayer* self, const DataContract::ErrorCodes&) {
        self->removeGuideArrow();
        const int index = mailIndexOf(id);
        if (index < 0) return;
        if (!accept) {
          self->removeMail(index);
          return;
        }
        // A copy, because the sender's id is still needed after applyAttachments() has worked on
        // the mail in the box.
        const DataContract::Email mail = mailBox().mails(index);
        DataContract::CreatureBaseInfo& hero = ownHero();
        // Both sides of the marriage are entered locally: the sender as the hero's partner here,
        // and the hero as the partner of that friend below.
        hero.set_partner(mail.senderid());
        // The sender is expected among the friends; a missing one changes
        // nothing there.
        for (DataContract::UserInfo& f : *SocialLayer::s_obFriendList.mutable_info()) {
          if (f.heroinfo().id() != mail.senderid()) continue;
          f.mutable_heroinfo()->set_partner(hero.id());
          setAttribute(DataContract::Relation, kRelationSpouse, f.mutable_heroinfo()->mutable_attributes());
        }
        self->applyAttachments(id);
        // Plays here since applyAttachments() shows no animation for a proposal; unlike the button
        // changes there, it runs even if another mail is now open.
        if (ProposeAnimNode* anim = ProposeAnimNode::create(ProposeAnimNode::ANIM_SUCCESS, mail.senderid()))
          self->addChild(anim, kAnimationZ, kAnimationTag);
      });
}
