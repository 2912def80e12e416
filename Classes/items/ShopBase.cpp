/*
 * Runs the shop screens, which list offers from the server in a grid and exchange them for items
 * the player holds. The shared base builds the layout, requests the list and keeps the sorted
 * offers; a cell's button carries the offer's index as its tag, and a tap brings that index back
 * to the exchange. A successful reply adjusts the local counts, raises the offer's purchase
 * counters and redraws its cell. The general, PvP and couple shops add their keepers or figures,
 * their status items and their handling of received goods. Server replies hold node handles, since
 * a shop may be gone when they arrive.
 */
#include "ShopBase.h"

#include <algorithm>
#include <string>

#include "BattleService.h"
#include "AreaLinks.h"
#include "BagRules.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "ItemTaps.h"
#include "LackResLayer.h"
#include "Layout.h"
#include "LinearLayout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "ShopRules.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "base/Random.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

using namespace shop;

// Dictionary text ids. The two "left" texts are formatted with the purchases remaining, and the
// level text with the offer's lowest level.
constexpr int kDailyLeftText = 2243;
constexpr int kTotalLeftText = 2247;
constexpr int kLevelText = 1022;
constexpr int kExhaustedText = 6083;
constexpr int kUnmarriedText = 7101;
constexpr int kDonatedText = 7100;
constexpr int kPetRoomRedirect = 100000;
// Object ids are split by range: 50000 and up are pets, 20000 to 49999 equipment, anything lower
// an item. Test the pet bound first, as objectName does, because a pet id also passes the
// equipment bound.
constexpr int kPetsFrom = 50000;
constexpr int kEquipmentFrom = 20000;
constexpr int kGeneralKeeper = 5300;
constexpr int kPvPKeeper = 5320;
constexpr int kCoupleScaleConfig = 1500;
constexpr float kPriceFont = 20;
const engine::Color3B kPriceFill(255, 224, 193);
const engine::Size kIconSize(100, 100);
// The tag under which drawPriceRow finds and removes the row it added earlier to the same cell.
constexpr int kPricesTag = 300;
// Room kept between a cell's name and its frame's right edge, and between
// the prices and the button.
constexpr float kNameMargin = 4;
constexpr float kPriceGap = 8;

engine::Size winSize() { return engine::Director::sharedDirector()->getWinSize(); }

uint32_t heroLevel() { return CGamePlay::getInstance()->m_userInfo.heroinfo().level(); }

// Null when the table has no row for the offer's id; such an offer can be neither filled in nor
// bought.
const tables::ExchangeTableRecord* rowOf(const DataContract::ExchangeItemData& e) {
  return findRow(GameTables::current().exchanges, e.id());
}

// Empty when the table for the id's range has no such row. fillCell then falls back on the offer's
// own name.
std::string objectName(int id) {
  const GameTables& t = GameTables::current();
  if (id >= kPetsFrom) {
    if (const auto* r = findRow(t.pets, id)) return r->Name;
  } else if (id >= kEquipmentFrom) {
    if (const auto* r = findRow(t.equips, id)) return r->Name;
  } else if (const auto* r = findRow(t.items, id)) {
    return r->Name;
  }
  return std::string();
}

// The picture of an offer's object, by the table that holds it: the pet
// table, the item table, the equipment table.
engine::Node* objectPicture(int id, int count, bool tappable) {
  const GameTables& t = GameTables::current();
  // A negative id has no picture. For the rest the table that holds the id decides, not its range,
  // and null comes back when none does, so the caller keeps the icon it has.
  if (id < 0) return nullptr;
  if (findRow(t.pets, id))
    return tappable ? static_cast<engine::Node*>(createPetEffigyBtn(id, -1, 1024, kIconSize))
                    : createPetEffigy(id, -1, 0, kIconSize);
  if (findRow(t.items, id))
    return tappable ? static_cast<engine::Node*>(createItemBtn(kIconSize, id, 0, count))
                    : createItemIcon(kIconSize, id, 0, count);
  if (findRow(t.equips, id))
    return tappable ? static_cast<engine::Node*>(createEquipIconBtn(kIconSize, id, 0, 0))
                    : createEquipIcon(kIconSize, id, 0, 0);
  return nullptr;
}

void hint(int text) { HintBox::show(dictionaryText(text), false, false); }

}  // namespace

