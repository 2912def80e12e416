/*
 * Builds the trial panel and routes taps on its entries. The static table kEntries ties each tag
 * to its controls, configuration ids and activity row, and init, the lock checks and the tap
 * handler all work from it. init draws an entry as locked or live once, while OnBtnTrial evaluates
 * level and weekday again at the tap, so the picture can lag behind but the decision does not. The
 * static reOpen outlives the panel: it is set just before the tower or an activity screen opens
 * and cleared on close.
 */
#include "TrialLayer.h"

#include <cstdlib>
#include <ctime>

#include "AreaLinks.h"
#include "BattleService.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "QibaoTowerLayer.h"
#include "Navigator.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "base/Clock.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

namespace {

constexpr int kLockedText = 3502;
constexpr int kHuangmeiguaiClosedText = 7179;
constexpr int kRenshenguoClosedText = 7178;
constexpr int kWorldBossOffText = 5305;
constexpr int kWorldBossSwitchConfig = 4031;
constexpr int kTowerEffect = 5001;
constexpr int kGuides[] = {1022, 1024, 1025};

// openLevelConfig and figureConfig are ids of configuration texts read through configInt, except
// in the tower's row: init finishes the tower before the figure step, so its figureConfig never
// goes through configInt.
struct Entry {
  int tag;
  const char* button;
  const char* background;
  int openLevelConfig;
  int figureConfig;  // character id of the figure (the tower: an effect row)
  const char* lockedImage;
  int activity;  // ActivityTable row; -1 none
};
constexpr Entry kEntries[] = {
    {TrialLayer::kTower, "qibaoTowerBtn", "qibaoTowerBg", 3213, kTowerEffect, "ActivityScene/tower_close.png", -1},
    {TrialLayer::kHuangmeiguai, "huangmeiguaiBtn", "huangmeiguaiBg", 3212, 5006, "ActivityScene/hmg_close.png", 1000},
    {TrialLayer::kRenshenguo, "renshenguoBtn", "renshenguoBg", 3211, 5041, "ActivityScene/rsg_close.png", 1001},
    {TrialLayer::kWorldBoss, "worldbossBtn", "worldbossBg", 3214, 5044, "ActivityScene/shijieBOSS.png", -1},
};

// The pointer leads into the static table and stays valid. An unknown tag gives null, which
// callers must check unless they have already matched the tag, as the activity cases of OnBtnTrial
// have.
const Entry* entry(int tag) {
  for (const Entry& e : kEntries)
    if (e.tag == tag) return &e;
  return nullptr;
}

// atoi gives 0 for a text that does not start with a number, so an empty open level locks nobody
// and an empty boss switch reads as off.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

void addLoop(engine::Node* parent, const char* skeleton, const char* atlas, const engine::Point& at, float scale) {
  if (!parent) return;
  if (SpineAnimation* a = SpineAnimation::create(skeleton, atlas, nullptr)) {
    a->PlayAnimation("animation", true);
    a->setScale(scale);
    a->setPosition(at);
    parent->addChild(a);
  }
}

}  // namespace

bool TrialLayer::reOpen = false;

namespace trial {

bool dayListed(const std::string& days, int weekday) {
  // Empty pieces are dropped before atoi, which would turn them into 0 and so into Sunday.
  for (const std::string& d : split(days, ';'))
    if (!d.empty() && std::atoi(d.c_str()) == weekday) return true;
  return false;
}

}  // namespace trial

TrialLayer* TrialLayer::create() { return engine::createAutoreleased<TrialLayer>(); }

// The result is both the lock flag and the number for the hint. With an open level of 30, a hero
// at 29 gets 30 and a hero at 30 gets 0.
int TrialLayer::getActivityOpenLevel(int tag) {
  const Entry* e = entry(tag);
  if (!e) return 0;
  const int level = configInt(e->openLevelConfig);
  return CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Level) < level ? level : 0;
}

bool TrialLayer::activityAvailable(int tag) {
  const Entry* e = entry(tag);
  if (!e || e->activity < 0) return false;
  const auto* row = findRow(GameTables::current().activities, e->activity);
  if (!row) return false;
  // tm_wday counts from 0 for Sunday, the numbering the Days text uses, so the two compare
  // directly.
  const std::tm today = engine::Clock::localTime(static_cast<std::time_t>(GameState::current().serverTime));
  return trial::dayListed(row->Days, today.tm_wday);
}

