/*
 * Runs the task screen: rows of tasks, a progress bar and three boxes paid for with the award item
 * (kAwardObject). TaskLayer builds the frame and asks the server for the box states. Pressing a
 * box opens TaskPrizeLayer, which carries the exchange id as its tag, buys the box and writes the
 * new count back through TaskLayer::sharedInstance(). TaskListView draws its rows from CGamePlay's
 * m_tasks and stores each row's index in its button's tag, so a change to that list must be
 * followed by a reload. A hand-in is booked in the global state even if its view has gone by then.
 */
#include "TaskLayer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ActivityViews.h"
#include "CCProgerssBar.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DailyTaskLayer.h"
#include "DoTaskFun.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideManager.h"
#include "HubService.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TaskRules.h"
#include "TextFormat.h"
#include "VendorSdk.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

constexpr int kDecoBgScreen = 1;
constexpr int kDecoBgFrame = 2;
constexpr int kBackgroundTag = 100;
constexpr int kFrameTag = 101;
constexpr int kLeftPanelTag = 102;
constexpr int kRightPanelTag = 103;
// The same number as kBackgroundTag, but looked up inside a table cell and not in TaskLayer, so
// the two do not clash.
constexpr int kCellNodeTag = 100;
constexpr float kRowTextGap = 8;  // points between a row's text and its button
constexpr int kTableTag = 1;
constexpr int kGuideTaskScreen = 1010;
constexpr int kGuideTaskFinished = 1008;
constexpr int kConfigReportMissions = 5039;
constexpr int kProgressText = 7152;  // "%d/%d"
constexpr int kDoneText = 7153;      // "%d/%d" when done
constexpr int kGoldAttribute = 23;
constexpr int kGoldObject = 1;

// item and price are control names in the left panel's layout. closed and opened each hold the
// normal picture first and the selected one second. skeleton and animation are for the shine on a
// box that can be bought now.
struct BoxArt {
  const char* item;
  const char* price;
  const char* closed[2];
  const char* opened[2];
  const char* skeleton;
  const char* animation;
};
// The order must match kBoxExchangeIds and boxIndex(): build() pairs entry i with
// kBoxExchangeIds[i], and refreshPackageStatus() indexes this array with what boxIndex() returns.
constexpr BoxArt kBoxes[3] = {
    {"package1",
     "count1",
     {"CommonRes/day1.png", "CommonRes/day1s.png"},
     {"CommonRes/day1_o.png", "CommonRes/day1s_o.png"},
     "day1libao.json",
     "day1"},
    {"package2",
     "count2",
     {"CommonRes/day2.png", "CommonRes/day2s.png"},
     {"CommonRes/day2_o.png", "CommonRes/day2s_o.png"},
     "day2libao.json",
     "day2"},
    {"package3",
     "count3",
     {"CommonRes/day3.png", "CommonRes/day3s.png"},
     {"CommonRes/day3_o.png", "CommonRes/day3s_o.png"},
     "day3libao.json",
     "day3"},
};
constexpr const char* kBoxAtlas = "actor/dengjilibao.atlas";

const tables::ExchangeTableRecord* boxRow(int exchangeId) {
  return findRow(GameTables::current().exchanges, exchangeId);
}

// Null when the task table is not loaded or has no such id; the rows then show empty texts and no
// picture.
const tables::TaskTableRecord* taskRow(uint32_t id) {
  const auto& table = Global::sharedGlobal()->m_pTaskTable;
  return table ? tables::FindRecord(*table, static_cast<int>(id)) : nullptr;
}

// Scales `label` down, keeping its top-left corner, so that it ends `gap`
// points left of `limit` (world boxes); a label that fits is left alone.
void fitLeftOf(engine::Node* label, const engine::Node* limit, float gap) {
  if (!label || !limit) return;
  const engine::Rect box = label->boundingBoxInWorld();
  // A label 300 wide starting at x = 100, with the limit at 308 and a gap of 8, has room for 200,
  // so its scale is multiplied by 2/3.
  const float room = limit->boundingBoxInWorld().getMinX() - gap - box.getMinX();
  // A label that starts at or past the limit has no room, and scaling it would make it vanish or
  // mirror it. An empty label would divide by zero.
  if (box.size.width <= 0 || room >= box.size.width || room <= 0) return;
  label->setScale(label->getScale() * room / box.size.width);
  // Scaling works about the anchor, which need not be the top-left corner, so the box is measured
  // again and the label moved back by the difference. The shift is in world points, which equals
  // the parent's points only while the parents are unscaled.
  const engine::Rect fitted = label->boundingBoxInWorld();
  label->setPosition(label->getPosition() +
                     engine::Point(box.getMinX() - fitted.getMinX(), box.getMaxY() - fitted.getMaxY()));
}

