// The notice strip near the top of the screen. Notices (rich texts) are
// queued process-wide in arrival order; every strip shows the queue's first
// notice, scrolling it from right to left at 80 points a second when it is
// wider than the strip, and drops it once its duration has passed since it
// was first shown on any strip and no scroll pass is running. A strip of the
// next scene continues the same notice from its start time and its scroll
// offset.
//
// Game thread only: the queue is read and written without a lock. A strip
// belongs to its scene; its timing is its per-frame update and the seconds of
// the clock seam (engine::Clock).
#pragma once

#include <string>
#include <vector>

#include "node/Layer.h"

class LinearLayout;
namespace engine {
class Scene;
class ScrollView;
class Sprite;
}  // namespace engine

struct Notice {
  std::string text;      // rich text
  int startTime = 0;     // seconds of the clock when first shown; 0 until then
  int duration = 0;      // seconds it stays at least
  int scrollOffset = 0;  // points scrolled into the view when last seen
};

class NoticeLayer : public engine::Layer {
public:
  static constexpr int kZOrder = 99998;
  // Configuration record of the default duration (seconds).
  static constexpr int kDurationConfigId = 1026;
  static constexpr int kTextTag = 1000;
  static constexpr int kViewTag = 1001;
  // Scrolling speed, points per second.
  static constexpr float kScrollSpeed = 80;

  CREATE_FUNC(NoticeLayer)
  // A new strip added to `scene`.
  static NoticeLayer* AddTo(engine::Scene* scene);
  // Queues `text` for the configured number of seconds.
  static void show(const std::string& text);
  static void show(const std::string& text, int duration);
  static void TextScrollStartCallBack();
  static void TextScrollFinishedCallBack();

  bool init() override;
  void update(float dt) override;
  void UpdatePosition(const engine::Point& position);

  engine::Sprite* getBar() const { return m_bar; }
  LinearLayout* getText() const { return m_text; }

  static std::vector<Notice> m_Notices;
  static bool m_TextScrolling;

private:
  void showFirst();

  engine::Sprite* m_bar = nullptr;       // a child
  engine::ScrollView* m_view = nullptr;  // the bar's child while a notice shows
  LinearLayout* m_text = nullptr;        // the view's child
  engine::Size m_viewSize;
};
