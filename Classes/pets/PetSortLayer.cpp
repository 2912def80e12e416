/*
 * Shows the sort popup over a blurred picture of the running scene and applies the sort the player
 * taps. The button tag carries the choice: it picks the picture, gives the sort through
 * sortOfButton and says which picture the filter button takes over. The delegate, the evolution
 * flag and the button size are to be set before buildButtons and choose use them. The chosen sort
 * lives in a static, so the next popup can disable its button.
 */
#include "PetSortLayer.h"

#include "BlockingLayer.h"
#include "Layout.h"
#include "PetViews.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "views/TableView.h"

namespace {

// Indexed by button tag, so the order here decides which picture stands for which sort.
constexpr const char* kButtonStems[petsort::kButtons] = {"baise", "lvse", "lanse", "zise", "moren", "huode"};
const engine::Color3B kBackdropTint(170, 170, 170);
constexpr int kBackdropZ = 1000;
constexpr int kContentZ = 1001;

}  // namespace

namespace petsort {

int sortOfButton(int tag, bool evolution) {
  return tag == kPetSortNone && evolution ? static_cast<int>(kPetSortEvolvable) : tag;
}

int buttonOfSort(int sortType) { return sortType == kPetSortEvolvable ? static_cast<int>(kPetSortNone) : sortType; }

std::string buttonPicture(int tag, char state) {
  // The range check guards the array access; a tag outside 0 to 5 gives an empty name. Tag 3 with
  // state 'p' gives "petlayer/zise_p.png".
  if (tag < 0 || tag >= kButtons) return std::string();
  return std::string("petlayer/") + kButtonStems[tag] + "_" + state + ".png";
}

}  // namespace petsort

PetSortType PetSortLayer::s_eSortType = kPetSortNone;

PetSortLayer* PetSortLayer::create() { return engine::createAutoreleased<PetSortLayer>(); }

