/*
 * Shows the tower screen, with its drop panel, buff prices and scrolling road of floors, and the
 * ranking pop-up over it. Tower data from the server goes through applyTowerData, which stores it
 * in m_data and redraws the parts of the screen from there. The state of the main button then
 * decides between a challenge, which opens the fight preparation, and a sweep. A sweep waits on a
 * timer, asks the server, books the awards and loads the tower data again, which may start the
 * next sweep. Replies can arrive after the screen has closed, so callbacks reach the layer through
 * a handle that they test first. Floors count from 0 in the code and from 1 in the road's
 * captions.
 */
#include "QibaoTowerLayer.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "AreaLinks.h"
#include "CCProgerssBar.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "GameFormulas.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "SocialService.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/ClippingNode.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

namespace {

// The ranking pop-up takes every touch at the menus' priority.
constexpr int kRankListPriority = engine::kMenuHandlerPriority;

// Configuration entries.
constexpr int kPowerRangesConfig = 6306;
constexpr int kSweepSecondsConfig = 6307;
// The entry holds the id of the tower's dungeon; it is not that id itself.
constexpr int kTowerDungeonConfig = 6308;
constexpr int kApBuffCostConfig = 6311;
constexpr int kHpBuffCostConfig = 6312;
// The entry's value serves twice: as the row of the local ranking table that names the awards, and
// as the id sent with the ranking requests.
constexpr int kRankingRowConfig = 7011;
constexpr int kHpPerBuffConfig = 7211;
constexpr int kApPerBuffConfig = 7212;
// Dictionary texts.
constexpr int kIntroText = 7170;
constexpr int kHpResultText = 7171;
constexpr int kApResultText = 7172;
constexpr int kBuffBoughtText = 7173;
constexpr int kNoFailsLeftText = 7174;
constexpr int kFloorCaptionText = 7175;
constexpr int kFloorSuffixText = 7065;
constexpr int kUnrankedText = 7066;
constexpr int kNumberText = 5084;
constexpr int kLevelText = 2027;
// The VIP modification that gives the day's allowed failures.
constexpr int kFailLimitVipType = 22;
constexpr int kFailCue = 517;
constexpr int kTowerGuide = 1022;
constexpr int kTowerHeadEffect = 5001;
// Objects.
constexpr int kGold = 1;
// A sweep's diamonds are booked as object 5. Object 2 is used here just to ask for the new balance
// after a buff is bought.
constexpr int kDiamond = 2;
constexpr int kBoundDiamond = 5;
constexpr int kTowerSoul = 15;
// The caches a sweep's awards make stale.
constexpr auto kPetCacheMask = DataContract::MASK_ALL_PETS_INFO;
constexpr auto kBagCacheMask = DataContract::MASK_BAG_INFO;
constexpr auto kEquipCacheMask = DataContract::MASK_EQUIP_LIST;
constexpr int kRoadPortraitTag = 7;
constexpr float kPortraitSide = 102;

// Declared early because onSweepTimer calls it before its definition. The unnamed namespace
// reopened further down is the same one within a source file, so both name one function.
void bookSweepAwards(const DataContract::TowerStoreyData& reply);

// Text that does not begin with a number gives 0, so callers have to cope with 0 as a value.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

std::string text(int id) { return dictionaryText(id); }

// The VIP level is read afresh on each call, so a level gained while the screen is up counts at
// the next check.
int failLimit() {
  return getVipModifyConfig(static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().vip()), kFailLimitVipType);
}

// The stage id of floor `floor` of the tower's dungeon; -1 when none.
int floorStage(int floor) {
  // Stages is indexed directly by the floor, so this test has to come first, and the dungeon row
  // must hold a stage for each floor that isFloor accepts.
  if (!tower::isFloor(floor)) return -1;
  const auto* dungeon = findRow(GameTables::current().dungeons, configInt(kTowerDungeonConfig));
  return dungeon ? dungeon->Stages[static_cast<size_t>(floor)] : -1;
}

void endTowerGuide() {
  GuideService* guide = areaLinks().guide();
  // Another guide may be running; it must not be ended or marked as finished from here.
  if (guide->getCurGuideType() != kTowerGuide) return;
  guide->GuideEnd();
  guide->SetGuideFinish(kTowerGuide);
}

engine::LabelTTF* label(const std::string& s, float size) {
  return engine::LabelTTF::create(s.c_str(), getDefaultFont(), size);
}

// A layout that has no label of this name is left as it is, so an XML file may leave a label out.
void setLabel(ConfigurableNode* layout, const std::string& name, const std::string& value) {
  if (auto* l = findControlIn<engine::LabelTTF>(layout, name)) l->setString(value.c_str());
}

void showControl(ConfigurableNode* layout, const std::string& name, bool visible) {
  // A null layout or a missing control is passed over, which lets callers run even when the XML
  // could not be loaded.
  if (engine::Node* n = layout ? layout->findControl(name) : nullptr) n->setVisible(visible);
}

// The font, size and colour of `from` on `to`.
void copyTextStyle(const engine::LabelTTF* from, engine::LabelTTF* to) {
  to->setFontName(from->getFontName());
  to->setFontSize(from->getFontSize());
  to->setColor(from->getColor());
}

void addToRunningScene(engine::Node* node, int z = 0, int tag = -1) {
  if (engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene()) scene->addChild(node, z, tag);
}

// The portrait of a player kind cut to the tower's round frame.
engine::Node* createClipCharacter(int typeId) {
  engine::Node* root = engine::Node::create();
  root->setContentSize(engine::Size(kPortraitSide, kPortraitSide));
  // An unknown kind has no row: the portrait then keeps its background and frame but shows no
  // icon.
  const auto* row = findRow(GameTables::current().playerExp, typeId);
  engine::Sprite* stencil = engine::Sprite::create("FightRank/mask_1.png");
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  if (clip) {
    // Parts of the mask picture with an alpha above one half let the portrait through; the fainter
    // rest cuts it off.
    clip->setAlphaThreshold(0.5f);
    clip->setContentSize(root->getContentSize());
    clip->setPosition(engine::Point(kPortraitSide / 2, kPortraitSide / 2));
    // The negative z values keep both backgrounds behind the icon, which is added at z 0.
    for (const auto& [file, z] : {std::pair<const char*, int>{"petlayer/quality/m-bg.png", -5},
                                  std::pair<const char*, int>{"petlayer/quality/m-pattern.png", -4}}) {
      if (engine::Scale9Sprite* back = engine::Scale9Sprite::create(file)) {
        back->setContentSize(root->getContentSize());
        clip->addChild(back, z);
      }
    }
    if (row)
      if (engine::Sprite* icon = engine::Sprite::create(row->Icon.c_str())) clip->addChild(icon);
    root->addChild(clip);
  }
  const bool own = static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().typeid_()) == typeId;
  // The frame is a child of root, not of the clip, so the mask does not cut it, and z 1 puts it
  // over the portrait's edge.
  if (engine::Sprite* frame = engine::Sprite::create(own ? "FightRank/head_bg_4.png" : "FightRank/head_bg.png")) {
    frame->setScale(1.1f);
    frame->setPosition(engine::Point(kPortraitSide / 2, kPortraitSide / 2));
    root->addChild(frame, 1);
  }
  return root;
}

