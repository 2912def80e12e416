/*
 * Builds the invite screen: the gifts earned by inviting players on the left; the code entry, the
 * player's own code and the share rows on the right. SetInviteInfo stores the server's answer in
 * statics that the layer and the gift list read, so it has to run before the screen is built;
 * until then the gift list has no rows. The layer's init also sets the static height that the
 * share list sizes itself by. Taking a gift sends a request whose reply passes through
 * SetInviteInfo again and reloads the rows, while entering a code sends the invitation and books
 * the welcome award on success.
 */
#include "CInviteLayer.h"

#include <cstdio>

#include "ActivityTables.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "Navigator.h"
#include "InviteCode.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "NoticeLayer.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "ScrollMenu.h"
#include "ShareApp.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/EditBox.h"

namespace {

constexpr int kShareHeightWithInviter = -90, kShareHeightWithout = -180;
constexpr int kWelcomeAwardConfig = 4027;
constexpr int kInviteGiftCue = 521;
// Object ids fall into three ranges: items up to 19999, equipment from 20000 to 49999, pets from
// 50000. The code below picks the icon and the way a gain is booked by these bounds.
constexpr int kFirstPet = 50000, kFirstEquipment = 20000, kLastItem = 19999;

constexpr int kOwnCodeText = 11508;
constexpr int kShareNoteText = 11509, kShareNote2Text = 11510;
constexpr int kOwnCodeEnteredText = 11511;
constexpr int kGiftTakenFailedText = 11513;
constexpr int kGiftTitleText = 11500, kGiftCountText = 11501, kGiftLevelText = 11506, kGiftProgressText = 11502;
// The first of a run of texts: the share row's index is added to it, so row 0 reads 11503 and row
// 2 reads 11505. 11506 is already the gift level's text.
constexpr int kShareFirstText = 11503;

const engine::Color3B kLightFill(255, 224, 193);
const engine::Color3B kDarkFill(42, 26, 12);

// Gives null when the Global, its present table or the record is absent, so callers check before
// use. The record stays owned by the table. GetCompleteInfo also passes this function on as the
// lookup for inviteGiftStates.
const tables::InvitePresentTableRecord* presentRow(int index) {
  const tables::InvitePresentTable* t =
      Global::sharedGlobal() ? Global::sharedGlobal()->m_pInvitePresentTable.get() : nullptr;
  if (!t) return nullptr;
  auto it = t->records.find(index);
  return it == t->records.end() ? nullptr : it->second.get();
}

engine::LabelTTF* label(const std::string& text, float size, const engine::Color3B& fill) {
  engine::LabelTTF* l = engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
  l->setColor(fill);
  return l;
}

std::string formatted(const std::string& format, int n) { return formatText(format, {n}); }

void banner(int objectId, int count) {
  // The effect goes on the running scene, not on the invite layer, because the server replies that
  // call this may arrive after the layer has closed. With no scene running the banner is skipped.
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (!running) return;
  if (GainItemEffect* effect = GainItemEffect::create(objectId, count, 0, 0)) running->addChild(effect);
}

// The panel's frame faded to `opacity`.
void fadeFrame(ConfigurableNode* panel, int opacity) {
  // Reaches the panel's direct children as they are at this moment, so call it before adding
  // content to the panel, or that content fades too. Children that are not NodeRGBA keep their
  // opacity.
  if (!panel) return;
  for (engine::Node* child : panel->getChildren())
    if (auto* frame = dynamic_cast<engine::NodeRGBA*>(child)) frame->setOpacity(static_cast<uint8_t>(opacity));
}

}  // namespace

DataContract::InviteeInfo CInviteLayer::m_IviteeInfo;
int CInviteLayer::s_nShareHight = 0;
// Entries 0 to m_nCount - 1 are the current rows. What lies beyond them may be left from an
// earlier, longer list and is not to be read.
InviteGiftState InviteGiftListView::m_InviteState[kInviteGiftCount];
int InviteGiftListView::m_nCount = 0;

// -------------------------------------------------------------- CInviteLayer

engine::Scene* CInviteLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (CInviteLayer* layer = create()) scene->addChild(layer, 0, 2);
  NoticeLayer::AddTo(scene);
  return scene;
}