// Fits the offer's name into the space up to the frame's right edge, wrapping it and, if need be,
// shrinking it. Call it after the name's text is set and before anything is placed by the label's
// box.
void relayOfferCell(ConfigurableNode* cell, engine::LabelTTF* name) {
  if (!cell) return;
  if (name) {
    // A recycled cell may still hold the scale and wrap width of its last name. Both are cleared
    // first, so that the width measured below is that of the plain single line.
    name->setScale(1);
    name->setDimensions(engine::Size(0, 0));
  }
  cell->refresh();
  engine::Node* frame = cell->findControl("cellBg");
  if (!name || !frame || !*name->getString()) return;
  // The space from the name's left edge to the frame, less the margin. With the frame ending at
  // 300 and the name starting at 100 it is 300 - 4 - 100 = 196.
  const float room = frame->boundingBox().getMaxX() - kNameMargin - name->boundingBox().getMinX();
  const float width = name->getContentSize().width;
  if (room <= 0 || width <= room) return;
  // Two lines of the room, or the text drawn smaller to fit two lines.
  const float scale = std::min(1.0f, 2 * room / (width + name->getFontSize()));
  // The wrap width is divided by the scale because scaling shrinks it again. With room 100, width
  // 250 and font size 20 the scale is 200 / 270, about 0.74; the text wraps at 135 and is drawn
  // 100 wide. The added font size leaves slack for a line that breaks early at a word.
  name->setDimensions(engine::Size(room / scale, 0));
  name->setScale(scale);
  cell->refresh();
}

// Lays icons and counts out from left to right with x as the pen, then sets the row beside the
// button and shrinks it if it would run into the icon or the frame. The button needs its final
// position by then.
void drawPriceRow(ConfigurableNode* cell, engine::Node* button, const std::vector<Price>& prices, float side) {
  if (!cell || !button) return;
  // A cell is filled many times, so the earlier price row goes first; otherwise the rows would
  // pile up on each other.
  cell->removeChildByTag(kPricesTag);
  engine::Node* row = engine::Node::create();
  float x = 0;
  for (const Price& p : prices) {
    const auto* item = findRow(GameTables::current().items, p.objectId);
    // An object without an item row, icon name or loadable picture shows its count alone.
    if (engine::Sprite* icon = item && !item->Icon.empty() ? engine::Sprite::create(item->Icon.c_str()) : nullptr) {
      const engine::Size s = icon->getContentSize();
      const float longer = std::max(s.width, s.height);
      // The longer side is brought to the given size and the proportions are kept: a 60 by 40 icon
      // at side 30 is scaled by 0.5 to 30 by 20.
      if (longer > 0) icon->setScale(side / longer);
      icon->setAnchorPoint(engine::Point(0, 0.5f));
      icon->setPosition(engine::Point(x, side / 2));
      row->addChild(icon);
      // The pen moves by the full side, not the drawn width, so a narrow icon takes the same space
      // as a wide one.
      x += side + 2;
    }
    engine::LabelTTF* label = engine::LabelTTF::create(std::to_string(p.count).c_str(), getDefaultFont(), kPriceFont);
    label->setColor(kPriceFill);
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(engine::Point(x, side / 2));
    row->addChild(label);
    x += label->getContentSize().width + kPriceGap;
  }
  // The size must be set before Layout and boundingBox use it. Its width includes the gap after
  // the last count.
  row->setContentSize(engine::Size(x, side));
  cell->addChild(row, 2, kPricesTag);
  Layout(row, kAnchorRight, button, kAnchorLeft, engine::Point(kPriceGap, 0), false);
  // The room left of the button: to the frame, or to the icon when the row
  // stands beside it. A row too long for it is drawn smaller.
  const engine::Rect rowBox = row->boundingBox();
  // The left limit in the cell's coordinates. It stays 0 when the layout has no frame.
  float leftmost = 0;
  if (engine::Node* frame = cell->findControl("cellBg")) leftmost = frame->boundingBox().getMinX() + kPriceGap;
  if (engine::Node* icon = cell->findControl("icon"); icon && icon->isVisible()) {
    const engine::Rect iconBox = icon->boundingBox();
    // The icon limits the row only if their heights overlap. An icon from 20 to 80 and a row from
    // 10 to 40 do; boxes that merely touch don't.
    if (iconBox.getMinY() < rowBox.getMaxY() && rowBox.getMinY() < iconBox.getMaxY())
      leftmost = std::max(leftmost, iconBox.getMaxX() + kPriceGap);
  }
  const float room = button->boundingBox().getMinX() - kPriceGap - leftmost;
  // A row of 200 in a room of 150 is scaled by 0.75. With no room at all it keeps its size, since
  // a zero or negative scale would hide or flip it.
  if (x > room && room > 0) row->setScale(room / x);
}

