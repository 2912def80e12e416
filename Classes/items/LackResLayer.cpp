/*
 * Tells the player that a resource is short and offers ways to get it. LackResLayer is a popup
 * with one action per kind: show stores the kind and options, the first onEnter builds the panel,
 * and onBtnGo either changes scene or sends a purchase. LackResDialog is driven by a table row and
 * lists the sources of an item, each with an optional jump button. Server replies arrive later, so
 * those that update the popup reach it through a NodeHandle and do nothing to it once it is gone.
 * Successful replies also update the local balances and counts and refresh the status bar.
 */
#include "LackResLayer.h"

#include <string>

#include "AreaLinks.h"
#include "BagRules.h"
#include "BlockingLayer.h"
#include "CExchange.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "ItemTaps.h"
#include "LackResRules.h"
#include "Layout.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "actions/ActionIntervals.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

using lackres::LackType;

const engine::Color3B kBackdropTint(170, 170, 170);
const engine::Color3B kTitleColour(255, 48, 48);
constexpr float kBackdropFade = 0.1f;
constexpr float kBodyWidth = 380;
constexpr float kPictureLift = 50;
constexpr float kBodyDrop = 70;
constexpr float kRestoreBodyDrop = 40;
constexpr float kActionDrop = 150;
const engine::Point kCloseFromPicture(440, 268);
// Texts.
constexpr int kApPictureText = 3503;
constexpr int kPotionCountText = 3504;
constexpr int kPvPBodyText = 5318;
constexpr int kRestoreBodyText = 11040;
constexpr int kStageBodyText = 2245;
constexpr int kBoughtText = 3017;
constexpr int kStageRunsUsedText = 7200;
constexpr int kNoPotionText = 5066;
constexpr int kMinLevelText = 3502;
// Configuration.
constexpr int kApPricesConfig = 2040;
constexpr int kPvPPricesConfig = 6112;
constexpr int kPvPAmountConfig = 6111;
constexpr int kPotionConfig = 3411;
// The price queries' placeholders: action points, arena challenges.
constexpr int kApQuery = 1;
constexpr int kPvPQuery = 2;
// The bag kinds the potion count is read from.
constexpr unsigned kPotionBagMask = 493;
// Redirect ids of purchases used up today, and of bound diamonds.
constexpr int kApUsedUp = 100001;
constexpr int kPvPUsedUp = 100004;
constexpr int kBoundDiamonds = 11;
constexpr int kArenaChallengeCue = 537;
constexpr int kHintColour = 1;
constexpr float kGainDelay = 0.5f;
const engine::Point kNoPotionHintLift(0, 100);
// Indexed by the row's Quality, 0 to 4. The dialog checks that range before indexing and uses
// kOtherQualityColour for the rest.
const engine::Color3B kQualityColours[] = {
    {100, 239, 104}, {100, 253, 254}, {233, 106, 248}, {251, 212, 100}, {246, 104, 109}};
const engine::Color3B kOtherQualityColour(191, 192, 194);
const engine::Color3B kSourceFill(249, 187, 146);
const engine::Color3B kSourceStroke(49, 24, 12);
constexpr float kSourceWidth = 300;
const engine::Size kSourceFrame(330, 45);
constexpr float kSourceGap = 30;
constexpr float kHiddenFrameLift = 50;

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// An id of 0 or less stands for no text, so a kind without a title or body gets an empty label
// instead of a dictionary lookup.
std::string text(int id) { return id > 0 ? formatDictionaryText(id, {}) : std::string(); }

const engine::FontDefinition& bodyFont() {
  // Built by the lambda on the first call and shared afterwards, which is why a const reference
  // can be returned.
  static const engine::FontDefinition font = [] {
    engine::FontDefinition f;
    f.m_fontName = getDefaultFont();
    f.m_fontSize = 26;
    f.m_stroke.m_strokeEnabled = true;
    f.m_stroke.m_strokeColor = engine::Color3B(0, 0, 0);
    f.m_stroke.m_strokeSize = 2;
    return f;
  }();
  return font;
}

engine::LabelTTF* label(const std::string& s, int size) {
  return engine::LabelTTF::create(s.c_str(), getDefaultFont(), static_cast<float>(size));
}

void hint(const std::string& message, bool force) { HintBox::show(message, false, force); }

int configInt(int id) { return FromString<int>(GameTables::current().configText(id)); }

}  // namespace

// -- LackResLayer

