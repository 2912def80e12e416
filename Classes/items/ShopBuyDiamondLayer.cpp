/*
 * Builds the diamond shop screen, with a charge list and a VIP page behind two tabs, and carries a
 * purchase from the tap to the refreshed player data. init loads the layout, which the other
 * methods search for their controls by name, and then fills the product buttons and the VIP bar
 * from the tables and the player's record. A tap asks the server for an order; acceptance puts a
 * serial handler on the server proxy, and the serial pushed later starts the platform payment. A
 * completion message then fetches the player and the mail again. These late callbacks hold no
 * pointer to the layer, so they still work after the screen has closed.
 */
#include "ShopBuyDiamondLayer.h"

#include <memory>
#include <string>
#include <vector>

#include "AndroidInterface.h"
#include "AreaLinks.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GameShopLayer.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "Layout.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ObjectRules.h"
#include "ShopTables.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "TopUpRules.h"
#include "VipContentLayer.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "render/RenderTexture.h"
#include "sprite/ProgressTimer.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kScreenId = 1054;
constexpr int kHiddenChannelsConfig = 3217;
constexpr int kBonusIconConfig = 1043;
constexpr int kTopVipConfig = 3204;
constexpr int kTopVipFiguresConfig = 3205;
constexpr int kBadgeLeadText = 3034;
constexpr int kBadgeCloseText = 3038;
constexpr int kProductNameText = 3039;
constexpr int kPriceText = 6156;
constexpr int kCompletedText = 6152;
constexpr int kNextLevelText = 2248;
constexpr int kTopUpGuide = 1004;
constexpr int kPulseTag = 100;  // the product button's child that pulses while its first charge is open
constexpr int kLayoutZ = 10;
// The shops' menu bar, over the layout.
constexpr int kMenuZ = 20;
// The tab menu of the open page gets the front value and the other the back value, so the open tab
// is drawn over its neighbour.
constexpr int kPageZFront = 11;
constexpr int kPageZBack = 9;
// Lower numbers receive touches first, so the first-charge panel's menu and the completion dialog
// come ahead of the tab menus at -130.
constexpr int kPanelPriority = -1000;
// The page tabs' menus go ahead of the menus of a screen whose scene the
// layer is added to (-128, and -129 for a side menu panel): the hub's
// first-charge button lies under the charge tab.
constexpr int kTabMenuPriority = -130;
constexpr int kInfoDialog = 2;
// The tab images' cap rectangle and height.
const engine::Rect kTabCaps(20, 20, 65, 65);
constexpr float kTabHeight = 105;
constexpr const char* kPlatform = "android";
constexpr const char* kChannel = "sv";
const engine::Color3B kBadgeColour(255, 65, 54);
const engine::Color3B kPriceColour(127, 219, 255);
const engine::Color3B kStroke(0, 0, 0);

// The text is parsed again on each call, and text that does not start with a number gives 0, as
// atoi does.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

engine::LabelTTF* label(const std::string& text, float size) {
  return engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
}

void removeBlocker() { BlockingLayerHelper().removeTemporaryBlockingLayer(); }

// The area inside the cap rectangle stretches to the wanted size while the corners keep theirs.
// Returns null when the picture can't be loaded.
engine::Scale9Sprite* tabImage(const char* file, const engine::Size& size) {
  engine::Scale9Sprite* image = engine::Scale9Sprite::create(kTabCaps, file);
  if (image) image->setPreferredSize(size);
  return image;
}

// Two separate images are made from the one file because a node can have a single parent, and the
// menu item holds its normal and selected images as two children.
void setTabImages(engine::MenuItemSprite* tab, const char* file, const engine::Size& size) {
  if (!tab) return;
  tab->setNormalImage(tabImage(file, size));
  tab->setSelectedImage(tabImage(file, size));
}