// -- ShopBase

bool ShopBase::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = winSize();
  setContentSize(win);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kTouchPriority);
  // Touches aren't swallowed, because this layer only watches for taps on the figures while the
  // grid and buttons need the same touches.
  setSwallowsTouches(false);
  m_pLayout = ConfigurableNode::create(win, layoutFile(), this);
  // The layout is the one part a shop can't do without. The grid, menu bar and description may be
  // missing, and code that uses the grid checks for null.
  if (!m_pLayout) return false;
  addChild(m_pLayout);
  if (auto* bg = dynamic_cast<ConfigurableNode*>(m_pLayout->findControl("itemBg")))
    m_pGrid = bg->findControl<engine::TableView>("itemGridView");
  // No offers have arrived yet, so the grid starts empty and is loaded again when the list reply
  // comes.
  if (m_pGrid) m_pGrid->reloadData();
  if (keepsMenuBar()) {
    const MenuPanelConfig config = popSceneMenuConfig();
    if ((m_pMenuBar = buildMenuPanel(config, nullptr, false, false))) {
      m_pMenuBar->setAnchorPoint(engine::Point(1, 1));
      m_pMenuBar->setPosition(engine::Point(win.width, win.height));
      addChild(m_pMenuBar, 10);
    }
  }
  if (auto* line = m_pLayout->findControl<LinearLayout>("description")) {
    // Whatever the layout file put into the description goes, so only the shop's own text is
    // shown.
    line->removeAllChildren();
    line->addString(dictionaryText(getInfoTextId()), getDefaultFont(), kPriceFont, engine::Color3B(255, 255, 255));
    line->calculateAllLines();
    line->updateLayout();
  }
  return true;
}

void ShopBase::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  setTouchEnabled(true);
  // This is done on entering, not in init, because statusBar() searches upwards from the shop and
  // needs it to be attached to its parents. A bar found there, or one kept from an earlier entry,
  // prevents a second one.
  if (!statusBar() &&
      (m_pStatusBar = navigator().open(ScreenId::StatusBar, ScreenArgs{}.withStatusItems(shop::statusItems())))) {
    m_pStatusBar->ignoreAnchorPointForPosition(false);
    m_pStatusBar->setAnchorPoint(engine::Point(0, 1));
    m_pStatusBar->setPosition(engine::Point(0, m_pLayout->getContentSize().height));
    m_pLayout->addChild(m_pStatusBar, 5);
  }
}

// The shop's own bar comes first; otherwise the topmost ancestor is searched for one. The result
// may be null.
engine::Node* ShopBase::statusBar() const {
  if (m_pStatusBar) return m_pStatusBar;
  engine::Node* root = const_cast<ShopBase*>(this);
  while (root->getParent()) root = root->getParent();
  return hubService().statusBarIn(root);
}

void ShopBase::onExit() {
  setTouchEnabled(false);
  DefaultConfigurableDataSource::onExit();
}

void ShopBase::keyBackClicked() { backKeyClick(); }

unsigned int ShopBase::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  // Only the offer grid is counted here; any other table in the layout is left to the base class.
  if (name == "itemGridView") return static_cast<unsigned int>(m_offers.size());
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

// Touching a row does nothing. Buying goes through the button inside the cell.
void ShopBase::tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell*) {}

// Returns false even after a hit, so the touch isn't claimed and stays free for other handlers.
bool ShopBase::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  const engine::Point at = touch->getLocation();
  for (engine::Node* figure : m_characters) {
    if (!figure || !figure->getParent()) continue;
    // A figure's bounding box is in its parent's coordinates, so the touch is converted to the
    // parent's space, not the figure's own.
    const engine::Point local = figure->getParent()->convertToNodeSpace(at);
    if (figure->boundingBox().containsPoint(local)) {
      playSoundEffect(0);
      playAnimation();
      // One tap starts one animation on all figures, so a second figure under the same point must
      // not start another.
      break;
    }
  }
  return false;
}

// Figures that have no spine animation are passed over.
void ShopBase::playOnAll(const char* animation, bool loop) {
  for (engine::Node* figure : m_characters)
    if (auto* spine = dynamic_cast<SpineAnimationProtocol*>(figure))
      if (SpineAnimation* a = spine->GetSpineAnimation()) a->PlayAnimation(animation, loop);
}

