/*
 * Turns a drag or a tap on the rope into the menu action and the swap of the attached panel.
 * ccTouchBegan records where the rope and the panel stand, and everything later is measured
 * against these two positions: the limit of the drag, the choice at its end and the places both
 * return to. ccTouchEnded fires, plays a pull that ends in activate, or springs back. activate
 * relies on the recorded panel position, so it expects a touch to have begun before it.
 */
#include "MenuItemRope.h"

#include <cmath>

#include "BlockingLayer.h"
#include "CustomActions.h"
#include "Layout.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "render/RenderTexture.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "touch/Touch.h"

using engine::Director;
using engine::Node;
using engine::Point;
using engine::Size;

namespace {
void putUpBlocker() { BlockingLayerHelper::addTemporaryBlockingLayer(); }
// A free function, so that CallFunc can take its address without an object to call it on.
void liftBlocker() { BlockingLayerHelper().removeTemporaryBlockingLayer(); }
}  // namespace

MenuItemRope* MenuItemRope::create() { return create(nullptr, nullptr); }

MenuItemRope* MenuItemRope::create(engine::Object* target, engine::SEL_MenuHandler selector) {
  return engine::createAutoreleasedWith<MenuItemRope>(
      [&](MenuItemRope* rope) { return rope->initWithTarget(target, selector); });
}

// Drops the rope's own reference only; the panel's parent holds another while the clone is its
// child.
MenuItemRope::~MenuItemRope() { engine::safeRelease(m_targetClone); }

void MenuItemRope::onEnter() {
  engine::MenuItem::onEnter();
  m_renderTarget.hold();
  Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void MenuItemRope::onExit() {
  // Touches are cut off before the panel is let go, the reverse of the order in onEnter.
  Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  m_renderTarget.letGo();
  engine::MenuItem::onExit();
}

void MenuItemRope::setRope(engine::Scale9Sprite* rope, const Size& size) {
  // The size comes first because Layout measures this item's box. It is set even when there is no
  // rope to show.
  setContentSize(size);
  if (!rope) return;
  rope->setPreferredSize(Size(rope->getContentSize().width, 1500));
  Layout(rope, kAnchorBottom, this, kAnchorBottom, Point(0, 0), true);
  addChild(rope);
}

// The lowest y in the parent's space, where positions are kept. Under an unscaled parent standing
// at window y 100, 285 becomes 185.
float MenuItemRope::floorY() const {
  const Node* parent = getParent();
  const Point floor(0, kFloorY);
  return parent ? parent->convertToNodeSpace(floor).y : floor.y;
}

bool MenuItemRope::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  if (!isEffectivelyVisible()) return false;
  m_startPosition = getPosition();
  if (Node* panel = getRenderTarget()) m_targetStartPosition = panel->getPosition();
  const Point p = convertTouchToNodeSpace(touch);
  return p.x >= 0 && p.y >= 0 && p.x <= m_contentSize.width && p.y <= m_contentSize.height;
}

void MenuItemRope::ccTouchMoved(engine::Touch* touch, engine::Event*) {
  float y = getPositionY() + touch->getDelta().y;
  y = std::fmin(y, m_startPosition.y);
  y = std::fmax(y, floorY());
  // The panel moves against the rope by the clamped step, so it stops when the rope does. This
  // must come before setPositionY, after which the difference would be 0.
  if (Node* panel = getRenderTarget()) panel->setPositionY(panel->getPositionY() - (y - getPositionY()));
  setPositionY(y);
}

void MenuItemRope::springBack() {
  runAction(engine::MoveTo::create(0.15f, m_startPosition));
  if (Node* panel = getRenderTarget()) panel->runAction(engine::MoveTo::create(0.15f, m_targetStartPosition));
}

void MenuItemRope::ccTouchEnded(engine::Touch*, engine::Event*) {
  const Point at = getPosition();
  // Measured on the rope and not the finger: 25 down fires, 3 counts as a tap and 12 springs back.
  if (m_startPosition.y - at.y > kFireDistance) {
    activate();
    return;
  }
  if (std::fabs(at.x - m_startPosition.x) <= kTapTolerance && std::fabs(at.y - m_startPosition.y) <= kTapTolerance) {
    // A tap: the demonstration pull, then the swap.
    putUpBlocker();
    // Negative while the rope hangs above the floor: from 400 to 285 it is -115, so the rope sinks
    // by 115 and the panel rises by as much.
    const float d = floorY() - m_startPosition.y;
    runAction(engine::Sequence::create({engine::EaseExponentialOut::create(engine::MoveBy::create(0.25f, Point(0, d))),
                                        engine::DelayTime::create(0.05f),
                                        engine::CallFunc::create(this, callfunc_selector(MenuItemRope::activate))}));
    if (Node* panel = getRenderTarget())
      panel->runAction(engine::Sequence::createWithTwoActions(
          engine::EaseExponentialOut::create(engine::MoveBy::create(0.25f, Point(0, -d))),
          engine::DelayTime::create(0.05f)));
    return;
  }
  springBack();
}

void MenuItemRope::ccTouchCancelled(engine::Touch*, engine::Event*) { springBack(); }

void MenuItemRope::activate() {
  Node* panel = getRenderTarget();
  if (panel && panel->getParent()) {
    // A clone still falling from an earlier swap has to go first, or its retained pointer would be
    // overwritten and leaked.
    destroyTargetClone();
    // The picture is taken before the panel moves and before the item's action runs, so it shows
    // the old content even if the action changes the panel.
    if (engine::RenderTexture* snapshot = getRenderTexture(panel, -1, -1)) {
      m_targetClone = engine::Sprite::createWithTexture(snapshot->getSprite()->getTexture());
      m_targetClone->retain();
      Layout(m_targetClone, kAnchorTopLeft, panel, kAnchorTopLeft, Point(0, 0), false);
      // A render texture holds its picture upside down, so the sprite is flipped to stand upright.
      m_targetClone->setFlipY(true);
      panel->getParent()->addChild(m_targetClone);
    }
    const float cloneHeight = m_targetClone ? m_targetClone->getContentSize().height : 0;
    panel->setPositionY(panel->getPositionY() + cloneHeight + kGlobalMargin.y);
    putUpBlocker();
    // Leads from the raised position to 10 below the recorded one, however far the pull had moved
    // the panel. With a start of 300 and a raised y of 700 it is -410, down to 290, and the second
    // move brings back the last 10.
    const Point fall = m_targetStartPosition + Point(0, -10) - panel->getPosition();
    panel->runAction(engine::Sequence::create({AccMoveBy::create(0.3f, fall, Point(0, -5000)),
                                               AccMoveBy::create(0.06f, Point(0, 10), Point(0, 0)),
                                               engine::CallFunc::create(&liftBlocker)}));
    if (m_targetClone) {
      const float height = Director::sharedDirector()->getWinSize().height;
      m_targetClone->runAction(engine::Sequence::createWithTwoActions(
          AccMoveBy::create(0.15f, Point(0, -height), Point(0, -5000)),
          engine::CallFunc::create(this, callfunc_selector(MenuItemRope::destroyTargetClone))));
    }
  }
  runAction(engine::MoveTo::create(0.15f, m_startPosition));
  engine::MenuItem::activate();
}

void MenuItemRope::destroyTargetClone() {
  if (!m_targetClone) return;
  // The retained reference keeps the sprite alive through its removal, so it is released only
  // afterwards.
  m_targetClone->removeFromParentAndCleanup(true);
  engine::safeRelease(m_targetClone);
}