CInviteLayer* CInviteLayer::create() { return engine::createAutoreleased<CInviteLayer>(); }

// Updates the data but no view: a gift list already on screen shows the old rows until its table
// is reloaded. Whether the code entry appears is decided in init alone, so a change of inviter
// shows on the next screen built.
void CInviteLayer::SetInviteInfo(const DataContract::InviteeInfo& info) {
  m_IviteeInfo = info;
  InviteGiftListView::GetCompleteInfo(info);
}

bool CInviteLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  const engine::Point m = kGlobalMargin;
  const engine::Size R = getRegionSize();

  if (ConfigurableNode* bg = createDecoBg(1, win)) {
    Layout(bg, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(0, 0), true);
    addChild(bg);
  }
  if (engine::Node* bar =
          navigator().open(ScreenId::StatusBar, ScreenArgs{}.withStatusItem(StatusItem::TaskMedal, false))) {
    Layout(bar, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(0, 0), true);
    addChild(bar, 2);
  }
  ConfigurableNode* region =
      createDecoBg(2, engine::Size(win.width - m.x - kMenuPanelWidth, win.height - 2 * m.y - 50));
  if (!region) return false;
  Layout(region, kAnchorBottomLeft, this, kAnchorBottomLeft, m, true);
  addChild(region);

  // The gifts on the left.
  ConfigurableNode* left = createDecoBg(8, engine::Size(R.width - m.x / 2, R.height - 4 * m.y));
  if (left) {
    fadeFrame(left, 77);
    Layout(left, kAnchorBottomLeft, region, kAnchorBottomLeft, m, true);
    region->addChild(left);
    // Placed against the left panel in the screen's space.
    const engine::Point origin =
        region->getPosition() - engine::Point(region->getContentSize().width * region->getAnchorPoint().x,
                                              region->getContentSize().height * region->getAnchorPoint().y);
    // An empty node on the layer covering the same area as `left`, so the title and the gift list
    // can be laid out as its siblings although `left` is a child of `region`. The origin is the
    // region's lower left corner: at position (300, 200) with size 400 x 300 and anchor (0.5, 0.5)
    // it is (100, 50).
    engine::Node* anchor = engine::Node::create();
    anchor->setContentSize(left->getContentSize());
    anchor->setAnchorPoint(engine::Point(0, 0));
    anchor->setPosition(origin + getAnchorPosition(left, kAnchorBottomLeft, false));
    addChild(anchor);
    if (engine::Sprite* title = engine::Sprite::create("TaskScene/prize_text.png")) {
      Layout(title, kAnchorBottomLeft, anchor, kAnchorTopLeft, engine::Point(3 * m.x, -3 * m.y), false);
      addChild(title, 1);
    }
    if (InviteGiftListView* gifts = InviteGiftListView::create()) {
      // Inside the left panel, 2.5 margins above its bottom: the sibling
      // form's offset points outward, so its y is turned inward.
      Layout(gifts, kAnchorBottom, anchor, kAnchorBottom, engine::Point(2 * m.x, -2.5f * m.y), false);
      addChild(gifts, 1, kGiftListTag);
    }
  }

  // The right panel: the code entry and the own code with its share rows.
  ConfigurableNode* right = createDecoBg(7, engine::Size(R.width - m.x / 2, R.height));
  if (!right) return true;
  Layout(right, kAnchorRight, region, kAnchorRight, engine::Point(m.x, 0), true);
  region->addChild(right);
  // Plays the part for the right panel that `anchor` plays for the left.
  engine::Node* rightRef = engine::Node::create();
  rightRef->setContentSize(right->getContentSize());
  rightRef->setAnchorPoint(engine::Point(0, 0));
  rightRef->setPosition(region->getPosition() -
                        engine::Point(region->getContentSize().width * region->getAnchorPoint().x,
                                      region->getContentSize().height * region->getAnchorPoint().y) +
                        getAnchorPosition(right, kAnchorBottomLeft, false));
  addChild(rightRef);
  const bool hasInviter = m_IviteeInfo.playerid() != 0;
  // Has to be set before InviteShareListView::create below, whose init reads it. An inviter id of
  // 0 means that no code has been entered yet, so the larger cut leaves room for the form.
  s_nShareHight = hasInviter ? kShareHeightWithInviter : kShareHeightWithout;
  const float H = static_cast<float>(s_nShareHight);

  // Kept aside and added at the end with order 3, above the form, the code area and the menu
  // panel. It stays null when there is an inviter already or no edit box could be made.
  engine::Menu* confirmMenu = nullptr;
  if (!hasInviter) {
    if (ConfigurableNode* form =
            ConfigurableNode::create(engine::Size(R.width, R.height / 2), "InviteRight.xml", nullptr)) {
      Layout(form, kAnchorTop, rightRef, kAnchorTop, engine::Point(m.x, 0), false);
      addChild(form, 1);
    }
    m_codeBox = engine::EditBox::create(engine::Size(150, 45), engine::Scale9Sprite::create("CommonRes/editBoxBg.png"));
    if (m_codeBox) {
      m_codeBox->setFont(getDefaultFont(), 26);
      m_codeBox->setReturnType(engine::kKeyboardReturnTypeDone);
      Layout(m_codeBox, kAnchorTop, rightRef, kAnchorTop, engine::Point(-50, -78), false);
      addChild(m_codeBox, 1);
      engine::MenuItemSprite* confirm = engine::MenuItemSprite::create(
          engine::Sprite::create("Dialog/btn_confirm1.png"), engine::Sprite::create("Dialog/btn_confirm2.png"));
      confirm->setTag(kConfirmTag);
      confirm->setScale(0.8f);
      confirm->setCallback([this](engine::Object* s) { OnBtnInvite(s); });
      Layout(confirm, kAnchorLeft, m_codeBox, kAnchorRight, engine::Point(15, 0), false);
      confirmMenu = engine::Menu::create(confirm, nullptr);
      // `confirm` was placed beside the edit box in the layer's coordinates but becomes a child of
      // this menu, so the menu must sit at the layer's origin for the position to hold.
      confirmMenu->setPosition(engine::Point(0, 0));
    }
  }

  // The height lost to H is also the distance the area moves down, so its bottom stays put. With a
  // region 400 high and a y margin of 10, the area starts 70 below the panel's top and is 290 high
  // with an inviter, or starts at 160 and is 200 high without; both end at 360.
  ConfigurableNode* codeArea = createDecoBg(8, engine::Size(R.width - 6 * m.x, H + R.height - 2 * m.y));
  if (codeArea) {
    fadeFrame(codeArea, 50);
    Layout(codeArea, kAnchorTop, rightRef, kAnchorTop, engine::Point(m.x, H + 2 * m.y), false);
    addChild(codeArea, 1);
    engine::LabelTTF* ownText = label(dictionaryText(kOwnCodeText), 22, kDarkFill);
    Layout(ownText, kAnchorTop, codeArea, kAnchorTop, engine::Point(-60, -2.5f * m.y), false);
    addChild(ownText, 2);
    char code[128] = {};
    // Spells the player's id as the code that others type in; OnBtnInvite turns such a code back
    // with b24toi. A 64-bit id needs at most 14 digits in base 24, so the buffer is ample.
    itob24(CGamePlay::getInstance()->m_userInfo.heroinfo().id(), code, sizeof code);
    engine::Node* codeLabel = engine::LabelBMFont::create(code, "fonts/common-30.fnt");
    if (!codeLabel) codeLabel = label(code, 30, kLightFill);  // the bitmap font is missing
    codeLabel->setScale(0.8f);
    Layout(codeLabel, kAnchorLeft, ownText, kAnchorRight, engine::Point(0, 0), false);
    addChild(codeLabel, 2, kCodeLabelTag);
    if (InviteShareListView* share = InviteShareListView::create()) {
      // The list starts a fifth of the way down and its init takes three fifths of the same
      // height, which leaves a fifth for the notes. In an area 290 high it runs from 58 to 232.
      Layout(share, kAnchorTop, codeArea, kAnchorTop, engine::Point(0, -codeArea->getContentSize().height / 5), false);
      addChild(share, 2, kShareListTag);
    }
    engine::LabelTTF* note = label(dictionaryText(kShareNoteText), 16, engine::Color3B(198, 83, 57));
    Layout(note, kAnchorBottom, codeArea, kAnchorBottom, engine::Point(m.x, -40), false);
    addChild(note, 2);
    engine::LabelTTF* note2 = label(dictionaryText(kShareNote2Text), 16, engine::Color3B(198, 83, 57));
    Layout(note2, kAnchorTop, note, kAnchorBottom, engine::Point(0, 2), false);
    addChild(note2, 2);
  }

  MenuPanelConfig config;
  config.resetPannelConfig();
  if (engine::Sprite* panel = buildMenuPanel(config, nullptr, false, false)) {
    Layout(panel, kAnchorTopRight, this, kAnchorTopRight, engine::Point(0, 0), true);
    addChild(panel, 1);
  }
  if (confirmMenu) addChild(confirmMenu, 3, kMenuTag);

  // The key's spelling is part of the saved data: under a corrected name, the flag already stored
  // on a device would no longer be found.
  engine::UserDefault::sharedUserDefault()->setBoolForKey("invateShowed", true);
  engine::UserDefault::sharedUserDefault()->flush();
  gameCues().PushInviteCue();
  return true;
}

void CInviteLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
}

void CInviteLayer::onExit() { engine::Layer::onExit(); }

void CInviteLayer::keyBackClicked() { backKeyClick(); }

// Refuses what can be judged locally before asking the server: an empty box does nothing, while an
// unreadable code and the player's own code each show a hint and send no request.
void CInviteLayer::OnBtnInvite(engine::Object*) {
  if (!m_codeBox) return;
  const std::string text = m_codeBox->getText();
  if (text.empty()) return;
  // The length passed counts the terminating NUL, as `sizeof code` does on the way out: three
  // typed characters give 4.
  const uint64_t id = b24toi(text.c_str(), text.size() + 1);
  // A code the alphabet cannot spell names no player.
  if (id == 0) {
    HintBox::show(inviteRefusalText(DataContract::ERR_USR_NOT_EXIST), HintBox::kTextRed, false, false);
    return;
  }
  if (id == CGamePlay::getInstance()->m_userInfo.heroinfo().id()) {
    HintBox::show(kOwnCodeEnteredText, HintBox::kTextRed, false, false);
    return;
  }
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  // The reply handler captures nothing, so it works the same if this layer has been closed in the
  // meantime.
  p->Invite(
      id,
      [](const DataContract::ErrorCodes& code) {
        if (code != DataContract::ERR_OK) {
          HintBox::show(inviteRefusalText(code), HintBox::kTextRed, false, false);
          return;
        }
        for (const auto& [objectId, count] : welcomeAward(GameTables::current().configText(kWelcomeAwardConfig))) {
          banner(objectId, count);
          // Only items are counted in the bag here. Equipment and pets in the award come in
          // through the masks reset below, which make their lists be read again.
          if (objectId <= kLastItem) changeItemCount(objectId, count);
        }
        Global* g = Global::sharedGlobal();
        g->resetNetMask(DataContract::MASK_EQUIP_LIST);
        g->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
        g->resetNetMask(DataContract::MASK_USER_INFO);
        hubService().refreshStatusBar();
      },
      {});
}

