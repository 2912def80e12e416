// The rage gauge the battle hangs under a figure's hit-point bar: eight
// slots from the layout "fight/RageBar.xml" on a nine-slice background that
// grows with the value, and a freeze overlay shown while a freezing buff
// holds the rage. Each slot shows one of five states and fades its old
// picture out when the state changes.
//
// Ownership: the bar owns its layout, background, overlay and slots as
// children; it belongs to the hit-point bar it is placed on. Game thread only.
#pragma once

#include "node/Node.h"

class ConfigurableNode;

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine

class RageSlot {
public:
  // 0 unavailable (hidden), 1 empty, 2 filled, 3 filled on a full bar, 4
  // filled beyond the maximum.
  enum State { kUnavailable = 0, kEmpty = 1, kFilled = 2, kFull = 3, kOverflow = 4 };
  static const char* imageOf(int state);

  explicit RageSlot(engine::Sprite* sprite) : m_sprite(sprite) {}
  void setNewState(int state) { m_newState = state; }
  int getState() const { return m_state; }
  engine::Sprite* getSprite() const { return m_sprite; }
  // Shows the new state; the old state's picture fades out over 0.5 s.
  void updateUi();

private:
  engine::Sprite* m_sprite;  // the layout's sprite, owned by the layout
  int m_state = -1;
  int m_newState = 0;
};

class RageBar : public engine::Node {
public:
  static constexpr int kSlots = 8;

  // Null when the layout cannot be built.
  static RageBar* create();
  ~RageBar() override;

  void setValue(int value);
  void setMaximum(int maximum);
  // The background never gets narrower than this (the hit-point bar's width).
  void setMinWidth(float width);
  int getValue() const { return m_value; }
  int getMaximum() const { return m_maximum; }
  int getFreezeCounter() const { return m_freezeCounter; }

  // Counter +1 (true) or -1 (false, never below 0), then a redraw.
  void freeze(bool on);
  void resetFreezeCounter();
  void updateUi();

  const RageSlot& slot(int i) const { return *m_slots[i]; }
  engine::Scale9Sprite* getBackground() const { return m_background; }
  engine::Scale9Sprite* getFreezeOverlay() const { return m_freeze; }

private:
  bool initBar();
  // The size of a marker control of the layout.
  engine::Size measure(const char* name) const;
  // The width for the shown value from a width-parameters control.
  float widthFor(const char* parameters) const;

  ConfigurableNode* m_layout = nullptr;
  engine::Scale9Sprite* m_background = nullptr;
  engine::Scale9Sprite* m_freeze = nullptr;
  RageSlot* m_slots[kSlots] = {};
  int m_drawnValue = -1;
  int m_value = -1;
  int m_maximum = 0;
  float m_minWidth = 0;
  int m_freezeCounter = 0;
};