void LackResLayer::show(int kind, bool withTitle, const engine::Point& offset, int diamondCost) {
  // The popup replaces one already shown, so the running scene holds one at a time under kTag.
  // Without a running scene nothing is shown, and callers learn that only by looking the tag up.
  engine::Scene* scene = runningScene();
  if (!scene) return;
  if (scene->getChildByTag(kTag)) scene->removeChildByTag(kTag);
  LackResLayer* layer = create();
  if (!layer) return;
  // These four have to be set before addChild. build reads them once, on the first onEnter, and a
  // later change would not move or rewrite what is already on the panel.
  layer->setType(kind);
  layer->setoffset(offset);
  layer->setbShowTitle(withTitle);
  layer->setDiamondCost(diamondCost);
  scene->addChild(layer, kZOrder, kTag);
}

// Tells whether some popup is on the running scene, not whether it is a particular one. Reply
// handlers need their NodeHandle for that.
bool LackResLayer::alive() {
  engine::Scene* scene = runningScene();
  return scene && scene->getChildByTag(kTag);
}

LackResLayer* LackResLayer::create() { return engine::createAutoreleased<LackResLayer>(); }

bool LackResLayer::init() { return engine::Layer::init(); }

// The panel is built here and not in init because the kind and options are set after create.
// onEnter can run again if the layer is put back on stage, and m_bBuilt stops a second panel from
// being added.
void LackResLayer::onEnter() {
  engine::Layer::onEnter();
  if (!m_bBuilt) build();
  setKeypadEnabled(true);
  // The blocker comes after this layer's menus have taken their place in
  // the touch order, which serves equal priorities first come first.
  if (engine::Scene* scene = runningScene(); scene && !scene->getTemporaryBlockingLayer()) {
    if (BlockingLayer* blocker = BlockingLayer::create(kTouchPriority, nullptr)) {
      scene->setTemporaryBlockingLayer(blocker);
      scene->addChild(blocker);
    }
  }
}

void LackResLayer::onExit() {
  setKeypadEnabled(false);
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  engine::Layer::onExit();
}

// The price of one more purchase of runs for the current stage, read from the stage row's price
// list by the number already bought. Without stage info that number counts as 0; without a stage
// row there is no price. build shows this value and buyStageRuns charges it, so both must keep
// using the same lookup.
std::optional<int> LackResLayer::stagePrice() {
  Global* global = Global::sharedGlobal();
  if (!global) return std::nullopt;
  const DataContract::StageInfo* stage = findStageInfo(global->m_nCurDungeonId, global->m_nCurStageId);
  const auto* row = findRow(GameTables::current().stages, global->m_nCurStageId);
  if (!row) return std::nullopt;
  return lackres::priceOf(row->MaxBuyPerDayPrice, stage ? static_cast<int>(stage->chargecount()) : 0);
}