// -------------------------------------------------------- InviteGiftListView

void InviteGiftListView::GetCompleteInfo(const DataContract::InviteeInfo& info) {
  // Refills the rows from the start, so m_nCount ends as their number: three states fill slots 0
  // to 2. Row tags are positions in this array, so a visible table needs a reload after this call.
  const std::vector<InviteGiftState> states = inviteGiftStates(info, presentRow);
  m_nCount = 0;
  for (const InviteGiftState& s : states) m_InviteState[m_nCount++] = s;
}

InviteGiftListView* InviteGiftListView::create() { return engine::createAutoreleased<InviteGiftListView>(); }

bool InviteGiftListView::init() {
  if (!engine::Node::init()) return false;
  const engine::Point m = kGlobalMargin;
  const engine::Size R = getRegionSize();
  const engine::Size size(R.width - 2 * m.x, R.height - 2 * m.y - 30);
  setContentSize(size);
  // Four rows fill the view. The cell is 2 narrower than the table and the row is placed at x = 1,
  // which leaves a border of 1 on either side.
  m_cellSize = engine::Size(size.width - 2, size.height / 4);
  m_table = engine::TableView::create(this, size);
  m_table->setDelegate(this);
  m_table->setDirection(engine::kScrollViewDirectionVertical);
  m_table->setVerticalFillOrder(engine::kTableViewFillTopDown);
  LayoutView(m_table, kAnchorTop, this, kAnchorTop, engine::Point(0, 0), true);
  addChild(m_table, 0, kTableTag);
  return true;
}