// The two tabs side by side along the top of "bg1", the pair centred on it:
// each tab is half of it and half a margin wide, so the pair stands half a
// margin beyond it on each side, clear of the menu bar. The layout placed
// them by their pictures' size, which the tab images replace.
void placeTabs(ConfigurableNode* layout, engine::Node* charge, engine::Node* vip) {
  engine::Node* bg1 = layout->findControl("bg1");
  // The conversions below go through the parents, so if a control is missing or detached the tabs
  // stay where the layout put them.
  if (!bg1 || !bg1->getParent() || !charge || !charge->getParent() || !vip || !vip->getParent()) return;
  const engine::Rect frame = bg1->boundingBox();
  // The corner is kept in world coordinates because the tabs may hang under different parents than
  // "bg1". With a "bg1" 800 wide and a margin of 20, it starts 10 left of the frame; two tabs of
  // 410 then end 10 right of it.
  engine::Point corner =
      bg1->getParent()->convertToWorldSpace(engine::Point(frame.getMinX() - kGlobalMargin.x * 0.5f, frame.getMaxY()));
  for (engine::Node* tab : {charge, vip}) {
    // With the anchor at the top left, the position set next is the tab's own top left corner.
    tab->setAnchorPoint(engine::Point(0, 1));
    tab->setPosition(tab->getParent()->convertToNodeSpace(corner));
    corner.x += tab->getContentSize().width * tab->getScaleX();
  }
}

// Takes over the picture of a temporary sprite, so the layout's sprite keeps its place, anchor and
// parent. If the file can't be loaded, the old picture stays.
void setSprite(ConfigurableNode* layout, const char* name, const char* file) {
  auto* sprite = layout->findControl<engine::Sprite>(name);
  engine::Sprite* from = engine::Sprite::create(file);
  if (sprite && from) sprite->setDisplayFrame(from->displayFrame());
}

// Gives null for an id without a row, which callers must test for.
const tables::DefrayalTableRecord* product(int id) { return findRow(Global::sharedGlobal()->m_pDefrayalTable, id); }

// The mailbox of the reply replaces the cached one's mails.
void applyMail(const DataContract::MailListMsg& reply) {
  // A failed reply leaves the cached mails as they were.
  if (reply.error() != DataContract::ERR_OK) return;
  Global* global = Global::sharedGlobal();
  if (!global) return;
  auto* mails = global->m_mailBox.mutable_mails();
  // Cleared before copying, since appending to the old list would show mails twice that are in
  // both.
  mails->Clear();
  for (const DataContract::Email& mail : reply.mails().mails()) *mails->Add() = mail;
  hubService().receiveNewMessage(1);
}

// The player as the server has it now, and the confirmation of the order.
void applyUserInfo(const DataContract::UserInfoMsg& reply, int first, int second) {
  if (reply.error() != DataContract::ERR_OK) return;
  // The new player data goes in before the status bar is told to refresh, so that a redraw can
  // pick up the new values.
  CGamePlay::getInstance()->initUseInfo(reply.info());
  hubService().refreshStatusBar();
  const std::string text = formatDictionaryText(kCompletedText, {first, second}, 256);
  Dialog* dialog = Dialog::createWithParams(kInfoDialog, text.c_str(), nullptr, nullptr, engine::Size(0, 0), nullptr,
                                            kPanelPriority);
  Global* global = Global::sharedGlobal();
  if (global) global->resetAllNetMask();
  if (MyServerProxy* server = Global::serverProxy()) server->RecieveMail(0, applyMail, [] { return false; });
  // Looked up when the reply arrives, as the player may have moved to another scene since placing
  // the order. Without a running scene the dialog is never attached.
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (dialog && running) running->addChild(dialog, Dialog::kZOrder);
}

void onOrderCompleted(const std::string& message) {
  // A message that doesn't parse is dropped. Its two numbers go into the confirmation text, while
  // the player's data is fetched from the server.
  const auto numbers = topup::parseCompletion(message);
  if (!numbers) return;
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  // Copied into plain values for the reply's closure, since `numbers` no longer exists when the
  // reply comes.
  const int first = numbers->first;
  const int second = numbers->second;
  server->GetUserInfo(
      0, [first, second](const DataContract::UserInfoMsg& reply) { applyUserInfo(reply, first, second); },
      [] { return false; });
}

