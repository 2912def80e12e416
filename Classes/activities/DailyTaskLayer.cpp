/*
 * Requests the pets and the day's tasks when the panel first enters the scene, then builds its
 * content from the task reply. applyTasks puts the tasks into the player's shared list and creates
 * the icon, count label and rows if they do not exist yet, so a further reply updates them in
 * place. Until a reply has come the label and list are null.
 */
#include "DailyTaskLayer.h"

#include "ActivityViews.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "ObjectRules.h"
#include "StringUtil.h"
#include "TaskLayer.h"
#include "TaskRules.h"
#include "TextFormat.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kConfigTaskLevel = 4026;
constexpr int kCountText = 14001;  // the held award item
// Every task kind: all 32 bits of the task filter set.
constexpr uint32_t kAllTasks = 0xFFFFFFFFu;
constexpr float kCorner = 20;
constexpr int kListZ = 2;

}  // namespace

DailyTaskLayer* DailyTaskLayer::create() {
  auto* layer = new DailyTaskLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

void DailyTaskLayer::onEnter() {
  engine::Layer::onEnter();
  // A layer can enter a scene more than once; the flag keeps a later entry from sending the
  // requests again.
  if (m_built) return;
  m_built = true;
  initTaskInfo();
}

void DailyTaskLayer::initTaskInfo() {
  Global* global = Global::sharedGlobal();
  // Sorting the tasks needs the pets.
  global->GetCachedAllPetsInfo(0, [](const DataContract::PetListMsg& reply) {
    if (reply.error() != DataContract::ERR_OK) showReplyError(reply.error());
  });
  // Below the configured level no tasks are requested, so the panel stays without icon, label and
  // rows. A hero exactly at that level gets them.
  if (actview::heroLevel() < actview::configInt(kConfigTaskLevel)) return;
  MyServerProxy* server = actview::server();
  if (!server) return;
  server->GetTodayQuonTask(
      kAllTasks,
      checkedReply(this, [](DailyTaskLayer* self, const DataContract::TaskListMsg& reply) { self->applyTasks(reply); }),
      {});
}

void DailyTaskLayer::applyTasks(const DataContract::TaskListMsg& reply) {
  m_completed = reply.completedtasks();
  m_maxTaskCount = reply.maxtaskcount();
  const engine::Size size = getContentSize();
  if (!getChildByTag(kDoneMarkTag)) {
    if (engine::Sprite* done = engine::Sprite::create("TaskScene/complet_text.png")) {
      done->setAnchorPoint(engine::Point(0, 1));
      done->setPosition(engine::Point(kCorner, size.height - kCorner));
      addChild(done, 0, kDoneMarkTag);
    }
  }
  CGamePlay* play = CGamePlay::getInstance();
  play->m_tasks = taskrules::dayTasks(reply);
  if (!play->m_tasks.empty()) play->sortCompleteTask();
  if (!m_icon) {
    m_icon = engine::Sprite::create("TaskScene/task_ico.png");
    if (m_icon) {
      m_icon->setScale(0.8f);
      m_icon->setAnchorPoint(engine::Point(1, 1));
      m_icon->setPosition(engine::Point(size.width - kCorner, size.height - kCorner));
      addChild(m_icon);
    }
  }
  if (!m_label) {
    // Created empty: refreshActivityCount writes the text and sets the position. The right-hand
    // anchor lets a longer count grow to the left, away from the icon.
    m_label = engine::LabelTTF::create("", getDefaultFont(), 22);
    m_label->setColor(engine::Color3B(254, 217, 177));
    m_label->enableStroke(engine::Color3B(82, 69, 53), 1);
    m_label->setAnchorPoint(engine::Point(1, 0.5f));
    addChild(m_label);
  }
  // Must follow the creation of the icon and the label, because placeLabel measures the one to
  // place the other.
  refreshActivityCount();
  if (!m_list) {
    // Placed at height 3 and 57 shorter than the panel, the list leaves 54 free at the top for the
    // icon and count. In a panel 400 high it reaches from 3 to 346.
    m_list = TaskListView::create(engine::Size(size.width - 20, size.height - 57));
    if (m_list) {
      m_list->setPosition(engine::Point(3, 3));
      addChild(m_list, kListZ);
    }
  } else {
    m_list->reload();
  }
  updateMenuRefresh(reply);
}

void DailyTaskLayer::updateMenuRefresh(const DataContract::TaskListMsg& reply) {
  m_completed = reply.completedtasks();
  m_maxTaskCount = reply.maxtaskcount();
  m_refreshPrice = reply.refreshprice();
  // Equal counts mean a finished day. This empties the player's shared task list, not a copy held
  // by this panel.
  if (m_completed == m_maxTaskCount) CGamePlay::getInstance()->m_tasks.clear();
}

void DailyTaskLayer::refreshActivityCount() {
  if (!m_label) return;
  m_label->setString(formatDictionaryText(kCountText, {getItemCount(taskrules::kAwardObject)}).c_str());
  placeLabel();
}

// Puts the label 10 to the left of the icon, level with its middle. The icon hangs by its top
// right corner, and its content size ignores scale, hence the products. In a 600 by 400 panel a 50
// by 50 icon at scale 0.8 sits at (580, 380) and covers 40, so the label goes to (530, 360).
// Without an icon it goes to (570, 380).
void DailyTaskLayer::placeLabel() {
  const engine::Size size = getContentSize();
  float right = size.width - kCorner;
  float middle = size.height - kCorner;
  if (m_icon) {
    const float width = m_icon->getContentSize().width * m_icon->getScale();
    const float height = m_icon->getContentSize().height * m_icon->getScale();
    right = m_icon->getPositionX() - width;
    middle = m_icon->getPositionY() - height / 2;
  }
  m_label->setPosition(engine::Point(right - 10, middle));
}
