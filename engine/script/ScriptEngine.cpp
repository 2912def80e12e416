#include "script/ScriptEngine.h"

#include <algorithm>
#include <memory>

#include "base/Object.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Node.h"

namespace engine {

namespace {
std::unique_ptr<ScriptEngineManager>& instance() {
  static std::unique_ptr<ScriptEngineManager> m;
  return m;
}

// The id the next object will get: ids are process-unique and increasing.
unsigned int nextObjectId() {
  Object probe;
  return probe.getID() + 1;
}
}  // namespace

ScriptEngineManager* ScriptEngineManager::sharedManager() {
  if (!instance()) instance().reset(new ScriptEngineManager);
  return instance().get();
}

void ScriptEngineManager::purgeSharedManager() {
  Object::setDestructionSink(nullptr);
  Node::setNodeEventSink(nullptr);
  MenuItem::setScriptTapSink(nullptr);
  instance().reset();
}

ScriptEngineManager::ScriptEngineManager() = default;

ScriptEngineManager::~ScriptEngineManager() {
  ScriptEngineProtocol* old = m_engine;
  m_engine = nullptr;
  delete old;
}

void ScriptEngineManager::setScriptEngine(ScriptEngineProtocol* engine) {
  if (engine == m_engine) return;
  // Objects the old engine frees on its way out must not reach it.
  ScriptEngineProtocol* old = m_engine;
  m_engine = nullptr;
  delete old;
  m_engine = engine;
  ScriptType type = m_engine ? m_engine->getScriptType() : kScriptTypeNone;
  m_eras.emplace_back(nextObjectId(), type);
  connectSinks();
}

void ScriptEngineManager::connectSinks() {
  // The sinks go through the shared manager: a manager built by a test
  // stands alone and delivers only through its send functions.
  if (this != instance().get()) return;
  Node::setNodeEventSink([](Node* node, int event) { sharedManager()->sendNodeEvent(node, event); });
  MenuItem::setScriptTapSink([](MenuItem* item) { sharedManager()->sendMenuItemEvent(item); });
  Object::setDestructionSink([](Object* object) {
    if (ScriptEngineManager* m = instance().get()) m->objectDestroyed(object);
  });
}

ScriptType ScriptEngineManager::scriptTypeOf(const Object* object) const {
  if (!object || m_eras.empty()) return kScriptTypeNone;
  unsigned int id = object->getID();
  auto it = std::upper_bound(m_eras.begin(), m_eras.end(), id,
                             [](unsigned int v, const std::pair<unsigned int, ScriptType>& e) { return v < e.first; });
  if (it == m_eras.begin()) return kScriptTypeNone;
  return std::prev(it)->second;
}

int ScriptEngineManager::sendNodeEvent(Node* node, int event) {
  if (!m_engine || !node || node->getScriptHandler() == 0) return 0;
  if (scriptTypeOf(node) == kScriptTypeNone) return 0;
  return m_engine->executeNodeEvent(node, event);
}

int ScriptEngineManager::sendMenuItemEvent(MenuItem* item) {
  if (!m_engine || !item || item->getScriptTapHandler() == 0) return 0;
  if (scriptTypeOf(item) == kScriptTypeNone) return 0;
  return m_engine->executeMenuItemEvent(item);
}

int ScriptEngineManager::sendLayerTouchEvent(Layer* layer, const ScriptTouchHandlerEntry& entry, int eventType,
                                             Touch* touch) {
  if (!m_engine || !layer || entry.handler == 0) return 0;
  if (scriptTypeOf(layer) == kScriptTypeNone) return 0;
  return m_engine->executeLayerTouchEvent(layer, eventType, touch);
}

int ScriptEngineManager::sendLayerTouchesEvent(Layer* layer, const ScriptTouchHandlerEntry& entry, int eventType,
                                               const TouchSet& touches) {
  if (!m_engine || !layer || entry.handler == 0) return 0;
  if (scriptTypeOf(layer) == kScriptTypeNone) return 0;
  return m_engine->executeLayerTouchesEvent(layer, eventType, touches);
}

void ScriptEngineManager::objectDestroyed(Object* object) {
  if (!m_engine || !object) return;
  if (scriptTypeOf(object) != kScriptTypeDestructionNotified) return;
  m_engine->removeScriptObjectByCCObject(object);
}

}  // namespace engine