// The serial handler of one order: it pays for `productId` once, for the
// first serial pushed after the order was accepted, and ignores every
// later one. A serial unfit for the channel is dropped (the order stays
// open for the server's next push).
std::function<void(const std::string&)> serialHandler(int productId) {
  // The flag is shared because std::function copies its closure: a bool held by value would be
  // separate in each copy, and closing one copy would leave the others open.
  auto open = std::make_shared<bool>(true);
  return [productId, open](const std::string& serial) {
    if (!*open || !topup::validSerial(serial)) return;
    *open = false;
    // The order is already closed at this point, so a product without a row pays nothing and a
    // later serial does not try again.
    const tables::DefrayalTableRecord* row = product(productId);
    if (!row) return;
    // The amount to pay comes from the same SrcMoney column as the price on the button, so a
    // change to the table moves both.
    AndroidInterface::getInstane()->SorviPay(serial, dictionaryText(kProductNameText),
                                             topup::paymentAmount(row->SrcMoney));
  };
}

}  // namespace

// Uses nothing of a layer, so it can be called with just a proxy. Assigning replaces the earlier
// handler, so opening the shop repeatedly still leaves one.
void ShopBuyDiamondLayer::installOrderCompletedHandler(MyServerProxy& proxy) {
  proxy.m_OrderCompleted = onOrderCompleted;
}

ShopBuyDiamondLayer* ShopBuyDiamondLayer::create() { return engine::createAutoreleased<ShopBuyDiamondLayer>(); }

engine::Scene* ShopBuyDiamondLayer::scene(int page) {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  if (ShopBuyDiamondLayer* layer = create()) {
    // create() has already run init by now, so the wanted page is only stored here and onEnter
    // applies it. If the layer can't be created, the scene is still returned, without the shop.
    layer->m_nRequestedPage = page;
    scene->addChild(layer, 0, kSceneTag);
  }
  NoticeLayer::AddTo(scene);
  return scene;
}