bool reportMissions() { return GameTables::current().configText(kConfigReportMissions) == "1"; }

engine::Size winSize() { return engine::Director::sharedDirector()->getWinSize(); }

// What the server's yes to a hand-in books, whether or not the screen still
// stands: the award items (and the medal count), the gold, the pets a pet
// task brought, and the task off the cached list.
void bookHandedInTask(const DataContract::TaskInfo& task, const DataContract::TaskListMsg& reply) {
  Global* global = Global::sharedGlobal();
  CGamePlay* play = CGamePlay::getInstance();
  if (task.tasktype() == 0 && reply.has_pets()) global->m_allPets = reply.pets().info();
  const int award = taskrules::clampedCount(task.award());
  // A count of -1 is left as it is and not added to. The sum is made in 64 bits and held at the
  // int maximum: 2147483640 + 10 gives 2147483647 instead of wrapping to a negative.
  if (play->m_nTaskMedal != -1)
    play->m_nTaskMedal = static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(play->m_nTaskMedal) + award, std::numeric_limits<int>::max()));
  changeItemCount(taskrules::kAwardObject, award);
  changeAttribute(static_cast<DataContract::AttributeCodes>(kGoldAttribute), static_cast<float>(task.goldnum()),
                  nullptr);
  // Comes after the item and gold changes, so that the bar is refreshed with the new amounts.
  hubService().refreshStatusBar();
  auto& list = play->m_tasks;
  // Found by task id and not by the row's index, because the list may have changed while the reply
  // was on its way. If the id is gone already, nothing is removed.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const DataContract::TaskInfo& t) { return t.taskid() == task.taskid(); }),
             list.end());
}

}  // namespace

// -- the screen

TaskLayer* TaskLayer::s_instance = nullptr;

TaskLayer* TaskLayer::create() {
  auto* layer = new TaskLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

engine::Scene* TaskLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  if (TaskLayer* layer = create()) scene->addChild(layer, 0, kTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

TaskLayer::~TaskLayer() {
  // When one task screen replaces another, the new one can be initialised before the old one is
  // destroyed. The pointer then names the new screen and must not be cleared.
  if (s_instance == this) s_instance = nullptr;
}

bool TaskLayer::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  s_instance = this;
  GuideManager* guide = GuideManager::GetSingletonPtr();
  GuideDate step = guide->getCurGuideDate();
  // A guide waiting for this screen shows its dialog from index 0 with no node to point at, and
  // its step action ends the guide.
  if (step.guideType == kGuideTaskScreen) {
    step.showKind = kGuideShowDialog;
    step.dialogIndex = 0;
    step.dialogTrigger = kGuideDialogTriggerFeature;
    guide->GuideReset(this, nullptr, step, true);
    guide->setStepAction([] { GuideManager::GetSingletonPtr()->GuideEnd(); });
  }
  // Recorded at each init, whether or not the guide was at this screen.
  guide->SetGuideFinish(kGuideTaskFinished);
  return true;
}

void TaskLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  // The layout is built once, while the box states below are asked for again at each entry, as
  // they may have changed while the screen was off the stage.
  if (!m_built) build();
  setKeypadEnabled(true);
  if (MyServerProxy* server = actview::server())
    server->ExchangeList(
        taskrules::kBoxExchangeType,
        engine::ifInScene(
            this, [](TaskLayer* self, const DataContract::ExchangeItemListMsg& reply) { self->applyBoxStates(reply); }),
        {});
}

