/*
 * Carries a tutorial guide from step to step: the manager copies the step it is given, puts the
 * overlay on a screen, and showStep picks a dialog, an arrow, both or nothing. Touches run the
 * other way: the overlay takes them first, runs its one-shot actions, then hands the touch to the
 * recorded target according to its kind. Those actions may reset or end the guide, so the touch
 * code asks the manager again before going on. For drawing, the arrow's hook paints the target a
 * second time, above the dim.
 */
#include "GuideManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "GameTables.h"
#include "Global.h"
#include "GuideFun.h"
#include "GuidePrelude.h"
#include "InterludeLayer.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "touch/Touch.h"
#include "views/TableView.h"

namespace {

// An arrow move covers this many points a second before clamping.
constexpr float kArrowMoveSpeed = 500;
constexpr float kArrowEaseRate = 4;
constexpr const char* kArrowPicture = "CommonRes/guidearrow.png";
// The fight preparation screen starts this guide itself.
constexpr int kFriendDungeonGuide = 1006;
// The trial screen on the running scene, removed before a guide starts.
constexpr int kTrialScreenTag = 6;

// Text that does not start with a number comes out of atof as 0.
float configFloat(int id) { return static_cast<float>(std::atof(GameTables::current().configText(id).c_str())); }

}  // namespace

engine::Layer* startGuideDialog(engine::Node* host, int trigger, int condition, int align) {
  return InterludeLayer::checkToStartInterlude(trigger, host, nullptr, condition, false, align);
}

// ---- arrow rules ----------------------------------------------------------

float guideArrowAngle(const engine::Point& dir) {
  // atan2 gives [-180, 180] and 0 for no direction; leftward directions
  // below the axis are kept in [180, 270) as the arrow's turns have always
  // been measured.
  float a = static_cast<float>(std::atan2(dir.y, dir.x) * 57.29578);
  // For (-1, -1) atan2 gives -135, which becomes 225. Straight down, (0, -1), has no leftward part
  // and stays at -90.
  if (dir.x < 0 && a < 0) a += 360;
  return a;
}

float guideArrowMoveTime(float distance, float shortest, float longest) {
  const float t = distance / kArrowMoveSpeed;
  // The lower bound is applied last, so `shortest` wins if the two bounds ever cross. With bounds
  // 0.2 and 0.8, 250 points take 0.5 s and 1000 points take 0.8 s instead of 2.
  return std::max(shortest, std::min(t, longest));
}

int chooseNextGuide(const std::vector<std::pair<int, int>>& idAndType, const std::function<bool(int)>& check) {
  std::vector<std::pair<int, int>> rows = idAndType;
  // Pairs compare by id first, so the table's smallest id is asked first, whatever order the rows
  // came in.
  std::sort(rows.begin(), rows.end());
  for (const auto& [id, type] : rows) {
    (void)id;
    // The first type that passes ends the search, so the checks of later rows do not run.
    if (type != kFriendDungeonGuide && check(type)) return type;
  }
  return -1;
}

// ---- GuideLayer -------------------------------------------------------------

GuideLayer* GuideLayer::create() {
  auto* layer = new GuideLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool GuideLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  // The mask below keeps the low byte of the opacity: 255 stays 255, but 256 would give 0.
  const int opacity = Global::sharedGlobal()->m_nShadeOpacity;
  m_dim =
      engine::LayerColor::create(engine::Color4B(0, 0, 0, static_cast<uint8_t>(opacity & 0xff)), win.width, win.height);
  if (m_dim) addChild(m_dim);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kGuideOverlayTouchPriority);
  setSwallowsTouches(true);
  return true;
}

void GuideLayer::onEnter() {
  engine::Layer::onEnter();
  // Touches are taken just while the overlay is on the stage; onExit gives them up before the base
  // class leaves.
  setTouchEnabled(true);
}

void GuideLayer::onExit() {
  setTouchEnabled(false);
  engine::Layer::onExit();
}

void GuideLayer::setTarget(engine::Node* target) {
  m_target = target;
  // A press that began on the old target must not activate the new one when the finger lifts.
  m_touchArmed = false;
}

