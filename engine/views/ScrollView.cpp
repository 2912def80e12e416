/*
 * Scrolls by moving a container child under a window of view size. Direct offset calls, drag steps
 * and glide ticks all go through setContentOffset, which places the container and calls didScroll.
 * A timed move instead runs an action on the container, with a per-frame scheduler entry doing the
 * reporting. A touch is claimed in ccTouchBegan, moves the container once it counts as a drag, and
 * on release hands its last step to the glide. The offset methods use m_container directly, so
 * initWithViewSize has to run first.
 */
#include "views/ScrollView.h"

#include <cmath>

#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "actions/ActionComposite.h"
#include "director/Director.h"
#include "render/DrawLog.h"
#include "scheduler/Scheduler.h"
#include "touch/TouchDispatcher.h"

namespace engine {

namespace {
// Separate keys under the same target let the glide and the reports of an animated move be stopped
// independently.
const char* kGlideKey = "scrollview.glide";
const char* kAnimatedKey = "scrollview.animated";
constexpr int kScrollActionTag = 0x5C011;
}  // namespace

ScrollView* ScrollView::create() { return create(Size(200, 200), nullptr); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  return createAutoreleasedWith<ScrollView>([&](ScrollView* v) { return v->initWithViewSize(viewSize, container); });
}

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!Layer::init()) return false;
  if (!container) container = Layer::create();
  setTouchEnabled(true);
  setTouchMode(kTouchesOneByOne);
  m_viewSize = viewSize;
  setContainer(container);
  // Node:: is spelled out because this class's setContentSize resizes the container, while here
  // the view's own size is meant.
  Node::setContentSize(viewSize);
  return true;
}

void ScrollView::setContainer(Node* container) {
  // Setting the current container again must do nothing, or the next line would remove and clean
  // up the very node being kept.
  if (!container || container == m_container) return;
  if (m_container) removeChild(m_container, true);
  m_container = container;
  // With its anchor at zero the container's position is its lower-left corner and scaling grows
  // away from it, which the bounds arithmetic relies on.
  m_container->ignoreAnchorPointForPosition(false);
  m_container->setAnchorPoint(PointZero);
  m_container->setPosition(PointZero);
  addChild(m_container);
}

void ScrollView::setViewSize(const Size& size) {
  m_viewSize = size;
  Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
  if (m_container) {
    m_container->setContentSize(size);
  } else {
    Node::setContentSize(size);
  }
}

const Size& ScrollView::getContentSize() const {
  return m_container ? m_container->getContentSize() : Node::getContentSize();
}

Point ScrollView::getContentOffset() const { return m_container->getPosition(); }

Point ScrollView::minContainerOffset() const {
  const Size& c = m_container->getContentSize();
  // A 300 x 500 container at scale 1 in a 100 x 200 view gives (-200, -300). Content smaller than
  // the view gives a positive value: 200 - 50 = 150.
  return Point(m_viewSize.width - c.width * m_container->getScaleX(),
               m_viewSize.height - c.height * m_container->getScaleY());
}

void ScrollView::setContentOffset(const Point& offsetIn, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offsetIn, kScrollBounceDuration);
    return;
  }
  m_container->setPosition(m_bounceable ? offsetIn : clampedOffset(offsetIn));
  didScroll();
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float dt) {
  // Ends an earlier animated move first, so one tagged action and one reporting entry exist at a
  // time. It also clears m_animating, so the flag is set after it.
  stopAnimatedScroll();
  m_animating = true;
  ScrollView* self = this;
  auto* move = MoveTo::create(dt, offset);
  auto* done = CallFunc::create([self]() {
    // Reporting stops before the last didScroll, which tells listeners the final position.
    self->stopAnimatedScroll();
    self->didScroll();
  });
  Action* seq = Sequence::createWithTwoActions(move, done);
  seq->setTag(kScrollActionTag);
  m_container->runAction(seq);
  getScheduler()->schedule([this](float) { didScroll(); }, this, kAnimatedKey, 0, kRepeatForever, 0, !m_running);
}

void ScrollView::stopAnimatedScroll() {
  // Callers need not know whether a move is running. The container stays where the action had
  // brought it.
  if (!m_animating) return;
  m_animating = false;
  m_container->stopActionByTag(kScrollActionTag);
  getScheduler()->unschedule(kAnimatedKey, this);
}