// Builds from the outside in: background, status bar, frame, then the two panels and what they
// hold. m_daily, m_left and m_bar stay null when a picture or a layout fails to load, so the
// methods that use them later have to allow for that.
void TaskLayer::build() {
  m_built = true;
  const engine::Size win = winSize();
  setContentSize(win);
  const engine::Point margin = kGlobalMargin;
  if (ConfigurableNode* back = createDecoBg(kDecoBgScreen, win)) {
    back->setAnchorPoint(engine::Point(0, 0));
    back->setPosition(engine::Point(0, 0));
    addChild(back, 0, kBackgroundTag);
  }
  if (engine::Node* bar = navigator().open(ScreenId::StatusBar)) {
    // A node that ignores its anchor would be placed by its bottom-left corner; switching this off
    // lets the (0, 1) anchor put the bar's top-left corner in the window's.
    bar->ignoreAnchorPointForPosition(false);
    bar->setAnchorPoint(engine::Point(0, 1));
    bar->setPosition(engine::Point(0, win.height));
    addChild(bar, 1);
  }
  // As the frame is placed at margin, its right edge ends kMenuPanelWidth short of the window's,
  // which leaves that column to the menu panel. Its top lies margin.y + 50 below the window's top.
  const engine::Size frameSize(win.width - margin.x - kMenuPanelWidth, win.height - 2 * margin.y - 50);
  engine::Node* frame = createDecoBg(kDecoBgFrame, frameSize);
  // The panels need a parent even when the decorated frame can't be made, so a plain node of the
  // same size and tag takes its place.
  if (!frame) frame = engine::Node::create();
  frame->setContentSize(frameSize);
  frame->setAnchorPoint(engine::Point(0, 0));
  frame->setPosition(margin);
  addChild(frame, 0, kFrameTag);

  engine::Scale9Sprite* left = engine::Scale9Sprite::create("CommonRes/bg08.png");
  engine::Scale9Sprite* right = engine::Scale9Sprite::create("CommonRes/bg09.png");
  if (left && right) {
    left->setOpacity(77);
    // In a frame 800 wide the panels are 280 and 490 wide, which leaves 30 for the two side
    // margins and the gap between them.
    left->setContentSize(engine::Size(0.35f * frameSize.width, 0.95f * frameSize.height));
    left->setAnchorPoint(engine::Point(0, 1));
    left->setPosition(engine::Point(margin.x, frameSize.height - 1.5f * margin.y));
    frame->addChild(left, 0, kLeftPanelTag);
    right->setContentSize(engine::Size(0.65f * frameSize.width - 30, 0.95f * frameSize.height));
    right->setAnchorPoint(engine::Point(1, 1));
    right->setPosition(engine::Point(frameSize.width - margin.x, frameSize.height - 1.5f * margin.y));
    frame->addChild(right, 0, kRightPanelTag);
    const engine::Size rightSize = right->getContentSize();
    if (engine::Sprite* paper = engine::Sprite::create("CommonRes/bg12.png")) {
      const engine::Size size = paper->getContentSize();
      // The picture is stretched to the panel by dividing by its own size, so an empty picture is
      // left unscaled.
      if (size.width > 0 && size.height > 0) {
        paper->setScaleX((rightSize.width - margin.x) / size.width);
        paper->setScaleY((rightSize.height - margin.x) / size.height);
      }
      paper->setPosition(engine::Point(rightSize.width / 2, rightSize.height / 2));
      right->addChild(paper, -2);
    }
    m_daily = DailyTaskLayer::create();
    if (m_daily) {
      m_daily->setContentSize(rightSize);
      m_daily->setPosition(engine::Point(0, 0));
      right->addChild(m_daily);
    }
    Global::sharedGlobal()->m_nReturnToTask = 0;
    MenuPanelConfig config;
    config.resetPannelConfig();
    if (engine::Sprite* panel = buildMenuPanel(config, nullptr, false, false)) {
      panel->setAnchorPoint(engine::Point(1, 1));
      panel->setPosition(engine::Point(win.width, win.height));
      addChild(panel, 1);
      m_menuPanel = panel;
    }

    const engine::Size leftSize = left->getContentSize();
    m_left = ConfigurableNode::create(leftSize, "task/dailytask.xml", this);
    if (m_left) {
      m_left->setAnchorPoint(engine::Point(0.5f, 0.5f));
      m_left->setPosition(engine::Point(leftSize.width / 2, leftSize.height / 2));
      left->addChild(m_left);
      if (engine::Node* barbg = m_left->findControl("barbg")) {
        // The bar is turned by 270 degrees, so the width of barbg gives its height. It grows
        // upward from its left-middle anchor, placed 5 points above the background's low end. With
        // barbg 310 wide and anchored at 0.5, the bar is 300 long and starts 150 below barbg's
        // position.
        m_barLength = barbg->getContentSize().width - 10;
        m_bar = CCProgerssBar::create("GameMainLayer/ExpBar.png", 14, m_barLength, nullptr);
        if (m_bar && barbg->getParent()) {
          m_bar->setRotation(270);
          m_bar->setAnchorPoint(engine::Point(0, 0.5f));
          m_bar->setPosition(barbg->getPosition() +
                             engine::Point(-3, 5 - barbg->getContentSize().width * barbg->getAnchorPoint().x));
          m_bar->updatePercent(0);
          barbg->getParent()->addChild(m_bar);
        }
      }
      // A box's price is the Count of the first entry in its exchange row; without a row the
      // layout's own text stays.
      for (int i = 0; i < 3; ++i)
        if (const tables::ExchangeTableRecord* row = boxRow(taskrules::kBoxExchangeIds[i]))
          actview::setText(m_left, kBoxes[i].price, row->ExchangeConfig[0].Count);
    }
  }
  refreshProgress();
}