void GuideLayer::visit() {
  if (m_target && m_arrow) {
    // Children are drawn after the overlay's visit starts, so a hook set here is in place when the
    // arrow's turn comes. It is set anew on each visit and cleared when there is no target, so no
    // redraw runs for a target that was let go.
    m_arrow->setBeforeDrawCallback([this](engine::Node*) { drawTargetAgain(); });
    m_target->setAfterDrawCallback([](engine::Node* t) {
      t->setBeforeDrawCallback({});
      t->setAfterDrawCallback({});
    });
  } else if (m_arrow) {
    m_arrow->setBeforeDrawCallback({});
  }
  engine::Layer::visit();
}

void GuideLayer::drawTargetAgain() {
  engine::Node* target = m_target;
  if (!target || !target->isVisible()) return;
  std::vector<engine::Node*> chain;
  // Parents are collected from the target upwards and multiplied in reverse, root first, because a
  // child's transform applies inside its parent's. The target itself is left out, since its own
  // visit adds its transform.
  for (engine::Node* n = target->getParent(); n; n = n->getParent()) chain.push_back(n);
  engine::MatrixStack& stack = engine::Director::sharedDirector()->getMatrixStack();
  engine::Mat4 m = stack.at(0);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    m = m * engine::Mat4::fromAffine((*it)->nodeToParentTransform());
  // The overlay's own transform is on the stack at this moment. Pushing a matrix built from the
  // bottom entry puts the target back where its screen draws it, and the pop below returns the
  // stack to the arrow.
  stack.pushLoaded(m);
  // The target's own hooks must not run while it is drawn again here.
  target->setAfterDrawCallback({});
  target->visit();
  stack.pop();
}

void GuideLayer::showArrow(const engine::Point& worldPos, const engine::Point& dir, int swing) {
  removeArrow();
  m_arrow = engine::Sprite::create(kArrowPicture);
  if (!m_arrow) {
    engine::logMessage("guide arrow: %s is missing", kArrowPicture);
    // An empty sprite stands in for a missing picture, so visit still has an arrow to hang the
    // target's second drawing on.
    m_arrow = engine::Sprite::create();
  }
  if (!m_arrow) return;
  m_arrow->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_arrow->setPosition(convertToNodeSpace(worldPos));
  // The engine turns clockwise for positive degrees while guideArrowAngle counts
  // counter-clockwise, hence the minus: direction (1, 1) gives 45 and a rotation of -45.
  m_arrow->setRotation(-guideArrowAngle(dir));
  addChild(m_arrow, kGuideArrowZOrder);
  m_arrowDir = dir;
  m_swing = swing;
  restartSwing();
}

// Glides the existing arrow to its next place and turns it on the way, then lets it swing there.
// Without an arrow it falls back to showArrow.
void GuideLayer::moveArrow(const engine::Point& pos, const engine::Point& dir, int swing) {
  if (!m_arrow) {
    showArrow(pos, dir, swing);
    return;
  }
  m_arrowDir = dir;
  m_swing = swing;
  // The endless swing has to stop first, or it would go on shifting the arrow during the move.
  m_arrow->stopAllActions();
  const engine::Point from = m_arrow->getPosition();
  const float distance = std::hypot(pos.x - from.x, pos.y - from.y);
  const float d = guideArrowMoveTime(distance, configFloat(kArrowMoveMinConfig), configFloat(kArrowMoveMaxConfig));
  // The callback reaches the layer through a handle and tests it, so nothing is restarted when the
  // layer is gone by the end of the move.
  engine::NodeHandle<GuideLayer> self(this);
  m_arrow->runAction(engine::Sequence::create({
      engine::EaseInOut::create(
          engine::Spawn::create({engine::MoveTo::create(d, pos), engine::RotateTo::create(d, -guideArrowAngle(dir))}),
          kArrowEaseRate),
      engine::CallFunc::create([self] {
        if (GuideLayer* layer = self.get()) layer->restartSwing();
      }),
  }));
}

