/*
 * Shows the goals of one activity row and, for the chosen goal, its dates, count, state and
 * awards. Free functions turn table rows and replies into plain values, and the layer puts those
 * on its labels. Data arrives by a chain of requests: entering asks for the counts, their reply
 * asks for the opening time, that reply schedules the choice of the top goal, and choosing asks
 * for that goal's progress. Earlier steps store what later ones read, so a count on show comes
 * from the counts kept at the start. A tap on a goal joins the chain at the choice.
 */
#include "OpenServerActivityLayer.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "ActivityViews.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "Layout.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "ScrollMenu.h"
#include "SplitFields.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"
#include "views/ScrollView.h"

namespace {

// Dictionary id of the date line's format, which is filled with eight numbers: year, month, day
// and hour of the start, then of the end.
constexpr int kDateWindowText = 7141;
constexpr int kNoCountText = 7142;
constexpr float kGoalHeight = 60;
constexpr float kHighlightDelay = 0.1f;
constexpr int kPetIconFlags = 1024;
constexpr int kSecondsPerDay = 86400;
const engine::Color3B kGoalFill(249, 187, 146);
const engine::Color3B kGoalOutline(49, 24, 12);

// A whole decimal number; false for an empty or partly numeric text.
bool readInt(const std::string& text, long& value) {
  // On an empty text strtol leaves end at the terminator, so without this test the text would pass
  // as a valid 0.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an older error would make a
  // good number fail.
  errno = 0;
  value = std::strtol(text.c_str(), &end, 10);
  // The whole text must have been used: "12" passes, while "12a" stops at the letter and fails.
  return errno == 0 && end && *end == '\0';
}

// The caller picks the fallback that means "none" for its field: 0 drops a goal, kNoTarget marks
// it as having no count, and -1 leaves an award without an icon.
int intOf(const std::string& text, int fallback) {
  long value = 0;
  return readInt(text, value) ? static_cast<int>(value) : fallback;
}

engine::Scale9Sprite* goalFrame(const char* file, float width) {
  engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(file);
  // A missing image gives an empty sprite, so the goal keeps its size and its place in the list.
  if (!sprite) sprite = engine::Scale9Sprite::create();
  sprite->setPreferredSize(engine::Size(width, kGoalHeight));
  return sprite;
}

// Breaks the time down in the time zone of the device, so the dates on show follow the player's
// clock settings.
std::tm localTime(int64_t seconds) {
  std::tm out{};
  const std::time_t t = static_cast<std::time_t>(seconds);
  localtime_r(&t, &out);
  return out;
}

// The award icon of object `id`, chosen by the table that knows it; null for
// an id no table knows.
engine::Node* awardIcon(int id, int count, const engine::Size& size) {
  // The tables are tried in a fixed order, so an id found in two of them gets the icon of the
  // earlier one. The count is handed on for items only.
  const GameTables& tables = GameTables::current();
  if (findRow(tables.pets, id)) return createPetEffigyBtn(id, -1, kPetIconFlags, size);
  if (findRow(tables.items, id)) return createItemBtn(size, id, 0, count);
  if (findRow(tables.equips, id)) return createEquipIconBtn(size, id, 0, 0);
  return nullptr;
}

}  // namespace

// -- rules

std::vector<opening::Goal> opening::goalsOf(const tables::ActivityTableRecord& row) {
  std::vector<Goal> goals;
  for (int n = 0; n < kGoalCount; ++n) {
    const size_t k = static_cast<size_t>(n);
    const int id = intOf(row.ActiveData[k].param, 0);
    // An empty or unreadable id was read as 0 above, so it is dropped here together with 0 and
    // negative ids. The goals kept may therefore have gaps in their index, such as 0, 2 and 6.
    if (id <= 0) continue;
    Goal goal;
    goal.index = n;
    goal.achievementId = id;
    goal.remark = row.ActiveData[k].remark;
    goal.target = intOf(row.ActiveDataF[k].param, kNoTarget);
    for (const std::string& entry : SplitFields(row.ActiveDataS[k].param, ';')) {
      // A closing semicolon, as in "7:1;", leaves an empty last entry that is not an award.
      if (entry.empty()) continue;
      const std::vector<std::string> parts = SplitFields(entry, ':');
      // An entry without a colon is kept with an empty count, which showAwards later reads as 0.
      goal.rewards.push_back(Reward{parts[0], parts.size() > 1 ? parts[1] : std::string()});
    }
    goals.push_back(goal);
  }
  return goals;
}