void LackResLayer::build() {
  m_bBuilt = true;
  const engine::Size size = getContentSize();
  const engine::Point centre(size.width / 2, size.height / 2);
  if (engine::Scene* running = runningScene()) {
    if (engine::Sprite* backdrop = blur(running, 1)) {
      backdrop->setColor(kBackdropTint);
      backdrop->setPosition(centre);
      backdrop->setOpacity(0);
      // Starts at opacity 0 and fades in over 0.1 seconds. It sits at z-order -1, behind the
      // panel.
      backdrop->runAction(engine::FadeIn::create(kBackdropFade));
      addChild(backdrop, -1);
    }
  }
  const lackres::KindLook& look = lackres::kindLook(m_nType);
  // The kind's fixed text is the starting point. Stage runs and pet restoring replace it below
  // with numbers filled in, and the arena text is replaced when its price reply arrives.
  std::string body = text(look.body);
  switch (m_nType) {
    case lackres::kActionPoints:
      // Blocks the buy button until the price is known. Only a successful price reply clears the
      // flag, so until then a tap on the button does nothing.
      m_bBusy = true;
      askActionPointPrice();
      break;
    case lackres::kPvPCount: askPvPPrice(); break;
    case lackres::kStageCount: {
      Global* global = Global::sharedGlobal();
      const DataContract::StageInfo* stage =
          global ? findStageInfo(global->m_nCurDungeonId, global->m_nCurStageId) : nullptr;
      // Without a price list no price is known, and none is shown.
      if (std::optional<int> price = stagePrice())
        body = formatDictionaryText(kStageBodyText, {*price, stage ? static_cast<int>(stage->chargecount()) : 0});
      else
        body.clear();
      break;
    }
    case lackres::kRestorePet: body = formatDictionaryText(kRestoreBodyText, {m_nDiamondCost}); break;
    default: break;
  }

  // The centred panel carries everything but the backdrop, so the fly-out action at the end moves
  // it all as one.
  m_pPanel = engine::Node::create();
  m_pPanel->setContentSize(engine::Size(kPanelWidth, kPanelHeight));
  m_pPanel->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_pPanel->setPosition(centre);
  addChild(m_pPanel);

  m_pPicture = engine::Sprite::create(look.picture);
  // The title, body and buttons are all placed from the picture, so the build ends here without
  // it. The price and potion labels then never exist, which is one reason the reply handlers test
  // them for null.
  if (!m_pPicture) return;
  const engine::Point offset = m_offset + engine::Point(0, kPictureLift);
  // The last argument is true because the picture becomes a child of the panel it is laid out
  // against. Placements between siblings, as in the dialog's source list, pass false.
  Layout(m_pPicture, kAnchorCenter, m_pPanel, kAnchorCenter, offset, true);
  m_pPanel->addChild(m_pPicture, 0);
  const engine::Point pictureCentre = m_pPicture->getPosition();

  m_pTitle = label(text(look.title), 24);
  m_pTitle->setColor(kTitleColour);
  m_pTitle->setVisible(m_bShowTitle);
  m_pTitle->setPosition(pictureCentre);
  m_pPanel->addChild(m_pTitle, 1);

  m_pBody = engine::LabelTTF::createWithFontDefinition(body.c_str(), bodyFont());
  // The width is fixed at 380 and the height of 0 leaves it to the text, so long texts wrap
  // downwards.
  m_pBody->setDimensions(engine::Size(kBodyWidth, 0));
  m_pBody->setPosition(pictureCentre -
                       engine::Point(0, m_nType == lackres::kRestorePet ? kRestoreBodyDrop : kBodyDrop));
  m_pPanel->addChild(m_pBody, 1, kBodyTag);

  engine::Menu* menu = engine::Menu::create();
  menu->setTouchPriority(kTouchPriority);
  // With anchor and position at zero the menu shares the panel's coordinates. The button
  // positions, worked out from the picture as a child of the panel, can then be used unchanged.
  menu->setAnchorPoint(engine::Point(0, 0));
  menu->setPosition(engine::Point(0, 0));
  m_pPanel->addChild(menu, 2);
  auto* close = engine::MenuItemImage::create("ActivityScene/closeBtn2.png", "ActivityScene/closeBtn_sel2.png");
  bindItemTap(close, this, &LackResLayer::onBtnClose);
  close->setPosition(getAnchorPosition(m_pPicture, kAnchorBottomLeft, false) + kCloseFromPicture);
  menu->addChild(close);
  m_pAction = engine::MenuItemImage::create(look.button, look.buttonSelected);
  bindItemTap(m_pAction, this, &LackResLayer::onBtnGo);
  menu->addChild(m_pAction);

  if (m_nType != lackres::kActionPoints) {
    m_pAction->setPosition(pictureCentre - engine::Point(0, kActionDrop));
  } else {
    // Two buttons share the row for action points, so each is placed by its outer edge, 40 in from
    // the picture's side. Half the width is added because an item is positioned by its centre: a
    // button 120 wide has its centre 40 + 60 = 100 from the left edge. The potion button mirrors
    // this on the right.
    m_pAction->setPosition(getAnchorPosition(m_pPicture, kAnchorLeft, false) + engine::Point(40, -55) +
                           engine::Point(m_pAction->getContentSize().width / 2, 0));
    m_pPotion = engine::MenuItemImage::create("LackResLayer/use1.png", "LackResLayer/use2.png");
    bindItemTap(m_pPotion, this, &LackResLayer::onBtnUsePotion);
    m_pPotion->setPosition(getAnchorPosition(m_pPicture, kAnchorRight, false) + engine::Point(-40, -55) -
                           engine::Point(m_pPotion->getContentSize().width / 2, 0));
    menu->addChild(m_pPotion);
    m_pPotionLabel = label("", 26);
    m_pPotionLabel->setAnchorPoint(engine::Point(0.5f, 1));
    m_pPotionLabel->setPosition(getAnchorPosition(m_pPotion, kAnchorBottom, false) - engine::Point(0, 12));
    m_pPanel->addChild(m_pPotionLabel, 3);
    // The diamond and the price hang below the middle of the button as its children. The diamond's
    // left edge is 5 to the right of the middle and the price's right edge 5 to the left, so a
    // longer price grows away from the diamond.
    const engine::Point buttonBottom(m_pAction->getContentSize().width / 2, 0);
    if (engine::Sprite* diamond = engine::Sprite::create("GameMainLayer/DiamondIco.png")) {
      diamond->setScale(0.8f);
      diamond->setAnchorPoint(engine::Point(0, 1));
      diamond->setPosition(buttonBottom + engine::Point(5, -12));
      m_pAction->addChild(diamond);
    }
    m_pPrice = label("", 26);
    m_pPrice->setAnchorPoint(engine::Point(1, 1));
    m_pPrice->setPosition(buttonBottom + engine::Point(-5, -10));
    m_pAction->addChild(m_pPrice);
    engine::LabelTTF* note = label(text(kApPictureText), 20);
    note->setAnchorPoint(engine::Point(0.5f, 0));
    note->setPosition(engine::Point(m_pPicture->getContentSize().width / 2, 30));
    m_pPicture->addChild(note);
    // This kind shows the note, the price and the potion count in place of the body text.
    m_pBody->setVisible(false);
    readPotions();
  }
  runFlyOutAction(m_pPanel, 0, nullptr);
}

