// Node: the scene-graph element. Owns (retains) its children; a parent is a
// plain back pointer. Position, anchor, size, scale, skew and rotation make
// the node-to-parent transform; children are kept in (z order, order of
// arrival) order. Life-cycle notifications run when a node enters or leaves
// the running scene. Game thread only.
//
// A node schedules and runs actions on the director alive when it does so:
// one made before a director reset (a test driver's end, say) moves to the
// new director's scheduler and action manager on its next use instead of
// acting on the dead one's (whose timers and actions were all dropped).
//
// Tags are stored as 64-bit values but read and searched as 32-bit ints.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Object.h"
#include "render/DrawText.h"
#include "render/GLProgram.h"

namespace engine {

class Action;
class ActionManager;
class RGBAProtocol;
class Scheduler;
class Touch;

constexpr int kNodeTagInvalid = -1;

// Codes of the life-cycle notifications forwarded for script handlers.
enum NodeEvent {
  kNodeOnEnter = 0,
  kNodeOnExit = 1,
  kNodeOnEnterTransitionDidFinish = 2,
  kNodeOnExitTransitionDidStart = 3,
  kNodeOnCleanup = 4,
};

class Node : public Object {
public:
  static Node* create();
  Node();
  ~Node() override;
  virtual bool init() { return true; }

  // -- geometry
  virtual void setPosition(const Point& p);
  void setPosition(float x, float y) { setPosition(Point(x, y)); }
  const Point& getPosition() const { return m_position; }
  void getPosition(float* x, float* y) const {
    *x = m_position.x;
    *y = m_position.y;
  }
  void setPositionX(float x) { setPosition(Point(x, m_position.y)); }
  void setPositionY(float y) { setPosition(Point(m_position.x, y)); }
  float getPositionX() const { return m_position.x; }
  float getPositionY() const { return m_position.y; }
  virtual void setAnchorPoint(const Point& p);
  const Point& getAnchorPoint() const { return m_anchorPoint; }
  const Point& getAnchorPointInPoints() const { return m_anchorPointInPoints; }
  virtual void setContentSize(const Size& s);
  const Size& getContentSize() const { return m_contentSize; }
  virtual void ignoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
  virtual void setScale(float s) {
    setScaleX(s);
    setScaleY(s);
  }
  // The X scale; meaningful when both are equal.
  float getScale() const { return m_scaleX; }
  virtual void setScaleX(float s);
  virtual void setScaleY(float s);
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }
  // Degrees, clockwise.
  virtual void setRotation(float degrees);
  float getRotation() const { return m_rotationX; }
  virtual void setRotationX(float degrees);
  virtual void setRotationY(float degrees);
  float getRotationX() const { return m_rotationX; }
  float getRotationY() const { return m_rotationY; }
  virtual void setSkewX(float degrees);
  virtual void setSkewY(float degrees);
  float getSkewX() const { return m_skewX; }
  float getSkewY() const { return m_skewY; }
  virtual void setVertexZ(float z) { m_vertexZ = z; }
  float getVertexZ() const { return m_vertexZ; }

  // -- visibility
  virtual void setVisible(bool visible);
  // The node's own flag. The effective visibility below is kept from one
  // call to the next and forgotten when a flag or a parent changes: a kind
  // overriding this must return the flag.
  virtual bool isVisible() const { return m_visible; }
  // This node and every ancestor visible.
  bool isEffectivelyVisible() const {
    return m_effectiveVisibilityKnown ? m_effectivelyVisible : findEffectiveVisibility();
  }

