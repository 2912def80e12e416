/*
 * Runs the tappable guardian attached to a battle decoration and the coins that bounce across the
 * ground. A guardian is an invisible touch area that follows its parent on a timer; a tap passes
 * the stage, battle and gold checks, swells the parent, plays a coin effect and calls the
 * callback. Gold is handed out by takeGold(), which never gives more than the minion row's total.
 * A DroppedGold coin runs by itself: each landing calls nextJump(), which starts a lower bounce
 * until the height is small enough to remove the coin.
 */
#include "MinionGuadian.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "BattleGold.h"
#include "CGamePlay.h"
#include "CustomActions.h"
#include "FightPositions.h"
#include "GameTables.h"
#include "Global.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Random.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "touch/Touch.h"

namespace {

constexpr const char* kTouchAreaImage = "CommonRes/red.png";
constexpr float kHintScale = 0.6f;
constexpr int kHintShowings = 3;
constexpr float kHintHoldSeconds = 3.0f;

// Returns a pointer into the shared table, which keeps ownership. It is null when the table is not
// loaded or has no such id.
const tables::MinionTableRecord* minionRow(int id) {
  const auto& table = Global::sharedGlobal()->m_pMinionTable;
  if (!table) return nullptr;
  auto it = table->records.find(id);
  return it == table->records.end() ? nullptr : it->second.get();
}

const tables::StageTableRecord* currentStage() {
  return findRow(GameTables::current().stages, Global::sharedGlobal()->m_nCurStageId);
}

int battleType() { return CGamePlay::getInstance()->m_currentBattle.type(); }

// Plays `name` once on `animation` and waits its length.
engine::FiniteTimeAction* playOnce(SpineAnimation* animation, const std::string& name, int times = 1) {
  const float length = animation->getAnimationLength(name);
  std::vector<engine::FiniteTimeAction*> steps;
  // Starting an animation takes no time in a sequence, so each start is followed by a wait of its
  // length; without it the next step would cut in at once. The raw pointer is sound as long as the
  // sequence runs on that same animation, as both users here do.
  for (int k = 0; k < times; ++k) {
    steps.push_back(engine::CallFunc::create([animation, name] { animation->PlayAnimation(name.c_str(), false); }));
    steps.push_back(engine::DelayTime::create(length));
  }
  return engine::Sequence::create(steps);
}

}  // namespace

// ---- The guardian ----------------------------------------------------------------

MinionGuadian* MinionGuadian::create(int minionId) {
  auto* guardian = new MinionGuadian();
  if (guardian->initWith(minionId)) {
    guardian->autorelease();
    return guardian;
  }
  delete guardian;
  return nullptr;
}

bool MinionGuadian::initWith(int minionId) {
  const tables::MinionTableRecord* row = minionRow(minionId);
  // Without a table row there is no gold total and no geometry, so the guardian is not made at
  // all.
  if (!row || !engine::NodeRGBA::init()) return false;
  m_minionId = minionId;
  m_remainingGold = row->TotalGold;
  m_touchArea = engine::Sprite::create(kTouchAreaImage);
  if (m_touchArea) {
    // Fully transparent but still flagged visible; it is used for its size and position, and the
    // player sees only the hint inside it.
    m_touchArea->setOpacity(0);
    addChild(m_touchArea);
  }
  schedule(schedule_selector(MinionGuadian::updatePosition), kFollowInterval);
  // Comes after the touch area is made, since the bubble becomes its child.
  makeHintBubble();
  return true;
}