void TaskLayer::keyBackClicked() { backKeyClick(); }

void TaskLayer::applyBoxStates(const DataContract::ExchangeItemListMsg& reply) {
  // A failed reply leaves the earlier states and the boxes' present pictures as they are.
  if (reply.error() != DataContract::ERR_OK) return;
  m_boxStates = reply;
  refreshPackageStatus();
}

// Redraws the boxes from two inputs, the stored states and the number of award items held. It has
// to be called after either changes: when the states arrive, after a box is bought and after a
// task is handed in.
void TaskLayer::refreshPackageStatus() {
  const int held = getItemCount(taskrules::kAwardObject);
  for (const DataContract::ExchangeItemData& entry : m_boxStates.itemlist()) {
    // The reply may list exchanges that are not one of the three boxes; they give a negative index
    // and must be skipped before kBoxes is read.
    const int box = taskrules::boxIndex(entry.id());
    auto* item = box < 0 ? nullptr : findControlIn<engine::MenuItemSprite>(m_left, kBoxes[box].item);
    if (!item) continue;
    const BoxArt& art = kBoxes[box];
    if (engine::Node* normal = item->getNormalImage()) normal->removeChildByTag(kBoxAnimationTag);
    const taskrules::BoxLook look =
        taskrules::boxLook(static_cast<int>(entry.dayhasbuynum()), held, taskrules::boxPrice(boxRow(entry.id())));
    // Only an opened box has its own pictures. An affordable and an unaffordable one both look
    // closed, and the shine below tells them apart.
    const char* const* images = look == taskrules::BoxLook::Opened ? art.opened : art.closed;
    item->setNormalImage(engine::Sprite::create(images[0]));
    item->setSelectedImage(engine::Sprite::create(images[1]));
    if (look == taskrules::BoxLook::Affordable) {
      // Read again after setNormalImage, because the shine is a child of the normal picture and
      // the earlier one has just been replaced.
      engine::Node* normal = item->getNormalImage();
      SpineAnimation* shine = normal ? SpineAnimation::create(art.skeleton, kBoxAtlas, "") : nullptr;
      if (shine) {
        const engine::Size size = normal->getContentSize();
        shine->setPosition(engine::Point(size.width / 2, size.height / 2));
        normal->addChild(shine, 0, kBoxAnimationTag);
        shine->PlayAnimation(art.animation, true);
      }
    }
    // The tag takes the exchange id to tryTakeAward. The callback is set on opened boxes too, so
    // their contents can still be looked at.
    item->setTag(entry.id());
    item->setCallback([this](engine::Object* sender) { tryTakeAward(sender); });
  }
}

void TaskLayer::refreshProgress() {
  // m_barLength is set together with m_bar, so this check covers both. The fill is worked out from
  // the items held, the bar's length and the first box's price.
  if (!m_bar) return;
  m_bar->updatePercent(taskrules::barFill(getItemCount(taskrules::kAwardObject), m_barLength,
                                          taskrules::boxPrice(boxRow(taskrules::kBoxExchangeIds[0]))));
}

void TaskLayer::tryTakeAward(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  TaskPrizeLayer* popup = item && scene ? TaskPrizeLayer::create() : nullptr;
  if (!popup) return;
  // Must come before addChild: joining the running scene calls the pop-up's onEnter at once, and
  // that reads the exchange id from the tag.
  popup->setTag(item->getTag());
  scene->addChild(popup);
}

bool TaskLayer::isTaskListOpen() const { return m_daily && m_daily->listView(); }

