/*
 * Builds one item's pop-up from its table row and turns button presses into server calls and
 * changes to the cached bag and gold. setItem has to run before the layer enters a scene, since
 * onEnter builds the panel from the stored group and type. Selling and composing change the cache
 * right after sending their request, while using an item changes it only when the reply arrives.
 * The handlers test m_nHeld, the pop-up's own copy of the bag count, before acting, and redraw the
 * label after changing it. Server replies work without the layer or reach it through a NodeHandle,
 * as it may be closed by then.
 */
#include "ItemOptLayer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "AreaLinks.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "CMenuStepper.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "ExprEval.h"
#include "GainItemEffect.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "HintBox.h"
#include "HubService.h"
#include "LackResLayer.h"
#include "Layout.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "PacketLayer.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr const char* kGemMountEvent = "gem_mount_event";
constexpr const char* kCountFont = "fonts/numbers-24.fnt";
const engine::Size kPanelSize(500, 300);
constexpr int kPanelBg = 1;
constexpr int kPanelZ = 100;
// Negative, so the blurred backdrop is drawn behind the panel at kPanelZ.
constexpr int kBackdropZ = -2;
const engine::Color3B kBackdropTint(170, 170, 170);
const engine::Color3B kEmptyCount(255, 65, 54);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kItemDescFill(235, 241, 76);
const engine::Color3B kBlack(0, 0, 0);
constexpr int kNameSize = 25;
constexpr int kTextSize = 20;
constexpr int kPriceSize = 24;
constexpr float kTextInset = 70;  // wrap width is the panel's less the icon's and this
constexpr float kEntrance = 0.1f;
constexpr float kGoldIconScale = 0.6f;
// Measured from the price label's position, not from the end of its text, so the coin stays in one
// column whatever the number of digits.
constexpr float kGoldIconX = 205;
constexpr int kCloseTag = 1;
// Equal to kCloseTag without a clash: the close item is in the menu, the sale item in its own
// stepper.
constexpr int kSaleTag = 1;
constexpr int kComposeTag = 2;
constexpr int kUseTag = 3;
constexpr int kGoldObject = 1;
constexpr float kSaleBannerX = 180;
constexpr int kDialogZ = 10000;
// The largest signed 32-bit value, so the stepper's range is no practical limit on a held button.
// The handlers take their limit from m_nHeld and don't read the stepper's value.
constexpr double kStepperMaximum = 2147483647;
// Texts.
constexpr int kPriceText = 5008;
constexpr int kComposeCostText = 5007;
constexpr int kNoneHeldText = 5066;
constexpr int kFromPlayerText = 5067;
constexpr int kUsedText = 5069;
constexpr int kUsedNamedText = 5070;
constexpr int kSaleQuestionText = 5075;
constexpr int kTooFewGemsText = 5062;
constexpr int kNoGoldText = 5064;
// Use errors above this name the object that was lacking.
constexpr int kLackCodeBase = 1000000;
// The gem composition guide.
constexpr int kComposeGuide = 1035;
// The step at which the pop-up takes over; runGuide moves the guide on to 33.
constexpr int kComposeGuidePopupStep = 32;

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// Callers test the result for null. The handlers look the row up anew instead of keeping the
// pointer in a member.
const tables::ItemTableRecord* itemRow(int id) { return findRow(GameTables::current().items, id); }

std::string nameOf(int id) {
  const tables::ItemTableRecord* row = itemRow(id);
  return row ? row->Name : std::string();
}

// A wrap of 0 leaves the text on its natural width. Otherwise the width is fixed and the height
// stays open, so the label grows with its lines and the next one can be placed below it.
engine::LabelTTF* text(const std::string& s, int size, float wrap) {
  engine::LabelTTF* label = engine::LabelTTF::create(s.c_str(), getDefaultFont(), static_cast<float>(size));
  if (label && wrap > 0) {
    label->setDimensions(engine::Size(wrap, 0));
    label->setHorizontalAlignment(engine::kTextAlignmentLeft);
  }
  return label;
}

void banner(int objectId, int count, float delay, float x) {
  if (GainItemEffect* effect = GainItemEffect::create(objectId, count, delay, x)) (void)effect;
}