void InviteGiftListView::onEnter() {
  engine::Node::onEnter();
  // The rows are built from static state that may have been replaced while the list was off stage,
  // so they are read afresh on entering.
  if (m_table) m_table->reloadData();
}

engine::Size InviteGiftListView::cellSizeForTable(engine::TableView*) { return m_cellSize; }

unsigned int InviteGiftListView::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(m_nCount);
}

// A reused cell is emptied and built again from scratch, so nothing of its former row remains. An
// index past the current rows or a gift absent from the table gives an empty cell, not null.
engine::TableViewCell* InviteGiftListView::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (cell)
    cell->removeAllChildrenWithCleanup(true);
  else
    cell = engine::TableViewCell::create();
  if (static_cast<int>(idx) >= m_nCount) return cell;
  const InviteGiftState& state = m_InviteState[idx];
  const tables::InvitePresentTableRecord* row = presentRow(state.index);
  if (!row) return cell;
  const engine::Point m = kGlobalMargin;
  cell->setContentSize(m_cellSize);
  const engine::Size bgSize(m_cellSize.width, m_cellSize.height - m.y / 2);
  ConfigurableNode* bg = createDecoBg(state.complete ? 14 : 13, bgSize);
  engine::MenuItemSprite* item = engine::MenuItemSprite::create(bg, nullptr);
  item->setContentSize(bgSize);
  // The tag is the row's position in m_InviteState, not the gift's own index; onMenuGainPrize
  // translates it. A row that is not complete is disabled, so it cannot ask for its gift.
  item->setTag(static_cast<int>(idx));
  item->setEnabled(state.complete);
  item->setCallback([this](engine::Object* s) { onMenuGainPrize(s); });
  Layout(item, kAnchorBottomLeft, cell, kAnchorBottomLeft, engine::Point(1, m.y / 2), true);
  engine::Array* items = engine::Array::create();
  items->addObject(item);
  ScrollMenu* menu = ScrollMenu::createWithArray(items);
  menu->setPosition(engine::Point(0, 0));
  cell->addChild(menu, 0, kRowItemTag);

  const engine::Size iconSize(bgSize.height - 15, bgSize.height - 15);
  // The bounds are tested from the top down: 50000 is a pet, 20005 fails the first test and is
  // equipment, 19999 is an item. Mark, the count given, stands at a different place in each call's
  // arguments.
  engine::Node* icon = row->addId >= kFirstPet         ? createPetEffigy(row->addId, row->Mark, 0, iconSize)
                       : row->addId >= kFirstEquipment ? createEquipIcon(iconSize, row->addId, row->Mark, 0)
                                                       : createItemIcon(iconSize, row->addId, 0, row->Mark);
  engine::Node* iconRef = item;
  if (icon) {
    engine::MenuItemSprite* iconItem = engine::MenuItemSprite::create(icon, nullptr);
    iconItem->setContentSize(icon->getContentSize());
    iconItem->setCallback([this](engine::Object* s) { OnBtnActivityImg(s); });
    Layout(iconItem, kAnchorLeft, item, kAnchorLeft, engine::Point(7.5f, 0), true);
    engine::Menu* iconMenu = engine::Menu::create(iconItem, nullptr);
    iconMenu->setPosition(engine::Point(0, 0));
    item->addChild(iconMenu);
    iconRef = iconItem;
  }
  // The texts form a chain in which each is placed against an earlier one, so they must be made in
  // this order. The last two read as one: 3 counted of 5 needed gives "3" followed by "/5" in
  // another colour.
  engine::LabelTTF* title = label(dictionaryText(kGiftTitleText), 24, kLightFill);
  Layout(title, kAnchorTopLeft, iconRef, kAnchorTopRight, engine::Point(m.x, 0), false);
  item->addChild(title);
  engine::LabelTTF* need = label(formatted(dictionaryText(kGiftCountText), row->InviteCount), 18, kLightFill);
  Layout(need, kAnchorTopLeft, title, kAnchorBottomLeft, engine::Point(0, 0), false);
  item->addChild(need);
  engine::LabelTTF* level = label(formatted(dictionaryText(kGiftLevelText), row->Level), 18, kLightFill);
  Layout(level, kAnchorTopLeft, need, kAnchorBottomLeft, engine::Point(0, 0), false);
  item->addChild(level);
  engine::LabelTTF* progress = label(dictionaryText(kGiftProgressText), 18, kLightFill);
  Layout(progress, kAnchorTopLeft, level, kAnchorBottomLeft, engine::Point(0, 0), false);
  item->addChild(progress);
  engine::LabelTTF* count = label(formatted("%d", state.counted), 18, engine::Color3B(255, 225, 193));
  Layout(count, kAnchorLeft, progress, kAnchorRight, engine::Point(0, 0), false);
  item->addChild(count);
  engine::LabelTTF* of = label(formatted("/%d", row->InviteCount), 18, engine::Color3B(222, 79, 20));
  Layout(of, kAnchorLeft, count, kAnchorRight, engine::Point(0, 0), false);
  item->addChild(of);

  engine::MenuItemSprite* box = engine::MenuItemSprite::create(engine::Sprite::create("invite_layer/Gigt1.png"),
                                                               engine::Sprite::create("invite_layer/Gigt1.png"),
                                                               engine::Sprite::create("invite_layer/Gigt2.png"));
  box->setTag(kGiftBoxTag);
  box->setEnabled(state.complete);
  Layout(box, kAnchorRight, item, kAnchorRight, engine::Point(-1, 0), true);
  engine::Array* boxes = engine::Array::create();
  boxes->addObject(box);
  ScrollMenu* boxMenu = ScrollMenu::createWithArray(boxes);
  boxMenu->setPosition(engine::Point(0, 0));
  // The box only shows the row's state: its enabled flag picks the open or the disabled picture,
  // and its menu is off so that a tap there is left to the row beneath.
  boxMenu->setEnabled(false);
  item->addChild(boxMenu);
  return cell;
}