// The looping skeletal effect of an effect-table row on `parent`.
void addEffect(engine::Node* parent, int effectId, const engine::Point& at) {
  Global* global = Global::sharedGlobal();
  if (!parent || !global->m_pEffectTable) return;
  const auto* row = tables::FindRecord(*global->m_pEffectTable, effectId);
  if (!row) return;
  if (SpineAnimation* effect = SpineAnimation::create(row->EffectName.c_str(), row->EffectExName.c_str(), nullptr)) {
    effect->PlayAnimation("animation", true);
    // The table holds the scale in percent: 150 gives a factor of 1.5.
    effect->setScale(static_cast<float>(row->Scale) / 100);
    effect->setPosition(at);
    parent->addChild(effect);
  }
}

}  // namespace

// ---- QibaoTowerLayer ---------------------------------------------------------

engine::Scene* QibaoTowerLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  // When the layer cannot be created the scene is still returned, with just the notices on it.
  if (QibaoTowerLayer* layer = create()) scene->addChild(layer, 0, kTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

QibaoTowerLayer* QibaoTowerLayer::create() { return engine::createAutoreleased<QibaoTowerLayer>(); }

// Builds the controls without any tower data. The data is requested in onEnter, so until a reply
// arrives the button stands at challenge and challenge() opens no fight.
bool QibaoTowerLayer::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  areaLinks().setActivityType(kActivityType);
  m_state = tower::kChallenge;
  // The same length drives the timer that sends the sweep request and the bar that shows its
  // progress, so the two end together.
  m_sweepSeconds = configInt(kSweepSecondsConfig);
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_layout = ConfigurableNode::create(win, "QibaoTower/main.xml", this);
  // Since init succeeds here, the later methods have to allow for a null m_layout and for controls
  // that were not looked up.
  if (!m_layout) return true;  // an empty screen still leaves by its back key
  addChild(m_layout);

  if (engine::Node* rect = m_layout->findControl("mainRect")) {
    // The count of object 15 in place of the action points.
    if (engine::Node* bar = navigator().open(
            ScreenId::StatusBar,
            ScreenArgs{}.withStatusItem(StatusItem::Ap, false).withStatusItem(StatusItem::Item15, true))) {
      // The anchor has to count in the placement, so that the bar's top left corner lands on the
      // top left corner of mainRect.
      bar->ignoreAnchorPointForPosition(false);
      bar->setAnchorPoint(engine::Point(0, 1));
      bar->setPosition(engine::Point(0, rect->getContentSize().height));
      rect->addChild(bar, 10);
    }
  }
  m_dropGrid = findControlIn<engine::TableView>(m_layout, "dropGridView");
  m_road = findControlIn<engine::TableView>(m_layout, "towerRoadTableView");
  m_button = findControlIn<engine::MenuItem>(m_layout, "challengebotton");
  if (engine::MenuItem* intro = findControlIn<engine::MenuItem>(m_layout, "introducebotton")) {
    intro->setCallback([](engine::Object*) {
      if (Dialog* d = Dialog::createWithParams(3, text(kIntroText).c_str(), nullptr, nullptr, engine::Size(0, 0),
                                               nullptr, -1000))
        addToRunningScene(d, 10004);
    });
  }
  // Both items share one handler. The tag tells them apart and is also what BuyTowerBuff sends to
  // the server, so the two constants must keep the values the server expects.
  for (const auto& [name, tag] : {std::pair<const char*, int>{"healthItem", kHpBuff}, {"attackItem", kApBuff}}) {
    if (engine::MenuItem* item = findControlIn<engine::MenuItem>(m_layout, name)) {
      item->setTag(tag);
      item->setCallback([this](engine::Object* s) { BuyTowerBuff(s); });
    }
  }
  if (engine::Node* barBg = m_layout->findControl("barbg")) {
    // The bar is 10 narrower than its background and starts at x 5, which leaves 5 on both sides:
    // a background 300 wide gives a bar of 290, from 5 to 295.
    m_sweepBar = CCProgerssBar::create("GameMainLayer/APBar.png", 14, barBg->getContentSize().width - 10, nullptr);
    if (m_sweepBar) {
      m_sweepBar->setAnchorPoint(engine::Point(0, 0));
      m_sweepBar->setPosition(engine::Point(5, 3));
      // Hidden until startSweepTimer shows it; onSweepTimer hides it again.
      m_sweepBar->setVisible(false);
      barBg->addChild(m_sweepBar);
    }
  }

  // The menu bar with the two ranking buttons.
  engine::Array* items = engine::Array::create();
  // Kept as a member because openRanking tells the two buttons apart by comparing the sender with
  // it.
  m_todayRank = engine::MenuItemImage::create("qibaotower/todayrank_normal.png", "qibaotower/todayrank_sel.png");
  engine::MenuItem* yesterday =
      engine::MenuItemImage::create("qibaotower/yesterdayrank_normal.png", "qibaotower/yesterdayrank_sel.png");
  for (engine::MenuItem* item : {m_todayRank, yesterday}) {
    // A button that could not be created is left out, and the menu bar is still built with the
    // other.
    if (!item) continue;
    item->setCallback([this](engine::Object* s) { openRanking(s); });
    items->addObject(item);
  }
  MenuPanelConfig config;
  config.resetPannelConfig();
  if (engine::Sprite* panel = buildMenuPanel(config, items, false, false)) {
    panel->setAnchorPoint(engine::Point(1, 1));
    panel->setPosition(engine::Point(win.width, win.height));
    addChild(panel, 2);
  }
  // Comes after m_button has been looked up, because this gives the button its pictures and its
  // callback.
  setButtonState(tower::kChallenge);

  GuideService* guide = areaLinks().guide();
  // The arrow is set on the button just while the tower's own guide runs. Pressing the button in
  // the challenge state ends that guide, even when no fight opens.
  if (m_button && guide->getCurGuideType() == kTowerGuide) {
    engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
    guide->GuideReset(running, m_button, guideArrowStep(guide->getCurGuideDate(), m_button, engine::Point(-1, -1)),
                      true);
  }
  return true;
}

// The data is requested on entering and not once in init, so a layer that is entered again, for
// instance after a fight, asks for the current floor anew.
void QibaoTowerLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  setKeypadEnabled(true);
  refresh();
}

void QibaoTowerLayer::onExit() {
  // A sweep that is still waiting is dropped here without a request to the server. The refresh on
  // the next entry then sets the button from fresh data.
  stopTimers();
  DefaultConfigurableDataSource::onExit();
}

