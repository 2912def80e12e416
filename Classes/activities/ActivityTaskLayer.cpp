/*
 * Runs both timed events, loot and picking, on one layer that covers the running scene and takes
 * its touches. showEvent stores the event index in a static, create builds the layer from it, and
 * onEnter asks the server for the attempt counts of that index. A press goes through attempt,
 * which starts the battle, redirects the player or offers a purchase at a price. The battle itself
 * begins by writing dungeon and stage into Global and opening the preparation screen, which is why
 * the lookups in startBattle come first.
 */
#include "ActivityTaskLayer.h"

#include <algorithm>
#include <cstdlib>

#include "ActivityRules.h"
#include "ActivityScreens.h"
#include "ActivityViews.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideManager.h"
#include "HintBox.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "touch/TouchDispatcher.h"

// -1 stands for no event; initFor accepts only the two event indexes, so create returns null for
// it.
int ActivityTaskLayer::s_nActivityIndex = -1;
struct tm* ActivityTaskLayer::s_tm = nullptr;

namespace {

constexpr int kConfigLootMonster = 5006;
constexpr int kConfigPickingMonsters = 5007;
constexpr int kLeftText = 7081;       // free attempts left
constexpr int kLootPriceText = 8017;  // price, bought, maximum
constexpr int kPickPriceText = 8018;
constexpr int kStageLevelText = 2154;  // the level a stage needs
constexpr int kLootUsedUp = 100008;
constexpr int kPickUsedUp = 100007;
constexpr int kGuideLoot = 1025;
constexpr int kGuidePicking = 1024;
constexpr int kConfirmDialogType = 4;
constexpr int kDialogPriority = -1000;
constexpr int kPickingStages = 3;

void playWait(engine::Node* parent, int characterId) {
  const tables::CharacterTableRecord* row = findRow(GameTables::current().characters, characterId);
  SpineAnimation* figure =
      row ? SpineAnimation::create(row->SkeletonFile.c_str(), row->AtlasFile.c_str(), row->Skin.c_str()) : nullptr;
  // A missing character row gives no figure and a missing layout node gives a null parent; either
  // way the place stays empty and the screen still opens.
  if (!figure || !parent) return;
  if (row->ScalePercent > 0) figure->setScale(row->ScalePercent / 100);
  const engine::Size size = parent->getContentSize();
  figure->setPosition(engine::Point(size.width / 2, size.height / 2));
  parent->addChild(figure);
  figure->PlayAnimation("wait", true);
}

// The layer claims every touch at its own priority, so its menus need kMenuPriority to be asked
// before it; a menu asked later would never see a press.
void menuPriority(ConfigurableNode* layout, const char* name) {
  if (auto* menu = layout->findControl<engine::Menu>(name)) menu->setHandlerPriority(ActivityTaskLayer::kMenuPriority);
}

}  // namespace

