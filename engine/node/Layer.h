// Layers: nodes that take touches and keys. A touch-enabled layer registers
// with the touch dispatcher while it is in the running scene, in one of two
// modes: all at once (standard handler) or one by one (targeted handler with
// its priority and swallowing). Colour layers add a colour and opacity.
#pragma once

#include "node/Node.h"
#include "touch/KeypadDispatcher.h"
#include "touch/TouchDispatcher.h"

namespace engine {

enum TouchMode { kTouchesAllAtOnce = 0, kTouchesOneByOne = 1 };

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
  static Layer* create();
  Layer();
  bool init() override;

  void onEnter() override;
  void onExit() override;

  // Registers with the dispatcher by mode, priority and swallowing; layers
  // with their own registration override it.
  virtual void registerWithTouchDispatcher();
  virtual void unregisterWithTouchDispatcher();

  virtual bool isTouchEnabled() const { return m_touchEnabled; }
  virtual void setTouchEnabled(bool enabled);
  virtual void setTouchMode(int mode);
  virtual int getTouchMode() const { return m_touchMode; }
  virtual void setTouchPriority(int priority);
  virtual int getTouchPriority() const { return m_touchPriority; }
  virtual void setSwallowsTouches(bool swallows);
  virtual bool isSwallowsTouches() const { return m_swallowsTouches; }

  virtual bool isKeypadEnabled() const { return m_keypadEnabled; }
  virtual void setKeypadEnabled(bool enabled);

protected:
  bool m_touchEnabled = false;
  bool m_keypadEnabled = false;
  bool m_swallowsTouches = true;
  bool m_registered = false;
  int m_touchMode = kTouchesAllAtOnce;
  int m_touchPriority = 0;
};

// A layer with colour and opacity.
class LayerRGBA : public Layer, public RGBAProtocol {
public:
  static LayerRGBA* create();
  ENGINE_RGBA_PROTOCOL_IMPL

protected:
  RGBAState m_rgba;
};

// A layer filled with one colour, by default as large as the window.
class LayerColor : public LayerRGBA {
public:
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init() override;
  bool initWithColor(const Color4B& color);
  bool initWithColor(const Color4B& color, float width, float height);
  void changeWidth(float w);
  void changeHeight(float h);
  void changeWidthAndHeight(float w, float h);
};

}  // namespace engine