void QibaoTowerLayer::keyBackClicked() { backKeyClick(); }

void QibaoTowerLayer::stopTimers() {
  unschedule(schedule_selector(QibaoTowerLayer::onSweepTimer));
  unschedule(schedule_selector(QibaoTowerLayer::onSweepProgress));
}

void QibaoTowerLayer::refresh() {
  MyServerProxy* p = Global::serverProxy();
  // Without a server proxy the screen keeps the state that init gave it.
  if (!p) return;
  p->GetTowerData(0,
                  checkedReply(this,
                               [](QibaoTowerLayer* self, const DataContract::TowerDataMsg& reply) {
                                 self->applyTowerData(reply.towerdata(), false);
                               }),
                  {});
}

// Every change of floor comes through here. The afterSweep flag parts two cases: on entry the road
// is loaded together with the friends, while after a sweep the road already stands and just moves
// on by a floor.
void QibaoTowerLayer::applyTowerData(const DataContract::TowerData& data, bool afterSweep) {
  // Stored before anything is drawn, because the helpers below read m_data and not the parameter.
  m_data.CopyFrom(data);
  m_haveData = true;
  const int floor = m_data.currentfloor();
  // Floors count from 0, so an index equal to the number of floors means that none is left to
  // fight. The drop panel is then hidden and the button disabled.
  if (floor == tower::kFloorCount) {
    setButtonState(tower::kFinished);
    updateFightFail();
    updateGuWuRequirement();
    showFloorNumber();
    showControl(m_layout, "LeftSide", false);
    showPlayerOnTower();
    return;
  }
  parseChallengeAward(floor);
  showFloorNumber();
  showSweepRequirement(floor);
  updateFightFail();
  updateGuWuRequirement();
  const int power = tower::battlePower(CGamePlay::getInstance()->m_userInfo);
  // showSweepRequirement works out its label from the same entry and floor, so the power shown is
  // the one the button state is decided by.
  const int required = tower::floorPower(GameTables::current().configText(kPowerRangesConfig), floor);
  setButtonState(tower::buttonStateFor(m_data, power, required, afterSweep));
  if (!afterSweep) {
    showPlayerOnTower();
    return;
  }
  if (m_road) {
    // Redraws the floor just reached, which gains the player's effect, and the one before it,
    // which loses it: at floor 5 these are floors 5 and 4. At floor 0 the second value is -1, and
    // roadRowHeld has to turn it into a real row before the cast to unsigned.
    for (long long next : {0LL, 1LL})
      m_road->updateCellAtIndex(static_cast<unsigned>(tower::roadRowHeld(static_cast<long long>(floor) - next)));
  }
  scrollRoad(true);
  // This closes the loop: one press of sweep goes on floor after floor, each time after fresh
  // tower data, until the state comes out as something other than kSweeping.
  if (m_state == tower::kSweeping) startSweepTimer();
}

void QibaoTowerLayer::setButtonState(tower::ButtonState state) {
  // Set before the button is looked at, because the state is read elsewhere and has to hold even
  // when the layout has no button.
  m_state = state;
  // Pictures can be exchanged on a MenuItemSprite but not on a plain MenuItem. The cast also gives
  // null for a missing button.
  auto* button = dynamic_cast<engine::MenuItemSprite*>(m_button);
  if (!button) return;
  const char* const challengeImages[] = {"qibaotower/challenge_n.png", "qibaotower/challenge_s.png",
                                         "qibaotower/challenge_grey_n.png"};
  const char* const sweepImages[] = {"qibaotower/sweep_n.png", "qibaotower/sweep_s.png", "qibaotower/sweep_grey_n.png"};
  const char* const sweepingImages[] = {"qibaotower/sweep_grey_n.png", "qibaotower/sweep_grey_s.png",
                                        "qibaotower/sweep_grey_n.png"};
  // The states other than sweep and sweeping share the challenge pictures. In the finished state
  // the button is disabled, so its grey picture shows.
  const char* const* images = state == tower::kSweep      ? sweepImages
                              : state == tower::kSweeping ? sweepingImages
                                                          : challengeImages;
  button->setNormalImage(engine::Sprite::create(images[0]));
  button->setSelectedImage(engine::Sprite::create(images[1]));
  button->setDisabledImage(engine::Sprite::create(images[2]));
  // The button is disabled while a sweep runs, so a second press cannot start another timer beside
  // the first. The callback is cleared in the same states.
  button->setEnabled(state == tower::kChallenge || state == tower::kSweep);
  if (state == tower::kChallenge)
    button->setCallback([this](engine::Object* s) { challenge(s); });
  else if (state == tower::kSweep)
    button->setCallback([this](engine::Object* s) { sweep(s); });
  else
    button->setCallback(nullptr);
}

// Fills m_drops for one floor and redraws the panel from it. It serves the current floor as well
// as a floor held down on the road, so it must not change m_data.
void QibaoTowerLayer::parseChallengeAward(int floor) {
  m_drops.clear();
  // No floor to show (the top reached, or the server's -1): no drop panel.
  if (!tower::isFloor(floor)) {
    showControl(m_layout, "LeftSide", false);
    // The grid has to be reloaded after the list was emptied, or it would go on showing cells of
    // drops that are gone.
    if (m_dropGrid) m_dropGrid->reloadData();
    return;
  }
  showControl(m_layout, "LeftSide", true);
  // Hidden first, because the label may still show another floor's prize. It comes back for a
  // prize of 0 or more; a negative amount stands for no prize, and so does a missing stage row.
  showControl(m_layout, "challengePrizeTxt", false);
  if (const auto* stage = findRow(GameTables::current().stages, floorStage(floor))) {
    const tower::FloorDrops drops = tower::floorDrops(*stage);
    if (drops.prizeMoney >= 0) {
      setLabel(m_layout, "challengePrizeTxt", std::to_string(drops.prizeMoney));
      showControl(m_layout, "challengePrizeTxt", true);
    }
    for (const ObjectData& o : drops.drops)
      m_drops.push_back(DropsOrEnemy{static_cast<int>(o.objectId), static_cast<int>(o.count)});
  }
  if (m_dropGrid) m_dropGrid->reloadData();
}

void QibaoTowerLayer::showFloorNumber() {
  engine::Node* holder = m_layout ? m_layout->findControl("currentLayerValue") : nullptr;
  if (!holder) return;
  // Each call adds a new label, so the former one has to go or the numbers would lie over each
  // other.
  holder->removeAllChildren();
  const std::string number = std::to_string(tower::shownFloorNumber(m_data.currentfloor()));
  // The picture is cut into cells of 50 by 58 that start at the character 0. A minus sign comes
  // before 0 and has no cell, so shownFloorNumber must give a number that is not negative.
  if (engine::LabelAtlas* digits = engine::LabelAtlas::create(number.c_str(), "qibaotower/number.png", 50, 58, '0')) {
    digits->setAnchorPoint(engine::Point(0.5f, 0.5f));
    digits->setPosition(engine::Point(holder->getContentSize().width / 2, holder->getContentSize().height / 2));
    holder->addChild(digits);
  }
}

