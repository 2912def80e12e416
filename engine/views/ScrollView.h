// Scroll views: a clipped window of view size onto a container node that
// the finger drags. The content offset is the container's position; it goes
// from minContainerOffset() (the far end) to (0, 0) (the origin) and may
// overshoot while dragging when the view bounces. Released after a drag, the
// view glides: every frame the container moves by the last drag step, which
// is then multiplied by 0.95 plus the deceleration adjustment, until the step
// is 1 point or less or the container is out of bounds; then it settles back
// into bounds in 0.15 s.
//
// A scroll view is a targeted touch handler at its own priority that does not
// swallow; its touch handling is virtual. A script touch handler set on it
// hears the touches it handles. Game thread only.
#pragma once

#include "node/Layer.h"

namespace engine {

class ScrollView;

enum ScrollViewDirection {
  kScrollViewDirectionNone = -1,
  kScrollViewDirectionHorizontal = 0,
  kScrollViewDirectionVertical = 1,
  kScrollViewDirectionBoth = 2,
};

class ScrollViewDelegate {
public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView* view) = 0;
  virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

constexpr float kScrollDecelerationFactor = 0.95f;
constexpr float kScrollStopDistance = 1.0f;
constexpr float kScrollBounceDuration = 0.15f;
// A finger must move this far (points) before the touch counts as a drag.
constexpr float kScrollMoveThreshold = 7.0f;

class ScrollView : public Layer {
public:
  static ScrollView* create();
  // A new layer is the container when `container` is null.
  static ScrollView* create(const Size& viewSize, Node* container = nullptr);
  ScrollView();
  ~ScrollView() override;
  bool init() override;
  bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

  // Animated: a move of kScrollBounceDuration.
  virtual void setContentOffset(const Point& offset, bool animated = false);
  Point getContentOffset() const;
  // Moves there in `dt` seconds (the delegate hears every step).
  virtual void setContentOffsetInDuration(const Point& offset, float dt);
  Point minContainerOffset() const;
  Point maxContainerOffset() const { return PointZero; }

  void setViewSize(const Size& size);
  const Size& getViewSize() const { return m_viewSize; }
  Node* getContainer() const { return m_container; }
  // Replaces the container (removed and cleaned up); the new one is placed
  // at the origin.
  void setContainer(Node* container);
  // The container's size.
  void setContentSize(const Size& size) override;
  const Size& getContentSize() const;

  void setDirection(ScrollViewDirection d) { m_direction = d; }
  ScrollViewDirection getDirection() const { return m_direction; }
  void setClippingToBounds(bool c) { m_clippingToBounds = c; }
  bool isClippingToBounds() const { return m_clippingToBounds; }
  void setBounceable(bool b) { m_bounceable = b; }
  bool isBounceable() const { return m_bounceable; }
  // Added to the per-frame glide factor (0.95 + adjustment).
  void setDecelerationAdjust(float a) { m_decelerationAdjust = a; }
  float getDecelerationAdjust() const { return m_decelerationAdjust; }
  void setDelegate(ScrollViewDelegate* d) { m_delegate = d; }
  ScrollViewDelegate* getDelegate() const { return m_delegate; }

  bool isDragging() const { return m_dragging; }
  bool isTouchMoved() const { return m_touchMoved; }
  bool isDecelerating() const { return m_decelerating; }
  // The node's bounding box meets the view rectangle.
  bool isNodeVisible(Node* node) const;
  // The view rectangle in world space.
  Rect getViewRect() const;
  // Back into bounds.
  void relocateContainer(bool animated);

  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(Touch* touch, Event* event) override;
  void ccTouchMoved(Touch* touch, Event* event) override;
  void ccTouchEnded(Touch* touch, Event* event) override;
  void ccTouchCancelled(Touch* touch, Event* event) override;
  void visit() override;

protected:
  // Called whenever the offset changed; tells the delegate.
  virtual void didScroll();
  void deaccelerateScrolling(float dt);
  void forwardToScript(int phase, Touch* touch);
  void stopAnimatedScroll();
  // The offset held between the far end and the origin on the chosen axes.
  Point clampedOffset(Point offset, bool alongX = true, bool alongY = true) const;

  Node* m_container = nullptr;  // a child
  Size m_viewSize;
  ScrollViewDirection m_direction = kScrollViewDirectionBoth;
  ScrollViewDelegate* m_delegate = nullptr;
  bool m_clippingToBounds = true;
  bool m_bounceable = true;
  bool m_dragging = false, m_touchMoved = false, m_decelerating = false;
  float m_decelerationAdjust = 0;
  Point m_scrollDistance;
  Point m_touchPoint;
  Touch* m_touch = nullptr;  // the claimed touch, not retained
  bool m_animating = false;
};

}  // namespace engine