void ShopBase::playAnimation() {
  static const char* const kMoves[] = {"skill", "attack", "run"};
  playOnAll(kMoves[engine::random48() % 3], false);
  engine::NodeHandle<ShopBase> self(this);
  // The figures return to waiting after a fixed second, whatever the length of the clip. The
  // handle gives null if the shop has gone in the meantime.
  runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::CallFunc::create([self] {
                                        if (ShopBase* s = self.get()) s->playAnimationFinished();
                                      })}));
}

void ShopBase::playAnimationFinished() { playOnAll("wait", true); }

void ShopBase::afterExchange() {
  playOnAll("skill", false);
  engine::NodeHandle<ShopBase> self(this);
  runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::CallFunc::create([self] {
                                        if (ShopBase* s = self.get()) s->playAnimationFinished();
                                      })}));
}

// Does nothing if either the background control or the figure is missing.
void ShopBase::standShopkeeper(int characterId) {
  engine::Node* bg = m_pLayout->findControl("bg");
  engine::Node* figure = battleService().createFigure(characterId);
  if (!bg || !figure) return;
  figure->setAnchorPoint(engine::Point(0, 0));
  figure->setPosition(engine::Point(130, 80));
  bg->addChild(figure);
  // The figure joins the list before playOnAll, which would otherwise leave it without its waiting
  // animation.
  m_characters.push_back(figure);
  playOnAll("wait", true);
}

// The parity of the avatar id picks the place and size, so a couple with one odd and one even id
// stands side by side. With a configured scale of 0.8 the odd figure is drawn at 0.8 and the even
// one at 0.7.
void ShopBase::showCharacter(const DataContract::CreatureBaseInfo* info) {
  if (!info) return;
  engine::Node* mainBg = m_pLayout->findControl("mainBg");
  engine::Node* figure = battleService().createFigure(static_cast<int>(info->avatarid()));
  if (!mainBg || !figure) return;
  const bool odd = info->avatarid() % 2 == 1;
  // The config text must hold a number: atof gives 0 for anything else.
  const float scale = static_cast<float>(std::atof(GameTables::current().configText(kCoupleScaleConfig).c_str()));
  figure->setScale(odd ? scale : scale - 0.1f);
  figure->setAnchorPoint(engine::Point(0.5f, 0));
  figure->setPosition(odd ? engine::Point(100, 100) : engine::Point(170, 110));
  mainBg->addChild(figure);
  m_characters.push_back(figure);
  if (auto* spine = dynamic_cast<SpineAnimationProtocol*>(figure))
    if (SpineAnimation* a = spine->GetSpineAnimation()) a->PlayAnimation("wait", true);
}

// With emptyFirst the old offers are dropped when the reply arrives, not when the request leaves,
// so the grid keeps them until then. If that reply is an error, the grid ends up empty; without
// emptyFirst it keeps its old offers.
void ShopBase::requestList(bool emptyFirst) {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  engine::NodeHandle<ShopBase> self(this);
  server->ExchangeList(exchangeType(),
                       [self, emptyFirst](const DataContract::ExchangeItemListMsg& reply) {
                         // The shop asks while it is built, before its scene runs.
                         ShopBase* s = self.alive();
                         if (!s) return;
                         if (emptyFirst) s->m_offers.clear();
                         s->listed(reply);
                       },
                       {});
}

void ShopBase::listed(const DataContract::ExchangeItemListMsg& reply) {
  if (reply.error() != 0) {
    HintBox::show(errorString(reply.error(), true), false, false);
    // The grid is loaded again even on an error, since the offers may just have been cleared and
    // its cells would no longer match them.
    if (m_pGrid) m_pGrid->reloadData();
    return;
  }
  // From here on an offer's index means its place in this sorted list. That is the index the
  // buttons carry and exchange() takes.
  m_offers = sortedOffers(reply, heroLevel());
  if (m_pGrid) m_pGrid->reloadData();
}

// Gives two results: cell is whatever the base class built and must be returned to the table in
// any case, while the node comes back only for a filled-in cell of the offer grid.
ConfigurableNode* ShopBase::offerCell(const std::string& name, engine::TableView* view, unsigned int idx,
                                      engine::TableViewCell*& cell) {
  cell = DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  auto* node = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(kCellNodeTag)) : nullptr;
  if (name != "itemGridView" || !node) return nullptr;
  fillCell(node, idx, "donateItem");
  return node;
}