void MinionGuadian::makeHintBubble() {
  const tables::MinionTableRecord* row = minionRow(m_minionId);
  const tables::StageTableRecord* stage = currentStage();
  // The bubble appears only if this type of battle pays for taps and both the stage and the minion
  // row allow hints. Otherwise m_hint stays null, which the other methods test for.
  if (!row || !stage || !m_touchArea || !battlegold::battlePaysTaps(battleType())) return;
  if (!stage->DoesMinionHaveGold || !stage->DoesMinionShowHint || !row->ShowHint) return;
  m_hint = SpineAnimation::create("maopao.json", "actor/maopao.atlas", "jinbi");
  if (!m_hint) return;
  m_hint->setVisible(false);
  m_hint->setAnchorPoint(engine::Point(0, 0));
  const engine::Size area = m_touchArea->getContentSize();
  m_hint->setPosition(engine::Point(area.width / 2, area.height / 2));
  m_touchArea->addChild(m_hint);
  const float wait = static_cast<float>(std::atof(GameTables::current().configText(battlegold::kHintWait).c_str()));
  const float hold = m_hint->getAnimationLength("hold");
  // Repeats the hold animation enough to last at least 3 seconds: at 0.8 seconds each, 3 / 0.8 + 1
  // = 4.75 is cut to 4 plays, or 3.2 seconds. A length of 0 would divide by zero, so it counts as
  // one play.
  const int holds = hold > 0 ? static_cast<int>(kHintHoldSeconds / hold + 1) : 1;
  std::vector<engine::FiniteTimeAction*> showings;
  for (int k = 0; k < kHintShowings; ++k) {
    // Each wait lies between half and one and a half times the configured one, so 10 gives 5 to 15
    // seconds and guardians do not all hint in step. The values are drawn once, while the sequence
    // is built, and the three showings then repeat with the same waits.
    showings.push_back(engine::DelayTime::create(wait * (0.5f + engine::random0To1())));
    showings.push_back(engine::Show::create());
    showings.push_back(playOnce(m_hint, "out"));
    showings.push_back(playOnce(m_hint, "hold", holds));
    showings.push_back(playOnce(m_hint, "in"));
    showings.push_back(engine::Hide::create());
  }
  m_hint->runAction(engine::RepeatForever::create(engine::Sequence::create(showings)));
}

void MinionGuadian::setContentSize(const engine::Size& size) {
  engine::NodeRGBA::setContentSize(size);
  if (!m_touchArea) return;
  const engine::Size own = m_touchArea->getContentSize();
  if (own.width > 0 && own.height > 0) {
    m_touchArea->setScaleX(size.width / own.width);
    m_touchArea->setScaleY(size.height / own.height);
  }
  if (m_hint && m_touchArea->getScaleX() != 0 && m_touchArea->getScaleY() != 0) {
    m_hint->setScaleX(kHintScale / m_touchArea->getScaleX());
    m_hint->setScaleY(kHintScale / m_touchArea->getScaleY());
  }
}

void MinionGuadian::onEnter() {
  engine::NodeRGBA::onEnter();
  // The area keeps the size the table gives, whatever the decoration's and
  // the background's scale.
  float sx = 1, sy = 1;
  // Multiplies the scales of all ancestors and takes the inverse as the guardian's own. Under
  // scales of 0.5 and 0.8 the product is 0.4, so it is set to 2.5 and ends up at 1 on screen.
  // ccTouchBegan() relies on this when it measures the area.
  for (engine::Node* n = getParent(); n; n = n->getParent()) {
    sx *= n->getScaleX();
    sy *= n->getScaleY();
  }
  if (sx != 0 && sy != 0) {
    setScaleX(1 / sx);
    setScaleY(1 / sy);
  }
  if (m_hint) {
    const tables::MinionTableRecord* row = minionRow(m_minionId);
    float hy = 1;
    // Runs after the guardian's own scale is set, because that scale is part of this product.
    // Dividing by it turns the table's offset into the touch area's units: with a total scale of
    // 3, an offset of 30 becomes 10.
    for (engine::Node* n = m_hint->getParent(); n; n = n->getParent()) hy *= n->getScaleY();
    if (row && hy != 0) m_hint->setPositionY(m_hint->getPositionY() + row->CoinAnimationOffsetY / hy);
  }
  // The flag pairs each registration with one removal in onExit(), so the dispatcher holds this
  // delegate once at most.
  if (!m_registered) {
    engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    m_registered = true;
  }
}

void MinionGuadian::onExit() {
  if (m_registered) {
    engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    m_registered = false;
  }
  engine::NodeRGBA::onExit();
}

SpineAnimation* MinionGuadian::decoration() const { return dynamic_cast<SpineAnimation*>(getParent()); }