// Asks how many times action points were bought and turns that count into the next price. The
// request leaves before the labels are built, so the handler checks m_pPrice before writing to it.
void LackResLayer::askActionPointPrice() {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  engine::NodeHandle<LackResLayer> self(this);
  server->UpdateActionPointsInfo(
      kApQuery,
      [self](const DataContract::BuyAPMsg& reply) {
        if (reply.error() != DataContract::ERR_OK) {
          hint(errorString(reply.error(), true), false);
          return;
        }
        // The first test wants some popup on the running scene, the second wants the very one that
        // asked. A popup that was closed or replaced in the meantime must not be touched.
        if (!alive()) return;
        LackResLayer* layer = self.alive();
        if (!layer) return;
        const std::optional<int> price =
            lackres::priceOf(GameTables::current().configText(kApPricesConfig), static_cast<int>(reply.count()));
        // Cleared even when the price list gives no price: the label then stays empty, but the
        // button works.
        layer->m_bBusy = false;
        if (layer->m_pPrice) layer->m_pPrice->setString(price ? std::to_string(*price).c_str() : "");
      },
      [] { return false; });
}

// Works like the action point query, but the answer goes into the body text together with the
// number of challenges one purchase gives. With no price the body is emptied instead of showing a
// wrong number.
void LackResLayer::askPvPPrice() {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  engine::NodeHandle<LackResLayer> self(this);
  server->UpdateActionPointsInfo(
      kPvPQuery,
      [self](const DataContract::BuyAPMsg& reply) {
        if (reply.error() != DataContract::ERR_OK) {
          hint(errorString(reply.error(), true), false);
          return;
        }
        LackResLayer* layer = self.alive();
        if (!layer) return;
        layer->m_bBusy = false;
        const std::optional<int> price =
            lackres::priceOf(GameTables::current().configText(kPvPPricesConfig), static_cast<int>(reply.count()));
        if (!layer->m_pBody) return;
        layer->m_pBody->setString(
            price ? formatDictionaryText(kPvPBodyText, {*price, GameTables::current().configText(kPvPAmountConfig)})
                        .c_str()
                  : "");
      },
      [] { return false; });
}

void LackResLayer::readPotions() {
  Global* global = Global::sharedGlobal();
  if (!global) return;
  engine::NodeHandle<LackResLayer> self(this);
  // The message itself is not read. The reply only marks the moment at which getItemCount can be
  // asked for the potion named by kPotionConfig.
  global->GetCachedBagInfo(kPotionBagMask, [self](const DataContract::BagMsg&) {
    LackResLayer* layer = self.alive();
    if (!layer) return;
    layer->m_nPotionCount = getItemCount(configInt(kPotionConfig));
    if (layer->m_pPotionLabel)
      layer->m_pPotionLabel->setString(formatDictionaryText(kPotionCountText, {layer->m_nPotionCount}).c_str());
  });
}

