// Controls: touchable layers that send control events (touch down, drag,
// touch up inside or outside, cancel, value changed) to target/selector
// pairs. ControlButton shows a background node per state (nine-slice sprites
// in practice), a title node on top, and is at least its preferred size.
// A control is its own targeted, swallowing touch handler while it is in the
// running scene, enabled and visible along its parent chain. Game thread.
#pragma once

#include <map>
#include <vector>

#include "node/Layer.h"

namespace engine {

typedef unsigned int ControlEvent;
constexpr ControlEvent kControlEventTouchDown = 1 << 0;
constexpr ControlEvent kControlEventTouchDragInside = 1 << 1;
constexpr ControlEvent kControlEventTouchDragOutside = 1 << 2;
constexpr ControlEvent kControlEventTouchDragEnter = 1 << 3;
constexpr ControlEvent kControlEventTouchDragExit = 1 << 4;
constexpr ControlEvent kControlEventTouchUpInside = 1 << 5;
constexpr ControlEvent kControlEventTouchUpOutside = 1 << 6;
constexpr ControlEvent kControlEventTouchCancel = 1 << 7;
constexpr ControlEvent kControlEventValueChanged = 1 << 8;

enum ControlState {
  kControlStateNormal = 1,
  kControlStateHighlighted = 2,
  kControlStateDisabled = 4,
  kControlStateSelected = 8,
};

typedef void (Object::*SEL_ControlHandler)(Object* sender, ControlEvent event);
#define cccontrol_selector(S) static_cast<::engine::SEL_ControlHandler>(&S)

class Control : public LayerRGBA {
public:
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;

  // The target is not retained (it is the screen owning the control).
  void addTargetWithActionForControlEvents(Object* target, SEL_ControlHandler action, ControlEvent events);
  void removeTargetWithActionForControlEvents(Object* target, SEL_ControlHandler action, ControlEvent events);
  void sendActionsForControlEvents(ControlEvent events);

  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }
  virtual void setSelected(bool selected);
  bool isSelected() const { return m_selected; }
  virtual void setHighlighted(bool highlighted);
  bool isHighlighted() const { return m_highlighted; }
  ControlState getState() const;
  // The touch lies on the control's bounding box (in its parent's space).
  bool isTouchInside(Touch* touch) const;
  bool isTouchMoving() const { return m_touchMoving; }

protected:
  virtual void needsLayout() {}
  bool m_enabled = true, m_selected = false, m_highlighted = false;
  bool m_touchMoving = false, m_touchInside = false;

private:
  struct Binding {
    Object* target;
    SEL_ControlHandler action;
    ControlEvent events;
  };
  std::vector<Binding> m_bindings;
};

class ControlButton : public Control {
public:
  // The background and title are made by the sprite and label modules.
  static ControlButton* create(Node* title, Node* background);
  static ControlButton* create(Node* background);
  bool initWithTitleAndBackground(Node* title, Node* background);

  void setPreferredSize(const Size& size);
  const Size& getPreferredSize() const { return m_preferredSize; }
  // Space around the title when it is larger than the preferred size.
  void setMargins(float horizontal, float vertical);
  // Backgrounds and titles per state; the normal ones stand in for missing ones.
  void setBackgroundSpriteForState(Node* background, ControlState state);
  Node* getBackgroundSpriteForState(ControlState state) const;
  void setTitleLabelForState(Node* title, ControlState state);
  Node* getTitleLabelForState(ControlState state) const;
  // What shows now.
  Node* getBackgroundSprite() const { return m_currentBackground; }
  Node* getTitleLabel() const { return m_currentTitle; }

  bool ccTouchBegan(Touch* touch, Event* event) override;
  void ccTouchMoved(Touch* touch, Event* event) override;
  void ccTouchEnded(Touch* touch, Event* event) override;
  void ccTouchCancelled(Touch* touch, Event* event) override;

protected:
  void needsLayout() override;

private:
  Node* forState(const std::map<int, Node*>& m, ControlState s) const;
  void setForState(std::map<int, Node*>& m, Node* node, ControlState s, int z);
  std::map<int, Node*> m_backgrounds, m_titles;  // children
  Node* m_currentBackground = nullptr;
  Node* m_currentTitle = nullptr;
  Size m_preferredSize;
  float m_marginH = 12, m_marginV = 2;
};

}  // namespace engine