ActivityTaskLayer* ActivityTaskLayer::create() {
  auto* layer = new ActivityTaskLayer();
  // A failed layer has not been handed to the autorelease pool yet, so it is deleted directly. On
  // success the pool holds it, and the caller must add it to a parent to keep it.
  if (!layer->initFor(s_nActivityIndex)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// The index is stored before create, which reads it from the static. The result is null when no
// scene runs or the index is not one of the two events.
ActivityTaskLayer* ActivityTaskLayer::showEvent(int index) {
  s_nActivityIndex = index;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  ActivityTaskLayer* layer = scene ? create() : nullptr;
  if (!layer) return nullptr;
  layer->setTouchEnabled(true);
  scene->addChild(layer);
  return layer;
}

bool ActivityTaskLayer::initFor(int index) {
  if ((index != kLootEvent && index != kPickingEvent) || !engine::Layer::init()) return false;
  m_index = index;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  if (engine::Sprite* backdrop = actview::tintedBackdrop()) addChild(backdrop, -1);
  const bool loot = index == kLootEvent;
  // Marks the event as the player's current activity, 10 for loot and 9 for picking, so that later
  // screens can lead back to it.
  ActivityMainLayer::m_sActivityType =
      loot ? ActivityMainLayer::kActivityLootEvent : ActivityMainLayer::kActivityPickingEvent;
  m_layout = ConfigurableNode::create(win, loot ? "activity/LootHuangmeiguai.xml" : "activity/renshenguo.xml");
  if (!m_layout) return false;
  // Without its close button the screen, which swallows every touch, could
  // never be left.
  engine::MenuItem* close = m_layout->findPlacedButton("closeItem");
  if (!close) return false;
  close->setCallback([this](engine::Object* sender) { onClose(sender); });
  menuPriority(m_layout, "menu");
  if (loot) {
    if (auto* start = m_layout->findControl<engine::MenuItem>("lootItem"))
      start->setCallback([this](engine::Object* sender) { onLoot(sender); });
    menuPriority(m_layout, "menu2");
    // The count text stays hidden until applyCounts has real numbers for it.
    actview::setVisible(m_layout, "leftCountText", false);
    playWait(m_layout->findControl("monsterNode"), actview::configInt(kConfigLootMonster));
  } else {
    menuPriority(m_layout, "menu1");
    // All stage buttons share one handler, which tells them apart by their tags 1 to 3.
    if (auto* stages = m_layout->findControl<engine::Menu>("menu1"))
      for (engine::Node* child : stages->getChildren())
        if (auto* item = dynamic_cast<engine::MenuItem*>(child))
          item->setCallback([this](engine::Object* sender) { onRenshenguo(sender); });
    const tables::ActivityTableRecord* row = actview::activityRow(kPickingEvent);
    engine::Node* titleBg = m_layout->findControl("descripTitleBg");
    engine::Node* descrip = m_layout->findControl("descripBg");
    if (row && titleBg && descrip) {
      const std::vector<std::string> pets = split(row->ItemsId, ';');
      for (size_t i = 0; i < pets.size() && i < kPickingStages; ++i) {
        engine::Node* portrait = createPetEffigy(std::atoi(pets[i].c_str()), -1, 1024, engine::Size(120, 120));
        if (!portrait) continue;
        portrait->setScale(0.7f);
        portrait->setAnchorPoint(engine::Point(0.5f, 1));
        // This is the title's lower edge: at y 300 with height 40 and anchor 0.5 it is 280. The
        // portraits' top edges then lie at 290, 380 and 470.
        const float bottom = titleBg->getPositionY() - titleBg->getContentSize().height * titleBg->getAnchorPoint().y;
        portrait->setPosition(engine::Point(titleBg->getPositionX() - 50, bottom + 90 * static_cast<float>(i) + 10));
        descrip->addChild(portrait);
      }
    }
    const std::vector<std::string> monsters = split(GameTables::current().configText(kConfigPickingMonsters), ';');
    for (size_t i = 0; i < monsters.size(); ++i)
      playWait(m_layout->findControl("monsterNode" + std::to_string(i)), std::atoi(monsters[i].c_str()));
  }
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_layout);
  GuideActiveitySceneInit();
  return true;
}

void ActivityTaskLayer::registerWithTouchDispatcher() {
  // The last argument makes the layer swallow what it claims, and ccTouchBegan claims everything,
  // so the screens underneath get no touch while the event is open.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool ActivityTaskLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ActivityTaskLayer::onEnter() {
  engine::Layer::onEnter();
  MyServerProxy* server = actview::server();
  if (!server) return;
  server->ActivityData(s_nActivityIndex,
                       checkedReply(this, [](ActivityTaskLayer* self,
                                             const DataContract::ActivityDataMsg& reply) { self->applyCounts(reply); }),
                       {});
}

void ActivityTaskLayer::onExit() {
  // Touches are switched off while the layer is still running, before the base class takes it out
  // of the scene.
  setTouchEnabled(false);
  engine::Layer::onExit();
}

void ActivityTaskLayer::applyCounts(const DataContract::ActivityDataMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) {
    showReplyError(reply.error());
    return;
  }
  // The first pair carries free attempts, purchases made and the purchase limit. A negative free
  // count becomes 0. A reply without a pair keeps the earlier numbers, and the text is shown from
  // those.
  if (reply.data1_size() > 0) {
    const DataContract::KeyCountPair& counts = reply.data1(0);
    m_free = std::max(counts.objectid(), 0);
    m_bought = counts.count();
    m_max = counts.exdata();
  }
  actview::setText(m_layout, "leftCountText", formatDictionaryText(kLeftText, {m_free}));
  actview::setVisible(m_layout, "leftCountText", true);
}

void ActivityTaskLayer::onLoot(engine::Object*) {
  attempt(kLootPriceText, kLootUsedUp, menu_selector(ActivityTaskLayer::doLoot));
}