// The action depends on the kind. Recharge, market, pets and bag replace the whole scene, and the
// popup goes with it. Action points and arena challenges close the popup first and then buy. Stage
// runs keep it open until the purchase succeeds, so a refused purchase leaves it on screen.
void LackResLayer::onBtnGo(engine::Object*) {
  Navigator& nav = navigator();
  switch (m_nType) {
    case lackres::kRecharge:
    case lackres::kRechargeForPurchase: nav.replaceScene(ScreenId::ShopBuyDiamond, ScreenArgs{0}); break;
    case lackres::kGoldMarket:
      if (engine::Scene* market = nav.scene(ScreenId::Exchange)) {
        engine::Director::sharedDirector()->replaceScene(market);
        // OnBuyShow is given the market scene after it was handed to the director, so the buy view
        // opens on that scene. If the navigator returns no scene, the tap has no effect.
        nav.record("CExchange::OnBuyShow");
        CExchange::GetSingletonPtr()->OnBuyShow(market);
      }
      break;
    case lackres::kActionPoints:
      if (m_bBusy) return;
      // The popup may be destroyed by this call, so what follows must not use its members.
      // buyActionPoints keeps to that: it reads no field, and its reply handler captures nothing.
      removeFromParent();
      buyActionPoints();
      break;
    case lackres::kGoPets: nav.replaceScene(ScreenId::PetList, ScreenArgs{0}); break;
    case lackres::kGoBag: nav.replaceScene(ScreenId::Packet); break;
    case lackres::kPvPCount: {
      removeFromParent();
      MyServerProxy* server = Global::serverProxy();
      if (!server) return;
      // The price is asked for again at the moment of buying and not taken from the label. The
      // handler captures nothing because the popup has already been removed.
      server->UpdateActionPointsInfo(
          kPvPQuery,
          [](const DataContract::BuyAPMsg& reply) {
            if (reply.error() != DataContract::ERR_OK) {
              hint(errorString(reply.error(), true), false);
              return;
            }
            const std::optional<int> price =
                lackres::priceOf(GameTables::current().configText(kPvPPricesConfig), static_cast<int>(reply.count()));
            CGamePlay* play = CGamePlay::getInstance();
            // Bound and ordinary diamonds count together here. With 20 bound and 25 ordinary, 45
            // are held, so a price of 50 opens the bound diamond popup and nothing is bought. When
            // no price is known the comparison is skipped.
            const int held = play->getuseInfoAttribute(DataContract::BindedDiamond) +
                             play->getuseInfoAttribute(DataContract::Diamond);
            if (price && held < *price) {
              LackResDialog::Show(kBoundDiamonds, true);
              return;
            }
            buyPvPCount(price.value_or(0));
          },
          [] { return false; });
      break;
    }
    case lackres::kRestorePet:
      areaLinks().restoreLineupPet();
      removeFromParent();
      break;
    case lackres::kStageCount: buyStageRuns(); break;
    default: removeFromParent(); break;
  }
}

void LackResLayer::onBtnClose(engine::Object*) { removeFromParent(); }

void LackResLayer::keyBackClicked() { onBtnClose(nullptr); }

void LackResLayer::buyActionPoints() {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  server->BuyActionPoints(
      0,
      [](const DataContract::BuyAPMsg& reply) {
        // Having used up today's purchases is told through the redirect dialog, so it has to be
        // caught before the general error test, which would show a plain hint.
        if (reply.error() == DataContract::ERR_CAN_NOT_BUY_AP_TODAY) {
          LackResDialog::Show(kApUsedUp, true);
          return;
        }
        if (reply.error() != DataContract::ERR_OK) {
          hint(errorString(reply.error(), true), false);
          return;
        }
        CGamePlay* play = CGamePlay::getInstance();
        // This reply carries the new totals, so the values are set, not added to. Handling the
        // same reply twice would leave the same balances.
        play->setuseInfoAttribute(DataContract::ActionPoints, static_cast<int>(reply.actionpoint()));
        play->setuseInfoAttribute(DataContract::BindedDiamond, static_cast<int>(reply.binddiamond()));
        play->setuseInfoAttribute(DataContract::Diamond, static_cast<int>(reply.diamond()));
        hubService().refreshStatusBar();
        HintBox::show(kBoughtText, kHintColour, false, false);
        areaLinks().refreshStageList();
      },
      [] { return false; });
}