// Fails without the base layer or the layout; other controls and child layers are optional and
// skipped when missing.
bool ShopBuyDiamondLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  if (ConfigurableNode* background = createDecoBg(1, win)) addChild(background);
  if (ShopSubMenuLayer* menu = ShopSubMenuLayer::create()) addChild(menu, kMenuZ);
  if (engine::Node* bar =
          navigator().open(ScreenId::StatusBar, ScreenArgs{}.withStatusItem(StatusItem::Level, false))) {
    // Layers ignore their anchor when positioned unless told otherwise; without this call the top
    // left anchor set next would not count and the bar would be misplaced.
    bar->ignoreAnchorPointForPosition(false);
    bar->setAnchorPoint(engine::Point(0, 1));
    bar->setPosition(engine::Point(0, win.height));
    addChild(bar, 1);
  }
  m_pLayout = ConfigurableNode::create(win, kLayoutFile, nullptr);
  // The other methods use m_pLayout without testing it, which relies on init failing here.
  if (!m_pLayout) return false;
  addChild(m_pLayout, kLayoutZ);
  m_pScroll = m_pLayout->findControl<engine::ScrollView>("chargeObj");
  if (m_pScroll) {
    m_pScroll->setDelegate(this);
    // The product menu is laid out beside the list and scrolls inside it.
    if (engine::Node* menu = m_pLayout->findControl("chargeMenu")) {
      // Leaving the old parent drops that parent's reference, which could destroy the menu before
      // the container takes it, so a reference is held during the move. Passing false keeps the
      // menu's actions and callbacks.
      menu->retain();
      menu->removeFromParentAndCleanup(false);
      m_pScroll->getContainer()->addChild(menu);
      menu->release();
    }
    // The content size must be set before sel_Button runs, because the list's starting offset is
    // worked out from it.
    if (engine::Node* holder = m_pLayout->findControl("ContiainerSize"))
      m_pScroll->setContentSize(holder->getContentSize());
  }

  engine::Node* bg1 = m_pLayout->findControl("bg1");
  // Half of "bg1" plus half a margin: 800 wide with a margin of 20 gives 400 + 10 = 410.
  // setTablePage repeats this formula, and the two must agree or the tabs would change size on
  // switching.
  const engine::Size tab(kGlobalMargin.x * 0.5f + (bg1 ? bg1->getContentSize().width * 0.5f : 0), kTabHeight);
  auto* charge = m_pLayout->findControl<engine::MenuItemSprite>("chargebutton");
  auto* vip = m_pLayout->findControl<engine::MenuItemSprite>("vipbutton");
  setTabImages(charge, "gameShop_layer/enableCharge.png", tab);
  setTabImages(vip, "gameShop_layer/disable.png", tab);
  placeTabs(m_pLayout, charge, vip);
  if (charge) {
    // The tabs switch pages through the first tip callback. The ordinary activation callback is
    // cleared, so activating the item does nothing more.
    charge->setTipCallbacks([this](engine::MenuItem* item) { onBtnCharge(item); }, nullptr, nullptr);
    charge->setCallback(nullptr);
  }
  if (vip) {
    vip->setTipCallbacks([this](engine::MenuItem* item) { onBtnVip(item); }, nullptr, nullptr);
    vip->setCallback(nullptr);
  }
  // Centres each tab's caption picture on its tab. This has to follow placeTabs, as it reads the
  // tabs' final boxes, and it goes through world coordinates because caption and tab may have
  // different parents.
  const std::pair<const char*, engine::Node*> marks[] = {{"chargeSp", charge}, {"vipSp", vip}};
  for (const auto& [name, button] : marks) {
    engine::Node* mark = m_pLayout->findControl(name);
    if (!mark || !button || !button->getParent() || !mark->getParent()) continue;
    const engine::Rect box = button->boundingBox();
    engine::Point centre(box.getMidX(), box.getMidY());
    centre = mark->getParent()->convertToNodeSpace(button->getParent()->convertToWorldSpace(centre));
    mark->setAnchorPoint(engine::Point(0.5f, 0.5f));
    mark->setPosition(centre);
  }

  // The VIP privilege pages sit on "bg2"; they are hidden on the charge page.
  m_pVipPage = VipContentLayer::create();
  // An empty node stands in when the page can't be created, so the calls below need no test.
  if (!m_pVipPage) m_pVipPage = engine::Node::create();
  if (engine::Node* bg2 = m_pLayout->findControl("bg2")) {
    const engine::Rect box = bg2->boundingBox();
    m_pVipPage->setAnchorPoint(engine::Point(0, 0));
    m_pVipPage->setPosition(engine::Point(box.getMinX(), box.getMinY() + 5));
  }
  m_pVipPage->setVisible(false);
  // It shares the layout's z value but is added later, so it is drawn over the layout.
  addChild(m_pVipPage, kLayoutZ);

  refreshVip();
  sel_Button();

  if (auto* cancel = m_pLayout->findControl<engine::MenuItem>("cancel"))
    cancel->setCallback([this](engine::Object* sender) { onBtnBuyCancel(sender); });
  if (auto* go = m_pLayout->findControl<engine::MenuItem>("continue"))
    go->setCallback([this](engine::Object* sender) { onBtnBuyContinue(sender); });
  if (auto* close = m_pLayout->findControl<engine::MenuItem>("close"))
    close->setCallback([this](engine::Object* sender) { onBtnCloseFristChargeGuide(sender); });
  if (auto* menu = m_pLayout->findControl<engine::Menu>("fristMenu")) menu->setHandlerPriority(kPanelPriority);
  for (const char* name : {"menucharge", "menuvip"})
    if (auto* menu = m_pLayout->findControl<engine::Menu>(name)) menu->setHandlerPriority(kTabMenuPriority);

  if (MyServerProxy* server = Global::serverProxy()) installOrderCompletedHandler(*server);
  if (GuideService* guide = areaLinks().guide()) guide->SetGuideFinish(kTopUpGuide);
  return true;
}