// Cells are reused for other offers, so texts, tags and limits are set anew each time. An index
// past the list or an offer without a table row leaves the cell as it was.
void ShopBase::fillCell(ConfigurableNode* cell, unsigned int idx, const char* buttonName) {
  if (!cell || idx >= m_offers.size()) return;
  const DataContract::ExchangeItemData& entry = m_offers[idx];
  const auto* row = rowOf(entry);
  if (!row) return;
  const bool general = exchangeType() == kGeneralShop;
  if (auto* icon = cell->findControl<engine::MenuItemImage>("icon")) {
    if (engine::Node* picture = objectPicture(row->ObjectId, row->ObjectCount, general)) icon->setNormalImage(picture);
    // The tag tells the shared callback which object was tapped.
    icon->setTag(row->ObjectId);
    icon->setTarget(GAME_CALLBACKS::shared(), menu_selector(GAME_CALLBACKS::onObjectClicked));
  }
  if (auto* name = cell->findControl<engine::LabelTTF>("itemNameLabel")) {
    // The couple shop prefers the object's own name; the others show the name from the exchange
    // table.
    const std::string own = objectName(row->ObjectId);
    const bool ownName = exchangeType() == kCoupleShop;
    name->setString((ownName && !own.empty() ? own : row->Name).c_str());
  }
  auto* button = cell->findControl<engine::MenuItem>(buttonName);
  // onExchange and onDonate read this tag back as the index into m_offers.
  if (button) button->setTag(static_cast<int>(idx));
  if (auto* tip = cell->findControl<LinearLayout>("tip")) {
    tip->removeAllChildren();
    const Limit limit = offerLimit(*row, entry);
    tip->setVisible(limit.kind != Limit::kNone);
    if (limit.kind != Limit::kNone) {
      const int text = limit.kind == Limit::kDaily ? kDailyLeftText : kTotalLeftText;
      tip->addString(formatDictionaryText(text, {limit.left}), getDefaultFont(), kPriceFont, kPriceFill);
      tip->calculateAllLines();
      tip->updateLayout();
    }
    // Only a used-up total limit disables the button. With a daily limit at 0 it still takes taps,
    // and exchange() then explains that the offer is exhausted.
    if (button) button->setEnabled(limit.kind != Limit::kTotal || limit.left > 0);
  }
  const std::vector<Price> prices = shownPrices(*row, entry);
  if (general) {
    for (const Price& p : prices) {
      if (auto* count = cell->findControl<engine::LabelTTF>("costCount"))
        count->setString(std::to_string(p.count).c_str());
      const auto* item = findRow(GameTables::current().items, p.objectId);
      auto* icon = cell->findControl<engine::Sprite>("costIcon");
      if (icon && item && !item->Icon.empty())
        if (engine::Sprite* picture = engine::Sprite::create(item->Icon.c_str())) {
          // The drawn height is taken before the picture changes, and the new one is scaled to
          // match. A 50-high icon at 0.8 is drawn 40 high; an 80-high picture then gets 0.5 and is
          // 40 high again, so refilling doesn't make it grow or shrink.
          const float height = icon->getContentSize().height * icon->getScaleY();
          icon->setTexture(picture->getTexture());
          const engine::Size s = picture->getContentSize();
          // The texture rectangle has to follow the new picture's size, or the sprite would show a
          // section cut to the old one.
          icon->setTextureRect(engine::Rect(0, 0, s.width, s.height));
          if (s.height > 0) icon->setScale(height / s.height);
        }
    }
  }
  if (auto* level = cell->findControl<engine::LabelTTF>("levelRequired")) {
    // The level is unsigned. Widening it to a signed type keeps a negative lowest level from
    // turning into a huge number in the comparison.
    const bool below = static_cast<long long>(heroLevel()) < row->LowestLevel;
    level->setVisible(below);
    if (below) level->setString(formatDictionaryText(kLevelText, {row->LowestLevel}).c_str());
    if (button && below) button->setVisible(false);
  }
  // The name is fitted before the price row is drawn, because drawPriceRow measures the cell's
  // controls and a later refresh could move them.
  relayOfferCell(cell, cell->findControl<engine::LabelTTF>("itemNameLabel"));
  // Beside the button; beside the level line where that stands instead.
  engine::Node* beside = button;
  if (button && !button->isVisible()) beside = cell->findControl("levelRequired");
  // The general shop shows its price in the layout's own cost controls, so it gets no drawn row.
  if (!general && beside) drawPriceRow(cell, beside, prices, exchangeType() == kPvPShop ? 30 : 36);
}

void ShopBase::redrawCell(unsigned int idx) {
  if (m_pGrid && idx < m_offers.size()) m_pGrid->updateCellAtIndex(idx);
}