const opening::Goal* opening::findGoal(const std::vector<Goal>& goals, int achievementId) {
  // goalsOf lists goals by rising index, so going backwards finds the highest first: with the same
  // id at goals 0 and 6 the answer is 6. The pointer leads into the caller's vector and holds only
  // while that vector is unchanged.
  for (auto it = goals.rbegin(); it != goals.rend(); ++it)
    if (it->achievementId == achievementId) return &*it;
  return nullptr;
}

opening::Progress opening::progressOf(const Goal& goal, const DataContract::ActivityDataMsg& counts,
                                      const DataContract::AchievementTraceList& traces,
                                      const std::string& noCountText) {
  Progress progress;
  // A goal without a target shows the fixed text and cannot become reached, but it can still be
  // rewarded through the trace below.
  if (goal.target == kNoTarget) {
    progress.setCount = true;
    progress.countText = noCountText;
  } else {
    for (const DataContract::KeyCountPair& pair : counts.data1()) {
      // Pairs are matched by id, wherever they stand in the list. With no match setCount stays
      // false and the label keeps its text.
      if (static_cast<int64_t>(pair.objectid()) != goal.achievementId) continue;
      progress.setCount = true;
      progress.countText = formatText("%d / %d", {static_cast<int64_t>(pair.count()), goal.target});
      // Equality is the test here: 10 of 10 is reached, 3 of 10 is not, and neither is 12 of 10.
      progress.reached = static_cast<int64_t>(pair.count()) == goal.target;
      break;
    }
  }
  // No trace at all: the award was not granted.
  progress.rewarded = traces.achlist_size() > 0 && traces.achlist(0).groupfinished();
  return progress;
}

std::string opening::dateWindowText(const std::string& format, const std::tm& start, const std::tm& end) {
  // std::tm counts years from 1900 and months from 0, so tm_year 123 with tm_mon 10 prints as 2023
  // and 11. Day and hour are used as they are.
  return formatText(format, {start.tm_year + 1900, start.tm_mon + 1, start.tm_mday, start.tm_hour, end.tm_year + 1900,
                             end.tm_mon + 1, end.tm_mday, end.tm_hour});
}

// -- the window

void OpenServerActivityLayer::ShowOpenServerActivityLayer() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  // An open window is replaced and not reused, so opening again starts with a fresh list and new
  // requests.
  if (engine::Node* old = scene->getChildByTag(kTag)) {
    if (auto* layer = dynamic_cast<engine::Layer*>(old))
      engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(layer);
    old->removeFromParentAndCleanup(true);
  }
  OpenServerActivityLayer* layer = create();
  // Creation fails when the layout or its close button is missing. The old window is already gone
  // by then, so none is left on the scene.
  if (!layer) return;
  layer->setTouchEnabled(true);
  scene->addChild(layer, kZOrder, kTag);
}

OpenServerActivityLayer* OpenServerActivityLayer::create() {
  return engine::createAutoreleased<OpenServerActivityLayer>();
}