// Setting the tag here replaces the one the layer was added with. onEnter also runs on coming back
// to the scene, and then the page returns to the requested one.
void ShopBuyDiamondLayer::onEnter() {
  engine::Layer::onEnter();
  setTag(kTag);
  if (m_nRequestedPage != m_nCurPage) setTablePage(m_nRequestedPage);
}

// Dresses the product buttons with amount, badge and price. It adds children without removing
// earlier ones, so a second run on the same layout would stack a second set.
void ShopBuyDiamondLayer::sel_Button() {
  const bool hideLast = topup::hidesLastProducts(GameTables::current().configText(kHiddenChannelsConfig));
  if (m_pScroll) {
    // With the last products hidden the list stays fixed. Otherwise it jumps to its top: a
    // container's origin is at the bottom, so 500 of content in a view 300 high needs an offset of
    // 300 - 500 = -200.
    if (hideLast)
      m_pScroll->setTouchEnabled(false);
    else
      m_pScroll->setContentOffset(engine::Point(0, m_pScroll->minContainerOffset().y), false);
  }
  auto* menu = m_pLayout->findControl<engine::Menu>("chargeMenu");
  if (!menu) return;
  const uint32_t used = CGamePlay::getInstance()->m_userInfo.heroinfo().purchaseperpackage();
  const std::string bonusIcon = GameTables::current().configText(kBonusIconConfig);
  std::vector<engine::MenuItemImage*> items;
  for (engine::Node* child : menu->getChildren())
    if (auto* item = dynamic_cast<engine::MenuItemImage*>(child)) items.push_back(item);
  const int childCount = static_cast<int>(menu->getChildrenCount());
  int number = 0;
  for (engine::MenuItemImage* item : items) {
    ++number;
    item->setCallback([this](engine::Object* sender) { onBtnBuyDiamond(sender); });
    // Picks out the last two products: with 8 children, all of them image items, the test holds
    // for numbers 7 and 8. childCount includes other kinds of children while number doesn't, so
    // the menu should hold image items alone.
    if (number >= childCount - 1) item->setVisible(!hideLast);
    // The button's tag is the product id, the same tag onBtnBuyDiamond reads. Without a row the
    // button keeps its callback but gets no icon or labels.
    const tables::DefrayalTableRecord* row = product(item->getTag());
    if (!row) continue;
    const engine::Size size = item->getContentSize();
    if (engine::Sprite* icon = engine::Sprite::create("GameMainLayer/DiamondRedIcon.png")) {
      icon->setScale(0.6f);
      icon->setPosition(engine::Point(140, size.height - 38));
      item->addChild(icon);
      if (engine::LabelTTF* amount = label(std::to_string(row->DestMoney), 20)) {
        amount->enableStroke(kStroke, 4);
        amount->setAnchorPoint(engine::Point(0, 0.5f));
        amount->setPosition(engine::Point(icon->boundingBox().getMaxX(), icon->getPositionY()));
        item->addChild(amount);
      }
    }
    const topup::BadgeLook badge = topup::badgeFor(*row, used);
    if (badge.badge == topup::Badge::kFirstCharge) {
      // The pulse shrinks to 0.9 and grows back in 0.4 seconds, then rests for 5, so it repeats
      // every 5.4 seconds.
      if (engine::Node* pulse = item->getChildByTag(kPulseTag)) {
        pulse->setVisible(true);
        pulse->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.2f, 1.0f),
                                     engine::DelayTime::create(5.0f), nullptr)));
      }
    }
    if (badge.badge != topup::Badge::kNone) {
      const float y = size.height - 85;
      engine::LabelTTF* lead = label(dictionaryText(kBadgeLeadText), 20);
      engine::LabelTTF* close = label(dictionaryText(kBadgeCloseText), 20);
      engine::LabelTTF* amount = label(std::to_string(badge.amount), 20);
      engine::Sprite* icon = bonusIcon.empty() ? nullptr : engine::Sprite::create(bonusIcon.c_str());
      for (engine::LabelTTF* text : {lead, close, amount})
        if (text) text->enableStroke(kStroke, 3);
      if (lead) {
        lead->setColor(kBadgeColour);
        lead->setAnchorPoint(engine::Point(0, 0.5f));
        lead->setPosition(engine::Point(120, y));
        item->addChild(lead);
      }
      // x is the running left edge of the badge, and a missing piece takes no room. A lead text 50
      // wide ends at 170, so the icon starts at 165; an icon 40 wide, scaled to 24, puts the
      // amount at 189.
      float x = lead ? lead->boundingBox().getMaxX() - 5 : 120;
      if (icon) {
        icon->setScale(0.6f);
        icon->setAnchorPoint(engine::Point(0, 0.5f));
        icon->setPosition(engine::Point(x, y));
        item->addChild(icon);
        x = icon->boundingBox().getMaxX();
      }
      if (amount) {
        amount->setAnchorPoint(engine::Point(0, 0.5f));
        amount->setPosition(engine::Point(x, y));
        item->addChild(amount);
      }
      if (close) {
        close->setColor(kBadgeColour);
        // Placed from the button's right edge, independent of how long the pieces on the left are.
        close->setAnchorPoint(engine::Point(1, 0.5f));
        close->setPosition(engine::Point(size.width + 3, y));
        item->addChild(close);
      }
    }
    if (engine::LabelTTF* price = label(topup::shownPrice(dictionaryText(kPriceText), row->SrcMoney), 20)) {
      price->setColor(kPriceColour);
      price->setAnchorPoint(engine::Point(1, 1));
      price->setPosition(engine::Point(size.width + 10, size.height * 0.5f + 36));
      item->addChild(price);
    }
  }
}

