/*
 * Connects layers to the touch and key dispatchers for as long as they are in the running scene,
 * and draws colour layers as draw-log entries. Setters store their value first and touch the
 * dispatcher only while the layer runs; entering the scene then registers from the stored values
 * and leaving it unregisters. A script touch handler, while set, replaces the layer's own mode,
 * priority and swallowing, and receives the touches through the script engine.
 */
#include "node/Layer.h"

#include <cstdio>

#include "director/Director.h"
#include "render/DrawLog.h"
#include "render/ShaderCache.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

// With the anchor ignored for positioning, a layer's position places its origin corner, so at (0,
// 0) it starts at its parent's origin. The central anchor still serves as the pivot for scaling
// and rotation.
Layer::Layer() {
  m_ignoreAnchorPointForPosition = true;
  setAnchorPoint(Point(0.5f, 0.5f));
}

// The window size is read once here; a later change of window size does not reach the layer
// through this code.
bool Layer::init() {
  setContentSize(Director::sharedDirector()->getWinSize());
  return true;
}

// The script entry is checked first and wins over the layer's own settings. Priority and
// swallowing are handed over at registration, so changing them later takes a new registration.
void Layer::registerWithTouchDispatcher() {
  TouchDispatcher* d = Director::sharedDirector()->getTouchDispatcher();
  if (m_scriptTouch.handler) {
    if (m_scriptTouch.multiTouches)
      d->addStandardDelegate(this, m_scriptTouch.priority);
    else
      d->addTargetedDelegate(this, m_scriptTouch.priority, m_scriptTouch.swallowsTouches);
    return;
  }
  if (m_touchMode == kTouchesAllAtOnce)
    d->addStandardDelegate(this, m_touchPriority);
  else
    d->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
}

void Layer::unregisterWithTouchDispatcher() { Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this); }

// Outside the running scene only the flag changes, and onEnter registers later. Returning early on
// an equal value avoids registering twice.
void Layer::setTouchEnabled(bool enabled) {
  if (m_touchEnabled == enabled) return;
  m_touchEnabled = enabled;
  if (!m_running) return;
  if (enabled)
    registerWithTouchDispatcher();
  else
    unregisterWithTouchDispatcher();
}

namespace {
// Switches touch off and on again, because setTouchEnabled ignores an unchanged value. Going
// through the virtual setter also keeps any override in a subclass involved.
void reRegister(Layer* layer, bool touchEnabled) {
  if (!touchEnabled || !layer->isRunning()) return;
  layer->setTouchEnabled(false);
  layer->setTouchEnabled(true);
}
}  // namespace

void Layer::setTouchMode(int mode) {
  if (m_touchMode == mode) return;
  // The new value must be stored before reRegister, which reads it while registering again.
  m_touchMode = mode;
  reRegister(this, m_touchEnabled);
}

void Layer::setTouchPriority(int priority) {
  if (m_touchPriority == priority) return;
  m_touchPriority = priority;
  reRegister(this, m_touchEnabled);
}

void Layer::setSwallowsTouches(bool swallows) {
  if (m_swallowsTouches == swallows) return;
  m_swallowsTouches = swallows;
  reRegister(this, m_touchEnabled);
}

// Replaces the whole entry and registers again even when nothing differs. It does not enable
// touch: on a layer with touch disabled the entry just waits for setTouchEnabled(true).
void Layer::registerScriptTouchHandler(int handler, bool multiTouches, int priority, bool swallowsTouches) {
  m_scriptTouch = ScriptTouchHandlerEntry{handler, multiTouches, priority, swallowsTouches};
  reRegister(this, m_touchEnabled);
}

void Layer::unregisterScriptTouchHandler() {
  // An empty entry has no handler, so the next registration falls back to the layer's own mode,
  // priority and swallowing.
  m_scriptTouch = ScriptTouchHandlerEntry();
  reRegister(this, m_touchEnabled);
}

// Without a script handler no touch is claimed, so a subclass that wants single touches has to
// override this.
bool Layer::ccTouchBegan(Touch* touch, Event*) {
  if (!m_scriptTouch.handler) return false;
  return ScriptEngineManager::sharedManager()->sendLayerTouchEvent(this, m_scriptTouch, kTouchBegan, touch) != 0;
}

