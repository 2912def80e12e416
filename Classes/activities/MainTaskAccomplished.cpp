/*
 * Shows a pop-up once a stage that belongs to a main task has been played exactly once, and pays
 * that task's gold, stars and experience. The check function finds the task through the current
 * stage, builds the panel and hands over the caller's callback. A tap on the award button only
 * starts the reward banners and a timer. When the timer ends, close() grants the rewards, runs the
 * callback and removes the panel, so nothing is credited before then.
 */
#include "MainTaskAccomplished.h"

#include <string>

#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "GainItemEffect.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "VisualEffects.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "scheduler/Scheduler.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

namespace {

// All three ids pick a banner, but only kStarObject is also credited to the bag by id. close()
// pays gold as an attribute and experience through modifyExp.
constexpr int kGoldObject = 1;
constexpr int kExpObject = 3;
constexpr int kStarObject = 9;
// The banners come 0.8 s apart, gold first; the pop-up closes 0.5 s after
// the last one of the positive rewards has started.
constexpr float kBannerStep = 0.8f;
constexpr float kCloseAfter = 0.5f;

// A control absent from the layout is skipped silently.
void setLabel(ConfigurableNode* layout, const char* name, const std::string& text) {
  if (auto* label = findControlIn<engine::LabelTTF>(layout, name)) label->setString(text.c_str());
}

void hide(ConfigurableNode* layout, const char* name) {
  if (engine::Node* node = findControlIn(layout, name)) node->setVisible(false);
}

}  // namespace

namespace maintask {

// Records are keyed by task id, so finding a stage takes a scan, and the first match wins. The
// table owns the returned row.
const tables::MainTaskTableRecord* taskOfStage(const tables::MainTaskTable* table, int stageId) {
  if (!table) return nullptr;
  for (const auto& [id, task] : table->records)
    if (task->StageId == stageId) return task.get();
  return nullptr;
}

// Each reward has a fixed time slot that does not move up when an earlier one is missing: without
// gold, stars still start at 0.8 s.
std::vector<Banner> awardBanners(const tables::MainTaskTableRecord& task) {
  std::vector<Banner> banners;
  if (task.Gold > 0) banners.push_back({kGoldObject, task.Gold, 0});
  if (task.Star > 0) banners.push_back({kStarObject, task.Star, kBannerStep});
  if (task.Exp > 0) banners.push_back({kExpObject, task.Exp, 2 * kBannerStep});
  return banners;
}

// With all three rewards the banners start at 0, 0.8 and 1.6 s and the pop-up closes at 0.5 + 3 *
// 0.8 = 2.9 s. With no reward it closes after 0.5 s.
float closeDelay(const tables::MainTaskTableRecord& task) {
  return kCloseAfter + kBannerStep * static_cast<float>(awardBanners(task).size());
}

}  // namespace maintask

// On nullptr the callback is never run, so the caller has to carry on by itself. With a null
// parent the pop-up is returned unattached and autoreleased, so the caller must add or retain it.
MainTaskAccomplished* MainTaskAccomplished::checkToStartMainTaskAccomplished(engine::Node* parent,
                                                                             std::function<void()> callback) {
  Global* global = Global::sharedGlobal();
  if (global->m_nStageStateBefore != 0) return nullptr;
  const tables::MainTaskTableRecord* task =
      maintask::taskOfStage(GameTables::current().mainTasks.get(), GameState::current().curStageId);
  if (!task) return nullptr;
  const DataContract::StageInfo* stage = findStageInfo();
  if (!stage || stage->totalplayed() != 1) return nullptr;
  calculateMainTaskId();
  // totalplayed is 1 here, so this stores 1 and the test at the top turns away further calls until
  // the field is 0 again.
  global->m_nStageStateBefore = static_cast<int>(stage->totalplayed());
  MainTaskAccomplished* popup = create(task->Id, std::move(callback));
  if (!popup) return nullptr;
  if (parent) parent->addChild(popup, kZOrder);
  runFlyOutAction(findControlIn(popup->m_layout, "infoBg"), 0, nullptr);
  return popup;
}