void GuideLayer::restartSwing() {
  if (!m_arrow) return;
  m_arrow->stopAllActions();
  const float len = std::hypot(m_arrowDir.x, m_arrowDir.y);
  // No direction counts as pointing along +x, which also avoids dividing by zero.
  const engine::Point u = len == 0 ? engine::Point(1, 0) : engine::Point(m_arrowDir.x / len, m_arrowDir.y / len);
  // Half a second per 10 points each way, so the pace stays at 20 points a second. With swing 10
  // and direction (3, 4) the arrow moves by (6, 8) in 0.5 s and back again.
  const float t = static_cast<float>(m_swing) * 0.5f / 10;
  const engine::Point delta(u.x * static_cast<float>(m_swing), u.y * static_cast<float>(m_swing));
  m_arrow->runAction(engine::RepeatForever::create(engine::Sequence::create({
      engine::MoveBy::create(t, delta),
      engine::MoveBy::create(t, engine::Point(-delta.x, -delta.y)),
  })));
}

void GuideLayer::removeArrow() {
  if (!m_arrow) return;
  m_arrow->setBeforeDrawCallback({});
  m_arrow->removeFromParentAndCleanup(true);
  m_arrow = nullptr;
}

void GuideLayer::showDialog(int condition, int align, int trigger) {
  // The arrow stays: a step with dialog and arrow moves it on.
  if (m_dialogHost) {
    // The host is kept and emptied, so the previous step's dialog goes before the next one is
    // started in it.
    m_dialogHost->removeAllChildren();
  } else {
    m_dialogHost = engine::Node::create();
    addChild(m_dialogHost);
  }
  GuideManager* manager = GuideManager::GetSingletonPtr();
  if (!manager->startDialog) return;
  engine::Layer* interlude = manager->startDialog(m_dialogHost, trigger, condition, align);
  if (!interlude) return;
  // A new-player guide's dialog stays until the guide moves on; a feature
  // guide's dialog is tapped through.
  for (engine::Node* child : interlude->getChildren())
    if (auto* shade = dynamic_cast<engine::LayerColor*>(child)) shade->setVisible(false);
  interlude->setTouchEnabled(trigger != kGuideDialogTriggerNewPlayer);
}

void GuideLayer::removeDialog() {
  if (!m_dialogHost) return;
  m_dialogHost->removeFromParentAndCleanup(true);
  m_dialogHost = nullptr;
}

bool GuideLayer::insideTarget(engine::Touch* touch) const {
  // A control its screen has taken off the stage (a panel closed by the
  // step's own tap, before the guide moved on) is no longer there for a
  // finger: its callback would run on a screen that is gone.
  if (!m_target->isRunning()) return false;
  const engine::Point p = m_target->convertTouchToNodeSpace(touch);
  // Taken from guideTargetSize and not from the node's content size, because a table cell may have
  // no size of its own and is then measured by its row.
  const engine::Size s = guideTargetSize(m_target);
  return engine::Rect(0, 0, s.width, s.height).containsPoint(p);
}

namespace {

// The table view a cell belongs to (its container's parent), or null.
engine::TableView* tableOfCell(engine::Node* cell) {
  engine::Node* container = cell->getParent();
  return container ? dynamic_cast<engine::TableView*>(container->getParent()) : nullptr;
}

// A figure of the hub: a plain node that takes its own targeted touches.
engine::TouchDelegate* figureOf(engine::Node* target) {
  // Layers and menu items are ruled out before the cast, so that a menu item reaches its own
  // branch in the touch handlers.
  if (dynamic_cast<engine::Layer*>(target) || dynamic_cast<engine::MenuItem*>(target)) return nullptr;
  return dynamic_cast<engine::TouchDelegate*>(target);
}

}  // namespace