// The bar is built on the first call and kept in m_pProgress; later calls just update the level,
// figures and fill from the current player data.
void ShopBuyDiamondLayer::refreshVip() {
  engine::Node* back = m_pLayout->findControl("progressback");
  if (!m_pProgress && back) {
    const engine::Size size = back->getContentSize();
    auto* normal = engine::Scale9Sprite::create("gameShop_layer/progressbar_back.png");
    auto* selected = engine::Scale9Sprite::create("gameShop_layer/progressbar_back.png");
    if (normal && selected) {
      normal->setPreferredSize(size);
      selected->setPreferredSize(size);
      // The bar's background is a menu item so that it takes touches: the first tip callback shows
      // how much is missing and the third closes that hint.
      auto* item = engine::MenuItemSprite::create(normal, selected);
      item->setCallback([this](engine::Object* sender) { onBtnProgress(sender); });
      item->setTipCallbacks([this](engine::MenuItem* i) { OnBtnEnabledTips(i); }, nullptr,
                            [this](engine::MenuItem* i) { OnBtnCloseTips(i); });
      item->setAnchorPoint(engine::Point(0, 0));
      item->setPosition(engine::Point(0, 0));
      engine::Menu* menu = engine::Menu::create(item, nullptr);
      menu->setPosition(engine::Point(0, 0));
      back->addChild(menu);
    }
    auto* front = engine::Scale9Sprite::create("gameShop_layer/progressbar_front.png");
    engine::RenderTexture* texture = nullptr;
    if (front) {
      front->setPreferredSize(size);
      front->setAnchorPoint(engine::Point(0, 0));
      front->setPosition(engine::Point(0, 0));
      // A progress timer needs one sprite with one texture, while a Scale9Sprite is made of
      // several pieces, so the front is first drawn into a texture at its final size.
      texture = getRenderTexture(front, static_cast<int>(size.width), static_cast<int>(size.height));
    }
    engine::Sprite* bar = texture ? texture->getSprite() : nullptr;
    m_pProgress = bar ? engine::ProgressTimer::create(engine::Sprite::createWithTexture(bar->getTexture())) : nullptr;
    if (m_pProgress) {
      m_pProgress->setType(engine::kProgressTimerTypeBar);
      // A midpoint at the left edge and a change rate along x alone make the bar fill from left to
      // right at full height.
      m_pProgress->setMidpoint(engine::Point(0, 0.5f));
      m_pProgress->setBarChangeRate(engine::Point(1, 0));
      m_pProgress->setAnchorPoint(engine::Point(0, 0));
      m_pProgress->setPosition(engine::Point(0, 0));
      back->addChild(m_pProgress, 1);
    }
  }
  const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
  const int level = static_cast<int>(hero.vip());
  const uint32_t bought = hero.diamondpurchase();
  const int top = configInt(kTopVipConfig);
  // At the top level no next row is looked up, and the threshold passed on is 0, as it is when the
  // next level has no row.
  const tables::VipTableRecord* next = level == top ? nullptr : findRow(GameTables::current().vip, level + 1);
  const topup::VipProgress progress = topup::vipProgress(level, bought, top, next ? next->MinDiamond : 0);
  auto* tip = m_pLayout->findControl<engine::LabelTTF>("vipTipLabel");
  if (tip) tip->setString(("VIP " + std::to_string(level)).c_str());
  auto* figures = m_pLayout->findControl<engine::LabelTTF>("progressLabel");
  if (figures) {
    // Below the top level this reads as bought over needed: 350 bought with 500 needed shows
    // "350/500". The top level shows a configured text instead.
    const std::string text = progress.top ? GameTables::current().configText(kTopVipFiguresConfig)
                                          : std::to_string(bought) + "/" + std::to_string(next ? next->MinDiamond : 0);
    figures->setString(text.c_str());
  }
  // The layout put the bar beside the level's label while it was empty.
  if (tip && back)
    Layout(back, kAnchorLeft, tip, kAnchorRight, m_pLayout->getOriginOffsetByName("progressback"), false);
  // The order matters: the bar has just been moved beside the level label, whose width depends on
  // its new text. The figures are centred on the bar after that, and the icon then follows the
  // figures.
  if (figures && back) Layout(figures, kAnchorCenter, back, kAnchorCenter, engine::Point(0, 0), false);
  if (m_pProgress) m_pProgress->setPercentage(progress.percent);
  if (engine::Node* icon = m_pLayout->findControl("DiamondRedIcon"); icon && figures) {
    // The anchor moves to the left edge so that the icon starts 5 to the right of the figures,
    // however long they are; its vertical anchor is kept.
    icon->setAnchorPoint(engine::Point(0, icon->getAnchorPoint().y));
    icon->setPositionX(figures->boundingBox().getMaxX() + 5);
  }
}