void LackResLayer::buyPvPCount(int price) {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  // The reply is a bare error code without new totals, unlike the action point purchase. The
  // handler therefore carries the price along and works out the change itself.
  server->BuyPvPPoints(
      0,
      [price](const DataContract::ErrorCodes& code) {
        if (code == DataContract::ERR_CAN_NOT_BUY_PVP_TODAY) {
          LackResDialog::Show(kPvPUsedUp, true);
          return;
        }
        if (code != DataContract::ERR_OK) {
          hint(errorString(code, true), false);
          return;
        }
        CGamePlay* play = CGamePlay::getInstance();
        changeAttribute(DataContract::Diamond, static_cast<float>(-price),
                        play->m_userInfo.mutable_heroinfo()->mutable_attributes());
        // An unknown count (-1) stays unknown until it is read again.
        if (play->m_nPvPMedal >= 0) play->m_nPvPMedal += configInt(kPvPAmountConfig);
        hubService().refreshStatusBar();
        gameCues().PushCue(false, kArenaChallengeCue, std::max(play->m_nPvPMedal, 0), -1, true);
        areaLinks().refreshArenaChallengeMark();
      },
      [] { return false; });
}

void LackResLayer::buyStageRuns() {
  MyServerProxy* server = Global::serverProxy();
  Global* global = Global::sharedGlobal();
  if (!server || !global) return;
  // Read before the request is sent and captured, so the amount taken off belongs to the stage
  // bought, even if the current stage changes before the reply.
  const std::optional<int> price = stagePrice();
  engine::NodeHandle<LackResLayer> self(this);
  server->BuyStagePlayedCountPerDay(
      static_cast<uint32_t>(global->m_nCurDungeonId), static_cast<uint32_t>(global->m_nCurStageId), 0,
      [self, price](const DataContract::ErrorCodes& code) {
        if (code == DataContract::ERR_CAN_DO_IT_TODAY) {
          HintBox::show(kStageRunsUsedText, 0, false, true);
          return;
        }
        if (code != DataContract::ERR_OK) {
          hint(errorString(code, true), true);
          return;
        }
        if (price) changeItemCount(kBoundDiamonds, -*price);
        // The purchase reply does not say how many runs are left, so the dungeon info is fetched
        // again. The notification goes out only once that reply has been applied, so that
        // listeners read the new count.
        if (MyServerProxy* again = Global::serverProxy()) {
          again->GetDungeonInfo(
              1,
              [](const DataContract::DungeonInfoMsg& dungeons) {
                if (applyDungeonListReply(dungeons))
                  engine::NotificationCenter::sharedNotificationCenter()->postNotification("refresh_stage_count");
              },
              [] { return false; });
        }
        hubService().refreshStatusBar();
        // The player may have closed the popup while waiting. The charge and the refreshes above
        // are done either way.
        if (LackResLayer* layer = self.alive()) layer->removeFromParent();
        HintBox::show(kBoughtText, kHintColour, false, false);
      },
      [] { return false; });
}

void LackResLayer::onBtnUsePotion(engine::Object*) {
  const int potion = configInt(kPotionConfig);
  // The count comes from readPotions and is kept up to date by the reply below. With none left, a
  // hint naming the potion appears 100 above the button and no request is sent.
  if (m_nPotionCount <= 0) {
    const auto* row = findRow(GameTables::current().items, potion);
    // The button's position is relative to its menu, while the hint is placed on the screen, so it
    // is converted through the parent.
    const engine::Point at =
        m_pPotion ? m_pPotion->getParent()->convertToWorldSpace(m_pPotion->getPosition()) + kNoPotionHintLift
                  : engine::Point(0, 0);
    HintBox::show(formatDictionaryText(kNoPotionText, {row ? row->Name : std::string()}), at, kHintColour, false, true);
    return;
  }
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  engine::NodeHandle<LackResLayer> self(this);
  server->UseObjectByTypeId(
      static_cast<uint32_t>(potion),
      [self, potion](const DataContract::ItemRecievedMsg& reply) {
        if (reply.error() != DataContract::ERR_OK) {
          hint(errorString(reply.error(), true), true);
          return;
        }
        changeItemCount(potion, -1);
        if (LackResLayer* layer = self.alive()) {
          // Held at 0 or above so that several replies in a row cannot make the shown count
          // negative. The item count itself was lowered just before, whether or not the popup is
          // still there.
          layer->m_nPotionCount = std::max<int64_t>(layer->m_nPotionCount - 1, 0);
          if (layer->m_pPotionLabel)
            layer->m_pPotionLabel->setString(formatDictionaryText(kPotionCountText, {layer->m_nPotionCount}).c_str());
        }
        engine::Scene* scene = runningScene();
        // Each received item is booked even when there is no scene or its effect could not be
        // made. The effects are spaced by index: the first gets a delay of 0, the second 0.5 and
        // the third 1.0 seconds.
        for (int i = 0; i < reply.items_size(); ++i) {
          const auto& item = reply.items(i);
          if (scene) {
            if (GainItemEffect* gain = GainItemEffect::create(item.objectid(), clampedCount(item.count()),
                                                              kGainDelay * static_cast<float>(i), 0))
              scene->addChild(gain, GainItemEffect::kZOrder);
          }
          changeItemCount(static_cast<int>(item.objectid()), clampedCount(item.count()));
        }
        hubService().refreshStatusBar();
        areaLinks().refreshStageList();
        if (Global* global = Global::sharedGlobal()) global->resetNetMask(DataContract::MASK_BAG_INFO);
      },
      [] { return false; });
}