void MinionGuadian::updatePosition(float) {
  SpineAnimation* parent = decoration();
  const tables::MinionTableRecord* row = minionRow(m_minionId);
  if (!parent || !row || !m_touchArea) return;
  engine::Point offset;
  if (!row->BoneName.empty()) {
    // The engine's bone position has the mirror applied already.
    engine::Point bone;
    // If the bone is not found, the touch area stays where the last update put it.
    if (!parent->getBonePosition(row->BoneName, &bone)) return;
    offset = engine::Point(bone.x * parent->getScaleX(), bone.y * parent->getScaleY());
  } else {
    const float sx = getScaleX() != 0 ? getScaleX() : 1;
    const float sy = getScaleY() != 0 ? getScaleY() : 1;
    // The position is multiplied by the guardian's own scale when drawn, so the offset is divided
    // by it first: 20 at scale 2.5 is stored as 8 and shows as 20 in the parent's units.
    offset = engine::Point(row->TouchAreaOffsetX / sx, row->TouchAreaOffsetY / sy);
    // A fixed offset knows nothing of mirroring, unlike the bone position above, so it is turned
    // round by hand.
    if (parent->getFlipX()) offset.x = -offset.x;
  }
  const engine::Size size = getContentSize();
  m_touchArea->setAnchorPoint(engine::Point(0.5f, 0.5f));
  // Horizontally the offset counts from the middle of the content, vertically from its lower edge.
  m_touchArea->setPosition(engine::Point(size.width / 2 + offset.x, offset.y));
}

// A node's visible flag covers only itself, and touches reach delegates under a hidden parent too,
// so the whole chain is checked.
bool MinionGuadian::visibleWithAncestors() const {
  for (const engine::Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

// Returns what was really taken, which can be less than asked: with 30 left, a request for 50
// gives 30 and the next one gives 0. Callers should pay out the returned amount.
int MinionGuadian::takeGold(int gold) {
  if (gold <= 0 || m_remainingGold <= 0) return 0;
  if (gold > m_remainingGold) gold = m_remainingGold;
  m_remainingGold -= gold;
  return gold;
}

bool MinionGuadian::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  const tables::StageTableRecord* stage = currentStage();
  // Returning false lets the touch go on to other delegates, so a guardian that is hidden, has no
  // gold left or has no callback does not swallow taps.
  if (!m_touchArea || !visibleWithAncestors() || !stage || !stage->DoesMinionHaveGold) return false;
  if (!battlegold::battlePaysTaps(battleType()) || !m_callback || m_remainingGold <= 0) return false;
  const engine::Point corner = m_touchArea->convertToWorldSpace(engine::Point(0, 0));
  const engine::Size size = m_touchArea->getContentSize();
  // Only the touch area's own scale is applied to the size, because onEnter() has cancelled that
  // of the ancestors.
  const engine::Rect area(corner.x, corner.y, size.width * m_touchArea->getScaleX(),
                          size.height * m_touchArea->getScaleY());
  if (!area.containsPoint(touch->getLocation())) return false;
  engine::Node* parent = getParent();
  if (parent) {
    // Stored on the first tap only. Reading it again during a quick second tap could catch the
    // parent already enlarged, and it would grow with each tap.
    if (m_parentScale == 0) m_parentScale = parent->getScale();
    // Both scale actions of an earlier tap are stopped, so they do not work against the new one on
    // the same parent.
    parent->stopActionByTag(kTapActionTag);
    parent->stopActionByTag(kReleaseActionTag);
    engine::Action* grow = engine::ScaleTo::create(0.03f, kTapScale * m_parentScale);
    grow->setTag(kTapActionTag);
    parent->runAction(grow);
  }
  playCoinAnimation();
  playSoundEffect(kTapSound, false);
  m_callback(this, m_minionId);
  // The first accepted tap ends the hint for good. The pointer is cleared because setContentSize()
  // and onEnter() still test it.
  if (m_hint) {
    m_hint->removeFromParent();
    m_hint = nullptr;
  }
  return true;
}

void MinionGuadian::ccTouchEnded(engine::Touch*, engine::Event*) {
  engine::Node* parent = getParent();
  if (!parent) return;
  // Arrives only after ccTouchBegan() accepted the touch, which has stored m_parentScale for a
  // guardian with a parent.
  engine::Action* back = engine::ScaleTo::create(0.06f, m_parentScale);
  back->setTag(kReleaseActionTag);
  parent->runAction(back);
}

void MinionGuadian::playCoinAnimation() {
  engine::Node* parent = getParent();
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  const tables::MinionTableRecord* row = minionRow(m_minionId);
  if (!parent || !running || !row) return;
  SpineAnimation* coins = SpineAnimation::create("jinbi.json", "effect/jinbi.atlas", "");
  if (!coins) return;
  // The effect goes into the running scene, not under the guardian, so its place is worked out in
  // world coordinates. If no bone is found, it plays at the parent's origin plus the table's
  // vertical offset.
  engine::Point at = parent->convertToWorldSpace(engine::Point(0, 0));
  engine::Point bone;
  if (SpineAnimation* animation = decoration(); animation && animation->getBonePosition(row->BoneName, &bone))
    at = at + engine::Point(bone.x * parent->getScaleX(), bone.y * parent->getScaleY());
  at.y += row->CoinAnimationOffsetY;
  coins->setAnchorPoint(engine::Point(0, 0));
  coins->setPosition(at);
  running->addChild(coins, kCoinAnimationZ);
  coins->runAction(engine::Sequence::create({playOnce(coins, "zhuanjibi"), engine::RemoveSelf::create()}));
}

// ---- A coin -------------------------------------------------------------------------

DroppedGold* DroppedGold::create(const engine::Point& start, const engine::Point& direction, float height) {
  auto* coin = new DroppedGold();
  if (coin->initWith(start, direction, height)) {
    coin->autorelease();
    return coin;
  }
  delete coin;
  return nullptr;
}

engine::FiniteTimeAction* DroppedGold::travel(float height) const {
  const DroppedGoldParams& p = DroppedGoldParams::shared();
  const float reach = height * p.distancePerHeight;
  const engine::Size window = engine::Director::sharedDirector()->getWinSize();
  // Time and distance both grow with the height, so a bounce half as high takes half as long and
  // carries the coin half as far. The depth factor adjusts only the vertical part of the
  // direction.
  return CCMoveByZ::create(height * p.timePerHeight,
                           engine::Point(reach * m_direction.x, reach * m_direction.y * p.depthFactor),
                           window.height * 150 / 768 / 10, 0.003f);
}

bool DroppedGold::initWith(const engine::Point& start, const engine::Point& direction, float height) {
  if (!engine::Node::init()) return false;
  const DroppedGoldParams& p = DroppedGoldParams::shared();
  m_direction = direction;
  m_height = height;
  setPosition(start + direction);
  // Stays hidden through a random part of startDelay, so coins created together do not all appear
  // at once.
  setVisible(false);
  m_coin = engine::Sprite::create(kImage);
  if (!m_coin) return false;
  m_coin->setScale(p.coinScale);
  const engine::Size size = m_coin->getContentSize();
  setContentSize(engine::Size(size.width * p.coinScale, size.height * p.coinScale));
  m_coin->setAnchorPoint(engine::Point(0.5f, 0));
  // The sprite starts coinLift above the node, and the first jump moves it down by the same
  // amount, so it lands at height 0. Later bounces start and end there.
  m_coin->setPosition(engine::Point(getContentSize().width / 2, p.coinLift));
  addChild(m_coin);
  // Two movements run side by side: the node travels along the ground while the sprite inside it
  // jumps. Both last height times timePerHeight, so the coin lands as the travel ends, and then
  // nextJump() runs.
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(engine::random0To1() * p.startDelay), engine::Show::create(),
       engine::Spawn::create(
           {engine::TargetedAction::create(
                m_coin, engine::JumpBy::create(m_height * p.timePerHeight, engine::Point(0, -p.coinLift), m_height, 1)),
            travel(m_height)}),
       engine::CallFunc::create([this] { nextJump(); })}));
  // Lowered only after the actions above have taken the present height, so the new value is for
  // the next bounce. With a decay of 0.5, a height of 100 is followed by 50 and 25.
  m_height *= p.bounceDecay;
  return true;
}