// Does nothing when the page is already open. A value other than the two pages changes nothing on
// view but is still stored as the current page.
void ShopBuyDiamondLayer::setTablePage(int page) {
  if (page == m_nCurPage) return;
  engine::Node* bg1 = m_pLayout->findControl("bg1");
  const engine::Size tab(kGlobalMargin.x * 0.5f + (bg1 ? bg1->getContentSize().width * 0.5f : 0), kTabHeight);
  auto* charge = m_pLayout->findControl<engine::MenuItemSprite>("chargebutton");
  auto* vip = m_pLayout->findControl<engine::MenuItemSprite>("vipbutton");
  engine::Node* chargeMenu = m_pLayout->findControl("menucharge");
  engine::Node* vipMenu = m_pLayout->findControl("menuvip");
  const bool charging = page == TablePageStats::kCharge;
  if (page == TablePageStats::kCharge || page == TablePageStats::kVip) {
    if (m_pScroll) m_pScroll->setVisible(charging);
    setTabImages(charge, charging ? "gameShop_layer/enableCharge.png" : "gameShop_layer/disable.png", tab);
    setTabImages(vip, charging ? "gameShop_layer/disable.png" : "gameShop_layer/enableVIP.png", tab);
    // The new images have the size init used, so the tabs land in the same places and the captions
    // centred there need no moving.
    placeTabs(m_pLayout, charge, vip);
    setSprite(m_pLayout, "chargeSp", charging ? "gameShop_layer/charge_front.png" : "gameShop_layer/charge_back.png");
    setSprite(m_pLayout, "vipSp", charging ? "gameShop_layer/vip_back.png" : "gameShop_layer/vip_front.png");
    if (chargeMenu && chargeMenu->getParent())
      chargeMenu->getParent()->reorderChild(chargeMenu, charging ? kPageZFront : kPageZBack);
    if (vipMenu && vipMenu->getParent())
      vipMenu->getParent()->reorderChild(vipMenu, charging ? kPageZBack : kPageZFront);
    if (m_pVipPage) m_pVipPage->setVisible(!charging);
  }
  m_nCurPage = page;
}

