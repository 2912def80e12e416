/*
 * Implements the scene tree: parent and child links, transforms, visibility, entering and leaving
 * the running scene, drawing order, and colour passed down from parents. Parents retain their
 * children, while the link back to the parent is a plain pointer cleared on removal. Timers and
 * actions live in the director's scheduler and action manager; the node pauses, resumes and drops
 * them as it enters, leaves and is cleaned up. Transforms and effective visibility are cached and
 * recomputed only after a change, so code that writes the underlying fields must also invalidate
 * them.
 */
#include "node/Node.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionManager.h"
#include "director/Director.h"
#include "render/GLProgram.h"
#include "scheduler/Scheduler.h"
#include "touch/Touch.h"

namespace engine {

namespace {
// One counter serves all nodes. Later additions and reorders get higher numbers, which decide the
// order among siblings of equal z.
unsigned int g_globalOrderOfArrival = 1;
// A function-local static is built on first use, so it is ready even when called during static
// initialisation.
std::function<void(Node*, int)>& eventSink() {
  static std::function<void(Node*, int)> s;
  return s;
}
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() { bindServices(); }

// The scheduler and action manager belong to one director. A changed generation means the cached
// pointers refer to an earlier director's objects, so they are fetched again.
void Node::bindServices() const {
  unsigned int generation = Director::generation();
  if (m_scheduler && m_directorGeneration == generation) return;
  Director* d = Director::sharedDirector();
  m_scheduler = d->getScheduler();
  m_actionManager = d->getActionManager();
  m_directorGeneration = generation;
}

Node::~Node() {
  // A node freed while still scheduled must not be called again. A node
  // from before a reset has nothing left with the dead director (its timers
  // and actions were dropped there), so the live one is asked.
  bindServices();
  m_scheduler->unscheduleAllForTarget(this);
  m_actionManager->removeAllActionsFromTarget(this);
  // A child may be retained elsewhere and outlive this node, so its parent pointer is cleared
  // before the release. No exit or cleanup notifications are sent from here.
  for (Node* child : m_children) {
    child->linkParent(nullptr);
    child->release();
  }
  m_children.clear();
  safeRelease(m_userObject);
  safeRelease(m_shaderProgram);
}

void Node::setParent(Node* parent) { linkParent(parent); }

// Effective visibility depends on the ancestors, so each change of parent drops the cached answer.
void Node::linkParent(Node* parent) {
  m_parent = parent;
  forgetEffectiveVisibility();
}

void Node::setNodeEventSink(std::function<void(Node*, int)> sink) { eventSink() = std::move(sink); }

void Node::sendScriptEvent(int event) {
  // Events go out only for nodes with a script handler, and only once a sink is installed.
  if (m_scriptHandler && eventSink()) eventSink()(this, event);
}

// ---- geometry

void Node::setPosition(const Point& p) {
  m_position = p;
  markTransformDirty();
}

void Node::setAnchorPoint(const Point& p) {
  m_anchorPoint = p;
  // The anchor is a fraction of the content size. For a 100 x 40 node, (0.5, 0.5) gives (50, 20).
  // setContentSize redoes this product, so the two stay in step.
  m_anchorPointInPoints = Point(m_contentSize.width * p.x, m_contentSize.height * p.y);
  markTransformDirty();
}

void Node::setContentSize(const Size& s) {
  m_contentSize = s;
  m_anchorPointInPoints = Point(s.width * m_anchorPoint.x, s.height * m_anchorPoint.y);
  markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
  m_ignoreAnchorPointForPosition = ignore;
  markTransformDirty();
}

void Node::setScaleX(float s) {
  m_scaleX = s;
  markTransformDirty();
}
void Node::setScaleY(float s) {
  m_scaleY = s;
  markTransformDirty();
}
void Node::setRotation(float d) {
  m_rotationX = m_rotationY = d;
  markTransformDirty();
}
void Node::setRotationX(float d) {
  m_rotationX = d;
  markTransformDirty();
}
void Node::setRotationY(float d) {
  m_rotationY = d;
  markTransformDirty();
}
void Node::setSkewX(float d) {
  m_skewX = d;
  markTransformDirty();
}
void Node::setSkewY(float d) {
  m_skewY = d;
  markTransformDirty();
}

void Node::setVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  forgetEffectiveVisibility();
}

// Asking the parent fills in the parent's cached answer too, and so on upwards. The walk stops at
// a hidden node, since nothing above it can change the result.
bool Node::findEffectiveVisibility() const {
  m_effectivelyVisible = isVisible() && (!m_parent || m_parent->isEffectivelyVisible());
  m_effectiveVisibilityKnown = true;
  return m_effectivelyVisible;
}

void Node::forgetEffectiveVisibility() {
  // Stopping here is enough. A child with a known answer either asked this node, which would have
  // made this one known too, or is hidden itself and stays not visible whatever happens above it.
  if (!m_effectiveVisibilityKnown) return;
  m_effectiveVisibilityKnown = false;
  for (Node* child : m_children) child->forgetEffectiveVisibility();
}

// Returns the cached matrix until a setter marks it dirty. The result maps the node's own space,
// with its origin at the content corner, to the parent's space.
AffineTransform Node::nodeToParentTransform() const {
  if (!m_transformDirty) return m_transform;
  // Translate to the position (plus the anchor when the anchor does not
  // move the node), rotate, skew and scale about the anchor.
  Point origin = m_position;
  if (m_ignoreAnchorPointForPosition) origin = origin + m_anchorPointInPoints;
  // The angles are negated, so positive degrees turn clockwise when y points up. X and Y rotation
  // are separate; setting them differently shears the node.
  float rx = -m_rotationX * kDegToRad, ry = -m_rotationY * kDegToRad;
  AffineTransform r;
  r.a = std::cos(ry) * m_scaleX;
  r.b = std::sin(ry) * m_scaleX;
  r.c = -std::sin(rx) * m_scaleY;
  r.d = std::cos(rx) * m_scaleY;
  // The matrix above already has the scale multiplied in, so the rotation is rebuilt without it. A
  // point is then scaled, skewed and rotated, in that order.
  if (m_skewX != 0 || m_skewY != 0) {
    AffineTransform skew;
    skew.b = std::tan(m_skewY * kDegToRad);
    skew.c = std::tan(m_skewX * kDegToRad);
    AffineTransform rot = r;
    rot.a = std::cos(ry);
    rot.b = std::sin(ry);
    rot.c = -std::sin(rx);
    rot.d = std::cos(rx);
    AffineTransform scale;
    scale.a = m_scaleX;
    scale.d = m_scaleY;
    r = rot.concat(skew).concat(scale);
  }
  // Shifts the matrix so that the anchor lands on origin. A 100 x 40 node at (200, 200) with a
  // central anchor gets a translation of (200 - 50, 200 - 20) = (150, 180). When the anchor is
  // ignored, origin is (250, 220) and the translation comes to (200, 200), the position itself.
  Point ap = m_anchorPointInPoints;
  r.tx = origin.x - (r.a * ap.x + r.c * ap.y);
  r.ty = origin.y - (r.b * ap.x + r.d * ap.y);
  m_transform = r;
  m_transformDirty = false;
  return r;
}

// Each ancestor's matrix goes on the left, so a point passes through the nearest parent first and
// the root last. Only the single steps are cached; the product is computed on every call.
AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().concat(t);
  return t;
}