void QibaoTowerLayer::showSweepRequirement(int floor) {
  setLabel(m_layout, "conditionTxt",
           std::to_string(tower::floorPower(GameTables::current().configText(kPowerRangesConfig), floor)));
  showControl(m_layout, "conditionTxt", true);
}

void QibaoTowerLayer::updateFightFail() {
  const int limit = failLimit();
  setLabel(m_layout, "failaresPrizeTxt",
           formatText("%d / %d", {tower::shownCount(m_data.challangefailnum()), tower::shownCount(limit)}));
  // The cue stands as long as failures are left for the day: with a limit of 3, two failures keep
  // it and the third clears it. challenge() refuses by the same comparison, so the two must change
  // together.
  if (m_data.challangefailnum() >= limit)
    gameCues().ClearCue(true, kFailCue);
  else
    gameCues().PushCue(true, kFailCue, 1, 0, true);
}

// Draws price and effect of both buffs from m_data and the bag. It has to run again whenever a
// bought count or the number of tower souls changes, since either can change the price.
void QibaoTowerLayer::updateGuWuRequirement() {
  const GameTables& tables = GameTables::current();
  // One row per buff, so that a single loop serves both. The flag is a pointer to the member,
  // which lets the loop clear it.
  struct Buff {
    const char* node;
    int costConfig;
    int bought;
    const char* result;
    const char* effect;
    int resultText;
    int perBuffConfig;
    bool* flag;
  } buffs[] = {
      {"guwuHpCostNode", kHpBuffCostConfig, m_data.buffnumhp(), "guwuHPResult", "guwuHPResultEffect", kHpResultText,
       kHpPerBuffConfig, &m_hpBought},
      {"guwuApCostNode", kApBuffCostConfig, m_data.buffnumap(), "guwuAPResult", "guwuAPResultEffect", kApResultText,
       kApPerBuffConfig, &m_apBought},
  };
  for (const Buff& b : buffs) {
    if (engine::Node* node = m_layout ? m_layout->findControl(b.node) : nullptr) {
      node->removeAllChildren();
      const tower::BuffCost cost = tower::buffCost(tables.configText(b.costConfig), b.bought);
      // The price falls back to diamonds when the bag holds too few of the item: with 3 needed and
      // 2 in the bag, the diamond icon and the diamond price are shown.
      const bool lacking = getItemCount(cost.itemId) < cost.itemCount;
      engine::Sprite* icon = engine::Sprite::create(lacking ? "item/diamond.png" : "qibaotower/soul.png");
      const float h = node->getContentSize().height;
      // Stays 0 when the icon cannot be created, and the price then starts at the left edge.
      float right = 0;
      if (icon) {
        // Fits the icon to the node's height: an icon 48 high in a node 24 high gets the scale
        // 0.5. The test avoids a division by zero.
        if (icon->getContentSize().height > 0) icon->setScale(h / icon->getContentSize().height);
        icon->setAnchorPoint(engine::Point(0, 0.5f));
        icon->setPosition(engine::Point(0, h / 2));
        node->addChild(icon);
        // The bounding box takes the scale into account, which the content size does not, so the
        // price begins right where the shrunken icon ends.
        right = icon->boundingBox().getMaxX();
      }
      if (engine::LabelTTF* price = label(std::to_string(lacking ? cost.diamonds : cost.itemCount), 24)) {
        price->setAnchorPoint(engine::Point(0, 0.5f));
        price->setPosition(engine::Point(right, h / 2));
        node->addChild(price);
      }
    }
    const std::string result =
        formatText(text(b.resultText), {tower::buffPercent(configInt(b.perBuffConfig), b.bought), "%"});
    setLabel(m_layout, b.result, result);
    // The flag is set by BuyTowerBuff and used up here, so the flash plays once after a purchase
    // and not on the other redraws.
    if (!*b.flag) continue;
    *b.flag = false;
    auto* effect = findControlIn<engine::LabelTTF>(m_layout, b.effect);
    engine::Node* shown = m_layout->findControl(b.result);
    if (!effect || !shown) continue;
    effect->setString(result.c_str());
    effect->setPosition(shown->getPosition());
    // The last run ended faded out and hidden, so both have to be undone before the effect can be
    // seen again.
    effect->setVisible(true);
    effect->setOpacity(255);
    // A move that lasts 0 seconds is a jump. The jump up by 2 is matched by one down by 2, so the
    // label ends where it began however often it runs.
    auto bump = [](float dy) { return engine::MoveBy::create(0, engine::Point(0, dy)); };
    shown->runAction(engine::Sequence::create({bump(2), engine::DelayTime::create(0.1f), bump(-2)}));
    effect->runAction(engine::Sequence::create(
        {bump(2), engine::DelayTime::create(0.1f), bump(-2), engine::FadeOut::create(1), engine::Hide::create()}));
  }
}

// Loads the road together with the friends standing on it. The number of cells is set in the
// reply, so the road gets its floors there and not when the screen is built.
void QibaoTowerLayer::showPlayerOnTower() {
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  p->GetTowerFriendList(
      0,
      [handle = engine::NodeHandle<QibaoTowerLayer>(this)](const DataContract::TowerFriendList& reply) {
        // The road's floors do not depend on the friends: a
        // refused list shows its error and the floors without
        // friends, not an empty road.
        if (reply.error() != DataContract::ERR_OK) showReplyError(reply.error());
        // The error above is shown even when the screen has closed; what follows needs the layer.
        QibaoTowerLayer* self = handle.get();
        if (!self) return;
        if (reply.error() == DataContract::ERR_OK) self->m_friends.assign(reply.flist().begin(), reply.flist().end());
        // Has to be set before reloadData, which asks numberOfCellsInTableView for this value.
        self->m_roadCells = tower::kFloorCount;
        if (!self->m_road) return;
        self->m_road->reloadData();
        // Comes after the reload, because the range of offsets follows from the new number of
        // cells.
        self->scrollRoad(false);
      },
      {});
}

void QibaoTowerLayer::scrollRoad(bool afterSweep) {
  if (!m_road) return;
  const float cell = cellSizeForTable("towerRoadTableView", m_road).height;
  // The offset is negative because it moves the content down: with a count of 10 and cells 100
  // high it is -1000, which puts ten cells below the view's lower edge. Near the top the smallest
  // offset is used instead, so the road does not scroll past its end.
  const engine::Point to = tower::roadShowsTop(m_data.currentfloor(), afterSweep)
                               ? m_road->minContainerOffset()
                               : engine::Point(0, -static_cast<float>(tower::shownCount(m_data.currentfloor())) * cell);
  // After a sweep the road glides to the next floor in half a second; on entry it stands there at
  // once.
  if (afterSweep)
    m_road->setContentOffsetInDuration(to, 0.5f);
  else
    m_road->setContentOffset(to, false);
}