void InviteGiftListView::onMenuGainPrize(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item || item->getTag() < 0 || item->getTag() >= m_nCount) return;
  // Copied out before the request, because the reply rewrites m_InviteState and the row's position
  // may then stand for another gift.
  const int index = m_InviteState[item->getTag()].index;
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  // The list may be destroyed before the reply comes. The handle then yields null and the table
  // reload is skipped, while the award is still booked.
  engine::NodeHandle<InviteGiftListView> self(this);
  p->GetInviteeAward(index,
                     [self, index](const DataContract::InviteeInfoMsg& reply) {
                       if (reply.error() != DataContract::ERR_OK) {
                         HintBox::show(kGiftTakenFailedText, HintBox::kTextRed, false, false);
                         return;
                       }
                       const tables::InvitePresentTableRecord* row = presentRow(index);
                       if (row) banner(row->addId, row->Mark);
                       // Must come before the reload, which builds the rows from the states this
                       // call stores. `row` stays valid, as it points into the present table and
                       // not into those states.
                       CInviteLayer::SetInviteInfo(reply.invitee());
                       if (InviteGiftListView* list = self.get()) reloadTableView(list->m_table);
                       if (row && row->addId <= kLastItem) {
                         changeItemCount(row->addId, row->Mark);
                         hubService().refreshStatusBar();
                       } else if (row && row->addId < kFirstPet) {
                         // Equipment is no bag entry: its list is read again instead.
                         Global::sharedGlobal()->resetNetMask(DataContract::MASK_EQUIP_LIST);
                       } else if (row) {
                         Global::sharedGlobal()->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
                       }
                       // The cue is cleared, then raised again once if a gift is still marked
                       // complete. The loop reads the states rebuilt above, so this cannot move
                       // ahead of SetInviteInfo.
                       gameCues().ClearCue(false, kInviteGiftCue);
                       for (int k = 0; k < m_nCount; ++k) {
                         if (!m_InviteState[k].complete) continue;
                         gameCues().PushCue(false, kInviteGiftCue, 1, -1, true);
                         break;
                       }
                     },
                     {});
}

