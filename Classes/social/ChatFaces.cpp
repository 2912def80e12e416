/*
 * Draws the chat's animated faces, the picker that types them into an edit box, and the small chat
 * bar with the last world chat lines. The names in the face table decide both which animations may
 * be created and which cells the picker shows. A picked face enters the box as the text of its
 * code, and the picker's last cell takes the last input off again. Animations are shared by name
 * in a process-wide map, filled when a face first enters a scene. The bar reads the records held
 * by Global whenever updateChat runs, and hides itself in favour of the shared ChatNode when
 * tapped.
 */
#include "ChatFaces.h"

#include <algorithm>
#include <cstdio>

#include "ChatNode.h"
#include "ChatRecord.h"
#include "ChatRules.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameException.h"
#include "Global.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "Sound.h"
#include "StringUtil.h"
#include "ViewGroup.h"
#include "LinearLayout.h"
#include "actions/Action.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/SpriteFrame.h"
#include "text/Label.h"
#include "touch/Touch.h"

namespace {

constexpr int kFaceSetId = 1;
constexpr float kFrameDelay = 0.1f;
// Frames of one face: a guard against a cache that answers every name.
constexpr int kMaxFaceFrames = 100;
constexpr int kClickSound = 0;
// Highlighting a cell adds the preview's three nodes under these tags, and unhighlighting finds
// them again by the same tags.
constexpr int kPreviewBgTag = 101, kPreviewTag = 102, kSmallPreviewTag = 103;

// Null while there is no Global or its face table is not set, so callers have to check the result.
const tables::FaceTable* faceTable() {
  Global* g = Global::sharedGlobal();
  return g ? g->m_pFaceTable.get() : nullptr;
}

}  // namespace

// Reads the names from the one row kFaceSetId, in table order. A missing table or row gives an
// empty list, which leaves the picker without cells.
std::vector<std::string> chatFaceNames() {
  std::vector<std::string> names;
  const tables::FaceTable* table = faceTable();
  if (!table) return names;
  auto it = table->records.find(kFaceSetId);
  if (it == table->records.end() || !it->second) return names;
  // The row's own count is not taken as it stands: -1 becomes 0 and 45 becomes 30, so the index
  // into FileName stays within 0 to 29.
  const int count = std::clamp(it->second->Count, 0, 30);
  for (int i = 0; i < count; ++i) names.push_back(it->second->FileName[i]);
  return names;
}

CFaceAnimation::AnimationMap CFaceAnimation::s_mapFaceAnimation;

// Gives back the reference that onEnter took with retain() for each animation it stored.
CFaceAnimation::AnimationMap::~AnimationMap() {
  for (auto& entry : *this)
    if (entry.second) entry.second->release();
}

// The name ends in the face, an underscore, the frame number and the extension: "smile" and 2 end
// in "smile_2.png". Anything beyond 159 characters is cut off by snprintf, not written past the
// buffer.
std::string CFaceAnimation::frameName(const std::string& faceName, int n) {
  char name[160];
  std::snprintf(name, sizeof name, "%s%s%s%d%s", "", faceName.c_str(), "_", n, ".png");
  return name;
}

// Returns null for an empty name and, once the face table is there, for a name that is not in its
// list. Without a table the list cannot be checked and any other name is accepted.
CFaceAnimation* CFaceAnimation::create(const std::string& faceName) {
  if (faceName.empty()) return nullptr;
  if (faceTable()) {
    const std::vector<std::string> names = chatFaceNames();
    if (std::find(names.begin(), names.end(), faceName) == names.end()) return nullptr;
  }
  return engine::createAutoreleasedWith<CFaceAnimation>([&](CFaceAnimation* face) {
    engine::SpriteFrame* first =
        engine::SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName(faceName, 1).c_str());
    // A face whose first frame is not in the cache still becomes a sprite, just without a picture;
    // onEnter then decides whether there is anything to play.
    if (!(first ? face->initWithSpriteFrame(first) : face->init())) return false;
    face->m_face = faceName;
    return true;
  });
}