// -- LackResDialog

bool LackResDialog::Show(int id, bool redirect) {
  if (redirect && id == kGoldId) {
    navigator().open(ScreenId::LackRes, ScreenArgs{lackres::kGoldMarket}.withFlag(true));
    return true;
  }
  if (redirect && id == kBoundDiamondId) {
    navigator().open(ScreenId::LackRes, ScreenArgs{lackres::kRecharge}.withFlag(true));
    return true;
  }
  engine::Scene* scene = runningScene();
  if (!scene) return false;
  // An open dialog is closed before the new one is created, so an id without a table row leaves
  // none open. The cast makes sure that only a LackResDialog is closed, whatever else may carry
  // the tag.
  if (auto* open = dynamic_cast<LackResDialog*>(scene->getChildByTag(kTag))) open->close();
  LackResDialog* dialog = create(id);
  if (!dialog) return false;
  scene->addChild(dialog, kTag, kTag);
  return true;
}

LackResDialog* LackResDialog::create(int id) {
  return engine::createAutoreleasedWith<LackResDialog>([id](LackResDialog* d) { return d->init(id); });
}

// Builds the dialog from the row for the id. A missing row or a panel that cannot be made ends in
// false, and Show then reports failure. Single controls may be missing from the layout: each is
// tested for null, and only its own part is left out.
bool LackResDialog::init(int id) {
  if (!engine::Layer::init()) return false;
  const auto* row = findRow(GameTables::current().lackRes, id);
  if (!row) return false;
  m_nId = id;
  const engine::Size size = getContentSize();
  const engine::Point centre(size.width / 2, size.height / 2);
  // The height is worked out from the row, so the row has to be found before the panel is made.
  m_pPanel = ConfigurableNode::create(engine::Size(kPanelWidth, lackres::dialogHeight(*row)),
                                      "lackResRedirect/main.xml", nullptr);
  if (!m_pPanel) return false;
  m_pPanel->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_pPanel->setPosition(centre);
  addChild(m_pPanel);
  if (engine::Scene* running = runningScene()) {
    if (engine::Sprite* backdrop = blur(running, 1)) {
      backdrop->setColor(kBackdropTint);
      backdrop->setPosition(centre);
      addChild(backdrop, -1);
    }
  }
  if (engine::Node* icon = m_pPanel->findControl("icon")) {
    if (engine::Node* image = createLackResItemIcon(icon->getContentSize(), id)) {
      Layout(image, kAnchorCenter, icon, kAnchorCenter, engine::Point(0, 0), true);
      icon->addChild(image);
    }
  }
  if (auto* name = m_pPanel->findControl<engine::LabelTTF>("name")) {
    name->setString(row->Name.c_str());
    name->setColor(row->Quality >= 0 && row->Quality <= 4 ? kQualityColours[row->Quality] : kOtherQualityColour);
  }
  if (auto* desc = m_pPanel->findControl<engine::LabelTTF>("GameItemDesc")) desc->setString(row->GameItemDesc.c_str());
  if (auto* desc = m_pPanel->findControl<engine::LabelTTF>("Description")) {
    desc->setString(row->ItemDes.c_str());
    desc->setHorizontalAlignment(engine::kTextAlignmentLeft);
  }
  engine::Node* sources = m_pPanel->findControl("DesNode");
  // With no sources to announce, the frame is hidden and the description node moves up by 50 into
  // the freed space.
  if (row->ShowComefrom == 0) {
    if (engine::Node* frame = m_pPanel->findControl("fromSprite")) frame->setVisible(false);
    if (sources) sources->setPosition(sources->getPosition() + engine::Point(0, kHiddenFrameLift));
  }
  bindItemTap(m_pPanel->findControl<engine::MenuItem>("close"), this, &LackResDialog::onMenuClose);
  // The layout's menu serves at the dialog's own priority; at the default
  // one the dialog's handler would swallow the close button's touch.
  if (auto* menu = m_pPanel->findControl<engine::Menu>("menu")) menu->setTouchPriority(kTouchPriority);

  engine::FontDefinition font;
  font.m_fontName = getDefaultFont();
  font.m_fontSize = 24;
  font.m_alignment = engine::kTextAlignmentLeft;
  font.m_fontFillColor = kSourceFill;
  font.m_stroke.m_strokeEnabled = true;
  font.m_stroke.m_strokeColor = kSourceStroke;
  engine::Node* previous = nullptr;
  for (const auto& source : row->ResSource) {
    // Sources without a text are skipped entirely. Texts "A", "" and "B" give two frames, with B
    // laid out against A.
    if (source.ResDes.empty() || !sources) continue;
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(engine::Rect(10, 10, 80, 80), "CommonRes/bg08.png");
    if (!frame) continue;
    frame->setContentSize(kSourceFrame);
    frame->setOpacity(80);
    if (previous)
      Layout(frame, kAnchorTop, previous, kAnchorBottom, engine::Point(0, kSourceGap), false);
    else
      Layout(frame, kAnchorTopLeft, sources, kAnchorTopLeft, engine::Point(0, kSourceGap), true);
    sources->addChild(frame);
    engine::LabelTTF* line = engine::LabelTTF::createWithFontDefinition(source.ResDes.c_str(), font);
    line->setDimensions(engine::Size(kSourceWidth, 0));
    Layout(line, kAnchorLeft, frame, kAnchorLeft, engine::Point(10, 0), true);
    frame->addChild(line);
    engine::MenuItemImage* jump = nullptr;
    if (source.LinkSceneId > 0) {
      jump = engine::MenuItemImage::create("TaskScene/go_fight1.png", "TaskScene/go_fight2.png");
      // The tag carries the target scene's id to onGo, which has nothing else to tell the jump
      // buttons apart.
      jump->setTag(source.LinkSceneId);
      bindItemTap(jump, this, &LackResDialog::onGo);
      Layout(jump, kAnchorLeft, frame, kAnchorRight, engine::Point(30, 0), false);
      engine::Menu* menu = engine::Menu::create();
      menu->setTouchPriority(kTouchPriority);
      menu->setAnchorPoint(engine::Point(0, 0));
      menu->setPosition(engine::Point(0, 0));
      menu->addChild(jump);
      sources->addChild(menu);
    }
    // Null is stored for a source without a link, so the index in m_jumps matches the frame's
    // place in the shown list.
    m_jumps.push_back(jump);
    previous = frame;
  }
  return true;
}