bool GuideLayer::ccTouchBegan(engine::Touch* touch, engine::Event* event) {
  // A one-shot action may end the guide, which lets this overlay go: it
  // stays alive until this touch has been handled.
  retain();
  autorelease();
  GuideManager* manager = GuideManager::GetSingletonPtr();
  if (stepAction) {
    // The action is moved out and its slot emptied before the call, so it may set a new action or
    // end the guide without destroying the function that is running.
    auto run = std::move(stepAction);
    stepAction = nullptr;
    run();
  }
  // The step action may just have ended the guide, in which case this overlay is no longer the
  // manager's and its dismissal must not run.
  if (dismissAction && manager->overlay() == this) {
    auto run = std::move(dismissAction);
    dismissAction = nullptr;
    run();
  }
  // Returning true still claims the touch, so it does not fall through to the screen below.
  // m_target is read after the actions: if one of them moved the guide on, this same touch goes to
  // the new target.
  if (manager->overlay() != this || !m_target) return true;
  if (engine::TouchDelegate* figure = figureOf(m_target)) {
    // A figure that declines the touch leaves it unarmed and gets no end call.
    if (figure->ccTouchBegan(touch, event)) m_touchArmed = true;
  } else if (auto* item = dynamic_cast<engine::MenuItem*>(m_target)) {
    if (insideTarget(touch)) {
      item->showHoldingTip();
      m_touchArmed = true;
      item->selected();
    }
  } else if (auto* cell = dynamic_cast<engine::TableViewCell*>(m_target)) {
    // The table handles taps on its rows, so it gets the touch in place of the cell, as long as
    // the finger is over the target row. m_touchArmed plays no part for cells.
    if (engine::TableView* table = tableOfCell(cell); table && insideTarget(touch)) table->ccTouchBegan(touch, event);
  }
  return true;
}

void GuideLayer::ccTouchMoved(engine::Touch* touch, engine::Event* event) {
  if (!m_target) return;
  if (engine::TouchDelegate* figure = figureOf(m_target)) {
    figure->ccTouchMoved(touch, event);
  } else if (auto* item = dynamic_cast<engine::MenuItem*>(m_target)) {
    if (m_touchArmed && !insideTarget(touch)) {
      // Leaving the item disarms it for the rest of the touch; coming back does not arm it again,
      // so the item is not activated.
      m_touchArmed = false;
      item->unselected();
    }
  } else if (auto* cell = dynamic_cast<engine::TableViewCell*>(m_target)) {
    if (engine::TableView* table = tableOfCell(cell); table && insideTarget(touch)) table->ccTouchMoved(touch, event);
  }
}

void GuideLayer::ccTouchEnded(engine::Touch* touch, engine::Event* event) {
  if (!m_target) return;
  if (engine::TouchDelegate* figure = figureOf(m_target)) {
    if (!m_touchArmed) return;
    m_touchArmed = false;
    figure->ccTouchEnded(touch, event);
  } else if (auto* item = dynamic_cast<engine::MenuItem*>(m_target)) {
    if (!m_touchArmed) return;
    // Disarmed before the item's callback runs, since that callback may already set up the next
    // step.
    m_touchArmed = false;
    // Tested again at the end, because the item may have moved or left the stage while the finger
    // was down.
    if (insideTarget(touch)) {
      item->unselected();
      // The item's callback usually moves the guide on (and may end it,
      // releasing the item): it stays alive until it has run.
      item->retain();
      item->autorelease();
      retain();
      autorelease();
      item->activate();
    }
  } else if (auto* cell = dynamic_cast<engine::TableViewCell*>(m_target)) {
    if (engine::TableView* table = tableOfCell(cell); table && insideTarget(touch)) table->ccTouchEnded(touch, event);
  }
}

// ---- GuideManager -----------------------------------------------------------

GuideManager* GuideManager::GetSingletonPtr() {
  static GuideManager* manager = new GuideManager();
  return manager;
}

void GuideManager::startGuide(int guideType, int step) {
  GuideDate date;
  date.guideType = guideType;
  date.step = step;
  // With no parent the overlay is on no screen, yet the date is recorded, so the guide counts as
  // running and a later GuideReset with a parent can show it.
  GuideStart(nullptr, nullptr, date, false);
}

void GuideManager::resetForTest() {
  GuideEnd();
  m_guidesOff = false;
  startDialog = startGuideDialog;
}

void GuideManager::recordTarget(engine::Node* target) {
  // A second retain for the same node would have no matching release.
  if (target == m_target) return;
  releaseTarget();
  m_target = target;
  if (m_target) m_target->retain();
  if (m_overlay) m_overlay->setTarget(m_target);
}

void GuideManager::releaseTarget() {
  // The overlay's pointer goes first because it owns nothing. The hooks are cleared while the
  // manager's reference still holds the node, as the release may destroy it.
  if (m_overlay) m_overlay->setTarget(nullptr);
  if (!m_target) return;
  m_target->setBeforeDrawCallback({});
  m_target->setAfterDrawCallback({});
  m_target->release();
  m_target = nullptr;
}