// A refused sale or composition: the cache was mirrored before the answer,
// so the bag and the hero's values are read again next time.
void refused(int code) {
  showReplyError(code);
  if (Global* global = Global::sharedGlobal()) {
    global->resetNetMask(DataContract::MASK_BAG_INFO);
    global->resetNetMask(DataContract::MASK_USER_INFO);
  }
}

// Null when no area has supplied a guide link; both users then leave the guide out and carry on.
GuideService* guide() { return areaLinks().guide ? areaLinks().guide() : nullptr; }

}  // namespace

// The result is autoreleased: the caller adds it to a parent or retains it, or it goes away by
// itself.
ItemOptLayer* ItemOptLayer::create() { return engine::createAutoreleased<ItemOptLayer>(); }

bool ItemOptLayer::init() {
  if (!engine::Layer::init()) return false;
  if (engine::Scene* scene = runningScene()) {
    // The blocker goes into the scene as soon as the pop-up is created, before it is shown. Touch
    // priorities run from the lowest number up, so the dialog (-1010) and the pop-up's buttons
    // (-1002) get a touch before the blocker (-1001) stops it from reaching what lies below.
    BlockingLayer* blocker = BlockingLayer::create(kBlockerPriority, nullptr);
    scene->addChild(blocker);
    m_blocker = engine::NodeHandle<BlockingLayer>(blocker);
  }
  return true;
}

void ItemOptLayer::setItem(int group, int index, int typeId) {
  m_nGroup = group;
  m_nIndex = index;
  m_nTypeId = typeId;
  // An item with a sale warning starts at kSaleAsk, one without at kSaleAtOnce. The state isn't
  // kept between pop-ups, so a newly opened one asks again.
  m_eSaleState = initialSaleState(itemRow(typeId));
}

void ItemOptLayer::onEnter() {
  engine::Layer::onEnter();
  // A layer can enter a scene more than once; the test keeps the panel and its buttons from being
  // built twice.
  if (!m_pPanel) build();
}

void ItemOptLayer::onExit() {
  // The blocker belongs to the scene, so it wouldn't leave with the pop-up and would go on
  // stopping touches. The handle is empty if the scene has already dropped it.
  if (BlockingLayer* blocker = m_blocker.alive()) blocker->removeFromParent();
  m_blocker.reset();
  // Posted however the pop-up was closed, even when nothing was sold, used or composed.
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(kGemMountEvent, nullptr);
  engine::Layer::onExit();
}

// Makes a stepper with a plus button only; the null is its missing minus side. The handler runs on
// the press and on every repeat while the button is held. Needs m_pPanel, and returns null if the
// image or the stepper can't be made, which callers test.
CMenuStepper* ItemOptLayer::stepperOf(const char* normal, const char* selected, engine::SEL_MenuHandler handler) {
  engine::MenuItemImage* item = engine::MenuItemImage::create(normal, selected);
  CMenuStepper* stepper = item ? CMenuStepper::create(nullptr, item, this, handler) : nullptr;
  if (!stepper) return nullptr;
  stepper->setStepValue(1);
  stepper->setMinimumValue(0);
  stepper->setMaximumValue(kStepperMaximum);
  stepper->setTouchPriority(kMenuPriority);
  // The stepper spans the window; placed at the panel's origin its item is
  // laid out in panel points.
  stepper->ignoreAnchorPointForPosition(true);
  stepper->setPosition(engine::Point(0, 0));
  m_pPanel->addChild(stepper, 1);
  return stepper;
}