MainTaskAccomplished* MainTaskAccomplished::create(int taskId, std::function<void()> callback) {
  auto* popup = new MainTaskAccomplished();
  if (!popup->init(taskId, std::move(callback))) {
    delete popup;
    return nullptr;
  }
  popup->autorelease();
  return popup;
}

bool MainTaskAccomplished::init(int taskId, std::function<void()> callback) {
  const tables::MainTaskTableRecord* task = findRow(GameTables::current().mainTasks, taskId);
  if (!task || !engine::Layer::init()) return false;
  m_nTaskId = taskId;
  m_callback = std::move(callback);
  setTouchEnabled(true);
  // Delays and actions run on scheduler time, so the banner and closing times are real seconds
  // only at scale 1.
  engine::Director::sharedDirector()->getScheduler()->setTimeScale(1);
  m_layout = ConfigurableNode::create(getContentSize(), "taskComplete.xml");
  if (!m_layout) return false;
  addChild(m_layout);
  setLabel(m_layout, "TextTaskName", task->Name);
  setLabel(m_layout, "LabelGold", std::to_string(task->Gold));
  // Counts below 1 hide their part of the panel, matching the rewards that awardBanners() skips.
  // Gold is always shown, even as 0.
  if (task->Star < 1)
    hide(m_layout, "x2");
  else
    setLabel(m_layout, "LabelStar", std::to_string(task->Star));
  if (task->Exp < 1)
    hide(m_layout, "x3");
  else
    setLabel(m_layout, "LabelExp", std::to_string(task->Exp));
  // Without its button the pop-up could never be left: it closes at once,
  // granting the award.
  m_awardButton = m_layout->findPlacedButton("getAwardBtn");
  if (!m_awardButton) return false;
  m_awardButton->setCallback([this](engine::Object* sender) { onGetAward(sender); });
  // The button's menu is served before the pop-up, which claims every touch.
  if (auto* menu = m_layout->findControl<engine::Menu>("menu")) menu->setHandlerPriority(kTouchPriority - 1);
  return true;
}

void MainTaskAccomplished::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void MainTaskAccomplished::onExit() {
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  engine::Layer::onExit();
}

// Claiming the touch here, with the swallowing registration above, keeps it from whatever lies
// beneath the pop-up.
bool MainTaskAccomplished::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void MainTaskAccomplished::onGetAward(engine::Object*) {
  const tables::MainTaskTableRecord* task = findRow(GameTables::current().mainTasks, m_nTaskId);
  if (!task || !m_awardButton || !m_awardButton->isEnabled()) return;
  // Disabled before anything starts, so a second tap during the banners cannot schedule another
  // close() and pay twice.
  m_awardButton->setEnabled(false);
  for (const maintask::Banner& banner : maintask::awardBanners(*task))
    GainItemEffect::create(banner.objectId, banner.count, banner.delay, 0);
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(maintask::closeDelay(*task)), engine::CallFunc::create([this] { close(); })}));
}

void MainTaskAccomplished::close() {
  const tables::MainTaskTableRecord* task = findRow(GameTables::current().mainTasks, m_nTaskId);
  if (task) {
    CGamePlay* play = CGamePlay::getInstance();
    if (task->Gold > 0) changeAttribute(DataContract::Gold, static_cast<float>(task->Gold), nullptr);
    if (task->Star > 0) {
      // The bag and the cached m_nTaskMedal must move together. Adding 5 stars to the unfetched -1
      // would give 4, which would pass for a real count.
      changeItemCount(kStarObject, task->Star);
      // -1: the status bar has not fetched the count yet and will.
      if (play->m_nTaskMedal != -1) play->m_nTaskMedal += task->Star;
    }
    if (task->Exp > 0) play->modifyExp(task->Exp, true);
  }
  // The callback may drop the pop-up, and removal releases the parent's reference, so this extra
  // one keeps the object alive until the last line.
  retain();
  if (m_callback) m_callback();
  removeFromParentAndCleanup(true);
  release();
}