  // -- hierarchy
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, long long tag);
  // First child whose tag, read as 32 bits, equals `tag`.
  Node* getChildByTag(int tag) const;
  const std::vector<Node*>& getChildren() const { return m_children; }
  unsigned int getChildrenCount() const { return static_cast<unsigned int>(m_children.size()); }
  Node* getParent() const { return m_parent; }
  virtual void setParent(Node* parent);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  virtual void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  virtual void reorderChild(Node* child, int zOrder);
  virtual void sortAllChildren();
  virtual void setZOrder(int z);
  int getZOrder() const { return m_zOrder; }
  void setOrderOfArrival(unsigned int order) { m_orderOfArrival = order; }
  unsigned int getOrderOfArrival() const { return m_orderOfArrival; }
  void setTag(long long tag) { m_tag = tag; }
  int getTag() const { return static_cast<int>(m_tag); }
  long long getTag64() const { return m_tag; }
  void* getUserData() const { return m_userData; }
  void setUserData(void* data) { m_userData = data; }
  Object* getUserObject() const { return m_userObject; }
  // Retained.
  void setUserObject(Object* object);

  // -- life cycle
  bool isRunning() const { return m_running; }
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and timers of this node and its children.
  virtual void cleanup();

  // -- actions
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  unsigned int numberOfRunningActions() const;
  ActionManager* getActionManager() const {
    bindServices();
    return m_actionManager;
  }

  // -- scheduling (selectors of this node's class)
  void scheduleUpdate() { scheduleUpdateWithPriority(0); }
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  void schedule(SEL_SCHEDULE selector) { schedule(selector, 0); }
  void schedule(SEL_SCHEDULE selector, float interval);
  void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
  void scheduleOnce(SEL_SCHEDULE selector, float delay);
  void unschedule(SEL_SCHEDULE selector);
  void unscheduleAllSelectors();
  void resumeSchedulerAndActions();
  void pauseSchedulerAndActions();
  Scheduler* getScheduler() const {
    bindServices();
    return m_scheduler;
  }

  // -- transforms and spaces
  AffineTransform nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
  // The part of node space the node covers: (0, 0, content size) unless a
  // kind draws elsewhere (a skeleton draws around its origin).
  virtual Rect contentBounds() const { return Rect(0, 0, m_contentSize.width, m_contentSize.height); }
  // contentBounds() in the parent's space.
  virtual Rect boundingBox() const;
  // contentBounds() through the node-to-world transform.
  Rect boundingBoxInWorld() const;
  Point convertToNodeSpace(const Point& world) const;
  Point convertToWorldSpace(const Point& local) const;
  // Relative to the anchor point.
  Point convertToNodeSpaceAR(const Point& world) const;
  Point convertToWorldSpaceAR(const Point& local) const;
  Point convertTouchToNodeSpace(Touch* touch) const;

  // -- drawing (headless: the traversal runs, nothing is rasterised)
  virtual void visit();
  virtual void draw() {}

  // This node as a coloured node (null for a plain one): fades, tints and
  // the colour cascade ask this instead of cross-casting on every step.
  // Every coloured kind answers through NodeRGBA or LayerRGBA.
  virtual RGBAProtocol* asRGBA() { return nullptr; }
  // Called before the node applies its transform and draws, and after its
  // children are drawn; empty functions remove them.
  void setBeforeDrawCallback(std::function<void(Node*)> cb) { m_beforeDraw = std::move(cb); }
  void setAfterDrawCallback(std::function<void(Node*)> cb) { m_afterDraw = std::move(cb); }
  // The model-view matrix the last visit drew this node with.
  const Mat4& getModelViewMatrix() const { return m_modelView; }
  // Retained.
  void setShaderProgram(GLProgram* program);
  GLProgram* getShaderProgram() const { return m_shaderProgram; }
  // The program's key; empty without a program.
  const std::string& shaderKey() const;
  // The same as a drawing node gives it to the draw log.
  DrawText shaderText() const;

  // -- script handler (0 = none); life-cycle events of nodes with a handler
  // go to the installed node-event sink.
  void registerScriptHandler(int handler) { m_scriptHandler = handler; }
  void unregisterScriptHandler() { m_scriptHandler = 0; }
  int getScriptHandler() const { return m_scriptHandler; }
  static void setNodeEventSink(std::function<void(Node*, int event)> sink);

protected:
  void insertChild(Node* child, int z);
  void detachChild(Node* child, size_t index, bool cleanup);
  // Exit (when running), cleanup and unparenting of a leaving child; the
  // caller takes it out of the list and releases it.
  void leaveChild(Node* child, bool cleanup);
  void markTransformDirty() { m_transformDirty = true; }
  bool findEffectiveVisibility() const;
  // Forgets the effective visibility of this node and the nodes below it.
  void forgetEffectiveVisibility();
  // Sets m_parent, forgetting what depended on the old one (setParent and
  // the child list's own changes alike).
  void linkParent(Node* parent);
  void sendScriptEvent(int event);
  // Points the scheduler and action manager at the live director's when a
  // reset has happened since they were taken.
  void bindServices() const;

  Point m_position;
  Point m_anchorPoint;
  Point m_anchorPointInPoints;
  Size m_contentSize;
  float m_scaleX = 1, m_scaleY = 1;
  float m_rotationX = 0, m_rotationY = 0;
  float m_skewX = 0, m_skewY = 0;
  float m_vertexZ = 0;
  bool m_visible = true;
  bool m_ignoreAnchorPointForPosition = false;
  bool m_running = false;
  bool m_reorderChildDirty = false;
  // Set while the parent takes this node out: a handler of its exit events
  // that removes it again joins that removal (asking for cleanup if it
  // wants it) instead of starting another one, which would recurse.
  bool m_leaving = false;
  bool m_leaveCleanup = false;
  // isEffectivelyVisible() as last found. Known only while every ancestor's
  // is known too (it is found from the parent's), so forgetting it for a
  // node whose is already forgotten can stop there. m_visible and m_parent
  // change only where it is forgotten (setVisible, linkParent).
  mutable bool m_effectiveVisibilityKnown = false;
  mutable bool m_effectivelyVisible = true;
  int m_zOrder = 0;
  unsigned int m_orderOfArrival = 0;
  long long m_tag = kNodeTagInvalid;
  void* m_userData = nullptr;
  Object* m_userObject = nullptr;
  Node* m_parent = nullptr;
  std::vector<Node*> m_children;
  GLProgram* m_shaderProgram = nullptr;
  // The director's services as of m_directorGeneration; read through
  // getScheduler() / getActionManager(), which rebind them.
  mutable Scheduler* m_scheduler = nullptr;
  mutable ActionManager* m_actionManager = nullptr;
  mutable unsigned int m_directorGeneration = 0;
  int m_scriptHandler = 0;
  std::function<void(Node*)> m_beforeDraw, m_afterDraw;
  Mat4 m_modelView;
  mutable AffineTransform m_transform;
  mutable bool m_transformDirty = true;
};