// Gives 0 when no friend is on the floor. Where several friends share a floor, the first in the
// list is taken.
uint64_t QibaoTowerLayer::friendOnFloor(int floor) const {
  for (const auto& f : m_friends)
    if (f.towerstorey() == floor) return f.friendid();
  return 0;
}

void QibaoTowerLayer::challenge(engine::Object*) {
  if (m_haveData && m_data.currentfloor() != tower::kNoFloor) {
    // The limit is checked before the stage, so a player without failures left gets the hint and
    // no fight is prepared.
    if (m_data.challangefailnum() >= failLimit()) {
      HintBox::show(text(kNoFailsLeftText), 1, false, false);
    } else if (floorStage(m_data.currentfloor()) >= 0) {
      Global* global = Global::sharedGlobal();
      // Dungeon and stage are set before the screen is opened, so that they are in place when it
      // is built.
      global->m_nCurDungeonId = configInt(kTowerDungeonConfig);
      global->m_nCurStageId = floorStage(m_data.currentfloor());
      navigator().open(ScreenId::PrepareFightStart, {DataContract::BT_QIBAOTOWER, -1, -1});
    }
  }
  endTowerGuide();
}

void QibaoTowerLayer::sweep(engine::Object*) {
  // The state changes before the timer starts, which disables the button for the whole wait.
  // Nothing is sent to the server until the timer runs out.
  setButtonState(tower::kSweeping);
  startSweepTimer();
}

void QibaoTowerLayer::startSweepTimer() {
  m_sweepElapsed = 0;
  // The request depends on this timer alone. The elapsed time kept in m_sweepElapsed serves the
  // bar, so a missing bar does not hold up the sweep.
  scheduleOnce(schedule_selector(QibaoTowerLayer::onSweepTimer), static_cast<float>(m_sweepSeconds));
  if (m_sweepBar) {
    m_sweepBar->setVisible(true);
    m_sweepBar->updatePercent(0);
  }
  // Runs once per frame until onSweepProgress takes itself off the schedule or stopTimers does.
  schedule(schedule_selector(QibaoTowerLayer::onSweepProgress));
}

void QibaoTowerLayer::onSweepProgress(float dt) {
  m_sweepElapsed += dt;
  // After 2 of 5 seconds this gives 0.4. The last frame usually overshoots, so the value is held
  // at 1, and a length of 0 or less counts as done at once instead of dividing by it.
  const float fraction = m_sweepSeconds > 0 ? std::min(1.0f, m_sweepElapsed / static_cast<float>(m_sweepSeconds)) : 1;
  if (m_sweepBar) m_sweepBar->updatePercent(fraction);
  if (fraction >= 1) unschedule(schedule_selector(QibaoTowerLayer::onSweepProgress));
}

void QibaoTowerLayer::onSweepTimer(float) {
  if (m_sweepBar) m_sweepBar->setVisible(false);
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  // The callback gets a copy of the handle rather than a plain pointer, because the player may
  // leave the screen before the reply comes.
  engine::NodeHandle<QibaoTowerLayer> handle(this);
  p->TowerSweep(m_data.currentfloor(),
                [handle](const DataContract::TowerStoreyData& reply) {
                  QibaoTowerLayer* self = handle.get();
                  // This has to be tested before the general error below, which would take it as
                  // well. Here the data is loaded again without an error message, and with
                  // afterSweep false the floor-by-floor run ends.
                  if (reply.error() == DataContract::ERR_NEED_UPDATE_TOWER_DATA) {
                    if (self) self->refresh();
                    return;
                  }
                  if (reply.error() != 0) {
                    showReplyError(reply.error());
                    // The button was left in the sweeping state and disabled, so it has to be set
                    // back for the player to go on.
                    if (self) self->setButtonState(tower::kChallenge);
                    return;
                  }
                  // The awards are the player's whether or not the screen is still up.
                  bookSweepAwards(reply);
                  if (self) self->afterSweepAwards();
                },
                {});
}

namespace {

// Takes no layer, so it works after the screen has closed. Counts in the bag are changed entry by
// entry, while the amounts for the banners are summed up by object first.
void bookSweepAwards(const DataContract::TowerStoreyData& reply) {
  std::vector<ObjectData> gains;
  // Adds up equal objects in the order they first appear: 100 gold from one award and 50 from
  // another make a single banner of 150.
  auto merge = [&gains](int64_t id, int64_t count) {
    for (ObjectData& g : gains)
      if (g.objectId == id) {
        g.count += count;
        return;
      }
    gains.push_back(ObjectData{id, count});
  };
  Global* global = Global::sharedGlobal();
  for (const DataContract::Award& award : reply.dropitems()) {
    // Pets get a banner, but no item count is changed for them; marking their cache as stale takes
    // that place.
    for (const auto& pet : award.pets()) merge(pet.objectid(), pet.count());
    if (award.pets_size() > 0) global->resetNetMask(kPetCacheMask);
    for (const auto& item : award.items()) {
      merge(item.objectid(), item.count());
      changeItemCount(item.objectid(), static_cast<int>(item.count()));
    }
    global->resetNetMask(kBagCacheMask);
    // An amount of 0 is skipped, as it would otherwise add a banner for nothing gained.
    if (award.money() != 0) {
      merge(kGold, award.money());
      changeItemCount(kGold, static_cast<int>(award.money()));
    }
    if (award.diamond() != 0) {
      merge(kBoundDiamond, award.diamond());
      changeItemCount(kBoundDiamond, static_cast<int>(award.diamond()));
    }
  }
  // Done once for the whole reply and without looking at what was gained.
  global->resetNetMask(kEquipCacheMask);
  // Comes after the loop, so that the status bar is drawn from the changed counts.
  hubService().refreshStatusBar();
  // Each banner shows itself on the running scene.
  for (size_t i = 0; i < gains.size(); ++i)
    GainItemEffect::create(gains[i].objectId, static_cast<int>(gains[i].count), static_cast<float>(i), 0);
}

}  // namespace

// Handles a failed reply itself, unlike refresh(), because the button still stands at sweeping and
// has to be released.
void QibaoTowerLayer::afterSweepAwards() {
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  engine::NodeHandle<QibaoTowerLayer> handle(this);
  p->GetTowerData(0,
                  [handle](const DataContract::TowerDataMsg& data) {
                    QibaoTowerLayer* self = handle.get();
                    if (data.error() != 0) {
                      showReplyError(data.error());
                      if (self) self->setButtonState(tower::kChallenge);
                      return;
                    }
                    // Passing true lets the road glide on and allows the state to come out as
                    // sweeping again, which starts the next floor.
                    if (self) self->applyTowerData(data.towerdata(), true);
                  },
                  {});
}