bool TrialLayer::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene())
    if (engine::Sprite* backdrop = blur(running, 0)) {
      backdrop->setPosition(engine::Point(win.width / 2, win.height / 2));
      addChild(backdrop, -1);
    }
  m_layout = ConfigurableNode::create(win, "activity/TrialLayer.xml", this);
  // A panel the player could not close would hold the hub: none opens.
  if (!m_layout) return false;
  addChild(m_layout);
  engine::MenuItem* close = m_layout->findPlacedButton("closeBtn");
  if (!close) return false;
  close->setCallback([this](engine::Object* s) { OnBtnClose(s); });

  Global* global = Global::sharedGlobal();
  for (const Entry& e : kEntries) {
    auto* button = m_layout->findControl<engine::MenuItemSprite>(e.button);
    if (!button) continue;
    // The tag is how OnBtnTrial tells the entries apart, as they all share one callback.
    button->setTag(e.tag);
    button->setCallback([this](engine::Object* s) { OnBtnTrial(s); });
    // Entries with activity -1 must skip activityAvailable: it returns false for them and would
    // show the tower and the boss as closed for good.
    const bool activityClosed = e.activity >= 0 && !activityAvailable(e.tag);
    if (getActivityOpenLevel(e.tag) > 0 || activityClosed) {
      button->setNormalImage(engine::Sprite::create(e.lockedImage));
      button->setSelectedImage(engine::Sprite::create(e.lockedImage));
      // Only the images change. The button keeps its callback, so a tap on a locked entry still
      // gets a hint with the reason.
      continue;
    }
    engine::Node* bg = m_layout->findControl(e.background);
    if (bg)
      addLoop(bg, "shilian.json", "actor/shilian.atlas",
              engine::Point(bg->getContentSize().width / 2, bg->getContentSize().height / 2), 1);
    // The tower keeps its own button image and gets an effect on top. The row's Scale is a
    // percentage: 80 becomes 0.8.
    if (e.tag == kTower) {
      if (global->m_pEffectTable)
        if (const auto* row = tables::FindRecord(*global->m_pEffectTable, kTowerEffect))
          addLoop(button, row->EffectName.c_str(), row->EffectExName.c_str(),
                  engine::Point(button->getContentSize().width / 2, 20), static_cast<float>(row->Scale) / 100);
      continue;
    }
    engine::Node* figure = battleService().createFigure(configInt(e.figureConfig));
    if (!figure || !bg) continue;
    if (auto* spine = dynamic_cast<SpineAnimationProtocol*>(figure))
      if (SpineAnimation* a = spine->GetSpineAnimation()) a->PlayAnimation("wait", true);
    engine::Node* holder = engine::Node::create();
    // The holder is 200 high, so the figure stands at 200 / 2 - 80 = 20 above its bottom edge.
    holder->setContentSize(engine::Size(bg->getContentSize().width, 200));
    figure->setPosition(engine::Point(holder->getContentSize().width / 2, holder->getContentSize().height / 2 - 80));
    if (e.tag == kHuangmeiguai) figure->setScale(figure->getScale() * 1.2f);
    holder->addChild(figure);
    button->setNormalImage(holder);
  }

  GuideService* guide = areaLinks().guide();
  // Runs parallel to kGuides: 1022 points at the tower, 1024 at renshenguo and 1025 at
  // huangmeiguai. This is not the order of kEntries, so change both arrays together.
  const char* targets[] = {"qibaoTowerBtn", "renshenguoBtn", "huangmeiguaiBtn"};
  for (int k = 0; k < 3; ++k) {
    if (guide->getCurGuideType() != kGuides[k]) continue;
    if (engine::Node* target = m_layout->findControl(targets[k]))
      guide->GuideReset(engine::Director::sharedDirector()->getRunningScene(), target,
                        guideArrowStep(guide->getCurGuideDate(), target, engine::Point(1, 1), 1.1f), true);
  }
  return true;
}

void TrialLayer::OnBtnTrial(engine::Object* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (!node) return;
  const int tag = static_cast<int>(node->getTag());
  // The level comes first, so a hero who is too low reads the level hint even on a day when the
  // activity is closed.
  if (const int level = getActivityOpenLevel(tag)) {
    HintBox::show(formatText(dictionaryText(kLockedText), {level}), 1, false, false);
    return;
  }
  switch (tag) {
    case kTower:
      reOpen = true;
      engine::Director::sharedDirector()->replaceScene(QibaoTowerLayer::scene());
      break;
    case kHuangmeiguai:
    case kRenshenguo: {
      if (!activityAvailable(tag)) {
        HintBox::show(dictionaryText(tag == kHuangmeiguai ? kHuangmeiguaiClosedText : kRenshenguoClosedText), false,
                      false);
        break;
      }
      reOpen = true;
      // The screen takes the event as the one played and shows itself over
      // the running scene.
      navigator().open(ScreenId::ActivityTask, ScreenArgs{entry(tag)->activity});
      break;
    }
    case kWorldBoss:
      // The boss has a switch of its own besides the level, and this branch leaves reOpen as it
      // was.
      if (configInt(kWorldBossSwitchConfig) != 0)
        Global::sharedGlobal()->enterWorldBossLayer(true);
      else
        HintBox::show(dictionaryText(kWorldBossOffText), false, false);
      break;
    default: break;
  }
}

void TrialLayer::OnBtnClose(engine::Object*) {
  reOpen = false;
  // Kept last, because leaving the parent can release the panel.
  removeFromParent();
}