void ActivityTaskLayer::onRenshenguo(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  m_stage = item->getTag();
  const tables::ActivityTableRecord* row = actview::activityRow(kPickingEvent);
  if (row && m_stage >= 1 && m_stage <= kPickingStages) {
    // Tags count from 1 and the table from 0. With "30" for the stage, a hero at level 20 gets the
    // hint and no attempt is made; a text that is no number reads as 0 and blocks nobody.
    const int level = std::atoi(row->ActiveData[static_cast<size_t>(m_stage - 1)].param.c_str());
    if (CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Level) < level) {
      HintBox::show(formatDictionaryText(kStageLevelText, {level}), HintBox::kTextRed, false, false);
      return;
    }
  }
  attempt(kPickPriceText, kPickUsedUp, menu_selector(ActivityTaskLayer::doRenshenguo));
}

// `start` is used in two ways: called at once while free attempts are left, or handed to the
// dialog to run when the purchase is confirmed.
void ActivityTaskLayer::attempt(int priceText, int redirect, engine::SEL_MenuHandler start) {
  switch (actrules::attemptDecision(m_free, m_bought, m_max)) {
    case actrules::Attempt::Start: (this->*start)(this); return;
    case actrules::Attempt::Redirect:
      navigator().open(ScreenId::LackResDialog, ScreenArgs{redirect}.withFlag(true));
      return;
    case actrules::Attempt::Confirm: break;
  }
  const tables::ActivityTableRecord* row = actview::activityRow(m_index);
  // With prices "10;20;50" and 2 purchases made, the dialog offers the third at 50. A missing
  // table row leaves the price empty.
  const std::string price = actrules::attemptPrice(row ? row->ActiveDataS[0].param : std::string(), m_bought);
  const std::string text = formatDictionaryText(priceText, {price, m_bought, m_max});
  // The dialog is a child of this layer, whose selector it calls, so it goes away together with
  // its target.
  if (Dialog* dialog = Dialog::createWithParams(kConfirmDialogType, text.c_str(), this, start, engine::Size(0, 0),
                                                nullptr, kDialogPriority))
    addChild(dialog, Dialog::kZOrder);
}

void ActivityTaskLayer::doLoot(engine::Object*) { startBattle(0); }

void ActivityTaskLayer::doRenshenguo(engine::Object*) {
  // The range is checked again here because onRenshenguo lets a tag outside 1 to 3 skip the level
  // test. Tag 2 starts the stage at index 1.
  if (m_stage >= 1 && m_stage <= kPickingStages) startBattle(m_stage - 1);
}

// Follows event row, dungeon and stage, and gives up at the first missing link. Global is written
// only once all are found, so a failed lookup leaves the current dungeon and stage as they were.
void ActivityTaskLayer::startBattle(int stageIndex) {
  const tables::ActivityTableRecord* row = actview::activityRow(m_index);
  const tables::DungeonTableRecord* dungeon = row ? findRow(GameTables::current().dungeons, row->DungeonID) : nullptr;
  if (!dungeon || stageIndex < 0 || static_cast<size_t>(stageIndex) >= dungeon->Stages.size()) return;
  const int stageId = dungeon->Stages[static_cast<size_t>(stageIndex)];
  const tables::StageTableRecord* stage = findRow(GameTables::current().stages, stageId);
  if (!stage) return;
  Global* global = Global::sharedGlobal();
  global->m_nCurDungeonId = dungeon->Id;
  global->m_nCurStageId = stage->Id;
  navigator().open(ScreenId::PrepareFightStart, ScreenArgs{DataContract::BT_ACTIVITY, -1, -1});
}

void ActivityTaskLayer::onClose(engine::Object*) {
  setTouchEnabled(false);
  // Removal can destroy the layer, so it comes last and no member is used after it.
  removeFromParentAndCleanup(true);
}

void ActivityTaskLayer::GuideActiveitySceneInit() {
  GuideManager* guide = GuideManager::GetSingletonPtr();
  const int guideType = m_index == kLootEvent ? kGuideLoot : kGuidePicking;
  if (guide->getCurGuideType() == guideType) {
    // `step` is a local copy; the changes take effect only when GuideReset receives it.
    GuideDate step = guide->getCurGuideDate();
    step.showKind = kGuideShowDialog;
    step.dialogIndex = 0;
    step.dialogTrigger = kGuideDialogTriggerFeature;
    guide->GuideReset(engine::Director::sharedDirector()->getRunningScene(), nullptr, step, true);
    // The action captures nothing, so it does not depend on this screen still being there when the
    // step is done.
    guide->setStepAction([] { GuideManager::GetSingletonPtr()->GuideEnd(); });
  }
  // The guide is marked finished on every opening, also when it was not the one running.
  guide->SetGuideFinish(guideType);
}