Rect Node::boundingBox() const { return nodeToParentTransform().apply(contentBounds()); }

Rect Node::boundingBoxInWorld() const { return nodeToWorldTransform().apply(contentBounds()); }

Point Node::convertToNodeSpace(const Point& world) const { return worldToNodeTransform().apply(world); }
Point Node::convertToWorldSpace(const Point& local) const { return nodeToWorldTransform().apply(local); }
// Measures from the anchor instead of the content corner. The centre of a 100 x 40 node with a
// central anchor is (50, 20) in node space and (0, 0) here.
Point Node::convertToNodeSpaceAR(const Point& world) const { return convertToNodeSpace(world) - m_anchorPointInPoints; }
Point Node::convertToWorldSpaceAR(const Point& local) const {
  return convertToWorldSpace(local + m_anchorPointInPoints);
}
Point Node::convertTouchToNodeSpace(Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

// ---- hierarchy

void Node::addChild(Node* child) {
  if (child) addChild(child, child->m_zOrder, child->m_tag);
}
void Node::addChild(Node* child, int z) {
  if (child) addChild(child, z, child->m_tag);
}

// Moving a child from another parent passes cleanup as false, so its actions and timers are paused
// and survive the move.
void Node::addChild(Node* child, int z, long long tag) {
  if (!child || child == this) return;
  // This reference belongs to the child list; detachChild, removeAllChildrenWithCleanup or the
  // destructor gives it back.
  child->retain();
  // A node that already has a parent leaves it first (kept alive above).
  if (child->m_parent) child->m_parent->removeChild(child, false);
  child->m_tag = tag;
  insertChild(child, z);
  child->linkParent(this);
  child->setOrderOfArrival(g_globalOrderOfArrival++);
  // A child of a cascading coloured node shows its parent's colour at once.
  if (auto self = asRGBA()) {
    if (auto c = child->asRGBA()) {
      if (self->isCascadeColorEnabled()) c->updateDisplayedColor(self->getDisplayedColor());
      if (self->isCascadeOpacityEnabled()) c->updateDisplayedOpacity(self->getDisplayedOpacity());
    }
  }
  // In a running parent the child enters at once, with both notifications in turn. Otherwise it
  // waits for the parent's own onEnter to reach it.
  if (m_running) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::insertChild(Node* child, int z) {
  child->m_zOrder = z;
  // upper_bound finds the place after all children of equal z, so the newest is drawn over its
  // equals. Adding z 0 to a list of -1, 0, 0, 2 puts it at index 3.
  auto pos =
      std::upper_bound(m_children.begin(), m_children.end(), z, [](int zz, const Node* n) { return zz < n->m_zOrder; });
  m_children.insert(pos, child);
}

// With duplicate tags the first in list order is returned. Only direct children are searched.
Node* Node::getChildByTag(int tag) const {
  for (Node* c : m_children)
    if (c->getTag() == tag) return c;
  return nullptr;
}

void Node::setUserObject(Object* object) {
  // Retaining before the release matters when the same object is set again: its last reference
  // could otherwise go first.
  if (object) object->retain();
  safeRelease(m_userObject);
  m_userObject = object;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  // The parent may hold the last reference, so the node can be gone when this returns.
  if (m_parent) m_parent->removeChild(this, cleanup);
}

// Exit handlers run while the child is still linked to its parent. The leaving mark lets
// detachChild recognise a second removal made from one of those handlers.
void Node::leaveChild(Node* child, bool doCleanup) {
  child->m_leaving = true;
  child->m_leaveCleanup = doCleanup;
  if (m_running) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  // Read from the field instead of the parameter, because a nested removal during the exit
  // handlers may have asked for cleanup.
  if (child->m_leaveCleanup) child->cleanup();
  child->linkParent(nullptr);
  child->m_leaving = false;
}

void Node::detachChild(Node* child, size_t index, bool doCleanup) {
  if (child->m_leaving) {  // removed again from one of its exit handlers
    child->m_leaveCleanup = child->m_leaveCleanup || doCleanup;
    return;
  }
  leaveChild(child, doCleanup);
  // onExit may have changed the list; find the child again.
  if (index >= m_children.size() || m_children[index] != child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // No longer in the list means another removal, such as removeAllChildrenWithCleanup called by
    // an exit handler, took it out and released the list's reference. A second release would be
    // one too many.
    if (it == m_children.end()) return;
    index = static_cast<size_t>(it - m_children.begin());
  }
  m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return;
  detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  std::vector<Node*> children;
  // The list is emptied before any handler runs. Handlers therefore see no children, and a child
  // they add goes into the new list and is not removed by this loop.
  children.swap(m_children);
  for (Node* c : children) {
    leaveChild(c, cleanup);
    c->release();
  }
}

void Node::reorderChild(Node* child, int z) {
  if (!child || child->m_parent != this) return;
  // Only marks the list; the child moves at the next sortAllChildren, which visit calls. Its new
  // arrival number puts it after siblings of equal z: with A and B both at 0, reordering A to 0
  // gives B, A.
  m_reorderChildDirty = true;
  child->setOrderOfArrival(g_globalOrderOfArrival++);
  child->m_zOrder = z;
}

// Inside a tree the change must go through the parent, or its list would not be marked for
// sorting.
void Node::setZOrder(int z) {
  if (m_parent)
    m_parent->reorderChild(this, z);
  else
    m_zOrder = z;
}

void Node::sortAllChildren() {
  if (!m_reorderChildDirty) return;
  std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
    if (a->m_zOrder != b->m_zOrder) return a->m_zOrder < b->m_zOrder;
    return a->m_orderOfArrival < b->m_orderOfArrival;
  });
  m_reorderChildDirty = false;
}