bool OpenServerActivityLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_backdrop = actview::tintedBackdrop();
  if (m_backdrop) addChild(m_backdrop, -1);
  m_layout = ConfigurableNode::create(win, "activity/start_activity.xml");
  if (!m_layout) return false;
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_layout);
  // A window that takes every touch opens only with its close button.
  engine::MenuItem* close = m_layout->findPlacedButton("closeItem");
  if (!close) return false;
  close->setCallback([this](engine::Object* sender) { onMenuClose(sender); });
  // Without the row the goal list stays empty and the days stay 0; the window still opens and can
  // be closed.
  if (const tables::ActivityTableRecord* row = actview::activityRow(opening::kActivityRow)) {
    m_goals = opening::goalsOf(*row);
    m_days = intOf(row->Days, 0);
  }
  // Comes last because it reads m_goals and looks for its frame in m_layout.
  buildGoalList();
  return true;
}

// Stacks the goals from the bottom up: the highest index is placed first and each further goal
// goes above the one before. Goal 0, or the lowest goal present, ends on top and is the last value
// of previous. The finished menu then goes into a scroll view.
void OpenServerActivityLayer::buildGoalList() {
  auto* frame = m_layout->findControl("lefttable");
  if (!frame) return;
  const engine::Size frameSize = frame->getContentSize();
  const float width = frameSize.width - 40;
  ScrollMenu* menu = ScrollMenu::create();
  menu->setTouchPriority(kControlPriority);
  engine::MenuItem* previous = nullptr;
  for (int n = opening::kGoalCount - 1; n >= 0; --n) {
    const opening::Goal* goal = nullptr;
    for (const opening::Goal& g : m_goals)
      if (g.index == n) goal = &g;
    if (!goal) continue;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(goalFrame("ActivityScene/avtivity_n.png", width),
                                                                  goalFrame("ActivityScene/avtivity_s.png", width));
    item->setContentSize(engine::Size(width, kGoalHeight));
    // The tag carries the achievement id, which onItemSelected reads to find the goal and
    // applyProgress compares with a reply. Goals that share an id share the tag too, and findGoal
    // then settles on the higher-numbered one.
    item->setTag(goal->achievementId);
    item->setCallback([this](engine::Object* sender) { onItemSelected(sender); });
    const tables::AchievementTableRecord* achievement = actview::achievementRow(goal->achievementId);
    engine::FontDefinition* def = createOutlinedFontDefinition(24, kGoalFill, kGoalOutline);
    // An achievement without a table row gets an empty label, so the goal can still be chosen.
    engine::LabelTTF* label =
        engine::LabelTTF::createWithFontDefinition(achievement ? achievement->achName.c_str() : "", *def);
    // The font definition belongs to this method and is needed only while the label is created.
    delete def;
    if (label) {
      // Centres the text in the space beside the stick, cut to a whole number. With a width of 300
      // and a label of 100 this is trunc(150 * 0.5) + 40 = 115.
      const float x = std::trunc((width - 50 - label->getContentSize().width) * 0.5f) + 40;
      Layout(label, kAnchorLeft, item, kAnchorLeft, engine::Point(x, 0), true);
      item->addChild(label);
      if (engine::Sprite* stick = engine::Sprite::create("qibaotower/magicStick.png")) {
        Layout(stick, kAnchorRight, label, kAnchorLeft, engine::Point(20, 0), false);
        item->addChild(stick);
      }
    }
    // The last argument of Layout is true where the reference is the node that holds the item and
    // false where it is a sibling, as with the goal below.
    if (previous)
      Layout(item, kAnchorBottomLeft, previous, kAnchorTopLeft, engine::Point(0, 5), false);
    else
      Layout(item, kAnchorBottomLeft, menu, kAnchorBottomLeft, engine::Point(0, 0), true);
    menu->addChild(item);
    previous = item;
  }
  m_goalMenu = menu;
  // The top goal is only noted here. It is neither highlighted nor asked about until highLightItem
  // runs or the player taps.
  m_selected = previous;
  if (!previous) return;
  const float top = previous->getPositionY() + previous->getContentSize().height;
  menu->setContentSize(engine::Size(width, top + kGlobalMargin.y));
  menu->setPosition(engine::Point(0, 0));
  const engine::Size view(frameSize.width - 20, frameSize.height - 30);
  engine::ScrollView* scroll = engine::ScrollView::create(view, menu);
  scroll->setDirection(engine::kScrollViewDirectionVertical);
  scroll->setTouchPriority(kControlPriority);
  scroll->setContentSize(menu->getContentSize());
  scroll->setAnchorPoint(engine::Point(0, 0));
  scroll->setPosition(engine::Point(0, 20));
  // Lines up the top of the list with the top of the view. A view of 300 over a list of 515 needs
  // an offset of -215; left at 0, the view would start at the bottom goals.
  scroll->setContentOffset(engine::Point(0, view.height - menu->getContentSize().height));
  frame->addChild(scroll);
  m_hasScroll = true;
}