// Checks the price, then the limit, and only then calls the server. With checkPrice false a lack
// of means isn't tested here and is left to the server's reply.
void ShopBase::exchange(unsigned int idx, bool checkPrice, bool hintOnlyWhenExhausted) {
  if (idx >= m_offers.size()) return;
  const DataContract::ExchangeItemData& entry = m_offers[idx];
  const auto* row = rowOf(entry);
  if (!row) return;
  if (checkPrice)
    if (const int lacking = lackingObject(*row, entry)) {
      LackResDialog::Show(lacking, true);
      return;
    }
  if (offerExhausted(*row, entry)) {
    // With hintOnlyWhenExhausted the dialog isn't even tried. Otherwise the dialog for this
    // offer's redirect id comes first, and the plain hint appears only if Show returns false.
    if (hintOnlyWhenExhausted || !LackResDialog::Show(row->Id + kLimitRedirectBase, true)) hint(kExhaustedText);
    return;
  }
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  engine::NodeHandle<ShopBase> self(this);
  // The id is copied because entry refers into m_offers, which a new list may replace before the
  // reply arrives.
  const int id = entry.id();
  server->ExchangeItem(id, exchangeType(),
                       [self, idx, id, type = exchangeType()](const DataContract::ItemRecievedMsg& reply) {
                         // Errors are reported before the shop is looked up, so the player sees
                         // them even after leaving it. A full pet room gets its own redirect in
                         // the general shop and an ordinary hint elsewhere.
                         if (reply.error() != 0) {
                           if (type == kGeneralShop && reply.error() == DataContract::ERR_PET_MAX_COUNT_EXCEED)
                             LackResDialog::Show(kPetRoomRedirect, true);
                           else
                             HintBox::show(errorString(reply.error(), true), false, false);
                           return;
                         }
                         ShopBase* s = self.get();
                         // The list may have been renewed while the call was out.
                         if (s && idx < s->m_offers.size() && s->m_offers[idx].id() == id) {
                           s->exchanged(idx, reply);
                         } else if (Global* global = Global::sharedGlobal()) {
                           // The purchase went through but its offer can't be updated any more, so
                           // only the bag's net mask is reset and no local counts are touched.
                           global->resetNetMask(DataContract::MASK_BAG_INFO);
                         }
                       },
                       {});
}

void ShopBase::addReceived(const DataContract::ItemRecievedMsg& reply) {
  for (const auto& pair : reply.items()) {
    // An object id of -1 marks an entry without an object.
    if (pair.objectid() == -1) continue;
    if (pair.objectid() < kPetsFrom)
      changeItemCount(pair.objectid(), clampedCount(pair.count()));
    else if (Global* global = Global::sharedGlobal())
      global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
    // The banner belongs to the running scene, not the shop, so it doesn't depend on the shop
    // staying open.
    if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene())
      if (GainItemEffect* banner = GainItemEffect::create(pair.objectid(), clampedCount(pair.count()), 0, 0))
        running->addChild(banner, 10007);
  }
}

// The caller has checked that idx still names the offer that was bought. The steps depend on their
// order: goods and payment first, then the counters, then the redraw that shows them.
void ShopBase::exchanged(unsigned int idx, const DataContract::ItemRecievedMsg& reply) {
  DataContract::ExchangeItemData& entry = m_offers[idx];
  const auto* row = rowOf(entry);
  addReceived(reply);
  // What was paid: the next purchase's price, as the server charged it.
  if (row)
    for (const Price& p : nextPrices(*row, entry)) changeItemCount(p.objectId, -p.count);
  if (Global* global = Global::sharedGlobal()) global->resetNetMask(DataContract::MASK_BAG_INFO);
  // The counters go up only after the payment is taken off, because nextPrices works from them.
  // Raised earlier, they would give the price of the purchase after this one.
  entry.set_dayhasbuynum(entry.dayhasbuynum() + 1);
  entry.set_totalhasbuynum(entry.totalhasbuynum() + 1);
  // The status bar is refreshed after the counts have changed, so that it can show the new
  // amounts.
  hubService().refreshStatusBar();
  redrawCell(idx);
  afterExchange();
}

// -- GeneralShop

engine::Scene* GeneralShop::scene() {
  Global::sharedGlobal()->m_nScreenId = static_cast<int>(ScreenId::GeneralShop);
  engine::Scene* scene = engine::Scene::create();
  if (GeneralShop* shop = create()) scene->addChild(shop, 0, kSceneLayerTag);
  return scene;
}