// ---- life cycle

namespace {
// Children may be added or removed by a notification; walk a retained copy.
template <class F>
void forEachChild(const std::vector<Node*>& children, F f) {
  if (children.empty()) return;
  std::vector<Node*> copy(children);
  // All are retained before the first call, so a child removed by a sibling's handler stays valid
  // until the pass is over.
  for (Node* c : copy) c->retain();
  for (Node* c : copy) f(c);
  for (Node* c : copy) c->release();
}
}  // namespace

// Children enter first. The running flag is set before the script event, so a child added by the
// script handler enters immediately.
void Node::onEnter() {
  forEachChild(m_children, [](Node* c) { c->onEnter(); });
  resumeSchedulerAndActions();
  m_running = true;
  sendScriptEvent(kNodeOnEnter);
}

void Node::onEnterTransitionDidFinish() {
  forEachChild(m_children, [](Node* c) { c->onEnterTransitionDidFinish(); });
  sendScriptEvent(kNodeOnEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart() {
  forEachChild(m_children, [](Node* c) { c->onExitTransitionDidStart(); });
  sendScriptEvent(kNodeOnExitTransitionDidStart);
}

// Here the order is reversed: the node stops its own timers and actions and clears its running
// flag before the children leave.
void Node::onExit() {
  pauseSchedulerAndActions();
  m_running = false;
  sendScriptEvent(kNodeOnExit);
  forEachChild(m_children, [](Node* c) { c->onExit(); });
}

// Where onExit only pauses, this drops the actions and timers of the whole subtree, so they do not
// resume if the node is added again.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  sendScriptEvent(kNodeOnCleanup);
  forEachChild(m_children, [](Node* c) { c->cleanup(); });
}

// ---- actions

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // On a node that is not running the action is added paused; onEnter resumes it. The scheduling
  // calls below pass the same flag.
  getActionManager()->addAction(action, this, !m_running);
  return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
unsigned int Node::numberOfRunningActions() const { return getActionManager()->numberOfRunningActionsInTarget(this); }

// ---- scheduling

void Node::scheduleUpdateWithPriority(int priority) {
  getScheduler()->scheduleUpdateForTarget(this, priority, !m_running);
}
void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdateForTarget(this); }
void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kRepeatForever, 0); }
void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
  getScheduler()->scheduleSelector(selector, this, interval, repeat, delay, !m_running);
}
// A repeat count of 0 means one call after the delay, with no repeats.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0, 0, delay); }
void Node::unschedule(SEL_SCHEDULE selector) { getScheduler()->unscheduleSelector(selector, this); }
void Node::unscheduleAllSelectors() { getScheduler()->unscheduleAllForTarget(this); }
void Node::resumeSchedulerAndActions() {
  getScheduler()->resumeTarget(this);
  getActionManager()->resumeTarget(this);
}
void Node::pauseSchedulerAndActions() {
  getScheduler()->pauseTarget(this);
  getActionManager()->pauseTarget(this);
}