// The chain starts on entering and not in init, because replies are delivered only while the layer
// is in the running scene.
void OpenServerActivityLayer::onEnter() {
  engine::Layer::onEnter();
  if (MyServerProxy* server = actview::server())
    server->ActivityData(
        opening::kActivityRow,
        checkedReply(this, [](OpenServerActivityLayer* self,
                              const DataContract::ActivityDataMsg& reply) { self->applyCounts(reply); }),
        {});
}

// Keeps the counts before asking for the opening time, since every later progress reply is judged
// against them. A refused reply does not get here, so the chain ends and no goal is chosen by
// itself.
void OpenServerActivityLayer::applyCounts(const DataContract::ActivityDataMsg& reply) {
  m_counts = reply;
  if (MyServerProxy* server = actview::server())
    server->GetOpenServeiceTime(
        1,
        engine::ifInScene(
            this, [](OpenServerActivityLayer* self, const int64_t& seconds) { self->applyOpeningTime(seconds); }),
        {});
}

void OpenServerActivityLayer::applyOpeningTime(int64_t seconds) {
  // Only -1 means that no time is known; 0 and other negative values are real times. Returning
  // here leaves the dates zeroed and the top goal unchosen, though a tap can still choose one.
  if (seconds == -1) return;
  m_start = localTime(seconds);
  // The days are widened before multiplying, as a 32-bit product would overflow from 24856 days
  // on. For 7 days the end is 604800 seconds after the start.
  m_end = localTime(seconds + static_cast<int64_t>(m_days) * kSecondsPerDay);
  scheduleOnce(schedule_selector(OpenServerActivityLayer::highLightItem), kHighlightDelay);
}

void OpenServerActivityLayer::highLightItem(float) {
  // Takes the same path as a tap. If the player chose a goal during the delay, that one is chosen
  // again, now with the dates known.
  if (m_selected) onItemSelected(m_selected);
}

void OpenServerActivityLayer::onItemSelected(engine::Object* sender) {
  auto* item = dynamic_cast<engine::MenuItem*>(sender);
  if (!item) return;
  const int id = item->getTag();
  actview::setText(m_layout, "requiredata", opening::dateWindowText(dictionaryText(kDateWindowText), m_start, m_end));
  // Both state marks are hidden until the new goal's progress arrives; otherwise the previous
  // goal's state would stand beside the new text.
  actview::setVisible(m_layout, "activity_states_complete", false);
  actview::setVisible(m_layout, "activity_states_finish", false);
  const opening::Goal* goal = opening::findGoal(m_goals, id);
  if (!goal) return;
  if (m_selected && m_selected != item) m_selected->unselected();
  item->selected();
  // Set before the request goes out, because applyProgress accepts a reply only for the goal held
  // here.
  m_selected = item;
  actview::setText(m_layout, "requiretext", goal->remark);
  // The id travels with the request, so the reply can be matched to the goal it was asked for.
  if (MyServerProxy* server = actview::server())
    server->GetAchievmentProgress(
        static_cast<uint32_t>(id),
        engine::ifInScene(this,
                          [id](OpenServerActivityLayer* self, const DataContract::AchievementTraceList& reply) {
                            self->applyProgress(id, reply);
                          }),
        {});
  // Awards come from the table row, so they appear at once and do not depend on the progress
  // reply.
  showAwards(*goal);
}

