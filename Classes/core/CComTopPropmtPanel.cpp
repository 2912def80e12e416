/*
 * Builds a row of resource bars and answers touches on them. Callers add items first, which makes
 * one detached bar per type in m_items, and then lay the panel out, which places those bars and
 * makes them children. The numbers are copied from the attributes of CGamePlay when a bar is made
 * and again on a reset, so a change of the player state shows only after one of these. A touch on
 * a bar with a hint raises a HintBox, and the end of that touch closes it.
 */
#include "CComTopPropmtPanel.h"

#include <string>

#include "CGamePlay.h"
#include "ConfigTexts.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "HintBox.h"
#include "Layout.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "render/RenderTexture.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/Touch.h"
#include "touch/TouchDispatcher.h"

using engine::Node;
using engine::Point;

namespace {

struct ItemStyle {
  DataContract::AttributeCodes attribute;
  int sizeConfigId;  // "Data" holds "width;height"
  const char* icon;
  Point numberOffset;
};

// Indexed directly by the item type, so the rows must keep the order of ItemType, 0 to 3. The
// range check in AddPropmtItem keeps the index inside the table.
const ItemStyle kStyles[] = {
    {DataContract::AchPoint, 2003, "achievement/achIcon.png", Point(15, -4)},
    {DataContract::Gold, 2002, "GameMainLayer/GoldIco.png", Point(10, -4)},
    {DataContract::Diamond, 2003, "GameMainLayer/DiamondRedIcon.png", Point(15, -4)},
    {DataContract::BindedDiamond, 2003, "GameMainLayer/DiamondBlueIcon.png", Point(15, -4)},
};

engine::LabelBMFont* numberOf(Node* bar) {
  return bar ? dynamic_cast<engine::LabelBMFont*>(bar->getChildByTag(CComTopPropmtPanel::kNumberTag)) : nullptr;
}

}  // namespace

CComTopPropmtPanel* CComTopPropmtPanel::create() {
  auto* panel = new CComTopPropmtPanel();
  if (!panel->init()) {
    delete panel;
    return nullptr;
  }
  // The creator's reference goes to the pool, so the caller must add or retain the panel before
  // the pool is next emptied.
  panel->autorelease();
  return panel;
}

CComTopPropmtPanel::~CComTopPropmtPanel() { PropmtPanelClearn(); }

bool CComTopPropmtPanel::init() {
  if (!engine::Layer::init()) return false;
  setTouchEnabled(true);
  return true;
}

void CComTopPropmtPanel::onExit() {
  // The layer's leaving unregisters the touch handler.
  engine::Layer::onExit();
}