void Layer::ccTouchMoved(Touch* touch, Event*) {
  if (m_scriptTouch.handler)
    ScriptEngineManager::sharedManager()->sendLayerTouchEvent(this, m_scriptTouch, kTouchMoved, touch);
}

void Layer::ccTouchEnded(Touch* touch, Event*) {
  if (m_scriptTouch.handler)
    ScriptEngineManager::sharedManager()->sendLayerTouchEvent(this, m_scriptTouch, kTouchEnded, touch);
}

void Layer::ccTouchCancelled(Touch* touch, Event*) {
  if (m_scriptTouch.handler)
    ScriptEngineManager::sharedManager()->sendLayerTouchEvent(this, m_scriptTouch, kTouchCancelled, touch);
}

// Unlike ccTouchBegan, the all-at-once form claims nothing, so the engine's answer is not used.
void Layer::ccTouchesBegan(const TouchSet& touches, Event*) {
  if (m_scriptTouch.handler)
    ScriptEngineManager::sharedManager()->sendLayerTouchesEvent(this, m_scriptTouch, kTouchBegan, touches);
}

void Layer::ccTouchesMoved(const TouchSet& touches, Event*) {
  if (m_scriptTouch.handler)
    ScriptEngineManager::sharedManager()->sendLayerTouchesEvent(this, m_scriptTouch, kTouchMoved, touches);
}

void Layer::ccTouchesEnded(const TouchSet& touches, Event*) {
  if (m_scriptTouch.handler)
    ScriptEngineManager::sharedManager()->sendLayerTouchesEvent(this, m_scriptTouch, kTouchEnded, touches);
}

void Layer::ccTouchesCancelled(const TouchSet& touches, Event*) {
  if (m_scriptTouch.handler)
    ScriptEngineManager::sharedManager()->sendLayerTouchesEvent(this, m_scriptTouch, kTouchCancelled, touches);
}

// Works like setTouchEnabled: only the flag is kept outside the running scene, and onEnter adds
// the delegate.
void Layer::setKeypadEnabled(bool enabled) {
  if (m_keypadEnabled == enabled) return;
  m_keypadEnabled = enabled;
  if (!m_running) return;
  KeypadDispatcher* k = Director::sharedDirector()->getKeypadDispatcher();
  if (enabled)
    k->addDelegate(this);
  else
    k->removeDelegate(this);
}

// The layer registers for touches before Node::onEnter enters its children, so its registration
// comes ahead of theirs.
void Layer::onEnter() {
  if (m_touchEnabled) registerWithTouchDispatcher();
  Node::onEnter();
  if (m_keypadEnabled) Director::sharedDirector()->getKeypadDispatcher()->addDelegate(this);
}

// Registrations go before the node and its children leave. The enabled flags are kept, so entering
// again restores both.
void Layer::onExit() {
  if (m_touchEnabled) unregisterWithTouchDispatcher();
  if (m_keypadEnabled) Director::sharedDirector()->getKeypadDispatcher()->removeDelegate(this);
  Node::onExit();
}

LayerRGBA* LayerRGBA::create() { return createAutoreleased<LayerRGBA>(); }

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
  return createAutoreleasedWith<LayerColor>([&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return createAutoreleasedWith<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

// Fully transparent black, so a colour layer made without a colour covers nothing.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
  Size s = Director::sharedDirector()->getWinSize();
  return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  // The call names Layer::init on purpose: the virtual init() leads back here through
  // initWithColor and would never end. It sets the window size, which the size below then
  // replaces.
  Layer::init();
  setShaderProgram(ShaderCache::sharedShaderCache()->programForKey(kShaderPositionColor));
  // Alpha is split off into the node's opacity, so colour and opacity can change and cascade
  // separately.
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, m_contentSize.height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(m_contentSize.width, h)); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

void LayerColor::draw() {
  const Color3B& c = getDisplayedColor();
  // The longest text, "255,255,255,255", takes 15 characters and a terminator, so it fits.
  char detail[32];  // "r,g,b,opacity"
  const int n = std::snprintf(detail, sizeof detail, "%d,%d,%d,%d", c.r, c.g, c.b, getDisplayedOpacity());
  DrawLog* log = DrawLog::shared();
  log->beginDraw(this, "LayerColor", shaderText(), std::string_view(detail, static_cast<size_t>(n)));
  log->endDraw();
}

}  // namespace engine