// The order matters: the panel comes first because everything hangs from it, then the icon, the
// texts below one another, and the sale button before the button placed to its left. Without a
// table row the pop-up still opens, with an empty name, a price of 0 and a sale button.
void ItemOptLayer::build() {
  const tables::ItemTableRecord* row = itemRow(m_nTypeId);
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  if (engine::Scene* scene = runningScene()) {
    // Done before the panel is added, so the backdrop shows the scene without it.
    if ((m_pBackdrop = blur(scene, 1))) {
      m_pBackdrop->setColor(kBackdropTint);
      m_pBackdrop->setPosition(engine::Point(win.width / 2, win.height / 2));
      addChild(m_pBackdrop, kBackdropZ);
    }
  }
  m_pPanel = createDecoBg(kPanelBg, kPanelSize);
  // An empty node stands in for a missing background, so the code below can use m_pPanel untested.
  // It has no size of its own, hence the explicit content size, which the corner layouts rely on.
  if (!m_pPanel) m_pPanel = engine::Node::create();
  m_pPanel->setContentSize(kPanelSize);
  m_pPanel->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_pPanel->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_pPanel, kPanelZ, kPanelTag);
  const engine::Point margin = kGlobalMargin;

  // The icon with the held count, the name and the texts below it.
  m_nHeld = bagHeld(m_nTypeId);
  engine::Node* icon = createItemIcon(engine::Size(0, 0), m_nTypeId, 0, -1);
  // The count and the name are laid out against the icon, so a plain node takes its place if there
  // is none.
  if (!icon) icon = engine::Node::create();
  Layout(icon, kAnchorTopLeft, m_pPanel, kAnchorTopLeft, engine::Point(10, 10), true);
  m_pPanel->addChild(icon);
  if ((m_pCount = engine::LabelBMFont::create("", kCountFont))) {
    Layout(m_pCount, kAnchorBottomRight, icon, kAnchorBottomRight, engine::Point(margin.x + 2, margin.y / 2), true);
    icon->addChild(m_pCount);
  }
  showCount();
  // With an icon 80 wide, 500 - 80 - 70 leaves 350 for the text.
  const float wrap = kPanelSize.width - icon->getContentSize().width - kTextInset;
  engine::Node* last = nullptr;
  if (engine::LabelTTF* name = text(row ? row->Name : std::string(), kNameSize, 0)) {
    Layout(name, kAnchorTopLeft, icon, kAnchorTopRight, engine::Point(margin.x, 0), false);
    m_pPanel->addChild(name);
    last = name;
  }
  // Hangs a label from the bottom left of the previous one and makes it the new end of the chain.
  // A label that couldn't be created is skipped, and the next hangs from the last one placed.
  auto below = [&](engine::LabelTTF* label, float gap) {
    if (!label) return;
    if (last) Layout(label, kAnchorTopLeft, last, kAnchorBottomLeft, engine::Point(0, gap), false);
    m_pPanel->addChild(label);
    last = label;
  };
  if (row) {
    below(text(row->Description, kTextSize, wrap), 4);
    engine::LabelTTF* desc = text(row->GameItemDesc, kTextSize, wrap);
    if (desc) {
      desc->setColor(kItemDescFill);
      desc->enableStroke(kBlack, 3);
    }
    below(desc, 0);
    const DataContract::ItemInfo* entry = CGamePlay::getInstance()->getItemInfoByTypeId(m_nTypeId, m_nGroup);
    // Such an item shows who it came from, taken from the first extra value of its bag entry.
    // Without an entry or extra values it falls back to the table's ComeFrom text, like other
    // items.
    if (row->Type == kItemTypeFromPlayer && entry && entry->exdata_size() > 0) {
      engine::LabelTTF* from = text("", kTextSize, wrap);
      below(from, 4);
      if (from && Global::sharedGlobal()) {
        // The name may arrive after the pop-up is closed, so the callback holds a handle to the
        // label. Until then, and after an error, the line stays empty.
        engine::NodeHandle<engine::LabelTTF> handle(from);
        Global::sharedGlobal()->GetCachedPlayerNameById(
            entry->exdata(0), [handle](const DataContract::PlayerNameMsg& m) {
              if (engine::LabelTTF* l = handle.alive(); l && m.error() == DataContract::ERR_OK)
                l->setString(formatDictionaryText(kFromPlayerText, {m.name()}).c_str());
            });
      }
    } else {
      below(text(row->ComeFrom, kTextSize, wrap), 4);
    }
  }

  // Close, sale, and use or compose.
  m_pMenu = engine::Menu::create();
  m_pMenu->setPosition(engine::Point(0, 0));
  m_pMenu->setTouchPriority(kMenuPriority);
  m_pPanel->addChild(m_pMenu, 1, kMenuTag);
  if (engine::MenuItemImage* close =
          engine::MenuItemImage::create("login_layer/closeBtn2.png", "login_layer/closeBtn_sel2.png")) {
    close->setTag(kCloseTag);
    close->setCallback([this](engine::Object* s) { onMenuClose(s); });
    const engine::Point corner = getAnchorPosition(m_pPanel, kAnchorTopRight, true);
    close->setPosition(engine::Point(corner.x - 5, corner.y - 5));
    m_pMenu->addChild(close);
  }
  if ((m_pSale = stepperOf("PacketLayer/BtnSaleN.png", "PacketLayer/BtnSaleS.png",
                           menu_selector(ItemOptLayer::onMenuSaleItem)))) {
    engine::MenuItem* sale = m_pSale->getPlusItem();
    sale->setTag(kSaleTag);
    m_pSale->setTag(kSaleStepperTag);
    Layout(sale, kAnchorBottomRight, m_pPanel, kAnchorBottomRight, margin, true);
  }
  engine::MenuItem* saleItem = m_pSale ? m_pSale->getPlusItem() : nullptr;
  // Reads the sale button's current position, so it may only be called once that button is laid
  // out. If there is no sale button, the item isn't moved.
  auto leftOfSale = [&](engine::MenuItem* item) {
    if (saleItem) Layout(item, kAnchorRight, saleItem, kAnchorLeft, engine::Point(margin.x, 0), false);
  };
  // Adds a price line with its coin and returns the label, so that a second line can be stacked on
  // it. A label at x 10 has its coin at 215. Without a label the coin is left out too.
  auto price = [&](int textId, int value, const engine::Point& at) -> engine::LabelTTF* {
    engine::LabelTTF* label = text(formatDictionaryText(textId, {value}), kPriceSize, 0);
    if (!label) return nullptr;
    Layout(label, kAnchorBottomLeft, m_pPanel, kAnchorBottomLeft, at, true);
    m_pPanel->addChild(label);
    if (engine::Sprite* gold = engine::Sprite::create("GameMainLayer/GoldIco.png")) {
      gold->setScale(kGoldIconScale);
      gold->setAnchorPoint(engine::Point(0, 0));
      gold->setPosition(engine::Point(label->getPositionX() + kGoldIconX, label->getPositionY()));
      m_pPanel->addChild(gold);
    }
    return label;
  };
  // Composing and using exclude each other here: an item that composes in this group gets no use
  // button, even if its row would allow use.
  if (row && composesInBag(m_nGroup, *row)) {
    if ((m_pCompose = stepperOf("PacketLayer/compose1.png", "PacketLayer/compose2.png",
                                menu_selector(ItemOptLayer::onMenuGemCompose)))) {
      m_pCompose->setTag(kComposeStepperTag);
      m_pCompose->getPlusItem()->setTag(kComposeTag);
      leftOfSale(m_pCompose->getPlusItem());
    }
    engine::LabelTTF* sell = price(kPriceText, row->SellingRate, engine::Point(10, 10));
    const float above = sell ? sell->getContentSize().height + 10 : 0;
    price(kComposeCostText, row->UpgradeCost, engine::Point(10, 10 + above));
  } else {
    if (row && canBeUsed(*row)) {
      if ((m_pUse = engine::MenuItemImage::create("PacketLayer/BtnUseN.png", "PacketLayer/BtnUseS.png"))) {
        m_pUse->setTag(kUseTag);
        m_pUse->setCallback([this](engine::Object* s) { onMenuUseItem(s); });
        m_pMenu->addChild(m_pUse);
        leftOfSale(m_pUse);
      }
    }
    price(kPriceText, row ? row->SellingRate : 0, engine::Point(10, 25));
  }

  // The guide starts from the entrance's callback, when the compose button exists and is in place.
  // The handle covers a pop-up closed before that.
  engine::NodeHandle<ItemOptLayer> self(this);
  runBlurAction(m_pPanel, kEntrance, engine::CallFuncN::create([self](engine::Node*) {
                  if (ItemOptLayer* layer = self.get()) layer->runGuide();
                }));
}