bool PetSortLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  // A blocker that is already there is kept. The menu's priority of -1000 lies before the
  // blocker's -999, so the popup's own buttons still get their touches.
  if (running && !running->getTemporaryBlockingLayer())
    running->setTemporaryBlockingLayer(BlockingLayer::create(kBlockerPriority, nullptr));
  // Taken while the popup is not yet on the scene, so the picture holds just what lies behind it.
  if (engine::Sprite* backdrop = running ? blur(running, 1) : nullptr) {
    backdrop->setColor(kBackdropTint);
    Layout(backdrop, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
    addChild(backdrop, kBackdropZ);
  }
  m_pContent = engine::Node::create();
  m_pContent->setContentSize(win);
  Layout(m_pContent, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
  addChild(m_pContent, kContentZ);
  m_pBackground = engine::Scale9Sprite::create("Dialog/bg.png");
  if (!m_pBackground) return false;
  Layout(m_pBackground, kAnchorCenter, m_pContent, kAnchorCenter, engine::Point(0, 0), true);
  m_pContent->addChild(m_pBackground);
  return true;
}

void PetSortLayer::buildButtons() {
  // A second call replaces the menu instead of stacking another one on it.
  if (m_pMenu) m_pMenu->removeFromParent();
  auto* menu = engine::Menu::create();
  menu->setTouchPriority(kMenuPriority);
  menu->setAnchorPoint(engine::Point(0, 0));
  menu->setPosition(engine::Point(0, 0));
  m_pMenu = menu;
  m_pBackground->addChild(menu);
  auto* close = engine::MenuItemImage::create("login_layer/closeBtn2.png", "login_layer/closeBtn_sel2.png");
  bindTap(close, this, &PetSortLayer::onBtnClose);
  if (close) {
    Layout(close, kAnchorCenter, m_pBackground, kAnchorTopRight, kGlobalMargin, true);
    menu->addChild(close);
  }
  engine::MenuItemImage* buttons[petsort::kButtons] = {};
  const int current = petsort::buttonOfSort(s_eSortType);
  for (int tag = 0; tag < petsort::kButtons; ++tag) {
    buttons[tag] = engine::MenuItemImage::create(petsort::buttonPicture(tag, 'n').c_str(),
                                                 petsort::buttonPicture(tag, 'p').c_str(),
                                                 petsort::buttonPicture(tag, 's').c_str());
    if (!buttons[tag]) return;
    buttons[tag]->setTag(tag);
    // The current sort can't be chosen again; its disabled state shows the 's' picture.
    buttons[tag]->setEnabled(tag != current);
    bindTap(buttons[tag], this, &PetSortLayer::onBtnSort);
    menu->addChild(buttons[tag]);
  }
  // Centres two rows with a gap of 10 vertically: a background 400 high and buttons 60 high leave
  // (400 - 130) / 2 = 135 above the first row.
  const float rowGap = (m_pBackground->getContentSize().height - (2 * buttons[1]->getContentSize().height + 10)) * 0.5f;
  Layout(buttons[1], kAnchorTop, m_pBackground, kAnchorTop, engine::Point(0, rowGap), true);
  // Each button is placed against one that already has its position, starting from button 1 at the
  // top centre, so these calls can't be reordered freely.
  Layout(buttons[0], kAnchorRight, buttons[1], kAnchorLeft, engine::Point(kGlobalMargin.x, 0), false);
  Layout(buttons[2], kAnchorLeft, buttons[1], kAnchorRight, engine::Point(kGlobalMargin.x, 0), false);
  Layout(buttons[3], kAnchorTop, buttons[0], kAnchorBottom, engine::Point(0, kGlobalMargin.y), false);
  Layout(buttons[4], kAnchorLeft, buttons[3], kAnchorRight, engine::Point(kGlobalMargin.x, 0), false);
  Layout(buttons[5], kAnchorLeft, buttons[4], kAnchorRight, engine::Point(kGlobalMargin.x, 0), false);
}

engine::MenuItemImage* PetSortLayer::button(int tag) const {
  return m_pMenu ? dynamic_cast<engine::MenuItemImage*>(m_pMenu->getChildByTag(tag)) : nullptr;
}

void PetSortLayer::onExit() {
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  engine::Layer::onExit();
}

void PetSortLayer::onBtnSort(engine::Object* sender) {
  if (auto* item = dynamic_cast<engine::Node*>(sender)) choose(item->getTag());
}

void PetSortLayer::onBtnClose(engine::Object*) { removeFromParent(); }

void PetSortLayer::choose(int tag) {
  const int type = petsort::sortOfButton(tag, m_bEvolution);
  s_eSortType = static_cast<PetSortType>(type);
  if (m_pDelegate) {
    // The vector is sorted before the table reloads, and the delegate hears of the sort last, when
    // its list already has the new order.
    sortPets(m_pDelegate->getVector(), m_bOrder, type);
    if (engine::TableView* table = m_pDelegate->getTableView()) table->reloadData();
    m_pDelegate->handleSortEvent(static_cast<PetSortType>(type));
  }
  setSelectMenuImag(tag);
  // Leaving the parent can drop the last reference to the popup; the extra one keeps it alive
  // until the removal has returned.
  retain();
  removeFromParent();
  release();
}

void PetSortLayer::setSelectMenuImag(int tag) {
  auto* filter = dynamic_cast<engine::MenuItemImage*>(m_pAnchorItem);
  if (!filter || tag < 0 || tag >= petsort::kButtons) return;
  engine::Sprite* normal = engine::Sprite::create(petsort::buttonPicture(tag, 'n').c_str());
  engine::Sprite* selected = engine::Sprite::create(petsort::buttonPicture(tag, 'p').c_str());
  // Both pictures must load before either is set, so the filter button never shows a mixed pair.
  if (!normal || !selected) return;
  filter->setNormalImage(normal);
  filter->setSelectedImage(selected);
  // Keeps the displayed width when pictures differ in size: a button 76 wide with a picture 100
  // wide is scaled to 0.76. The check avoids a division by zero.
  if (normal->getContentSize().width > 0) filter->setScale(m_buttonSize.width / normal->getContentSize().width);
}