// ---- drawing

void Node::setShaderProgram(GLProgram* program) {
  // Retained first for the same reason as in setUserObject: the new program may be the one already
  // held.
  if (program) program->retain();
  safeRelease(m_shaderProgram);
  m_shaderProgram = program;
}

const std::string& Node::shaderKey() const {
  // Gives the returned reference something lasting to point to when there is no shader.
  static const std::string kNone;
  return m_shaderProgram ? m_shaderProgram->getKey() : kNone;
}

void Node::visit() {
  // A hidden node skips its whole subtree and both draw callbacks.
  if (!m_visible) return;
  if (m_beforeDraw) m_beforeDraw(this);
  MatrixStack& stack = Director::sharedDirector()->getMatrixStack();
  stack.push(Mat4::fromAffine(nodeToParentTransform()));
  m_modelView = stack.top();
  // The two loops below split the list at the first z of 0 or more, which needs it sorted. With z
  // values -1, 0 and 3, the first child is drawn behind this node and the other two over it.
  sortAllChildren();
  size_t i = 0;
  // Children are walked by index: drawing must not change the list, but a
  // draw callback that does so only skips or repeats a child.
  for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) m_children[i]->visit();
  draw();
  for (; i < m_children.size(); ++i) m_children[i]->visit();
  // Pairs with the push above; an early return in between would leave this node's matrix on the
  // stack for its later siblings.
  stack.pop();
  if (m_afterDraw) m_afterDraw(this);
}