void ItemOptLayer::runGuide() {
  GuideService* g = guide();
  if (!g || !m_pCompose) return;
  const GuideDate& running = g->getCurGuideDate();
  // Another guide, or another step of this one, is left as it is.
  if (running.guideType != kComposeGuide || running.step != kComposeGuidePopupStep) return;
  engine::MenuItem* compose = m_pCompose->getPlusItem();
  // The guide's overlay activates the item it points at itself, past the
  // stepper that calls the composition otherwise. The manager keeps the
  // item for the step, so the call goes through a handle of the pop-up.
  engine::NodeHandle<ItemOptLayer> self(this);
  compose->setCallback([self](engine::Object* sender) {
    if (ItemOptLayer* layer = self.get()) layer->onMenuGemCompose(sender);
  });
  // The new step is a separate GuideDate made from the running one, so the guide's own record
  // changes only through GuideReset.
  GuideDate next = guideArrowStep(running, compose, engine::Point(0, 1));
  next.step = kComposeGuidePopupStep + 1;
  g->GuideReset(runningScene(), compose, next, false);
}

void ItemOptLayer::showCount() {
  if (!m_pCount) return;
  m_pCount->setString(std::to_string(m_nHeld).c_str());
  // One piece shows no number, while 0 stays visible in red. The count is 64-bit, so 4294967295
  // prints as it is and not as a negative number.
  m_pCount->setVisible(m_nHeld != 1);
  m_pCount->setColor(m_nHeld == 0 ? kEmptyCount : kWhite);
}