// After a purchase the bought count is raised locally instead of loading the tower data again.
// Then the balances of diamonds, bound diamonds and souls are asked for one after another, and the
// price is redrawn with the last reply.
void QibaoTowerLayer::BuyTowerBuff(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  MyServerProxy* p = Global::serverProxy();
  if (!item || !p) return;
  const int sign = static_cast<int>(item->getTag());
  p->BuyTowerBuff(
      sign,
      checkedReply(this,
                   [sign](QibaoTowerLayer* self, const DataContract::TowerDataMsg&) {
                     if (sign == kApBuff) {
                       self->m_data.set_buffnumap(self->m_data.buffnumap() + 1);
                       // Remembered until updateGuWuRequirement runs at the end of the chain below
                       // and flashes the new value.
                       self->m_apBought = true;
                     } else if (sign == kHpBuff) {
                       self->m_data.set_buffnumhp(self->m_data.buffnumhp() + 1);
                       self->m_hpBought = true;
                     }
                     HintBox::show(text(kBuffBoughtText), 1, false, false);
                     MyServerProxy* q = Global::serverProxy();
                     if (!q) return;
                     // The layer may be gone before the later replies come, so they share a
                     // handle. The balances belong to the player and are stored either way.
                     engine::NodeHandle<QibaoTowerLayer> handle(self);
                     q->GetObjectCount(
                         kDiamond,
                         [handle](const int32_t& n) {
                           CGamePlay::getInstance()->setuseInfoAttribute(DataContract::Diamond, n);
                           MyServerProxy* r = Global::serverProxy();
                           if (!r) return;
                           r->GetObjectCount(
                               kBoundDiamond,
                               [handle](const int32_t& bound) {
                                 CGamePlay::getInstance()->setuseInfoAttribute(DataContract::BindedDiamond, bound);
                                 MyServerProxy* s = Global::serverProxy();
                                 if (!s) return;
                                 s->GetObjectCount(kTowerSoul,
                                                   [handle](const int32_t& souls) {
                                                     // changeItemCount takes a difference while the
                                                     // server sends a total: with 10 souls in the bag and
                                                     // a reply of 7, the change is -3.
                                                     changeItemCount(kTowerSoul, souls - getItemCount(kTowerSoul));
                                                     // The soul count must be stored first, since the
                                                     // price shown depends on whether the bag holds
                                                     // enough of them.
                                                     if (QibaoTowerLayer* layer = handle.get())
                                                       layer->updateGuWuRequirement();
                                                     hubService().refreshStatusBar();
                                                   },
                                                   {});
                               },
                               {});
                         },
                         {});
                   }),
      {});
}

void QibaoTowerLayer::onCharacterSelected(engine::Object* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (m_state == tower::kSweeping || !node) return;
  const int floor = tower::roadRow(static_cast<int>(node->getTag()));
  if (floor == m_data.currentfloor()) {
    showPlayerInfo(static_cast<int64_t>(CGamePlay::getInstance()->m_userInfo.heroinfo().id()), node);
    return;
  }
  // The id comes from the stored list: a node tag cannot hold 64 bits.
  if (const uint64_t id = friendOnFloor(floor)) showPlayerInfo(static_cast<int64_t>(id), node);
}

void QibaoTowerLayer::openRanking(engine::Object* sender) {
  // Type 0 stands for today's list and 1 for yesterday's. Any sender other than the today button
  // opens yesterday's.
  QibaoTowerRankList::ShowRankList(sender == m_todayRank ? 0 : 1);
}

unsigned int QibaoTowerLayer::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  // Set when the reply to the friend request arrives, not from the number of friends.
  if (name == "towerRoadTableView") return static_cast<unsigned>(m_roadCells);
  // The drop grid is answered under two names, here and in the two methods below. A change to one
  // has to be made in the others.
  if (name == "dropGridView" || name == "dropGrid") return static_cast<unsigned>(m_drops.size());
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

engine::TableViewCell* QibaoTowerLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                         unsigned int idx) {
  if (name == "towerRoadTableView") return roadCell(view, idx);
  if (name == "dropGridView" || name == "dropGrid") return dropCell(view, idx);
  return DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
}

void QibaoTowerLayer::tableCellTouched(const std::string& name, engine::TableView*, engine::TableViewCell* cell) {
  if ((name != "dropGridView" && name != "dropGrid") || !cell) return;
  const auto idx = static_cast<size_t>(cell->getIdx());
  // The cell's index is checked against the current list, because parseChallengeAward may have
  // filled it with fewer drops since.
  if (idx < m_drops.size()) InfoDialog::ShowInfoDialog(m_drops[idx].objectId, cell);
}

engine::TableViewCell* QibaoTowerLayer::dropCell(engine::TableView* view, unsigned int idx) {
  engine::TableViewCell* cell = engine::TableViewCell::create();
  // The table still gets a cell for an index past the end, just an empty one.
  if (idx >= m_drops.size()) return cell;
  const DropsOrEnemy& drop = m_drops[idx];
  const engine::Size size = cellSizeForTable("dropGridView", view);
  engine::Scale9Sprite* bg = engine::Scale9Sprite::create("CommonRes/bg15.png");
  if (!bg) return cell;
  bg->setContentSize(engine::Size(size.width - 2, size.height - 2));
  bg->setPosition(engine::Point(size.width / 2, size.height / 2));
  cell->addChild(bg);
  if (engine::Node* icon = createObjectIcon(engine::Size(120, 120), drop.objectId, 0, false, false, nullptr, -1)) {
    const engine::Size s = icon->getContentSize();
    const float side = std::max(s.width, s.height);
    // The icon's longer side is fitted to the background's height less 20: a cell 100 high has a
    // background of 98, which leaves 78, so an icon of 120 gets the scale 0.65.
    if (side > 0) icon->setScale((bg->getContentSize().height - 20) / side);
    icon->setAnchorPoint(engine::Point(0.5f, 0.5f));
    icon->setPosition(engine::Point(bg->getContentSize().width / 2, bg->getContentSize().height / 2));
    bg->addChild(icon);
  }
  // A single object is shown without a number.
  if (drop.count > 1) {
    if (engine::LabelTTF* count = label(formatText("%d", {drop.count}), 15)) {
      count->setAnchorPoint(engine::Point(1, 0));
      count->setPosition(engine::Point(bg->getContentSize().width - 5, 5));
      bg->addChild(count, 1);
    }
  }
  return cell;
}

