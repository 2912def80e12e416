/*
 * Builds a paged view of VIP levels and the gift buttons on each page. The host's init sets up the
 * scroll view with itself as delegate, and cellAtIndex answers a page index with a unit for the
 * matching level. A unit looks up its table row, lays out its texts and panel, then places the
 * row's gifts one by one through addGiftUnit. Each button carries its object id as its tag, and
 * the tap and tip handlers read that tag to tell pets from items and equipment.
 */
#include "VipContentLayer.h"

#include <string>

#include "CGamePlay.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "HintBox.h"
#include "ItemTaps.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ScrollMenu.h"
#include "ShopTables.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kPageTitleText = 3007;
constexpr int kGiftTitleText = 3008;
const engine::Color3B kTitleColour(255, 180, 0);
const engine::Color3B kDescriptionColour(246, 224, 191);
constexpr int kNoGift = 8;
// Object ids fall into ranges by these inclusive upper bounds: up to 20000 an item, from 20001 to
// 50000 equipment, and above that a pet. The builder and the handlers must use the same bounds, or
// a button would react as the wrong kind.
constexpr int kItemsTo = 20000;
constexpr int kEquipmentTo = 50000;
constexpr int kLayerZ = 11;
constexpr int kPetPreviewZ = 10000;

}  // namespace

// -- VipContentLayer

VipContentLayer* VipContentLayer::create() { return engine::createAutoreleased<VipContentLayer>(); }

bool VipContentLayer::init() {
  if (!engine::Node::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Size size(win.width - kMenuPanelWidth - kGlobalMargin.x - 63, win.height - 220);
  ignoreAnchorPointForPosition(false);
  setContentSize(size);
  if (engine::Sprite* left = engine::Sprite::create("gameShop_layer/arrow_l.png")) {
    left->setAnchorPoint(engine::Point(0, 0.5f));
    left->setPosition(engine::Point(5, size.height / 2));
    addChild(left, kLayerZ);
  }
  if (engine::Sprite* right = engine::Sprite::create("gameShop_layer/arrow_r.png")) {
    right->setAnchorPoint(engine::Point(1, 0.5f));
    right->setPosition(engine::Point(size.width - 5, size.height / 2));
    addChild(right, kLayerZ);
  }
  m_pScrollView = CCCGameScrollView::create();
  if (!m_pScrollView) return false;
  m_pScrollView->setViewSize(size);
  // A text that does not start with a number reads as 0, which leaves the view without pages.
  const int pages = std::atoi(GameTables::current().configText(kTopLevelConfig).c_str());
  m_pScrollView->setDirection(engine::kScrollViewDirectionHorizontal);
  m_pScrollView->createContainer(this, pages > 0 ? pages : 0, size, false);
  const int level = static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().vip());
  // The start page is capped at the last one: with 12 pages, level 15 would ask for index 14 and
  // gets 11. The check on pages matters because with none the cap itself would be -1.
  if (pages > 0) m_pScrollView->setCurPage(std::min(vip::firstPage(level), pages - 1));
  m_pScrollView->setPosition(engine::Point(5, 15));
  addChild(m_pScrollView, kLayerZ);
  return true;
}

engine::Layer* VipContentLayer::cellAtIndex(const engine::Size& pageSize, int index) {
  // Pages count from 0 and levels from 1, the same offset that vip::firstPage undoes when it picks
  // the start page.
  return VipCommonUnit::CreateWithLevel(index + 1, pageSize);
}

// -- VipCommonUnit

VipCommonUnit* VipCommonUnit::CreateWithLevel(int level, const engine::Size& pageSize) {
  return engine::createAutoreleasedWith<VipCommonUnit>(
      [&](VipCommonUnit* unit) { return unit->initWithLevel(level, pageSize); });
}