// Switches both the stepper, which handles presses and repeats, and its item, which can also be
// activated directly. Opening the sale question turns them off and both of its answers turn them
// on again. The use button isn't affected.
void ItemOptLayer::setSaleButtonsEnabled(bool enabled) {
  for (CMenuStepper* stepper : {m_pSale, m_pCompose}) {
    if (!stepper) continue;
    stepper->setEnabled(enabled);
    if (engine::MenuItem* item = stepper->getPlusItem()) item->setEnabled(enabled);
  }
}

// Static, so a use reply can call it after the pop-up is gone. The bag may be closed too, in which
// case only the status bar is redrawn.
void ItemOptLayer::handleDataUpdated() {
  if (PacketLayer* bag = PacketLayer::getInstance()) bag->refreshPacket();
  hubService().refreshStatusBar();
}

void ItemOptLayer::onMenuClose(engine::Object*) { removeFromParent(); }

void ItemOptLayer::onMenuSaleItem(engine::Object*) {
  // A warned item goes from kSaleAsk to kSaleAsking on the first press, then to kSaleAtOnce on a
  // confirmed sale or back to kSaleAsk when the question is closed. Repeats while it is open are
  // ignored.
  switch (salePress(m_eSaleState, m_nHeld)) {
    case SalePress::kNothingHeld:
      HintBox::show(formatDictionaryText(kNoneHeldText, {nameOf(m_nTypeId)}), false, false);
      return;
    case SalePress::kIgnore: return;
    case SalePress::kSell: sell(kSaleBannerX); return;
    case SalePress::kAsk: break;
  }
  // Set before the dialog is made, so the next repeat of a button still held down doesn't open a
  // second question.
  m_eSaleState = kSaleAsking;
  const std::string question = formatDictionaryText(kSaleQuestionText, {nameOf(m_nTypeId)});
  Dialog* dialog = Dialog::createWithParams(Dialog::DT_QUESTION, question.c_str(), this,
                                            menu_selector(ItemOptLayer::onMenuSaleItemConfirm), engine::Size(0, 0),
                                            menu_selector(ItemOptLayer::onMenuSaleItemClose), kDialogPriority);
  // Added to the scene, not the pop-up, with a z order that puts it above both the pop-up and its
  // blocker.
  if (engine::Scene* scene = runningScene(); dialog && scene) scene->addChild(dialog, kDialogZ);
  setSaleButtonsEnabled(false);
}