void DroppedGold::nextJump() {
  // This ends the chain of bounces, so bounceDecay has to be below 1 for the height ever to get
  // here.
  if (m_height <= battlegold::kLastBounceHeight) {
    // Removed by an action of its own: this may run inside one.
    runAction(engine::RemoveSelf::create());
    return;
  }
  const DroppedGoldParams& p = DroppedGoldParams::shared();
  runAction(engine::Sequence::create(
      {engine::Spawn::create(
           {engine::TargetedAction::create(
                m_coin, engine::JumpBy::create(m_height * p.timePerHeight, engine::Point(0, 0), m_height, 1)),
            travel(m_height)}),
       engine::CallFunc::create([this] { nextJump(); })}));
  m_height *= p.bounceDecay;
}

// Picks the drawing order from the coin's ground position against the heights of three battle
// positions. It has an effect only once the coin has a parent, since the order is kept among that
// parent's children.
void DroppedGold::initializeCoinZorder() {
  engine::Node* parent = getParent();
  if (!parent) return;
  const engine::Size window = engine::Director::sharedDirector()->getWinSize();
  const int z = battlegold::coinZorder(getPositionY(), fightpos::pointOf(4, window).y, fightpos::pointOf(2, window).y,
                                       fightpos::pointOf(0, window).y);
  parent->reorderChild(this, z);
}