void CFaceAnimation::onEnter() {
  engine::Sprite::onEnter();
  // A reference to the map's slot, so that the animation created below is stored for later faces
  // of the same name. A name seen for the first time gets a null slot.
  engine::Animation*& animation = s_mapFaceAnimation[m_face];
  if (!animation) {
    animation = engine::Animation::create();
    // The map outlives this sprite and the current autorelease pool, so it needs a reference of
    // its own.
    animation->retain();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::sharedSpriteFrameCache();
    // Frames count from 1 and end at the first missing number: with 1, 2 and 4 in the cache, the
    // animation has two frames. The result is kept even when it is empty.
    for (int n = 1; n <= kMaxFaceFrames; ++n) {
      engine::SpriteFrame* frame = cache->spriteFrameByName(frameName(m_face, n).c_str());
      if (!frame) break;
      animation->addFrame(frame);
    }
  }
  if (animation->getFrames().empty()) return;
  // At 0.1 seconds a frame, a face of eight frames repeats every 0.8 seconds.
  animation->setDelayPerUnit(kFrameDelay);
  runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}

SelectFaceDialog* SelectFaceDialog::create(engine::EditBox* box) {
  return engine::createAutoreleasedWith<SelectFaceDialog>([&](SelectFaceDialog* d) { return d->initWithBox(box); });
}

// A missing box is logged but does not stop the picker: the handlers that write text test m_box
// themselves. The layout must contain "mainbg1" and "grid", otherwise the method fails.
bool SelectFaceDialog::initWithBox(engine::EditBox* box) {
  if (!box) engine::logMessage("%s function:%s line:%d", "ChatFaces.cpp", "SelectFaceDialog::initWithBox", __LINE__);
  if (!DefaultConfigurableDataSource::init()) return false;
  m_box = box;
  // Names and count have to be set before the layout is created and the grid reloaded, because the
  // grid asks this object for its cells.
  m_faces = chatFaceNames();
  m_count = static_cast<int>(m_faces.size());
  ignoreAnchorPointForPosition(false);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  m_layout = ConfigurableNode::create(engine::Size(0, 0), "selectFace.xml", this);
  if (!m_layout) return false;
  engine::Node* bg = m_layout->findControl("mainbg1");
  auto* grid = m_layout->findControl<engine::TableView>("grid");
  if (!bg || !grid) return false;
  // The picker takes the size of its background because ccTouchEnded compares the finger with the
  // picker's own box to tell inside from outside.
  setContentSize(bg->getContentSize());
  m_layout->ignoreAnchorPointForPosition(false);
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(getContentSize().width / 2, getContentSize().height / 2));
  addChild(m_layout);
  // The grid does not scroll, but its cells take taps: it hears a touch
  // before the picker, which claims and swallows every touch.
  grid->setTag(kGridTag);
  grid->setDirection(engine::kScrollViewDirectionNone);
  grid->setTouchPriority(kPriority - 1);
  grid->setTouchEnabled(true);
  grid->reloadData();
  return true;
}

unsigned int SelectFaceDialog::numberOfCellsInTableView(const std::string&, engine::TableView*) {
  return static_cast<unsigned int>(std::max(m_count, 0));
}

// Cells are reused, so the old content is stripped first, including a preview left from a
// highlight. The tag carries the index to the highlight and touch handlers, which get only the
// cell.
engine::TableViewCell* SelectFaceDialog::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                          unsigned int idx) {
  engine::TableViewCell* cell = view->dequeueCell();
  if (!cell) cell = engine::TableViewCell::create();
  cell->removeAllChildren();
  cell->setTag(static_cast<int>(idx));
  const engine::Size size = cellSizeForTable(name, view);
  cell->setContentSize(size);
  const engine::Point middle(size.width / 2, size.height / 2);
  // The last cell is the delete key and takes the place of the last name in the list: with 21
  // names, cells 0 to 19 show faces and cell 20 deletes.
  if (static_cast<int>(idx) == m_count - 1) {
    engine::MenuItemImage* del =
        engine::MenuItemImage::create("CommonRes/face_cancel_up.png", "CommonRes/face_cancel_down.png");
    del->setCallback([this](engine::Object* s) { OnBtnCancel(s); });
    del->setPosition(middle);
    engine::Menu* menu = engine::Menu::createWithItem(del);
    menu->setPosition(engine::Point(0, 0));
    // Above the grid, which serves (and swallows) the taps on its cells
    // one above the picker.
    menu->setTouchPriority(getTouchPriority() - 2);
    cell->addChild(menu);
  } else if (idx < m_faces.size()) {
    if (CFaceAnimation* face = CFaceAnimation::create(m_faces[idx])) {
      face->setPosition(middle);
      cell->addChild(face);
    }
  }
  return cell;
}