void TaskLayer::reloadTaskList(const DataContract::TaskListMsg& reply) {
  if (!m_daily) return;
  // The list draws from CGamePlay's m_tasks and not from `reply`, so the caller has to update
  // m_tasks first. The reply itself goes only to the refresh menu.
  if (TaskListView* list = m_daily->listView()) list->reload();
  m_daily->updateMenuRefresh(reply);
}

// -- the box pop-up

TaskPrizeLayer* TaskPrizeLayer::create() {
  auto* layer = new TaskPrizeLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool TaskPrizeLayer::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = winSize();
  setContentSize(win);
  m_layout = ConfigurableNode::create(win, "task/dailyprize.xml", this);
  // Returning false here or at the close button makes create() return null, and tryTakeAward then
  // shows no pop-up at all.
  if (!m_layout) return false;
  if (engine::Sprite* backdrop = actview::tintedBackdrop()) addChild(backdrop, -1);
  if (auto* table = m_layout->findControl<engine::TableView>("itemTableView")) {
    table->setDirection(engine::kScrollViewDirectionHorizontal);
    table->ignoreAnchorPointForPosition(false);
  }
  // Without its close button the pop-up could never be left.
  engine::MenuItem* close = m_layout->findPlacedButton("closeBtn");
  if (!close) return false;
  close->setCallback([this](engine::Object* sender) { closeTakeAward(sender); });
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_layout);
  return true;
}

void TaskPrizeLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  const int exchangeId = getTag();
  const tables::ExchangeTableRecord* row = boxRow(exchangeId);
  // Filled before reloadData(), which asks numberOfCellsInTableView for the count. An unknown
  // exchange id gives an empty table.
  m_contents = row ? taskrules::boxContents(*row) : std::vector<std::pair<int, int>>();
  if (auto* table = m_layout->findControl<engine::TableView>("itemTableView")) {
    table->reloadData();
    const float cellWidth = cellSizeForTable("itemTableView", table).width;
    const float total = cellWidth * static_cast<float>(m_contents.size());
    const float width = table->getViewSize().width;
    // Too few prizes to fill the view are centred: 3 cells of 100 in a view of 500 get an offset
    // of 100. Dragging is switched off, since there is nothing to scroll and it would pull them
    // out of the middle.
    if (total < width) {
      table->setTouchEnabled(false);
      table->setContentOffset(engine::Point((width - total) / 2, 0));
    }
  }
  const std::string price = row ? row->ExchangeConfig[0].Count : std::string();
  actview::setText(m_layout, "Number", price);
  engine::Node* number = m_layout->findControl("Number");
  engine::Node* text = m_layout->findControl("Text1");
  if (number && text) {
    text->setAnchorPoint(engine::Point(1, text->getAnchorPoint().y));
    // Puts the right end of Text1 on the left edge of Number. It has to follow setText, because
    // the price decides Number's width. A Number 40 wide at x = 200 with anchor 0.5 gives 180.
    text->setPositionX(number->getPositionX() - number->getContentSize().width * number->getAnchorPoint().x);
  }
  if (auto* button = m_layout->findControl<engine::MenuItem>("getBtn")) {
    // Stays 0 when the screen is gone, or its states have not arrived or lack this box, so such a
    // box counts as not yet bought today.
    int dayHasBuyNum = 0;
    if (TaskLayer* tasks = TaskLayer::sharedInstance())
      for (const auto& entry : tasks->boxStates().itemlist())
        if (entry.id() == exchangeId) dayHasBuyNum = static_cast<int>(entry.dayhasbuynum());
    const bool enabled =
        taskrules::canTakeBox(dayHasBuyNum, getItemCount(taskrules::kAwardObject), taskrules::boxPrice(row));
    button->setEnabled(enabled);
    // A button that can't be used gets no callback, so takeAward is reached only when the box
    // looked affordable on entry.
    if (enabled) button->setCallback([this](engine::Object* sender) { takeAward(sender); });
  }
}

unsigned int TaskPrizeLayer::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  if (name == "itemTableView") return static_cast<unsigned int>(m_contents.size());
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