void ItemOptLayer::onMenuSaleItemConfirm(engine::Object*) {
  // Comes before the count test, so the early return doesn't leave the buttons disabled.
  setSaleButtonsEnabled(true);
  // Tested again because the count can change while the question is open: the reply to an earlier
  // use may have taken the last piece.
  if (m_nHeld <= 0) {
    HintBox::show(formatDictionaryText(kNoneHeldText, {nameOf(m_nTypeId)}), false, false);
    return;
  }
  sell(0);
  m_eSaleState = kSaleAtOnce;
}

void ItemOptLayer::onMenuSaleItemClose(engine::Object*) {
  m_eSaleState = kSaleAsk;
  setSaleButtonsEnabled(true);
}

// Sells one piece without testing the count; callers make sure one is held. It doesn't wait for
// the server, so a held button sends a request per repeat. At a rate of 7, three repeats take 1000
// gold to 1021. Without a server connection only the cache changes.
void ItemOptLayer::sell(float bannerX) {
  const tables::ItemTableRecord* row = itemRow(m_nTypeId);
  const int rate = row ? row->SellingRate : 0;
  CGamePlay* play = CGamePlay::getInstance();
  if (MyServerProxy* server = Global::serverProxy()) {
    DataContract::ItemList ids;
    DataContract::ItemInfo* sold = ids.add_items();
    sold->set_typeid_(static_cast<uint32_t>(m_nTypeId));
    // Looked up before addToBag takes the piece, while the bag entry still has its state from
    // before the sale.
    if (const DataContract::ItemInfo* entry = play->getItemInfoByTypeId(m_nTypeId, m_nGroup))
      sold->set_uuid(entry->uuid());
    sold->set_count(1);
    server->SellObject(
        ids,
        [](const DataContract::ErrorCodes& error) {
          // Captures nothing of the pop-up, so a late refusal is handled the same after it has
          // closed.
          if (error != DataContract::ERR_OK) refused(error);
        },
        [] { return false; });
  }
  play->setuseInfoAttribute(DataContract::Gold, play->getuseInfoAttribute(DataContract::Gold) + rate);
  // addToBag returns the count left, so the pop-up takes its number from the bag and not from a
  // subtraction of its own.
  m_nHeld = addToBag(m_nTypeId, -1);
  showCount();
  handleDataUpdated();
  banner(kGoldObject, rate, 0, bannerX);
}

void ItemOptLayer::onMenuGemCompose(engine::Object*) {
  const tables::ItemTableRecord* row = itemRow(m_nTypeId);
  if (!row) return;
  // Both the count and the gold are tested before anything is sent or changed. If 2 gems and 500
  // gold are needed, 5 gems and 1000 gold allow two compositions, leaving 1 gem, 0 gold and 2 of
  // the next gem; with 499 gold nothing happens but the hint.
  if (m_nHeld < row->UpgradeReqItemCount) {
    HintBox::show(formatDictionaryText(kTooFewGemsText, {nameOf(row->NextId), row->UpgradeReqItemCount, row->Name}),
                  false, false);
    return;
  }
  CGamePlay* play = CGamePlay::getInstance();
  const int gold = play->getuseInfoAttribute(DataContract::Gold);
  if (gold < row->UpgradeCost) {
    HintBox::show(dictionaryText(kNoGoldText), false, false);
    return;
  }
  if (MyServerProxy* server = Global::serverProxy()) {
    server->CompositeDiamond(
        static_cast<uint32_t>(m_nTypeId),
        [](const DataContract::ErrorCodes& error) {
          if (error != DataContract::ERR_OK) refused(error);
        },
        [] { return false; });
  }
  // The test above guarantees this doesn't go below zero.
  play->setuseInfoAttribute(DataContract::Gold, gold - row->UpgradeCost);
  m_nHeld = addToBag(m_nTypeId, -row->UpgradeReqItemCount);
  addToBag(row->NextId, 1);  // a new entry when the bag has none
  showCount();
  handleDataUpdated();
  banner(row->NextId, 1, 0, 0);
  if (GuideService* g = guide()) {
    if (g->getCurGuideType() == kComposeGuide) {
      g->GuideEnd();
      // The stepper composes again; the item's own handler was the guide's.
      if (m_pCompose) m_pCompose->getPlusItem()->setCallback(nullptr);
    }
    // Runs after every composition, so one made without the guide on screen marks it finished too.
    g->SetGuideFinish(kComposeGuide);
  }
}