void OpenServerActivityLayer::showAwards(const opening::Goal& goal) {
  if (m_awardMenu) {
    m_awardMenu->removeFromParentAndCleanup(true);
    // Cleared at once, since the return below may leave the window without an award menu.
    m_awardMenu = nullptr;
  }
  engine::Node* present = m_layout->findControl("present");
  engine::Node* frame = m_layout->findControl("rightaword");
  if (!present || !frame) return;
  const float side = frame->getContentSize().height - 10;
  const engine::Size size(side, side);
  m_awardMenu = engine::Menu::create();
  m_awardMenu->setTouchPriority(kControlPriority);
  for (size_t i = 0; i < goal.rewards.size(); ++i) {
    // An id that is not a number becomes -1, which skips the icon lookup and leaves an empty place
    // in the row.
    const int id = intOf(goal.rewards[i].id, -1);
    engine::Node* icon = id != -1 ? awardIcon(id, intOf(goal.rewards[i].count, 0), size) : nullptr;
    if (!icon) {
      // An unknown object keeps its place in the row, empty.
      icon = engine::Node::create();
      icon->setContentSize(size);
    }
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(icon, nullptr);
    if (!item) continue;
    item->setTag(id);
    item->setCallback([](engine::Object* sender) { GAME_CALLBACKS::shared()->onObjectClicked(sender); });
    // Award i stands i steps of side + 5 along the row. With a side of 60 the offsets are 0, -65
    // and -130, which puts later awards further to the right.
    Layout(item, kAnchorTopLeft, present, kAnchorTopRight, engine::Point(-static_cast<float>(i) * (side + 5), -5),
           true);
    m_awardMenu->addChild(item);
  }
  m_awardMenu->setAnchorPoint(engine::Point(0, 0));
  // The items were placed against "present", so the menu that holds them has to sit at its origin.
  m_awardMenu->setPosition(engine::Point(0, 0));
  present->addChild(m_awardMenu);
}

void OpenServerActivityLayer::applyProgress(int achievementId, const DataContract::AchievementTraceList& reply) {
  // A refused reply changes nothing and shows no hint: the count keeps its text and both state
  // marks stay hidden.
  if (reply.error() != DataContract::ERR_OK) return;
  // A late reply for a goal no longer chosen would show its state on another.
  if (!m_selected || m_selected->getTag() != achievementId) return;
  const opening::Goal* goal = opening::findGoal(m_goals, achievementId);
  if (!goal) return;
  // The count and the reached state come from the counts kept at the start; the reply itself only
  // tells whether the award was given.
  const opening::Progress progress = opening::progressOf(*goal, m_counts, reply, dictionaryText(kNoCountText));
  if (progress.setCount) actview::setText(m_layout, "countnumber", progress.countText);
  // Rewarded goes before reached, so a goal at 10 of 10 whose award was given shows only the first
  // mark.
  if (progress.rewarded)
    actview::setVisible(m_layout, "activity_states_complete", true);
  else if (progress.reached)
    actview::setVisible(m_layout, "activity_states_finish", true);
}

void OpenServerActivityLayer::onMenuClose(engine::Object*) {
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  // Removal from the parent can release the layer, so nothing may touch it after this call.
  removeFromParentAndCleanup(true);
}

void OpenServerActivityLayer::onExit() {
  // Covers the ways out that do not pass through onMenuClose, such as a change of scene.
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  engine::Layer::onExit();
}

void OpenServerActivityLayer::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Claiming every touch keeps it from the screen below and also brings the matching ccTouchEnded to
// this layer.
bool OpenServerActivityLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void OpenServerActivityLayer::ccTouchEnded(engine::Touch*, engine::Event*) {
  // Puts the highlight back on the chosen goal when a touch has ended and the item has lost it.
  if (m_selected && !m_selected->isSelected()) m_selected->selected();
}