void ShopBuyDiamondLayer::onBtnCharge(engine::Object*) { setTablePage(TablePageStats::kCharge); }

void ShopBuyDiamondLayer::onBtnVip(engine::Object*) { setTablePage(TablePageStats::kVip); }

void ShopBuyDiamondLayer::onBtnBuyDiamond(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  // Products can be bought only while the charge list is on view; taps that come in on the VIP
  // page are ignored.
  if (!item || !m_pScroll || !m_pScroll->isVisible()) return;
  doBuyDiamond(item->getTag(), true);
}

void ShopBuyDiamondLayer::doBuyDiamond(int productId, bool) {
  // Remembered before anything can fail, so that onBtnBuyContinue can order the same product
  // again. The bool parameter has no name and no effect here.
  m_nLastProduct = productId;
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  // The closure takes the product id by value and not the layer: the reply may come after the
  // screen has closed, and m_nLastProduct may have changed by then.
  server->GetOrderSerial2(
      kPlatform, kChannel, AndroidInterface::getInstane()->getsorviUid(),
      [productId](const DataContract::ErrorCodes& code) {
        if (code != DataContract::ERR_OK) {
          removeBlocker();
          HintBox::show(errorString(code, true), false, false);
          return;
        }
        // The serial handler is installed only once the order is accepted, so a refused order
        // can't lead to a payment through it. The proxy has one such slot, and a newly accepted
        // order replaces the handler of the one before.
        if (MyServerProxy* proxy = Global::serverProxy()) proxy->m_SendOrderSerial = serialHandler(productId);
      },
      [] { return false; });
}

void ShopBuyDiamondLayer::OnBtnEnabledTips(engine::Object*) {
  const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
  const int level = static_cast<int>(hero.vip());
  // At the top level there is no next level to describe, so no hint is shown.
  if (level == configInt(kTopVipConfig)) return;
  const tables::VipTableRecord* next = findRow(GameTables::current().vip, level + 1);
  // Widened to a signed 64-bit type before subtracting: 500 needed and 350 bought leave 150, while
  // 600 bought gives -100 instead of wrapping round to 4294967196 in unsigned arithmetic.
  const long long missing = static_cast<long long>(next ? next->MinDiamond : 0) - hero.diamondpurchase();
  HintBox::show(formatDictionaryText(kNextLevelText, {level + 1, missing}, 128), HintBox::kTextGreen, true, false);
}

// The counterpart of OnBtnEnabledTips. It also runs after a press at the top level, where that
// press opened no hint.
void ShopBuyDiamondLayer::OnBtnCloseTips(engine::Object*) { HintBox::closeHolding(); }

// The common ending of the panel's three buttons. The temporary blocking layer is removed even
// when the layout has no panel.
void ShopBuyDiamondLayer::hideFirstChargePanel() {
  if (engine::Node* panel = m_pLayout->findControl("fristNode")) panel->setVisible(false);
  removeBlocker();
}

void ShopBuyDiamondLayer::onBtnBuyCancel(engine::Object*) { hideFirstChargePanel(); }

void ShopBuyDiamondLayer::onBtnBuyContinue(engine::Object*) {
  // The panel and its blocking layer go before the order is requested, and the product is the one
  // doBuyDiamond last stored.
  hideFirstChargePanel();
  doBuyDiamond(m_nLastProduct, false);
}

void ShopBuyDiamondLayer::onBtnCloseFristChargeGuide(engine::Object*) { hideFirstChargePanel(); }