// Builds the level's text on the left half and its gift panel on the right. The panel, grid,
// anchor and menu must all be set before the loop at the end, since addGiftUnit uses each of them.
// A level without a table row still gets its titles and an empty panel.
bool VipCommonUnit::initWithLevel(int level, const engine::Size& pageSize) {
  if (!engine::Layer::init()) return false;
  const engine::Size size(pageSize.width, pageSize.height - 20);
  setContentSize(size);
  const auto* row = findRow(GameTables::current().vip, level);
  engine::LabelTTF* title =
      engine::LabelTTF::create(formatDictionaryText(kPageTitleText, {level}).c_str(), getDefaultFont(), 28);
  title->setColor(kTitleColour);
  title->setAnchorPoint(engine::Point(0, 1));
  title->setPosition(engine::Point(20, size.height - 65));
  addChild(title);
  engine::LabelTTF* description = engine::LabelTTF::create(row ? row->Description.c_str() : "", getDefaultFont(), 20,
                                                           engine::Size(400, 500), engine::kTextAlignmentLeft);
  description->setColor(kDescriptionColour);
  addChild(description);
  Layout(description, kAnchorTopLeft, title, kAnchorBottomLeft, engine::Point(-10, 5), false);
  engine::LabelTTF* giftTitle =
      engine::LabelTTF::create(formatDictionaryText(kGiftTitleText, {level}).c_str(), getDefaultFont(), 28);
  giftTitle->setColor(kTitleColour);
  giftTitle->setAnchorPoint(engine::Point(0, 1));
  giftTitle->setPosition(engine::Point(20 + pageSize.width / 2, size.height - 65));
  addChild(giftTitle, 2);
  const engine::Size panelSize(pageSize.width / 2 - 60, size.height - giftTitle->getContentSize().height - 100);
  engine::Node* panel = engine::Scale9Sprite::create("gameShop_layer/unitbg.png");
  // A plain node stands in when the background image cannot be made, so the gifts still have a
  // parent of the right size.
  if (!panel) panel = engine::Node::create();
  panel->setContentSize(panelSize);
  addChild(panel, 1);
  Layout(panel, kAnchorTopLeft, giftTitle, kAnchorBottomLeft, engine::Point(-10, 5), false);
  m_pPanel = panel;
  // Computed from the same size the panel was given, because addGiftUnit later combines this grid
  // with the panel's content size.
  m_grid = vip::giftGrid(panelSize);
  m_pAnchor = engine::Node::create();
  m_pAnchor->setContentSize(engine::Size(0, 0));
  // The offset of 10 cancels the inset that vip::giftTopLeft subtracts, so the first gift ends up
  // exactly one gap from the panel's left and top edges.
  m_pAnchor->setPosition(engine::Point(10, panelSize.height - 10));
  panel->addChild(m_pAnchor);
  m_pMenu = ScrollMenu::create();
  // At the panel's origin, so that positions worked out from the anchor node hold for the menu's
  // items as well.
  m_pMenu->setPosition(engine::Point(0, 0));
  panel->addChild(m_pMenu);
  if (row)
    for (const vip::Gift& gift : vip::levelGifts(*row))
      addGiftUnit(engine::Size(m_grid.side, m_grid.side), gift.objectId, gift.count);
  return true;
}

void VipCommonUnit::addGiftUnit(const engine::Size& size, int objectId, int count) {
  // Returns before the counter moves, so this id takes up no place in the grid.
  if (objectId == kNoGift) return;
  engine::MenuItem* item = nullptr;
  if (objectId <= kItemsTo) {
    // Only this branch hands the count on; equipment and pets are built without it.
    if (engine::Node* icon = createItemIcon(size, objectId, 0, count)) {
      auto* image = new engine::MenuItemImage;
      image->initWithNormalSprite(icon, nullptr, nullptr, nullptr, nullptr);
      image->autorelease();
      item = image;
    }
  } else if (objectId <= kEquipmentTo) {
    item = createEquipIconBtn(size, objectId, 0, 0);
  } else if (engine::Node* portrait = createPetEffigy(objectId, -1, 0, size)) {
    auto* image = new engine::MenuItemImage;
    image->initWithNormalSprite(portrait, nullptr, nullptr, nullptr, nullptr);
    image->autorelease();
    item = image;
  }
  // The place is taken before the item is checked, so a gift whose icon failed does not shift the
  // ones after it.
  const engine::Point at = vip::giftTopLeft(m_nGifts, m_grid, m_pPanel->getContentSize());
  ++m_nGifts;
  if (!item) return;  // its place stays empty
  // The handlers know the gift only by this tag.
  item->setTag(objectId);
  item->setAnchorPoint(engine::Point(0, 1));
  // Inward from the anchor node's top-left corner.
  item->setPosition(m_pAnchor->getPosition() + engine::Point(at.x, -at.y));
  bindItemTap(item, this, &VipCommonUnit::onBtnShowGained);
  // The tip callbacks hold a handle instead of the bare pointer, so a call that comes after the
  // page is gone does nothing.
  engine::NodeHandle<VipCommonUnit> self(this);
  item->setTipCallbacks(
      [self](engine::MenuItem* i) {
        if (VipCommonUnit* page = self.alive()) page->OnBtnEnabledTips(i);
      },
      nullptr,
      [self](engine::MenuItem* i) {
        if (VipCommonUnit* page = self.alive()) page->OnBtnCloseTips(i);
      });
  m_pMenu->addChild(item);
}

void VipCommonUnit::onBtnShowGained(engine::Object* sender) {
  auto* item = dynamic_cast<engine::MenuItem*>(sender);
  // Taps act on pets alone; items and equipment answer through the tip callbacks instead.
  if (!item || item->getTag() <= kEquipmentTo) return;
  ScreenArgs args{item->getTag(), 0, 2};
  args.returnTo = item;
  navigator().addToRunning(ScreenId::PetDetails, args, kPetPreviewZ);
}

void VipCommonUnit::OnBtnEnabledTips(engine::MenuItem* item) {
  // The complement of the tap handler's test: id 50000 shows the info dialog, while 50001 opens
  // the pet screen.
  if (item && item->getTag() <= kEquipmentTo) InfoDialog::ShowInfoDialog(item->getTag(), item);
}

void VipCommonUnit::OnBtnCloseTips(engine::MenuItem*) { HintBox::closeHolding(); }