engine::TableViewCell* QibaoTowerLayer::roadCell(engine::TableView* view, unsigned int idx) {
  engine::TableViewCell* cell = engine::TableViewCell::create();
  const int floor = tower::roadRow(static_cast<int>(idx));
  const engine::Size size = cellSizeForTable("towerRoadTableView", view);
  // The four row layouts repeat in falling order: rows 0, 1, 2 and 3 use cells 3, 2, 1 and 0, and
  // row 4 begins again with 3.
  const std::string file = "QibaoTower/towerRoadCell" + std::to_string(3 - static_cast<int>(idx) % 4) + ".xml";
  ConfigurableNode* row = ConfigurableNode::create(size, file);
  if (!row) return cell;
  cell->addChild(row);
  if (engine::Node* floorBg = row->findControl("floorBg")) {
    engine::Menu* menu = engine::Menu::create();
    // A menu places itself at the middle of the window by default, which would shift its items
    // away from the floor's picture.
    menu->setPosition(engine::Point(0, 0));
    floorBg->addChild(menu);
    if (engine::MenuItemImage* item =
            engine::MenuItemImage::create("qibaotower/floorBg.png", "qibaotower/floorBg.png")) {
      item->setTag(floor);
      item->setPosition(engine::Point(floorBg->getContentSize().width / 2, floorBg->getContentSize().height / 2));
      // Holding a floor shows its drops; letting go, the current floor's.
      item->setTipCallbacks(
          [this, floor](engine::MenuItem*) {
            parseChallengeAward(floor);
            showSweepRequirement(floor);
          },
          nullptr,
          [this](engine::MenuItem*) {
            parseChallengeAward(m_data.currentfloor());
            showSweepRequirement(m_data.currentfloor());
          });
      menu->addChild(item);
      auto* th = row->findControl<engine::LabelTTF>("th");
      // The caption takes its size from the layout's own label, or 20 when the layout has none.
      const float fontSize = th ? th->getFontSize() : 20;
      engine::Node* caption = engine::Node::create();
      float x = 0, h = 0;
      // Puts the parts side by side: x is where the next one starts and ends as the total width.
      // Parts are centred on y 0, so fonts of different height line up. A part that could not be
      // created takes no room.
      auto add = [&](engine::Node* part) {
        if (!part) return;
        part->setAnchorPoint(engine::Point(0, 0.5f));
        part->setPosition(engine::Point(x, 0));
        x += part->getContentSize().width;
        h = std::max(h, part->getContentSize().height);
        caption->addChild(part);
      };
      add(label(text(kFloorCaptionText), fontSize));
      // The floor counts from 0, so floor 0 is captioned 1.
      add(engine::LabelBMFont::create(std::to_string(floor + 1).c_str(), "fonts/numbers-22.fnt"));
      add(label(text(kFloorSuffixText), fontSize));
      caption->setContentSize(engine::Size(x, h));
      // Centres the caption by its total width: 120 wide on an item of 200, it starts at 40. Its y
      // needs no such shift, as the parts already lie around y 0.
      caption->setPosition(engine::Point((item->getContentSize().width - x) / 2, item->getContentSize().height / 2));
      item->addChild(caption);
    }
  }
  engine::Node* head = row->findControl("headIcon");
  // The player's own floor shows the effect and no portrait, even when a friend stands on the same
  // floor.
  if (head && floor == m_data.currentfloor()) {
    addEffect(head, kTowerHeadEffect, engine::Point(head->getContentSize().width / 2, 0));
  } else if (head) {
    const uint64_t id = friendOnFloor(floor);
    const DataContract::CreatureBaseInfo* hero = nullptr;
    // The tower's list gives a friend's id and floor, and the look and name come from the social
    // friend list. A friend missing there gets no portrait.
    if (id != 0)
      for (const auto& f : socialService().friendList().info())
        if (f.heroinfo().id() == id) hero = &f.heroinfo();
    if (hero) {
      engine::Node* portrait = createClipCharacter(static_cast<int>(hero->typeid_()));
      if (portrait->getContentSize().height > 0)
        portrait->setScale(head->getContentSize().height / portrait->getContentSize().height);
      engine::MenuItemSprite* button = engine::MenuItemSprite::create(portrait, nullptr);
      if (button) {
        button->setTag(static_cast<int>(idx));
        button->setCallback([this](engine::Object* s) { onCharacterSelected(s); });
        button->setPosition(engine::Point(head->getContentSize().width / 2, head->getContentSize().height / 2));
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(engine::Point(0, 0));
        menu->addChild(button, 0, kRoadPortraitTag);
        head->addChild(menu);
      }
      setLabel(row, "name", hero->name());
    }
  }
  cell->setTag(static_cast<int>(idx));
  return cell;
}

// ---- QibaoTowerRankList ------------------------------------------------------

int QibaoTowerRankList::showType = 0;

void QibaoTowerRankList::ShowRankList(int type) {
  // Set before create(), because init and onEnter read it to choose between the two days.
  showType = type;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  // Removes a list that is still open, so that two do not lie on top of each other.
  scene->removeChildByTag(kTag);
  QibaoTowerRankList* list = create();
  if (!list) return;
  list->setTouchEnabled(true);
  scene->addChild(list, kZOrder, kTag);
}

QibaoTowerRankList* QibaoTowerRankList::create() { return engine::createAutoreleased<QibaoTowerRankList>(); }

bool QibaoTowerRankList::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene()) {
    // Taken before the list joins the scene, so the picture shows the screen behind it and not the
    // list itself.
    if (engine::Sprite* backdrop = blur(running, 0)) {
      backdrop->setPosition(engine::Point(win.width / 2, win.height / 2));
      addChild(backdrop, -1);
    }
  }
  m_layout = ConfigurableNode::create(win, "QibaoTower/starSort.xml", this);
  if (!m_layout) return false;  // a list the player could not close would hold the screen
  addChild(m_layout);
  engine::MenuItem* close = m_layout->findPlacedButton("closeBtn");
  if (!close) return false;
  // Removing the list can destroy it together with this callback, so nothing that uses the list
  // may follow the call.
  close->setCallback([this](engine::Object*) { removeFromParent(); });
  m_table = findControlIn<engine::TableView>(m_layout, "rankListTableView");
  if (showType == 1) {
    if (engine::Node* tip = m_layout->findControl("tip")) {
      // The picture in the layout belongs to today's list. It is hidden rather than removed, as
      // its position, anchor and parent place yesterday's picture.
      tip->setVisible(false);
      if (engine::Sprite* yesterday = engine::Sprite::create("qibaotower/towerRank_yesday.png")) {
        yesterday->setPosition(tip->getPosition());
        yesterday->setAnchorPoint(tip->getAnchorPoint());
        tip->getParent()->addChild(yesterday);
      }
    }
  }
  return true;
}

void QibaoTowerRankList::registerWithTouchDispatcher() {
  // The last argument makes a claimed touch stop here. As ccTouchBegan claims each touch it is
  // offered, the screen below receives none that reach the list.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kRankListPriority, true);
}

bool QibaoTowerRankList::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void QibaoTowerRankList::onExit() { DefaultConfigurableDataSource::onExit(); }