// Unlike a sale, this changes nothing until the server has accepted, because the gains are known
// only from the reply. A refused use therefore has nothing to take back.
void ItemOptLayer::onMenuUseItem(engine::Object*) {
  const tables::ItemTableRecord* row = itemRow(m_nTypeId);
  if (m_nHeld <= 0) {
    HintBox::show(formatDictionaryText(kNoneHeldText, {nameOf(m_nTypeId)}), false, false);
    return;
  }
  MyServerProxy* server = Global::serverProxy();
  if (!server || !row) return;
  engine::NodeHandle<ItemOptLayer> self(this);
  // Copied for the callback, which still has to update the bag when the layer no longer exists.
  const int type = m_nTypeId;
  server->UseObjectByTypeId(
      static_cast<uint32_t>(type),
      [self, type](const DataContract::ItemRecievedMsg& reply) {
        ItemOptLayer* layer = self.get();
        if (reply.error() != 0) {
          // A code of 1008212 stands for object 8212. If the dialog shows, it replaces the pop-up;
          // if it declines, the code is reported as an ordinary error and the pop-up stays open.
          if (LackResDialog::Show(reply.error() - kLackCodeBase, true)) {
            if (layer) layer->removeFromParent();
          } else {
            HintBox::show(errorString(reply.error(), true), false, false);
          }
          return;
        }
        const tables::ItemTableRecord* used = itemRow(type);
        // AddItem and Drop do nothing here, since the gains come from the reply's item list below
        // and would otherwise be counted twice. They are still registered so that expressions
        // naming them can be evaluated.
        ExprEval::RegisterFunction("AddItem", [](const std::vector<double>&) { return 0.0; });
        ExprEval::RegisterFunction("Drop", [](const std::vector<double>&) { return 0.0; });
        // This effect really changes the bag: DeleteItem(304,2) takes 5 keys down to 3. A missing
        // argument counts as 0.
        ExprEval::RegisterFunction("DeleteItem", [](const std::vector<double>& args) {
          const int id = args.size() > 0 ? static_cast<int>(args[0]) : 0;
          const int count = args.size() > 1 ? static_cast<int>(args[1]) : 0;
          changeItemCount(id, -count);
          return 0.0;
        });
        // A row has two effect slots, and empty ones are skipped. An id without a row runs no
        // effects.
        for (int e = 0; used && e < 2; ++e) {
          if (used->ActionExp[e].empty()) continue;
          try {
            ExprEval eval;
            eval.Evaluate(used->ActionExp[e]);
          } catch (const std::exception& error) {
            // A broken expression is only logged: the server has already accepted the use, so the
            // piece and the gains below must still be booked.
            engine::logMessage("item %d: use effect not evaluated: %s", type, error.what());
          }
        }
        // The used piece itself is taken here, not by the effects. The bag is updated even without
        // a pop-up; only the label needs one.
        const int64_t left = addToBag(type, -1);
        if (layer) {
          layer->m_nHeld = left;
          layer->showCount();
        }
        for (int i = 0; i < reply.items_size(); ++i) {
          // The reply's count is unsigned 32-bit and is clamped before it is used as an int.
          const int count = clampedCount(reply.items(i).count());
          // Banners start half a second apart: the first at once, the third after 1 second.
          banner(reply.items(i).objectid(), count, 0.5f * static_cast<float>(i), 0);
          changeItemCount(reply.items(i).objectid(), count);
        }
        // Without gains there is no banner, so a hint confirms the use. Items of the named group
        // add their name, as in "used: item310".
        if (reply.items_size() == 0) {
          const bool named = used && used->MaterialGroup == kNamedUseGroup;
          HintBox::show(named ? dictionaryText(kUsedNamedText) + used->Name : dictionaryText(kUsedText),
                        HintBox::kTextGreen, false, false);
        }
        handleDataUpdated();
      },
      [] { return false; });
}
