// Layers: nodes that take touches and keys. A touch-enabled layer registers
// with the touch dispatcher while it is in the running scene, in one of two
// modes: all at once (standard handler) or one by one (targeted handler with
// its priority and swallowing). Colour layers add a colour and opacity.
#pragma once

#include <climits>

#include "node/Node.h"
#include "script/ScriptEngine.h"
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

  // The script touch handler (handle id, 0 = none). While one is set the
  // layer registers with the entry's priority and swallowing (multi-touch:
  // as a standard handler) and its own touch handling hands the touches to
  // the script engine; a touch is claimed only when the engine answers
  // other than 0.
  virtual void registerScriptTouchHandler(int handler, bool multiTouches = false, int priority = INT_MIN,
                                          bool swallowsTouches = false);
  virtual void unregisterScriptTouchHandler();
  // Null when no handler is set.
  const ScriptTouchHandlerEntry* getScriptTouchHandlerEntry() const {
    return m_scriptTouch.handler ? &m_scriptTouch : nullptr;
  }
  bool ccTouchBegan(Touch* touch, Event* event) override;
  void ccTouchMoved(Touch* touch, Event* event) override;
  void ccTouchEnded(Touch* touch, Event* event) override;
  void ccTouchCancelled(Touch* touch, Event* event) override;
  void ccTouchesBegan(const TouchSet& touches, Event* event) override;
  void ccTouchesMoved(const TouchSet& touches, Event* event) override;
  void ccTouchesEnded(const TouchSet& touches, Event* event) override;
  void ccTouchesCancelled(const TouchSet& touches, Event* event) override;

protected:
  ScriptTouchHandlerEntry m_scriptTouch;
  bool m_touchEnabled = false;
  bool m_keypadEnabled = false;
  bool m_swallowsTouches = true;
  int m_touchMode = kTouchesAllAtOnce;
  int m_touchPriority = 0;
};

// A layer with colour and opacity.
class LayerRGBA : public Layer, public RGBAProtocol {
public:
  static LayerRGBA* create();
  RGBAProtocol* asRGBA() override { return this; }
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
  // A "LayerColor" draw-log entry (detail: "r,g,b,opacity" as displayed).
  void draw() override;
};

}  // namespace engine
