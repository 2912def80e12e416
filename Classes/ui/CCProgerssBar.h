// A horizontal progress bar drawn from one image in three pieces: the left
// cap, the image's one-pixel middle column stretched to the fill, and the
// right cap, over an optional nine-slice background. It shows nothing until
// the first updatePercent; runChg animates the fill in steps of about a
// thirtieth of a second on the node's scheduler. An engine node: game thread
// only.
#pragma once

#include "node/Node.h"

namespace engine {
class Scale9Sprite;
class Sprite;
class Texture2D;
}  // namespace engine

class CCProgerssBar : public engine::NodeRGBA {
public:
  // A bar as wide as its image; null when the image cannot be loaded.
  static CCProgerssBar* create(const char* image, float capWidth, const char* background);
  // A bar `barWidth` points wide (0: the image's width).
  static CCProgerssBar* create(const char* image, float capWidth, float barWidth, const char* background);
  bool initWithImage(const char* image, float capWidth, float barWidth, const char* background);

  // Sets the fill to `fraction`, held within 0..1.
  void updatePercent(float fraction);
  // Animates the fill from `from` to `to` over `duration` seconds, replacing
  // a change still running. A duration shorter than one step applies `to`
  // at once.
  void runChg(float from, float to, float duration);
  // The three pieces; the background keeps its own opacity.
  void setOpacity(int opacity) override;

  // -1 before the first update.
  float getPercent() const { return m_fraction; }
  engine::Sprite* getLeft() const { return m_left; }
  engine::Sprite* getMiddle() const { return m_middle; }
  engine::Sprite* getRight() const { return m_right; }
  engine::Scale9Sprite* getBackground() const { return m_background; }

  // Steps per second of runChg.
  static constexpr int kStepsPerSecond = 30;

private:
  void stepChange(float dt);

  float m_barWidth = 0;
  float m_capWidth = 0;
  float m_fraction = -1;
  engine::Size m_imageSize;
  engine::Sprite* m_left = nullptr;  // children
  engine::Sprite* m_middle = nullptr;
  engine::Sprite* m_right = nullptr;
  engine::Scale9Sprite* m_background = nullptr;
  float m_changeFrom = 0, m_changeTo = 0;
  int m_stepsDone = 0;
  float m_changeDuration = 0;
  int m_stepCount = 0;
};