int GuideManager::dialogCondition() const {
  const auto& table = Global::sharedGlobal()->m_pGuideTable;
  const auto id = GuideFun::m_GuideTypeToId.find(m_current.guideType);
  if (!table || id == GuideFun::m_GuideTypeToId.end()) return -1;
  const auto* row = tables::FindRecord(*table, id->second);
  // An index outside the row's dialogs gives -1, like a missing table, type or row. For a row
  // whose dialogs start with 104, index 0 gives 104.
  if (!row || m_current.dialogIndex < 0 || m_current.dialogIndex >= static_cast<int>(row->DialogDes.size())) return -1;
  return row->DialogDes[static_cast<size_t>(m_current.dialogIndex)];
}

// Needs an overlay, which both callers make sure of. Dialog-only and empty steps drop the target
// and the arrow, and an unknown kind changes nothing here.
void GuideManager::showStep(engine::Node* target, bool moveExistingArrow) {
  GuideLayer* overlay = m_overlay;
  switch (m_current.showKind) {
    case kGuideShowNothing:
      releaseTarget();
      overlay->removeArrow();
      overlay->removeDialog();
      return;
    case kGuideShowDialog:
      releaseTarget();
      overlay->removeArrow();
      overlay->showDialog(dialogCondition(), m_current.dialogAlign, m_current.dialogTrigger);
      return;
    case kGuideShowArrow:
    case kGuideShowDialogAndArrow:
      if (m_current.showKind == kGuideShowArrow) {
        overlay->removeDialog();
      } else {
        overlay->showDialog(dialogCondition(), m_current.dialogAlign, m_current.dialogTrigger);
      }
      // GuideStart asks for a fresh arrow, while GuideReset lets the present one travel to the
      // next target.
      if (moveExistingArrow && overlay->arrow()) {
        overlay->moveArrow(m_current.arrowPos, m_current.arrowDir, m_current.swing);
      } else {
        overlay->showArrow(m_current.arrowPos, m_current.arrowDir, m_current.swing);
      }
      recordTarget(target);
      return;
    default: return;
  }
}

GuideLayer* GuideManager::GuideStart(engine::Node* parent, engine::Node* target, const GuideDate& date, bool dim) {
  m_current = date;
  if (!m_overlay) {
    m_overlay = GuideLayer::create();
    if (!m_overlay) return nullptr;
    // The manager's own reference keeps the overlay alive while it has no parent or moves between
    // screens.
    m_overlay->retain();
  } else if (m_overlay->getParent()) {
    m_overlay->removeFromParentAndCleanup(false);
  }
  if (parent) {
    parent->addChild(m_overlay, kGuideOverlayZOrder, kGuideOverlayTag);
    const engine::Point p = parent->getPosition();
    // Cancels the parent's own offset: under a parent at (30, 20) the overlay sits at (-30, -20).
    m_overlay->setPosition(engine::Point(-p.x, -p.y));
  }
  setColorLayerVisible(dim);
  showStep(target, false);
  return m_overlay;
}

void GuideManager::GuideReset(engine::Node* parent, engine::Node* target, const GuideDate& date, bool dim) {
  if (!m_overlay) return;
  // A repeated call for the same target is dropped whole, step number included. A null target
  // never counts as the same, so dialog steps can follow one another.
  if (target && target == m_target) return;
  m_current = date;
  if (parent) {
    if (m_overlay->getParent()) m_overlay->removeFromParentAndCleanup(false);
    parent->addChild(m_overlay, kGuideOverlayZOrder, kGuideOverlayTag);
    const engine::Point p = parent->getPosition();
    m_overlay->setPosition(engine::Point(-p.x, -p.y));
    // For a step with an arrow this swing is brief: showStep stops it again to move the arrow.
    m_overlay->restartSwing();
  }
  releaseTarget();
  setColorLayerVisible(dim);
  showStep(target, true);
}