engine::TableViewCell* TaskPrizeLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                        unsigned int idx) {
  // An index past the contents, or another table in the layout, is left to the base class.
  if (name != "itemTableView" || idx >= m_contents.size())
    return DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  const auto& [id, count] = m_contents[idx];
  engine::TableViewCell* cell = engine::TableViewCell::create();
  const engine::Size size = cellSizeForTable(name, view);
  cell->setContentSize(size);
  // The object id goes along with the cell that tableCellTouched hands to onObjectClicked.
  cell->setTag(id);
  if (engine::Node* icon =
          createObjectIcon(engine::Size(size.width - 10, size.height), id, count, false, true, nullptr, 0)) {
    icon->setAnchorPoint(engine::Point(0.5f, 0.5f));
    icon->setPosition(engine::Point(size.width / 2, size.height / 2));
    cell->addChild(icon);
  }
  return cell;
}

void TaskPrizeLayer::tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell* cell) {
  if (cell) GAME_CALLBACKS::shared()->onObjectClicked(cell);
}

void TaskPrizeLayer::takeAward(engine::Object* sender) {
  MyServerProxy* server = actview::server();
  if (!server) return;
  auto* button = dynamic_cast<engine::MenuItem*>(sender);
  // The player can close the pop-up before the reply comes, so the reply holds handles to the
  // button and the pop-up and not bare pointers, which would then dangle.
  engine::NodeHandle<engine::MenuItem> handle(button);
  const int exchangeId = getTag();
  server->ExchangeItem(
      exchangeId, taskrules::kBoxExchangeType,
      [self = engine::NodeHandle<TaskPrizeLayer>(this), handle](const DataContract::ItemRecievedMsg& reply) {
        if (reply.error() == DataContract::ERR_OK)
          if (engine::MenuItem* b = handle.alive()) b->setEnabled(false);
        if (TaskPrizeLayer* popup = self.get())
          popup->applyAward(reply);
        else if (reply.error() != DataContract::ERR_OK)
          showReplyError(reply.error());
      },
      {});
}

void TaskPrizeLayer::applyAward(const DataContract::ItemRecievedMsg& reply) {
  // A refusal changes no counts and leaves the button enabled, so the player can press again.
  if (reply.error() != DataContract::ERR_OK) {
    showReplyError(reply.error());
    return;
  }
  if (auto* button = m_layout->findControl<engine::MenuItem>("getBtn")) button->setEnabled(false);
  int index = 0;
  for (const DataContract::KeyCountPair& pair : reply.items()) {
    // The effect gets the item's place in the reply. The index also advances for an entry skipped
    // below, so the third entry gets 2 whatever came before it.
    const int k = index++;
    // An object id of -1 stands for no item: nothing is counted and no effect is shown.
    if (pair.objectid() == -1) continue;
    // Ids below 50000 are counted straight into the items held. From 50000 on they are pets, which
    // a count can't describe, so the pet cache is marked stale instead.
    if (pair.objectid() < 50000)
      changeItemCount(pair.objectid(), taskrules::clampedCount(pair.count()));
    else
      Global::sharedGlobal()->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
    GainItemEffect::create(pair.objectid(), taskrules::clampedCount(pair.count()), static_cast<float>(k), 0);
  }
  hubService().refreshStatusBar();
  if (TaskLayer* tasks = TaskLayer::sharedInstance()) {
    // The box states are not asked for again, so the purchase is added to the stored ones: a day
    // count of 0 becomes 1. This must come before refreshPackageStatus(), which picks the pictures
    // from it.
    for (auto& entry : *tasks->boxStates().mutable_itemlist()) {
      if (entry.id() != getTag()) continue;
      entry.set_dayhasbuynum(entry.dayhasbuynum() + 1);
      entry.set_totalhasbuynum(entry.totalhasbuynum() + 1);
    }
    tasks->refreshPackageStatus();
  }
}

void TaskPrizeLayer::closeTakeAward(engine::Object*) { removeFromParentAndCleanup(true); }

// -- the task rows

TaskListView* TaskListView::create(const engine::Size& size) {
  auto* view = new TaskListView();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setContentSize(size);
  view->m_layout = ConfigurableNode::create(size, "task/taskTableView.xml", view);
  // A layout that fails to load still gives a view, only one without rows.
  if (view->m_layout) {
    view->m_layout->setAnchorPoint(engine::Point(0, 0));
    view->m_layout->setPosition(engine::Point(0, 0));
    view->addChild(view->m_layout);
    if (engine::Node* table = view->m_layout->findControl("taskTableView")) table->setTag(kTableTag);
  }
  return view;
}

engine::TableView* TaskListView::table() const { return findControlIn<engine::TableView>(m_layout, "taskTableView"); }

void TaskListView::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  if (engine::TableView* t = table()) t->reloadData();
}