void ScrollView::didScroll() {
  if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

Rect ScrollView::getViewRect() const {
  Point o = convertToWorldSpace(PointZero);
  // Converting two opposite corners and taking minimum and absolute difference keeps the size
  // positive even when a parent mirrors the view.
  Point e = convertToWorldSpace(Point(m_viewSize.width, m_viewSize.height));
  return Rect(std::fmin(o.x, e.x), std::fmin(o.y, e.y), std::fabs(e.x - o.x), std::fabs(e.y - o.y));
}

bool ScrollView::isNodeVisible(Node* node) const {
  if (!node) return false;
  // Negating the container position turns the offset into the window's origin among the
  // container's children, so the node should be a direct child of an unscaled container.
  Rect view(-m_container->getPositionX(), -m_container->getPositionY(), m_viewSize.width, m_viewSize.height);
  return view.intersectsRect(node->boundingBox());
}

void ScrollView::relocateContainer(bool animated) {
  Point old = getContentOffset();
  // An axis the view does not scroll along keeps its offset: a vertical view corrects y alone.
  Point p =
      clampedOffset(old, m_direction != kScrollViewDirectionVertical, m_direction != kScrollViewDirectionHorizontal);
  if (p != old) setContentOffset(p, animated);
}

Point ScrollView::clampedOffset(Point offset, bool alongX, bool alongY) const {
  Point mn = minContainerOffset(), mx = maxContainerOffset();
  // The lower bound is applied last and wins when content is smaller than the view: with bounds
  // 150 and 0, an offset of 0 becomes 150, which lines up the far edges.
  if (alongX) offset.x = std::fmax(mn.x, std::fmin(mx.x, offset.x));
  if (alongY) offset.y = std::fmax(mn.y, std::fmin(mx.y, offset.y));
  return offset;
}

void ScrollView::deaccelerateScrolling(float) {
  // A new touch sets m_dragging, so the next tick ends the glide instead of pulling against the
  // finger.
  if (m_dragging) {
    getScheduler()->unschedule(kGlideKey, this);
    m_decelerating = false;
    return;
  }
  Point p = m_container->getPosition() + m_scrollDistance;
  if (!m_bounceable) p = clampedOffset(p);
  // The step shrinks after it is used. From 10 points with no adjustment it goes 10, 9.5, 9.025
  // and falls to 1 or less after 45 ticks, if no bound is crossed earlier.
  m_scrollDistance = m_scrollDistance * (kScrollDecelerationFactor + m_decelerationAdjust);
  setContentOffset(p);
  Point mn = minContainerOffset(), mx = maxContainerOffset();
  bool out = p.x < mn.x || p.x > mx.x || p.y < mn.y || p.y > mx.y;
  bool slow =
      std::fabs(m_scrollDistance.x) <= kScrollStopDistance && std::fabs(m_scrollDistance.y) <= kScrollStopDistance;
  if (slow || out) {
    getScheduler()->unschedule(kGlideKey, this);
    m_decelerating = false;
    relocateContainer(true);
  }
}

void ScrollView::registerWithTouchDispatcher() {
  // The view's own priority: a script touch handler's entry does not move it.
  Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

bool ScrollView::ccTouchBegan(Touch* touch, Event*) {
  // One touch is tracked at a time; further touches are refused until it ends or is cancelled.
  if (!isEffectivelyVisible() || m_touch) return false;
  if (!getViewRect().containsPoint(touch->getLocation())) return false;
  m_touch = touch;
  m_touchPoint = convertTouchToNodeSpace(touch);
  m_touchMoved = false;
  m_dragging = true;
  // This also stops a leftover glide: if the finger lifts before the next tick, that tick sees a
  // step of 0, counts it as slow and settles the view.
  m_scrollDistance = PointZero;
  stopAnimatedScroll();
  forwardToScript(kTouchBegan, touch);
  return true;
}

void ScrollView::forwardToScript(int phase, Touch* touch) {
  // A script touch handler on a scroll view (layout files give table views
  // one) sees the touches the view handles; its answer does not decide.
  if (m_scriptTouch.handler)
    ScriptEngineManager::sharedManager()->sendLayerTouchEvent(this, m_scriptTouch, phase, touch);
}

void ScrollView::ccTouchMoved(Touch* touch, Event*) {
  if (touch != m_touch || !m_dragging) return;
  Point now = convertTouchToNodeSpace(touch);
  Point move = now - m_touchPoint;
  // m_touchPoint stays put below the threshold, so small moves add up: 3, 6, then 9 points starts
  // the drag.
  if (!m_touchMoved && move.getLength() < kScrollMoveThreshold) return;
  if (!m_touchMoved) move = PointZero;  // the first step only starts the drag
  m_touchMoved = true;
  m_touchPoint = now;
  switch (m_direction) {
    case kScrollViewDirectionVertical: move = Point(0, move.y); break;
    case kScrollViewDirectionHorizontal: move = Point(move.x, 0); break;
    case kScrollViewDirectionNone: move = PointZero; break;
    default: break;
  }
  // The step is stored after the direction filter, so the glide keeps to the same axes as the
  // drag.
  m_scrollDistance = move;
  setContentOffset(m_container->getPosition() + move);
  forwardToScript(kTouchMoved, touch);
}

void ScrollView::ccTouchEnded(Touch* touch, Event*) {
  if (touch != m_touch) return;
  // A tap without a drag starts no glide. m_touchMoved stays set until the next touch begins or a
  // cancel clears it.
  if (m_touchMoved) {
    m_decelerating = true;
    getScheduler()->schedule([this](float dt) { deaccelerateScrolling(dt); }, this, kGlideKey, 0, kRepeatForever, 0,
                             !m_running);
  }
  // Must be false before the first glide tick, which would otherwise take the view as still held
  // and stop.
  m_dragging = false;
  m_touch = nullptr;
  forwardToScript(kTouchEnded, touch);
}

void ScrollView::ccTouchCancelled(Touch* touch, Event*) {
  if (touch != m_touch) return;
  m_dragging = false;
  m_touchMoved = false;
  m_touch = nullptr;
  // A cancelled touch gets no glide, so an overshoot is corrected here at once.
  relocateContainer(false);
  forwardToScript(kTouchCancelled, touch);
}

void ScrollView::visit() {
  if (!m_visible) return;
  if (m_clippingToBounds) {
    DrawLog::shared()->beginDraw(this, "ScrollView", "", "clip");
    DrawLog::shared()->endDraw();
  }
  Layer::visit();
}

}  // namespace engine