// `node` as a coloured node; null for a plain node or none.
inline RGBAProtocol* rgbaOf(Node* node) { return node ? node->asRGBA() : nullptr; }

// Colour and opacity of a node, reachable from any node through asRGBA().
// The displayed values are the node's own times its parent's displayed ones
// (divided by 255) when cascading is on.
class RGBAProtocol {
public:
  virtual ~RGBAProtocol() = default;
  virtual void setColor(const Color3B& color) = 0;
  virtual const Color3B& getColor() const = 0;
  virtual const Color3B& getDisplayedColor() const = 0;
  virtual unsigned char getOpacity() const = 0;
  virtual unsigned char getDisplayedOpacity() const = 0;
  // Clamped to 0..255 (clampChannel).
  virtual void setOpacity(int opacity) = 0;
  virtual void setOpacityModifyRGB(bool) {}
  virtual bool isOpacityModifyRGB() const { return false; }
  virtual bool isCascadeColorEnabled() const = 0;
  virtual void setCascadeColorEnabled(bool enabled) = 0;
  virtual bool isCascadeOpacityEnabled() const = 0;
  virtual void setCascadeOpacityEnabled(bool enabled) = 0;
  virtual void updateDisplayedColor(const Color3B& parentColor) = 0;
  virtual void updateDisplayedOpacity(unsigned char parentOpacity) = 0;
};

// The colour state shared by every coloured node kind.
class RGBAState {
public:
  void applyColor(Node* self, const Color3B& c);
  void applyOpacity(Node* self, int o);
  void cascadeColor(Node* self, const Color3B& parent);
  void cascadeOpacity(Node* self, unsigned char parent);
  // Displayed values inherited from the parent (white / 255 without one).
  static Color3B parentColor(Node* self);
  static unsigned char parentOpacity(Node* self);

  Color3B realColor{255, 255, 255}, displayedColor{255, 255, 255};
  unsigned char realOpacity = 255, displayedOpacity = 255;
  bool cascadeColor_ = false, cascadeOpacity_ = false;
};

#define ENGINE_RGBA_PROTOCOL_IMPL                                                        \
  void setColor(const Color3B& c) override { m_rgba.applyColor(this, c); }               \
  const Color3B& getColor() const override { return m_rgba.realColor; }                  \
  const Color3B& getDisplayedColor() const override { return m_rgba.displayedColor; }    \
  unsigned char getOpacity() const override { return m_rgba.realOpacity; }               \
  unsigned char getDisplayedOpacity() const override { return m_rgba.displayedOpacity; } \
  void setOpacity(int o) override { m_rgba.applyOpacity(this, o); }                      \
  bool isCascadeColorEnabled() const override { return m_rgba.cascadeColor_; }           \
  void setCascadeColorEnabled(bool e) override { m_rgba.cascadeColor_ = e; }             \
  bool isCascadeOpacityEnabled() const override { return m_rgba.cascadeOpacity_; }       \
  void setCascadeOpacityEnabled(bool e) override { m_rgba.cascadeOpacity_ = e; }         \
  void updateDisplayedColor(const Color3B& p) override { m_rgba.cascadeColor(this, p); } \
  void updateDisplayedOpacity(unsigned char p) override { m_rgba.cascadeOpacity(this, p); }

// A node with colour and opacity.
class NodeRGBA : public Node, public RGBAProtocol {
public:
  static NodeRGBA* create();
  RGBAProtocol* asRGBA() override { return this; }
  ENGINE_RGBA_PROTOCOL_IMPL

protected:
  RGBAState m_rgba;
};

inline DrawText Node::shaderText() const { return m_shaderProgram ? m_shaderProgram->keyText() : DrawText(); }

}  // namespace engine
