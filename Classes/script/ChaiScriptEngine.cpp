/*
 * Passes the engine's script callbacks on to a Script. Node, menu item and layer touch events
 * share one path: a missing sender or a handler id of 0 ends the call, otherwise the id is looked
 * up in the registry for that kind of event and the handler is delivered the sender first, then
 * the event's values. Text, file and function calls go straight to the Script, and the remaining
 * callbacks either throw or return a fixed answer.
 */
#include "ChaiScriptEngine.h"

#include <string>

#include "Script.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Node.h"
#include "touch/Touch.h"

namespace {
const char* const kNotImplemented = "The method or operation is not implemented.";
}

ChaiScriptEngine::ChaiScriptEngine() : m_script(Script::Instance()) {}

ChaiScriptEngine::ChaiScriptEngine(Script& script) : m_script(script) {}

ChaiScriptEngine::~ChaiScriptEngine() = default;

// What is thrown is a plain std::string, which a catch of std::exception does not match.
void ChaiScriptEngine::removeScriptObjectByCCObject(engine::Object*) { throw std::string(kNotImplemented); }

int ChaiScriptEngine::executeString(const char* codes) {
  m_script.Run(codes ? codes : "");
  return 0;
}

int ChaiScriptEngine::executeScriptFile(const char* filename) {
  m_script.UseFile(filename ? filename : "");
  return 0;
}

int ChaiScriptEngine::executeGlobalFunction(const char* functionName) {
  // The name becomes script text, "greet" running as "greet()", so it should be a bare function
  // name.
  m_script.Run(std::string(functionName ? functionName : "") + "()");
  return 0;
}

int ChaiScriptEngine::executeNodeEvent(engine::Node* node, int action) {
  if (!node || node->getScriptHandler() == 0) return 0;
  m_script.Deliver(m_script.GetNodeEventHandle(node->getScriptHandler()), node, action);
  return 0;
}

int ChaiScriptEngine::executeMenuItemEvent(engine::MenuItem* menuItem) {
  if (!menuItem || menuItem->getScriptTapHandler() == 0) return 0;
  m_script.Deliver(m_script.GetMenuItemEventHandle(menuItem->getScriptTapHandler()), menuItem);
  return 0;
}

int ChaiScriptEngine::executeNotificationEvent(engine::NotificationCenter*, const char*) {
  throw std::string(kNotImplemented);
}

int ChaiScriptEngine::executeCallFuncActionEvent(engine::CallFunc*, engine::Object*) {
  throw std::string(kNotImplemented);
}

int ChaiScriptEngine::executeSchedule(int, float, engine::Node*) { return 0; }

int ChaiScriptEngine::executeLayerTouchesEvent(engine::Layer*, int, const engine::TouchSet&) { return 0; }

int ChaiScriptEngine::executeLayerTouchEvent(engine::Layer* layer, int eventType, engine::Touch* touch) {
  if (!layer || !touch) return 0;
  const engine::ScriptTouchHandlerEntry* entry = layer->getScriptTouchHandlerEntry();
  // No entry and an id of 0 both mean that nothing listens.
  if (!entry || entry->handler == 0) return 0;
  const engine::Point p = touch->getLocation();
  // The point is passed as two numbers, so a touch handler takes four parameters: layer, event, x
  // and y.
  m_script.Deliver(m_script.GetTouchEventHandle(entry->handler), layer, eventType, p.x, p.y);
  return 0;
}

int ChaiScriptEngine::executeLayerKeypadEvent(engine::Layer*, int) { return 0; }

int ChaiScriptEngine::executeAccelerometerEvent(engine::Layer*, engine::Acceleration*) { return 0; }

int ChaiScriptEngine::executeEvent(int, const char*, engine::Object*, const char*) { return 0; }

bool ChaiScriptEngine::handleAssert(const char*) { return false; }