// ------------------------------------------------------- InviteShareListView

InviteShareListView* InviteShareListView::create() { return engine::createAutoreleased<InviteShareListView>(); }

bool InviteShareListView::init() {
  if (!engine::Node::init()) return false;
  const engine::Point m = kGlobalMargin;
  const engine::Size R = getRegionSize();
  // The bracketed height is the code area's own, worked out again here from the static; the two
  // expressions must be changed together.
  const engine::Size size(R.width - 8 * m.x,
                          (static_cast<float>(CInviteLayer::s_nShareHight) + R.height - 2 * m.y) * 3 / 5);
  setContentSize(size);
  m_cellSize = engine::Size(size.width, size.height / kRows);
  m_table = engine::TableView::create(this, size);
  m_table->setDelegate(this);
  m_table->setDirection(engine::kScrollViewDirectionVertical);
  // A row's height is the view's divided by kRows, so that many rows fit exactly and there is
  // nothing to scroll.
  m_table->setTouchEnabled(false);
  LayoutView(m_table, kAnchorTop, this, kAnchorTop, engine::Point(0, 0), true);
  addChild(m_table, 0, kTableTag);
  return true;
}

void InviteShareListView::onEnter() {
  engine::Node::onEnter();
  if (m_table) m_table->reloadData();
}

engine::Size InviteShareListView::cellSizeForTable(engine::TableView*) { return m_cellSize; }

engine::TableViewCell* InviteShareListView::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (cell)
    cell->removeAllChildrenWithCleanup(true);
  else
    cell = engine::TableViewCell::create();
  const engine::Point m = kGlobalMargin;
  cell->setContentSize(m_cellSize);
  const engine::Size panelSize(m_cellSize.width - 2, m_cellSize.height - m.y / 2);
  ConfigurableNode* panel = createDecoBg(14, panelSize);
  if (!panel) return cell;
  Layout(panel, kAnchorBottomLeft, cell, kAnchorBottomLeft, engine::Point(1, m.y / 2), true);
  cell->addChild(panel);
  engine::MenuItemSprite* share =
      engine::MenuItemSprite::create(createDecoBg(14, panelSize), createDecoBg(13, panelSize));
  share->setContentSize(panelSize);
  share->setTag(static_cast<int>(idx));
  share->setCallback([this](engine::Object* s) { onBtnShare(s); });
  Layout(share, kAnchorTopLeft, panel, kAnchorTopLeft, engine::Point(0, 0), false);
  engine::Menu* menu = engine::Menu::create(share, nullptr);
  menu->setPosition(engine::Point(0, 0));
  cell->addChild(menu, 1);
  char iconFile[64];
  // Icon files are numbered from 1 and rows from 0, so row 0 loads sns_icon_1.png.
  std::snprintf(iconFile, sizeof iconFile, "invite_layer/sns_icon_%u.png", idx + 1);
  engine::Node* textRef = panel;
  if (engine::Sprite* icon = engine::Sprite::create(iconFile)) {
    const float h = icon->getContentSize().height;
    // Scales the icon to leave a margin within the row: an icon 90 high with a y margin of 10 in a
    // panel 50 high gets 0.5 and is drawn 45 high.
    icon->setScale(panelSize.height / (h + m.y));
    Layout(icon, kAnchorLeft, panel, kAnchorLeft, engine::Point(-m.x / 2, 0), false);
    cell->addChild(icon, 2);
    textRef = icon;
  }
  engine::LabelTTF* text =
      label(dictionaryText(kShareFirstText + static_cast<int>(idx)), 22, engine::Color3B(195, 149, 102));
  Layout(text, kAnchorLeft, textRef, kAnchorRight, engine::Point(m.x, 0), false);
  cell->addChild(text, 2);
  return cell;
}

void InviteShareListView::onBtnShare(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  // The row's index goes on unchanged as the platform, so the order of the rows, their icons and
  // their texts has to match the platform numbers shareAppToPlatform takes.
  shareApp::getShareAppInstance()->shareAppToPlatform(kShareInvitation, item->getTag());
}