void LackResDialog::onEnter() {
  engine::Layer::onEnter();
  // Registered after the dialog's own menus, so they are served first at
  // the same priority; everything below gets no touch.
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  runFlyOutAction(m_pPanel, 0, nullptr);
}

// Claims each touch offered to it. Together with swallowing, this keeps touches on the dialog from
// reaching the screen beneath.
bool LackResDialog::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void LackResDialog::onGo(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  const int screenId = item->getTag();
  const int minLevel = lackres::sourceMinLevel(screenId);
  // Below the required level only a hint appears and the dialog stays open: at level 12, a source
  // that needs 15 is refused, while level 15 itself passes.
  if (static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().level()) < minLevel) {
    HintBox::show(formatDictionaryText(kMinLevelText, {minLevel}), kHintColour, false, false);
    return;
  }
  // Both ways out can drop the scene's reference to the dialog while its own tap handler is still
  // running. The extra reference keeps it alive until release, after which no member may be used.
  retain();
  if (engine::Scene* scene = lackres::getScene(screenId))
    engine::Director::sharedDirector()->replaceScene(scene);
  else
    close();
  release();
}

void LackResDialog::onMenuClose(engine::Object*) { close(); }

// Touches are switched off before the removal. The removal may free the dialog, so callers must
// not use it afterwards unless they hold a reference, as onGo does.
void LackResDialog::close() {
  setTouchEnabled(false);
  removeFromParent();
}