// Shows a bubble over the cell with the face twice, small at the top and in its own size at the
// bottom. The delete cell, at m_count - 1, gets no preview.
void SelectFaceDialog::tableCellHighlight(const std::string&, engine::TableView*, engine::TableViewCell* cell) {
  const int i = cell->getTag();
  if (i < 0 || i >= m_count - 1 || static_cast<size_t>(i) >= m_faces.size()) return;
  engine::Sprite* bg = engine::Sprite::create("CommonRes/face_select_bg.png");
  if (!bg) return;
  const engine::Size b = bg->getContentSize();
  Layout(bg, kAnchorBottomLeft, cell, kAnchorBottomLeft, engine::Point(3 - 0.25f * b.width, 5 - 0.25f * b.height),
         true);
  cell->addChild(bg, 10, kPreviewBgTag);
  if (CFaceAnimation* small = CFaceAnimation::create(m_faces[i])) {
    const engine::Size s = small->getContentSize();
    // Guards the division for a face without a picture, whose size may be zero. Width and height
    // are scaled separately to fill 50 by 50: a face of 100 by 80 gets the factors 0.5 and 0.625.
    if (s.width > 0 && s.height > 0) {
      small->setScaleX(50 / s.width);
      small->setScaleY(50 / s.height);
    }
    Layout(small, kAnchorTop, bg, kAnchorTop, engine::Point(0, -10), false);
    cell->addChild(small, 11, kSmallPreviewTag);
  }
  if (CFaceAnimation* big = CFaceAnimation::create(m_faces[i])) {
    Layout(big, kAnchorBottom, bg, kAnchorBottom, engine::Point(0, -10), false);
    cell->addChild(big, 11, kPreviewTag);
  }
}

void SelectFaceDialog::tableCellUnhighlight(const std::string&, engine::TableView*, engine::TableViewCell* cell) {
  for (int tag : {kPreviewBgTag, kPreviewTag, kSmallPreviewTag}) cell->removeChildByTag(tag, true);
}

// Appends the face's code to what the box already holds. The delete cell is left out here because
// its own menu item answers the tap through OnBtnCancel.
void SelectFaceDialog::tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell* cell) {
  const int i = cell->getTag();
  if (i < 0 || i >= m_count - 1 || static_cast<size_t>(i) >= m_faces.size() || !m_box) return;
  playSoundEffect(kClickSound);
  m_box->setText((std::string(m_box->getText()) + faceCode(m_faces[i])).c_str());
}

// deleteLastInput shortens a copy of the text, which is then written back to the box.
void SelectFaceDialog::OnBtnCancel(engine::Object*) {
  if (!m_box) return;
  std::string text = m_box->getText();
  deleteLastInput(text);
  m_box->setText(text.c_str());
}

// Claiming the touch is what lets ccTouchEnded hear its release, also when the finger went down
// outside the picker.
bool SelectFaceDialog::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

// Where the finger is lifted decides, not where it went down: a release outside the box closes the
// picker. The removal may drop the last reference to this object, so no member may be used after
// it. A picker already taken off its parent does nothing.
void SelectFaceDialog::ccTouchEnded(engine::Touch* touch, engine::Event*) {
  if (!getParent()) return;
  const engine::Rect box = boundingBoxInWorld();
  if (!box.containsPoint(touch->getLocation())) removeFromParentAndCleanup(true);
}

// The bar.

namespace {
constexpr int kBarFontSize = 24;
const engine::Color3B kBarRed(255, 65, 54);
const engine::Color3B kBarBlue(7, 130, 169);
}  // namespace

ChatMiniNode* ChatMiniNode::create() { return engine::createAutoreleased<ChatMiniNode>(); }