// Does no harm when no guide runs. When it is called from a touch action, the overlay lives on
// until the touch is handled, through the extra reference ccTouchBegan took.
void GuideManager::GuideEnd() {
  releaseTarget();
  if (m_overlay) {
    m_overlay->stepAction = nullptr;
    m_overlay->dismissAction = nullptr;
    m_overlay->removeFromParentAndCleanup(true);
    m_overlay->release();
    m_overlay = nullptr;
  }
  m_current.clean();
}

void GuideManager::SetGuideFinish(int guideType) {
  Global* g = Global::sharedGlobal();
  if (g->testArchive(kGuideArchive, guideType)) return;
  g->saveArchive(kGuideArchive, guideType);
}

void GuideManager::setStepAction(std::function<void()> action) {
  if (m_overlay) m_overlay->stepAction = std::move(action);
}

// Hiding the dim changes the picture alone; the overlay goes on swallowing touches.
void GuideManager::setColorLayerVisible(bool visible) {
  if (m_overlay && m_overlay->dimLayer()) m_overlay->dimLayer()->setVisible(visible);
}

bool GuideManager::isNewUserGuide() const { return m_current.guideType >= 1 && m_current.guideType <= 11; }

bool GuideManager::CheckSingleGuide(int guideType) {
  if (m_guidesOff) return false;
  const auto check = GuideFun::m_CheckFun.find(guideType);
  // A type without an entry, or with an empty function, is not due.
  if (check == GuideFun::m_CheckFun.end() || !check->second) return false;
  return check->second();
}

int GuideManager::CheckAllGuide() {
  if (m_guidesOff) return -1;
  // A running guide answers with its own type and no check is run. The off switch comes before it
  // and gives -1 even then.
  if (m_current.guideType != -1) return m_current.guideType;
  const auto& table = Global::sharedGlobal()->m_pGuideTable;
  if (!table) return -1;
  std::vector<std::pair<int, int>> rows;
  for (const auto& [id, row] : table->records) rows.emplace_back(id, row->Type);
  return chooseNextGuide(rows, [this](int type) { return CheckSingleGuide(type); });
}

bool GuideManager::TryGuideStart() {
  if (m_guidesOff) return false;
  Global* g = Global::sharedGlobal();
  if (g->m_nScreenId != kHubScreenId) return false;
  // True here means that a guide is running, not that this call started one.
  if (m_current.guideType != -1) return true;
  const int type = CheckAllGuide();
  if (type == -1) return false;
  if (engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene()) {
    engine::Node* trial = scene->getChildByTag(kTrialScreenTag);
    // The tag alone is not proof, so the node is removed just when the linked test confirms that
    // it is the trial screen.
    if (trial && areaLinks().isTrialScreen && areaLinks().isTrialScreen(trial)) trial->removeFromParentAndCleanup(true);
  }
  const auto start = GuideFun::m_StartFun.find(type);
  if (start != GuideFun::m_StartFun.end() && start->second) start->second();
  return true;
}

bool GuideManager::EnterGameMainLayerBeforeTryGuide() {
  if (m_guidesOff) return false;
  // At most one guide starts per call, and type 1 goes before type 2. Neither the screen id nor a
  // running guide is looked at here.
  for (int type : {1, 2}) {
    if (!CheckSingleGuide(type)) continue;
    const auto start = GuideFun::m_StartFun.find(type);
    if (start != GuideFun::m_StartFun.end() && start->second) start->second();
    return true;
  }
  return false;
}

bool GuideManager::CreateGuidePreludeLayer(int guideType) {
  const auto& table = Global::sharedGlobal()->m_pGuideTable;
  const auto id = GuideFun::m_GuideTypeToId.find(guideType);
  if (!table || id == GuideFun::m_GuideTypeToId.end()) return false;
  const auto* row = tables::FindRecord(*table, id->second);
  // The row's parameter 7 switches the card on; zero or text that is not a number means no card.
  if (!row || std::atoi(row->GuideParam[7].param.c_str()) == 0) return false;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  GuidePrelude* card = scene ? GuidePrelude::create(guideType) : nullptr;  // logged when it fails
  if (!card) return false;
  scene->addChild(card, kGuidePreludeZOrder);
  return true;
}

void GuideManager::GuideFunInit() { GuideFun::GuideFunInit(); }

bool GuideManager::preludeShows() const { return GuidePrelude::m_bIsShow; }