void CComTopPropmtPanel::registerWithTouchDispatcher() {
  // Targeted and swallowing: a touch that ccTouchBegan claims goes no further, and a refused one
  // passes on to delegates with a higher priority number.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool CComTopPropmtPanel::ccTouchBegan(engine::Touch* touch, engine::Event*) { return OnTouchBegan(touch); }

void CComTopPropmtPanel::ccTouchEnded(engine::Touch*, engine::Event*) { HintBox::closeHolding(); }

int CComTopPropmtPanel::AddPropmtItem(int type, int hintTextId) {
  if (type == kNone) return 1;
  if (type < kAchPoint || type > kBindedDiamond) return 0;
  const ItemStyle& style = kStyles[type];
  const std::string data = GameTables::current().configText(style.sizeConfigId);
  // The pair serves as width and height: "120;40" gives a bar 120 wide and 40 high.
  const Point size = parsePosition(data.c_str());

  engine::Scale9Sprite* bar = engine::Scale9Sprite::create("GameMainLayer/ProBarBG.png");
  if (!bar) return 0;
  bar->setPreferredSize(engine::Size(size.x, size.y));

  // An icon or number that cannot be made is left out and the bar is still kept.
  if (engine::Sprite* icon = engine::Sprite::create(style.icon)) {
    Layout(icon, kAnchorLeft, bar, kAnchorLeft, Point(0, 2), true);
    bar->addChild(icon, 1);
  }
  const std::string value = std::to_string(CGamePlay::getInstance()->getuseInfoAttribute(style.attribute));
  if (engine::LabelBMFont* number = engine::LabelBMFont::create(value.c_str(), "fonts/numbers-22.fnt")) {
    Layout(number, kAnchorCenter, bar, kAnchorCenter, style.numberOffset, true);
    bar->addChild(number, 0, kNumberTag);
  }

  // A new type gets an empty entry here, on which forget does nothing; for a type already present
  // it drops the old bar's reference before the entry is overwritten.
  PropmtItem& item = m_items[type];
  forget(item);
  // Balanced by the release in forget. Copying a PropmtItem counts nothing by itself.
  bar->retain();
  item = PropmtItem{style.attribute, bar, hintTextId};
  return 0;
}

void CComTopPropmtPanel::CreatePropmtPanel(const engine::Size& size, const char*) {
  setContentSize(size);
  engine::Scale9Sprite* frame = engine::Scale9Sprite::create("CommonRes/bg5.png");
  if (frame) {
    frame->setPreferredSize(size);
    if (engine::RenderTexture* texture = getRenderTexture(frame, -1, -1)) {
      engine::Sprite* background = engine::Sprite::createWithTexture(texture->getSprite()->getTexture());
      // The render texture holds its picture upside down, hence the flip.
      background->setFlipY(true);
      background->setOpacity(120);
      Layout(background, kAnchorTopLeft, this, kAnchorTopLeft, Point(0, 0), true);
      addChild(background);
    }
  }
  // The pen starts at x 20 and moves to each bar's right edge. With a height of 60 and a spacing
  // of 35 the first bar stands at (55, 30); if it is 120 wide it ends at 175 and the next starts
  // at 210.
  Point p(20, size.height / 2);
  for (auto& [type, item] : m_items) {
    if (!item.bar) continue;
    item.bar->setAnchorPoint(Point(0, 0.5f));
    item.bar->setPosition(p + Point(m_spacing, 0));
    // A bar that already has a parent is only moved, not added a second time.
    if (!item.bar->getParent()) addChild(item.bar);
    p = getAnchorPosition(item.bar, kAnchorRight, false);
  }
}

Node* CComTopPropmtPanel::GetPropmtItem(int type) const {
  auto it = m_items.find(type);
  return it == m_items.end() ? nullptr : it->second.bar;
}

int CComTopPropmtPanel::SetPropmtItemText(int type, const char* text) {
  engine::LabelBMFont* number = numberOf(GetPropmtItem(type));
  if (!number) return 0;
  number->setString(text ? text : "");
  return 1;
}

void CComTopPropmtPanel::ResetAllItemLbStr() {
  for (auto& [type, item] : m_items) {
    engine::LabelBMFont* number = numberOf(item.bar);
    if (!number) return;
    number->setString(std::to_string(CGamePlay::getInstance()->getuseInfoAttribute(item.attribute)).c_str());
  }
}

void CComTopPropmtPanel::PropmtPanelClearn() {
  for (auto& [type, item] : m_items) forget(item);
  m_items.clear();
}

bool CComTopPropmtPanel::OnTouchBegan(engine::Touch* touch) {
  // The bars' bounding boxes are in the panel's coordinates, so the touch is converted before the
  // comparison.
  const Point local = convertTouchToNodeSpace(touch);
  for (auto& [type, item] : m_items) {
    if (item.hintTextId == -1 || !item.bar) continue;
    if (!item.bar->boundingBox().containsPoint(local)) continue;
    engine::LabelBMFont* number = numberOf(item.bar);
    if (!number) return false;
    // The label's present text fills the placeholder, so a text set through SetPropmtItemText
    // appears in the hint too.
    const std::string hint = formatText(dictionaryText(item.hintTextId), {std::string(number->getString())});
    HintBox::show(hint, HintBox::kTextGreen, true, false);
    return true;
  }
  return false;
}

void CComTopPropmtPanel::forget(PropmtItem& item) {
  if (item.bar) item.bar->release();
  // Cleared so that a second call cannot release the same bar again.
  item.bar = nullptr;
}
