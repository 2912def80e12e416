/*
 * Lets the player choose a ring and propose with it. init lays out a cell per ring of the
 * configured list, and each ring's button carries its place in that list as its tag. A click turns
 * the tag back into an item id, keeps it in m_ring and asks about the price. A yes leads to
 * onConfirm, which sends the proposal for m_ring; once the server accepts, the price is taken off
 * the diamonds and the panel closes.
 */
#include "ProposeLayer.h"

#include <cstdio>

#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "Layout.h"
#include "MarriageRules.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "QuestionDialog.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kRingsConfig = 2022;
constexpr int kFooterConfig = 3035;
constexpr int kTitleText = 2141;
constexpr int kPriceText = 2142;
constexpr int kProposedText = 2160;
constexpr int kFooterText = 5071;
constexpr int kDialogZ = 10000;
const engine::Size kPanelSize(640, 500);
const engine::Size kRingIconSize(120, 120);

// Null when the item table is not loaded or lacks the id, so callers put an empty text or a price
// of 0 in its place. The table keeps ownership of the row.
const tables::ItemTableRecord* ringRow(int id) {
  const GameTables& t = GameTables::current();
  if (!t.items) return nullptr;
  auto it = t.items->records.find(id);
  return it == t.items->records.end() ? nullptr : it->second.get();
}

// A width above 0 sets the text in a left-aligned box of that width; with the default 0 the label
// is as wide as its text.
engine::LabelTTF* smallLabel(const std::string& text, float size, float width = 0) {
  engine::LabelTTF* l = width > 0 ? engine::LabelTTF::create(text.c_str(), getDefaultFont(), size,
                                                             engine::Size(width, 0), engine::kTextAlignmentLeft)
                                  : engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
  l->setColor(engine::Color3B(255, 224, 193));
  return l;
}

}  // namespace

ProposeLayer* ProposeLayer::create(const DataContract::UserInfo& player) {
  return engine::createAutoreleasedWith<ProposeLayer>([&](ProposeLayer* p) { return p->init(player); });
}

