// The two layers the network hooks put over the running scene while a
// reply is awaited or a network message is up:
//
// - NoTouchLayer_Image, the waiting indicator: swallows every touch at
//   priority -10501 from the moment it enters the scene, and only after it
//   has been there 1 s dims the screen and shows a turning spinner with a
//   blinking text, so a reply that comes quickly shows nothing.
// - NoTouchLayer_Dialog, the network message: a text and an OK button
//   (menu at -10503) over a dim layer, blocking everything else at -10502.
//   The OK button runs the callback the hooks register; the callback removes
//   the message.
//
// Game thread only. The core keeps one of each for the whole process and
// moves them between scenes; each registers with the touch dispatcher on
// entering a scene and unregisters on leaving it. Time is the scheduler's
// frame time.
#pragma once

#include <functional>
#include <string>

#include "node/Layer.h"

namespace engine {
class LabelTTF;
class LayerColor;
class MenuItem;
class Sprite;
}  // namespace engine

class NoTouchLayer_Image : public engine::Layer {
public:
  static constexpr int kTouchPriority = -10501;
  // The indicator shows itself after this long in a scene (seconds).
  static constexpr float kShowDelay = 1.0f;
  // The spinner turns 30 degrees at most once a frame, once this much time
  // has gathered (seconds).
  static constexpr float kSpinStep = 1.0f / 24;
  // Dictionary text under the spinner.
  static constexpr int kTextId = 4009;

  CREATE_FUNC(NoTouchLayer_Image)
  ~NoTouchLayer_Image() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  engine::Sprite* getSpinner() const { return m_spinner; }
  engine::LayerColor* getDimLayer() const { return m_dim; }
  engine::LabelTTF* getText() const { return m_text; }

private:
  engine::Sprite* m_spinner = nullptr;  // children
  engine::LayerColor* m_dim = nullptr;
  engine::LabelTTF* m_text = nullptr;
  float m_spinTime = 0;   // seconds since the last turn
  float m_shownTime = 0;  // seconds since entering the scene
};

class NoTouchLayer_Dialog : public engine::Layer {
public:
  static constexpr int kTouchPriority = -10502;
  static constexpr int kMenuPriority = -10503;
  static constexpr int kLabelTag = 100;

  typedef std::function<void(engine::Object* sender)> Callback;

  CREATE_FUNC(NoTouchLayer_Dialog)
  ~NoTouchLayer_Dialog() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  void setInfoText(const std::string& text);
  // The dictionary text of `id`.
  void setInfoText(int id);
  // Replaces the OK callback with a copy of `callback`.
  void registerCallback(const Callback& callback) { m_callback = callback; }
  // Runs the OK callback, when one is set; leaves the message up.
  void okMenuItemCallback(engine::Object* sender);
  // No button uses it.
  void cancelMenuItemCallback(engine::Object* sender);

  engine::LabelTTF* getInfoLabel() const { return m_label; }
  engine::MenuItem* getOkItem() const { return m_ok; }

private:
  Callback m_callback;
  engine::LabelTTF* m_label = nullptr;  // children
  engine::MenuItem* m_ok = nullptr;
};