void TaskListView::reload() {
  if (engine::TableView* t = table()) reloadTableView(t);
}

unsigned int TaskListView::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  // The table counts the shared list and keeps no copy, so the list may shrink between this count
  // and the drawing of a row.
  if (name == "taskTableView") return static_cast<unsigned int>(CGamePlay::getInstance()->m_tasks.size());
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

engine::TableViewCell* TaskListView::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                      unsigned int idx) {
  // The base class makes the row from its layout, and the rest of this method fills that row in.
  // The index is checked below because the list can be shorter than when the rows were counted;
  // such a row is returned unfilled.
  engine::TableViewCell* cell = DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  const std::vector<DataContract::TaskInfo>& tasks = CGamePlay::getInstance()->m_tasks;
  auto* node = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(kCellNodeTag)) : nullptr;
  if (name != "taskTableView" || !node || idx >= tasks.size()) return cell;
  const DataContract::TaskInfo& task = tasks[idx];
  const tables::TaskTableRecord* row = taskRow(task.taskid());
  if (engine::Node* icon = node->findControl("icon")) {
    const engine::Size size = icon->getContentSize();
    const engine::Point centre(size.width / 2 + 5, size.height / 2);
    if (engine::Node* frame =
            getComplexSprite({"petlayer/quality/mm.png", "petlayer/quality/m-bg.png", "petlayer/quality/m-pattern.png"},
                             engine::Size(0, 0))) {
      frame->setPosition(centre);
      // The frame lies behind the icon control at -3 and the rim in front at 2. The task's picture
      // is a child of the rim, so it appears only if the rim has loaded.
      icon->addChild(frame, -3);
    }
    if (engine::Sprite* rim = engine::Sprite::create("petlayer/quality/mm.png")) {
      rim->setPosition(centre);
      icon->addChild(rim, 2);
      if (engine::Sprite* picture = row ? engine::Sprite::create(row->TaskIcon.c_str()) : nullptr) {
        const engine::Size rimSize = rim->getContentSize();
        picture->setPosition(engine::Point(rimSize.width / 2, rimSize.height / 2));
        rim->addChild(picture);
      }
    }
  }
  actview::setText(node, "taskName", row ? row->Name : std::string());
  actview::setText(node, "taskDes", row ? row->Describe : std::string());
  actview::setText(node, "multiplier1Count", std::to_string(task.award()));
  actview::setText(node, "multiplier2Count", std::to_string(task.goldnum()));
  // The row was laid out with empty texts: lay it out again round what it
  // shows, so that the rewards stay under the description.
  node->refresh();
  // A long name or description is scaled down to end before the row's
  // button, its top-left corner kept: on a narrow list it would run under it.
  if (engine::Node* button = node->findControl("item"))
    for (const char* text : {"taskName", "taskDes"}) fitLeftOf(node->findControl(text), button, kRowTextGap);
  const bool done = taskrules::taskDone(task);
  const taskrules::Progress shown = taskrules::taskProgress(task);
  const std::string progress = formatDictionaryText(done ? kDoneText : kProgressText, {shown.count, shown.maximum});
  // Has to come after the layout refresh and fitLeftOf, since it uses the name's final place and
  // scale. A name at x = 10, 200 wide, scaled to 0.5 and anchored at 0 puts the progress text at x
  // = 110.
  if (engine::Node* name = node->findControl("taskName")) {
    engine::LabelTTF* label = engine::LabelTTF::create(progress.c_str(), getDefaultFont(), 20);
    label->setColor(engine::Color3B(255, 223, 193));
    label->enableStroke(engine::Color3B(0, 0, 0), 1);
    // Its left middle on the name's right middle.
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(engine::Point(
        name->getPositionX() + name->getContentSize().width * name->getScaleX() * (1 - name->getAnchorPoint().x),
        name->getPositionY() + name->getContentSize().height * name->getScaleY() * (0.5f - name->getAnchorPoint().y)));
    if (name->getParent()) name->getParent()->addChild(label);
  }
  if (auto* button = node->findControl<engine::MenuItemSprite>("item")) {
    // The button handlers get only the button, so its tag tells them which task it stands for. The
    // number is right only until the list changes and the rows are reloaded.
    button->setTag(static_cast<int>(idx));
    // A finished task gets new pictures and hands itself in; an unfinished one keeps the layout's
    // pictures and starts the task's activity.
    if (done) {
      button->setNormalImage(engine::Sprite::create("TaskScene/btn_done1.png"));
      button->setSelectedImage(engine::Sprite::create("TaskScene/btn_done2.png"));
      button->setCallback([this](engine::Object* sender) { onMenuComplete(sender); });
    } else {
      button->setCallback([this](engine::Object* sender) { onMenuFight(sender); });
    }
  }
  return cell;
}