bool ProposeLayer::init(const DataContract::UserInfo& player) {
  if (!engine::Node::init()) return false;
  // onConfirm reads the recipient's id from here, after the player has chosen and answered the
  // question.
  m_player = player;
  setContentSize(kPanelSize);
  const engine::Point m = kGlobalMargin;
  // The depths from the back are blocker -2, shade -1, background 0 and close menu 2, so the shade
  // stays behind the panel and the close button above it.
  if (BlockingLayer* blocker = BlockingLayer::create(kTouchPriority, nullptr)) addChild(blocker, -2);
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const int shade = Global::sharedGlobal() ? Global::sharedGlobal()->m_nShadeOpacity : 0;
  engine::LayerColor* dim =
      engine::LayerColor::create(engine::Color4B(0, 0, 0, static_cast<uint8_t>(shade)), win.width, win.height);
  // The shade is as large as the window, not the panel; it has to be placed by its anchor for the
  // centring below to hold.
  dim->ignoreAnchorPointForPosition(false);
  Layout(dim, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
  addChild(dim, -1);
  ConfigurableNode* bg = createDecoBg(18, kPanelSize);
  // Title, cells and footer are laid out against the background, so init fails without it.
  if (!bg) return false;
  Layout(bg, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(0, 0), true);
  addChild(bg, 0, kBackgroundTag);

  engine::MenuItemSprite* close = engine::MenuItemSprite::create(
      engine::Sprite::create("login_layer/closeBtn2.png"), engine::Sprite::create("login_layer/closeBtn_sel2.png"));
  close->setCallback([this](engine::Object* s) { onBtnClose(s); });
  Layout(close, kAnchorCenter, this, kAnchorTopRight, engine::Point(10, 10), true);
  engine::Menu* closeMenu = engine::Menu::create(close, nullptr);
  // With the menu at the origin, the position that Layout gave the close item counts in the
  // panel's own coordinates.
  closeMenu->setPosition(engine::Point(0, 0));
  closeMenu->setTouchPriority(kMenuPriority);
  addChild(closeMenu, 2, kCloseMenuTag);

  engine::LabelTTF* title = engine::LabelTTF::create(dictionaryText(kTitleText).c_str(), getDefaultFont(), 22);
  title->setColor(engine::Color3B(42, 26, 12));
  Layout(title, kAnchorTop, bg, kAnchorTop, engine::Point(0, 30), true);
  bg->addChild(title);

  const std::vector<int> rings = ringList(GameTables::current().configText(kRingsConfig));
  // The cell width divides by the number of rings, so an empty list skips the cells and leaves
  // title, footer and close button.
  if (!rings.empty()) {
    const float n = static_cast<float>(rings.size());
    // The cells share 570 of the panel's 640: 285 each for two rings, 190 for three, 142.5 for
    // four.
    const float cw = (kPanelSize.width - 70) / n;
    // The height is what remains between the title and the panel's bottom, less 60, so the title
    // must be laid out before the cells.
    const float y1 = getAnchorPositionWithOffset(title, kAnchorBottom, engine::Point(0, m.y), false).y;
    const float y2 = getAnchorPositionWithOffset(bg, kAnchorBottom, engine::Point(0, m.y), true).y;
    const float ch = y1 - y2 - 60;
    for (size_t i = 0; i < rings.size(); ++i) {
      ConfigurableNode* cell = createDecoBg(11, engine::Size(cw, ch));
      // A cell left out does not shift the others: offset, cell tag and button tag all come from
      // i.
      if (!cell) continue;
      Layout(cell, kAnchorBottom, bg, kAnchorBottom,
             engine::Point(ringCellOffset(static_cast<int>(i), cw, m.x), m.y + 50), true);
      bg->addChild(cell, 0, kRingCellTagBase + static_cast<int>(i));
      engine::Node* icon = createItemIcon(kRingIconSize, rings[i], 8, -1);
      // An empty sprite stands in for a missing icon, because the button is built from it and
      // takes its size.
      if (!icon) icon = engine::Sprite::create();
      engine::ControlButton* button = engine::ControlButton::create(icon);
      button->setPreferredSize(icon->getContentSize());
      button->setTouchPriority(kMenuPriority);
      button->addTargetWithActionForControlEvents(this, cccontrol_selector(ProposeLayer::onRingClicked),
                                                  engine::kControlEventTouchUpInside);
      Layout(button, kAnchorCenter, cell, kAnchorTop, engine::Point(0, 20 + button->getContentSize().height / 2), true);
      // The button's tag is the ring's place in the list (onRingClicked reads it).
      cell->addChild(button, 1, static_cast<int>(i));
      const tables::ItemTableRecord* row = ringRow(rings[i]);
      // The description wraps 16 narrower than its cell, at 174 for three rings; an unknown item
      // gets an empty text.
      engine::LabelTTF* text = smallLabel(row ? row->Description : std::string(), 20, cw - 16);
      Layout(text, kAnchorTop, button, kAnchorBottom, engine::Point(0, m.y), false);
      cell->addChild(text, 1);
    }
  }
  const std::string footer = formatText(dictionaryText(kFooterText), {GameTables::current().configText(kFooterConfig)});
  engine::LabelTTF* foot = smallLabel(footer, 20);
  Layout(foot, kAnchorBottom, bg, kAnchorBottom, engine::Point(0, 25), true);
  bg->addChild(foot);
  return true;
}

engine::ControlButton* ProposeLayer::ringButton(int index) const {
  engine::Node* bg = getChildByTag(kBackgroundTag);
  engine::Node* cell = bg ? bg->getChildByTag(kRingCellTagBase + index) : nullptr;
  if (!cell) return nullptr;
  // Looks for the button by type, since the cell also holds the description label.
  for (engine::Node* inCell : cell->getChildren())
    if (auto* button = dynamic_cast<engine::ControlButton*>(inCell)) return button;
  return nullptr;
}

void ProposeLayer::onBtnClose(engine::Object*) { removeFromParentAndCleanup(true); }

void ProposeLayer::onRingClicked(engine::Object* sender, engine::ControlEvent event) {
  if (event != engine::kControlEventTouchUpInside) return;
  auto* button = dynamic_cast<engine::Node*>(sender);
  const std::vector<int> rings = ringList(GameTables::current().configText(kRingsConfig));
  // The list has just been read anew, so the tag is checked against its present length before it
  // serves as an index.
  if (!button || button->getTag() < 0 || static_cast<size_t>(button->getTag()) >= rings.size()) return;
  // Set before the question opens, because the answer carries no ring and onConfirm takes it from
  // here.
  m_ring = rings[static_cast<size_t>(button->getTag())];
  const tables::ItemTableRecord* row = ringRow(m_ring);
  const std::string text =
      formatText(dictionaryText(kPriceText), {row ? row->Name : std::string(), row ? row->BuyingRate : 0});
  // The question may be answered after the panel is gone; the handle then gives null and nothing
  // is sent.
  engine::NodeHandle<ProposeLayer> self(this);
  askQuestion(text, kDialogZ, [self] {
    if (ProposeLayer* panel = self.get()) panel->onConfirm(nullptr);
  });
}

void ProposeLayer::onConfirm(engine::Object*) {
  MyServerProxy* p = Global::sharedGlobal() ? Global::serverProxy() : nullptr;
  // Nothing is sent without a proxy or while m_ring is 0.
  if (!p || m_ring == 0) return;
  const int ring = m_ring;
  const tables::ItemTableRecord* row = ringRow(ring);
  // Read from the same field as the price in the question, and fixed before sending, so the amount
  // taken later does not depend on the panel or on m_ring.
  const int price = row ? row->BuyingRate : 0;
  engine::NodeHandle<ProposeLayer> self(this);
  p->Propose(m_player.heroinfo().id(), ring,
             [self, price](const DataContract::ErrorCodes& code) {
               // A refusal shows the error, takes no diamonds and leaves the panel open for
               // another choice.
               if (code != DataContract::ERR_OK) {
                 showReplyError(code);
                 return;
               }
               // The charge and the hint do not need the panel, so they also happen if it was
               // closed while the request was under way; only the removal goes through the handle.
               changeAttribute(DataContract::BindedDiamond, -static_cast<float>(price), nullptr);
               HintBox::show(kProposedText, HintBox::kTextGreen, false, false);
               if (ProposeLayer* panel = self.get()) panel->removeFromParentAndCleanup(true);
             },
             {});
}