// ---- colour

Color3B RGBAState::parentColor(Node* self) {
  auto p = rgbaOf(self->getParent());
  if (p && p->isCascadeColorEnabled()) return p->getDisplayedColor();
  // White is the neutral value: multiplying by 255 and dividing by 255 leaves the child's own
  // colour as it was.
  return Color3B(255, 255, 255);
}

unsigned char RGBAState::parentOpacity(Node* self) {
  auto p = rgbaOf(self->getParent());
  if (p && p->isCascadeOpacityEnabled()) return p->getDisplayedOpacity();
  return 255;
}

void RGBAState::applyColor(Node* self, const Color3B& c) {
  // The node's own colour is kept apart from the displayed one, so a later parent change starts
  // from the original and repeated updates do not darken it.
  realColor = c;
  cascadeColor(self, parentColor(self));
}

void RGBAState::applyOpacity(Node* self, int o) {
  realOpacity = clampChannel(o);
  cascadeOpacity(self, parentOpacity(self));
}

void RGBAState::cascadeColor(Node* self, const Color3B& p) {
  // Each channel is scaled by the parent's share and rounded down: 200 under a parent at 128 shows
  // 200 * 128 / 255 = 100. The products are computed as int, so they do not overflow a byte.
  displayedColor = Color3B(static_cast<uint8_t>(realColor.r * p.r / 255), static_cast<uint8_t>(realColor.g * p.g / 255),
                           static_cast<uint8_t>(realColor.b * p.b / 255));
  if (!cascadeColor_) return;
  // Children without colour support are skipped, and so is everything beneath them.
  for (Node* c : self->getChildren())
    if (auto rgba = c->asRGBA()) rgba->updateDisplayedColor(displayedColor);
}

void RGBAState::cascadeOpacity(Node* self, unsigned char p) {
  // Opacity combines in the same way: 128 inside 128 gives 128 * 128 / 255 = 64.
  displayedOpacity = static_cast<unsigned char>(realOpacity * p / 255);
  if (!cascadeOpacity_) return;
  for (Node* c : self->getChildren())
    if (auto rgba = c->asRGBA()) rgba->updateDisplayedOpacity(displayedOpacity);
}

NodeRGBA* NodeRGBA::create() { return createAutoreleased<NodeRGBA>(); }

}  // namespace engine