void QibaoTowerRankList::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  if (m_layout) runFlyOutAction(m_layout, 0, nullptr);
  const int rowId = configInt(kRankingRowConfig);
  Global* global = Global::sharedGlobal();
  // The awards are read before the list is requested, because tableCellAtIndex takes them from
  // m_awards when it builds the rows.
  if (global->m_pComRankingTable)
    if (const auto* row = tables::FindRecord(*global->m_pComRankingTable, rowId))
      GetDropOrFromPercent(m_awards, row->AwardConfig, row->RankNum);
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  // One handler serves both days, since the two requests answer with the same kind of message.
  auto onList = checkedReply(this, [](QibaoTowerRankList* self, const DataContract::ComRankingDataListMsg& reply) {
    self->m_rows.assign(reply.ranklist().begin(), reply.ranklist().end());
    if (self->m_table) self->m_table->reloadData();
  });
  if (showType == 0)
    p->GetComRankingList(rowId, onList, {});
  else
    p->GetLastComRankingList(rowId, onList, {});
  // The player's own rank is asked for both days whichever list is open, as the layout has a place
  // for each.
  p->GetSelfRanking(rowId,
                    checkedReply(this,
                                 [](QibaoTowerRankList* self, const DataContract::SelfRankingMsg& r) {
                                   self->showSelfRank(r.rankdata().ranking(), true);
                                 }),
                    {});
  p->GetLastSelfRanking(rowId,
                        checkedReply(this,
                                     [](QibaoTowerRankList* self, const DataContract::SelfRankingMsg& r) {
                                       self->showSelfRank(r.rankdata().ranking(), false);
                                     }),
                        {});
}

void QibaoTowerRankList::showSelfRank(int ranking, bool today) {
  engine::Node* node = m_layout ? m_layout->findControl("selfRankNode") : nullptr;
  engine::Node* after = m_layout ? m_layout->findControl(today ? "ranking" : "yesterdayranking") : nullptr;
  if (!node || !after) return;
  // Ranks come from the server counted from 0, with -1 for a player who has none: 0 is shown as 1.
  const std::string shown = ranking == -1 ? text(kUnrankedText) : formatText("%d", {ranking + 1});
  // Each day has its own tag, so the two replies may come in either order and a repeated one
  // replaces just its own label.
  const int tag = today ? 1 : 2;
  node->removeChildByTag(tag);
  engine::LabelTTF* value = label(shown, 24);
  if (!value) return;
  value->setColor(engine::Color3B(254, 219, 193));
  value->setAnchorPoint(engine::Point(0, 0.5f));
  const engine::Rect box = after->boundingBox();
  // The box is given in the coordinates of the caption's parent, so the value lands beside the
  // caption only if selfRankNode shares that origin or is itself the parent.
  value->setPosition(engine::Point(box.getMaxX(), box.getMidY()));
  node->addChild(value, 0, tag);
}

unsigned int QibaoTowerRankList::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  if (name == "rankListTableView") return static_cast<unsigned>(m_rows.size());
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

engine::TableViewCell* QibaoTowerRankList::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                            unsigned int idx) {
  if (name != "rankListTableView") return DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  engine::TableViewCell* cell = engine::TableViewCell::create();
  if (idx >= m_rows.size()) return cell;
  const DataContract::RankingDataForClient& entry = m_rows[idx];
  engine::Node* sizeNode = m_layout ? m_layout->findControl("cellSizeNode") : nullptr;
  // The layout can fix the row size through a node of its own; without it the table's cell size is
  // used.
  const engine::Size size = sizeNode ? sizeNode->getContentSize() : cellSizeForTable(name, view);
  ConfigurableNode* row = ConfigurableNode::create(size, "QibaoTower/starRankCell.xml");
  if (!row) return cell;
  cell->addChild(row);
  // The rank is the place in the list and is not read from the entry, so the rows have to arrive
  // in rank order.
  const int rank = static_cast<int>(idx) + 1;
  if (auto* ranking = row->findControl<engine::LabelTTF>("ranking")) {
    ranking->setString(formatText(text(kNumberText), {rank}).c_str());
    if (rank <= 3)
      if (auto* style = row->findControl<engine::LabelTTF>("sortTTF" + std::to_string(rank)))
        copyTextStyle(style, ranking);
  }
  if (engine::Node* icon = row->findControl("icon")) {
    // Carries just the fields known from the ranking entry; the others keep their default values.
    DataContract::CreatureBaseInfo hero;
    hero.set_id(entry.id());
    hero.set_name(entry.name());
    hero.set_typeid_(entry.typeid_());
    hero.set_level(entry.level());
    if (engine::MenuItemImage* portrait = createPlayerEffigyBtn(hero, icon->getContentSize())) {
      // The row index, not the id: a node tag cannot hold a 64-bit id.
      portrait->setTag(static_cast<int>(idx));
      portrait->setCallback([this](engine::Object* s) { onPortrait(s); });
      portrait->setPosition(engine::Point(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
      engine::Menu* menu = engine::Menu::create();
      // The list claims every touch at the menus' priority and registered
      // first: its rows' portraits are served ahead of it.
      menu->setHandlerPriority(kRankListPriority - 1);
      menu->setPosition(engine::Point(0, 0));
      menu->addChild(portrait);
      icon->addChild(menu);
    }
  }
  setLabel(row, "name", entry.name());
  setLabel(row, "level", formatText(text(kLevelText), {entry.level()}));
  if (auto* floor = row->findControl<engine::LabelTTF>("maxFloorValue")) {
    // The value is a floor counted from 0, so 9 is shown as 10.
    floor->setString(std::to_string(entry.value() + 1).c_str());
    floor->setFontName(getMonospaceFont());
  }
  if (engine::Node* award = row->findControl("awardTxt")) {
    for (const RankingObjectData& range : m_awards) {
      // Both ends of a range belong to it: a range from 4 to 10 covers ranks 4 and 10. The first
      // range that fits is used and the search ends there.
      if (rank < range.from || rank > range.to) continue;
      // No more than two awards are shown. In a row 100 high the icons are 75 wide and 80 apart,
      // which leaves a gap of 5: the first starts 10 after the caption, the second 90 after it.
      for (size_t k = 0; k < range.objects.size() && k < 2; ++k) {
        const float side = size.height - 25;
        engine::Node* objIcon = createObjectIcon(engine::Size(side, side), static_cast<int>(range.objects[k].objectId),
                                                 static_cast<int>(range.objects[k].count), false, true, nullptr, -1);
        if (!objIcon) continue;
        objIcon->setAnchorPoint(engine::Point(0, 1));
        objIcon->setPosition(
            engine::Point(award->getContentSize().width + 10 + k * (size.height - 20), award->getContentSize().height));
        award->addChild(objIcon);
      }
      break;
    }
  }
  return cell;
}

void QibaoTowerRankList::onPortrait(engine::Object* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (!node) return;
  // A negative tag turns into a very large index, so the single test below covers both ends of the
  // range.
  const auto idx = static_cast<size_t>(node->getTag());
  if (idx < m_rows.size()) showPlayerInfo(static_cast<int64_t>(m_rows[idx].id()), node);
}