// Builds the bar from the left: the chat button, then the table of lines up to the bar's right
// edge, and a second box beside the bar. Only the bar's own background is required; the prompt and
// the second box are left out when their pictures fail to load.
bool ChatMiniNode::init() {
  if (!engine::Node::init()) return false;
  setAnchorPoint(engine::Point(0, 0));
  setPosition(engine::Point(0, 0));
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  // Leaves room on the right for the menu panel, the second box of 315 and the gap of 5 before it.
  // Were the panel 200 wide, a window of 1280 would give a bar of 760.
  const engine::Size barSize(win.width - kMenuPanelWidth - 315 - 5, 105);
  engine::Scale9Sprite* barBg = engine::Scale9Sprite::create("GameMainLayer/chat_mini_bg.png");
  if (!barBg) return false;
  barBg->setContentSize(barSize);
  auto* bar = engine::MenuItemSprite::create(barBg, nullptr);
  bar->setAnchorPoint(engine::Point(0, 0));
  bar->setPosition(engine::Point(0, 0));
  bar->setCallback([this](engine::Object* s) { menuCallbackBtnChat(s); });
  m_bar = bar;
  engine::Menu* barMenu = engine::Menu::createWithItem(bar);
  barMenu->setPosition(engine::Point(0, 0));
  addChild(barMenu);
  setContentSize(barSize);

  engine::MenuItemImage* chat =
      engine::MenuItemImage::create("GameMainLayer/ChatBtn1.png", "GameMainLayer/ChatBtn2.png");
  chat->setCallback([this](engine::Object* s) { menuCallbackBtnChat(s); });
  Layout(chat, kAnchorLeft, bar, kAnchorLeft, engine::Point(5, 0), true);
  engine::Menu* chatMenu = engine::Menu::createWithItem(chat);
  chatMenu->setPosition(engine::Point(0, 0));
  bar->addChild(chatMenu);
  m_prompt = engine::Sprite::create("GameMainLayer/RedPrompt.png");
  if (m_prompt) {
    m_prompt->setScale(0.85f);
    Layout(m_prompt, kAnchorCenter, chat, kAnchorTopRight, engine::Point(9, 13), true);
    addChild(m_prompt, 1, 22222);
  }

  const engine::Point from = getAnchorPositionWithOffset(chat, kAnchorRight, engine::Point(5, 0), false);
  const engine::Point corner = getAnchorPositionWithOffset(bar, kAnchorBottomRight, engine::Point(5, 3), true);
  const engine::Point top = getAnchorPositionWithOffset(bar, kAnchorTop, engine::Point(0, 3), true);
  // On a narrow window the differences could reach zero or less, so the table keeps at least one
  // unit each way.
  const engine::Size tableSize(std::max(1.0f, corner.x - from.x), std::max(1.0f, top.y - corner.y));
  m_table = engine::TableView::create(this, tableSize);
  m_table->setDelegate(this);
  m_table->setDirection(engine::kScrollViewDirectionVertical);
  // The lines only display text; with touch off, the table leaves taps to the bar's menu item
  // beneath it, which opens the chat.
  m_table->setTouchEnabled(false);
  m_table->setVerticalFillOrder(engine::kTableViewFillTopDown);
  // Half the table's height is taken off so that its middle lies level with the middle of the
  // button: a table 90 high starts 45 below it.
  m_table->setPosition(getAnchorPositionWithOffset(chat, kAnchorRight, engine::Point(5, -tableSize.height / 2), false));
  bar->addChild(m_table);

  engine::Scale9Sprite* secondBg = engine::Scale9Sprite::create("GameMainLayer/chat_mini_bg.png");
  if (secondBg) {
    secondBg->setContentSize(engine::Size(315, 105));
    auto* second = engine::MenuItemSprite::create(secondBg, nullptr);
    second->setCallback([this](engine::Object* s) { onBtnMainTask(s); });
    Layout(second, kAnchorBottomLeft, bar, kAnchorBottomRight, engine::Point(5, 0), false);
    m_second = second;
    engine::Menu* menu = engine::Menu::createWithItem(second);
    menu->setPosition(engine::Point(0, 0));
    addChild(menu);
  }
  // Needs m_table, so it comes after the table has been created and attached.
  updateChat();
  return true;
}