// Needs the layout that ShopBase::init builds, so call it only after that has succeeded. A missing
// title picture leaves the one from the layout.
void ShopBase::openShop(const char* titlePicture, int keeperId) {
  if (auto* title = m_pLayout->findControl<engine::Sprite>("titleSprite"))
    if (engine::Sprite* picture = engine::Sprite::create(titlePicture)) title->setTexture(picture->getTexture());
  standShopkeeper(keeperId);
  requestList(false);
}

GeneralShop* GeneralShop::create() { return engine::createAutoreleased<GeneralShop>(); }

bool GeneralShop::init() {
  if (!ShopBase::init()) return false;
  openShop("gameShop_layer/general_shop_label.png", kGeneralKeeper);
  return true;
}

void GeneralShop::onEnter() {
  ShopBase::onEnter();
  setKeypadEnabled(true);
  // The items are set after ShopBase::onEnter, which opens the status bar if there is none yet.
  hubService().setStatusBarItems(
      statusBar(), StatusBarItems::only({StatusItem::Setting, StatusItem::Level, StatusItem::AllDiamond}));
}

engine::TableViewCell* GeneralShop::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                     unsigned int idx) {
  engine::TableViewCell* cell = nullptr;
  if (ConfigurableNode* node = offerCell(name, view, idx, cell))
    bindItemTap(node->findControl<engine::MenuItem>("donateItem"), this, &GeneralShop::onExchange);
  // The cell is returned even when no offer was filled in, because the table still needs it.
  return cell;
}

void GeneralShop::onExchange(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  // The price is checked before sending, and an exhausted offer may open the redirect dialog.
  if (item) exchange(static_cast<unsigned int>(item->getTag()), true, false);
}

// -- PVPShop

PVPShop* PVPShop::create() { return engine::createAutoreleased<PVPShop>(); }

bool PVPShop::init() {
  if (!ShopBase::init()) return false;
  openShop("mysteriousShop/pvpshop.png", kPvPKeeper);
  return true;
}

void PVPShop::onEnter() {
  ShopBase::onEnter();
  setKeypadEnabled(true);
}

void PVPShop::keyBackClicked() {
  // In the arena the back key goes to its first tab; elsewhere the usual back.
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  // The same shop can stand inside the arena scene or elsewhere, so the running scene decides
  // where the back key leads.
  if (navigator().is(ScreenId::FightRank, running))
    areaLinks().showArenaMap(running);
  else
    backKeyClick();
}

engine::TableViewCell* PVPShop::tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) {
  engine::TableViewCell* cell = nullptr;
  ConfigurableNode* node = offerCell(name, view, idx, cell);
  if (auto* button = node ? node->findControl<engine::MenuItemImage>("donateItem") : nullptr) {
    // The layout's button is shared with the other shops, so its three pictures are replaced
    // whenever a cell is filled.
    button->setNormalImage(engine::Sprite::create("mysteriousShop/exchange_n.png"));
    button->setSelectedImage(engine::Sprite::create("mysteriousShop/exchange_s.png"));
    button->setDisabledImage(engine::Sprite::create("mysteriousShop/exchange_grey.png"));
    bindItemTap(button, this, &PVPShop::onExchange);
  }
  return cell;
}

void PVPShop::onExchange(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  // The price is checked as in the general shop, but an exhausted offer only gives the hint.
  if (item) exchange(static_cast<unsigned int>(item->getTag()), true, true);
}

// Counts goods like the base version but staggers the banners by a second: three objects appear
// after 0, 1 and 2 seconds. Skipped entries take no turn.
void PVPShop::addReceived(const DataContract::ItemRecievedMsg& reply) {
  float delay = 0;
  for (const auto& pair : reply.items()) {
    if (pair.objectid() == -1) continue;
    if (pair.objectid() < kPetsFrom)
      changeItemCount(pair.objectid(), clampedCount(pair.count()));
    else if (Global* global = Global::sharedGlobal())
      global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
    if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene())
      if (GainItemEffect* banner = GainItemEffect::create(pair.objectid(), clampedCount(pair.count()), delay, 0))
        running->addChild(banner, 10007);
    delay += 1;
  }
}

// -- CoupleShop

engine::Scene* CoupleShop::scene() {
  Global::sharedGlobal()->m_nScreenId = 1039;
  engine::Scene* scene = engine::Scene::create();
  if (CoupleShop* shop = create()) scene->addChild(shop, 0, kSceneLayerTag);
  return scene;
}

CoupleShop* CoupleShop::create() { return engine::createAutoreleased<CoupleShop>(); }