void TaskListView::tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) {
  // A touch on a task row does nothing by itself; the row acts only through its button.
  if (name != "taskTableView") DefaultConfigurableDataSource::tableCellTouched(name, view, cell);
}

void TaskListView::onMenuFight(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  const std::vector<DataContract::TaskInfo>& tasks = CGamePlay::getInstance()->m_tasks;
  // The list may have changed since the row was drawn, so the tag is checked against its present
  // size. A negative tag is ruled out before the cast to size_t, which would make it huge.
  if (!item || item->getTag() < 0 || static_cast<size_t>(item->getTag()) >= tasks.size()) return;
  // A copy, because the task is read again after DoTask, and a reference into m_tasks would dangle
  // if that call changed the list.
  const DataContract::TaskInfo task = tasks[static_cast<size_t>(item->getTag())];
  DoTaskFun::GetSingletonPtr()->DoTask(static_cast<int>(task.tasktype()));
  if (reportMissions())
    if (const tables::TaskTableRecord* row = taskRow(task.taskid()))
      TDCCMission::onBegin(("quest-" + row->Name).c_str());
}

void TaskListView::onMenuComplete(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  const std::vector<DataContract::TaskInfo>& tasks = CGamePlay::getInstance()->m_tasks;
  MyServerProxy* server = actview::server();
  if (!server || !item || item->getTag() < 0 || static_cast<size_t>(item->getTag()) >= tasks.size()) return;
  // Copied into the reply handler, since the list can be rebuilt before the server answers and the
  // booking needs the award, the gold and the id as they were at the press.
  const DataContract::TaskInfo task = tasks[static_cast<size_t>(item->getTag())];
  if (reportMissions())
    if (const tables::TaskTableRecord* row = taskRow(task.taskid()))
      TDCCMission::onCompleted(("quest-" + row->Name).c_str());
  // If the view has gone when the reply comes, the task is still booked, just without the effects
  // and the redrawing.
  server->CompleteTask(
      task.taskid(),
      checkedReply([self = engine::NodeHandle<TaskListView>(this), task](const DataContract::TaskListMsg& reply) {
        if (TaskListView* view = self.get())
          view->applyComplete(task, reply);
        else
          bookHandedInTask(task, reply);
      }),
      {});
}

void TaskListView::applyComplete(const DataContract::TaskInfo& handedIn, const DataContract::TaskListMsg& reply) {
  // `handedIn` may be the cached list's entry, which the booking erases.
  const DataContract::TaskInfo task = handedIn;
  // Booked before the list is replaced below. This also raises the award items held, on which the
  // bar and the boxes at the end depend.
  bookHandedInTask(task, reply);
  // The third argument is the place in the row of effects, as in applyAward: the award item first,
  // the gold second.
  GainItemEffect::create(taskrules::kAwardObject, taskrules::clampedCount(task.award()), 0, 0);
  GainItemEffect::create(kGoldObject, taskrules::clampedCount(task.goldnum()), 1, 0);

  CGamePlay* play = CGamePlay::getInstance();
  auto& list = play->m_tasks;
  auto* panel = dynamic_cast<DailyTaskLayer*>(getParent());
  list.clear();
  if (panel) {
    panel->addCompleted();
    // This hand-in is counted before the comparison. With a maximum of 10 and 9 done before, the
    // count is now 10, so the list stays empty although the reply may carry tasks. Below the
    // maximum the reply's tasks replace the old list and are sorted.
    if (panel->completedCount() != panel->maxTaskCount()) {
      list.assign(reply.tasks().begin(), reply.tasks().end());
      play->sortCompleteTask();
    }
    panel->updateMenuRefresh(reply);
    panel->refreshActivityCount();
  }
  // Comes after the list has its final content and order, because the buttons' tags are indexes
  // into it.
  reload();
  if (TaskLayer* tasks = TaskLayer::sharedInstance()) {
    // The award items just gained can fill the bar further and make a box affordable, so both are
    // redrawn if the screen still stands.
    tasks->refreshProgress();
    tasks->refreshPackageStatus();
  }
}