// Shows the red prompt while a private or consort message is unread and rebuilds the lines from
// the current records.
void ChatMiniNode::updateChat() {
  if (m_prompt) {
    const ChatRecords& r = Global::sharedGlobal()->m_chatRecords;
    m_prompt->setVisible(r.m_bUnreadPrivate || r.m_bUnreadConsort);
  }
  m_table->reloadData();
  // Has to follow the reload, because the largest offset depends on the height of the lines just
  // laid out.
  m_table->setContentOffset(m_table->maxContainerOffset(), false);
}

unsigned int ChatMiniNode::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(std::min<size_t>(Global::sharedGlobal()->m_worldChat.size(), kMaxLines));
}

// Builds a complete line for one record: its kind, the sender, for a private message also the
// receiver, and the text, wrapped to the table's width. An index past the shown lines gives an
// empty cell.
engine::TableViewCell* ChatMiniNode::buildLine(unsigned int idx) {
  const ChatRecordList& world = Global::sharedGlobal()->m_worldChat;
  const unsigned int cells = numberOfCellsInTableView(m_table);
  engine::TableViewCell* cell = engine::TableViewCell::create();
  if (idx >= cells) return cell;
  // Index 0 is the oldest line shown, not the oldest record: with 50 records and 20 cells, index 0
  // reads record 30 and index 19 reads record 49.
  const ChatRecordUnit* record = world.at(world.size() - cells + idx);
  const bool system = isSystemSender(record->m_strFrom);
  LinearLayout* line = LinearLayout::create();
  line->m_limitType = LinearLayout::LIMIT_LINE_WIDTH;
  line->m_lineWidth = m_table->getViewSize().width;
  line->m_alignment = LinearLayout::ALIGN_TOP_LEFT;
  auto text = [](const std::string& s, const engine::Color3B& c) {
    engine::LabelTTF* l = engine::LabelTTF::create(s.c_str(), getDefaultFont(), kBarFontSize);
    l->setColor(c);
    return l;
  };
  const engine::Color3B white(255, 255, 255);
  const int kind = system ? 2123 : record->m_bWorld ? 2012 : 2013;
  line->addChild(text(dictionaryText(kind), system ? kBarRed : white));
  if (system) {
    line->addChild(text("", white));
  } else if (record->m_bWorld) {
    line->addChild(text(record->m_strFrom, kBarBlue));
  } else {
    line->addChild(text(record->m_strFrom, kBarBlue));
    line->addChild(text(dictionaryText(4014), white));
    line->addChild(text(record->m_strTo, kBarBlue));
    line->addChild(text(dictionaryText(4015), white));
  }
  int vip = 0;
  bool gm = false;
  std::string body;
  record->parseVIPGMandContent(vip, body, gm);
  line->addString(": " + body, getDefaultFont(), kBarFontSize, system ? kBarRed : white);
  line->calculateAllLines();
  line->updateLayout();
  // The height is known only after the lines have been calculated, since a long text wraps onto
  // more of them.
  cell->setContentSize(engine::Size(line->getContentSize().width, line->m_totalHeight));
  cell->addChild(line);
  cell->setTag(static_cast<int>(idx));
  return cell;
}

// Heights differ with the wrapping, so the line is built in full just to measure it, and that cell
// is then dropped. Each size query therefore costs a whole text layout.
engine::Size ChatMiniNode::tableCellSizeForIndex(engine::TableView*, unsigned int idx) {
  engine::TableViewCell* cell = buildLine(idx);
  return cell->getContentSize();
}

engine::TableViewCell* ChatMiniNode::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  engine::TableViewCell* old = table->dequeueCell();
  if (old && old->getTag() == static_cast<int>(idx)) return old;
  return buildLine(idx);
}

// Serves both the bar and the chat button on it. Without a parent there is nowhere to put the
// chat, and nothing happens.
void ChatMiniNode::menuCallbackBtnChat(engine::Object*) {
  engine::Node* parent = getParent();
  if (!parent) return;
  setVisible(false);
  ChatNode* chat = ChatNode::sharedInstance();
  if (!chat) return;
  // The chat node is shared and may still hang under an earlier parent; a node must be detached
  // before it is added again. Passing false keeps its running actions and callbacks.
  if (chat->getParent()) chat->removeFromParentAndCleanup(false);
  Layout(chat, kAnchorBottomLeft, m_bar, kAnchorBottomLeft, engine::Point(0, 0), false);
  parent->addChild(chat, 203, 2);
  parent->removeChildByTag(10011, true);
}