// A partner id of 0 means that the hero has no spouse.
bool CoupleShop::married() const { return CGamePlay::getInstance()->m_userInfo.heroinfo().partner() != 0; }

// Only the figures are set up here; the offers are requested in onEnter. An unmarried hero stands
// alone at once, while a couple appears when the spouse's details arrive.
bool CoupleShop::init() {
  if (!ShopBase::init()) return false;
  m_characters.clear();
  const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
  if (!married()) {
    showCharacter(&hero);
    return true;
  }
  MyServerProxy* server = Global::serverProxy();
  if (!server) return true;
  engine::NodeHandle<CoupleShop> self(this);
  server->GetUserDetailInfo(hero.partner(),
                            [self](const DataContract::UserInfoMsg& reply) {
                              CoupleShop* s = self.alive();
                              // If the details can't be had, neither figure is shown, but the shop
                              // stays usable.
                              if (!s || reply.error() != DataContract::ERR_OK) return;
                              const DataContract::CreatureBaseInfo& me =
                                  CGamePlay::getInstance()->m_userInfo.heroinfo();
                              const DataContract::CreatureBaseInfo& spouse = reply.info().heroinfo();
                              // The figures are added at the same depth, so the later one is drawn
                              // over the earlier. For a couple with one odd and one even avatar id
                              // the even one is added first: hero 2 and spouse 1 give the hero,
                              // then the spouse in front.
                              if (spouse.avatarid() % 2 == 1) {
                                s->showCharacter(&me);
                                s->showCharacter(&spouse);
                              } else {
                                s->showCharacter(&spouse);
                                s->showCharacter(&me);
                              }
                            },
                            {});
  return true;
}

void CoupleShop::onEnter() {
  ShopBase::onEnter();
  setKeypadEnabled(true);
  hubService().setStatusBarItems(statusBar(), StatusBarItems::only({StatusItem::Setting, StatusItem::Level,
                                                                    StatusItem::Diamond, StatusItem::BindDiamond}));
  // The list is fetched on each entry, so it is renewed when the player returns from a screen
  // opened above this one.
  requestList(true);
}

engine::TableViewCell* CoupleShop::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                    unsigned int idx) {
  engine::TableViewCell* cell = nullptr;
  if (ConfigurableNode* node = offerCell(name, view, idx, cell))
    bindItemTap(node->findControl<engine::MenuItem>("donateItem"), this, &CoupleShop::onDonate);
  return cell;
}

void CoupleShop::onDonate(engine::Object* sender) {
  // Marriage is checked on the tap, not when the cell is filled, so the offers can be looked at
  // without a partner.
  if (!married()) {
    hint(kUnmarriedText);
    return;
  }
  auto* item = dynamic_cast<engine::Node*>(sender);
  // No price check here, so a lack of means shows up as the server's error hint. A negative tag is
  // turned away before the cast to unsigned would make it a huge index.
  if (item && item->getTag() >= 0) exchange(static_cast<unsigned int>(item->getTag()), false, false);
}

// The goods in the reply are neither added to the hero's counts nor shown as banners. The payment
// is still taken off in exchanged().
void CoupleShop::addReceived(const DataContract::ItemRecievedMsg&) {
  HintBox::show(dictionaryText(kDonatedText), 1, false, false);
}

void CoupleShop::afterExchange() { hearts(); }

void CoupleShop::hearts() {
  for (engine::Node* figure : m_characters) {
    SpineAnimation* heart = SpineAnimation::create("xin.json", "actor/xin.atlas", nullptr);
    if (!heart || !figure->getParent()) continue;
    // The heart is placed 100 above the top of the figure's content height. The figure's position
    // counts in its parent's coordinates, so the heart is added to that same parent.
    heart->setPosition(figure->getPosition() + engine::Point(0, figure->getContentSize().height + 100));
    figure->getParent()->addChild(heart, 5);
    heart->PlayAnimation("animation", false);
    // Each heart removes itself after a second, so repeated taps and donations leave none behind.
    heart->runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::RemoveSelf::create()}));
  }
}

// The couple runs instead of picking a move at random, and hearts appear only if the hero is
// married. The wait animation returns after a second, as in the base shop.
void CoupleShop::playAnimation() {
  playOnAll("run", false);
  if (married()) hearts();
  engine::NodeHandle<CoupleShop> self(this);
  runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::CallFunc::create([self] {
                                        if (CoupleShop* s = self.get()) s->playAnimationFinished();
                                      })}));
}

void CoupleShop::playAnimationFinished() { ShopBase::playAnimationFinished(); }
