// The script-engine protocol and its manager. A script engine installed in
// the manager receives the events of objects that carry script handlers:
// node life-cycle events (codes 0 to 4, NodeEvent), menu-item taps and layer
// touches (codes 0 to 3, TouchPhase). The manager owns the installed engine
// and deletes the previous one when another is installed.
//
// Script type of an object: the type of the engine installed when the object
// was created (kScriptTypeNone when none was), read from the object's
// creation id; only objects with a type other than kScriptTypeNone forward
// their events, so handlers attached to objects made before the
// installation are never called. Object destruction reaches the engine only
// for objects of script type kScriptTypeDestructionNotified (3).
// Game thread only; sharedManager() is a thin accessor over one instance.
#pragma once

#include <climits>
#include <utility>
#include <vector>

#include "touch/Touch.h"

namespace engine {

class CallFunc;
class Layer;
class MenuItem;
class Node;
class NotificationCenter;
class Object;

enum ScriptType {
  kScriptTypeNone = 0,
  kScriptTypeLua = 1,
  kScriptTypeJavascript = 2,
  // The only type whose engine hears of object destruction.
  kScriptTypeDestructionNotified = 3,
};

// A layer's script touch handler: the handle id and how the layer registers
// for touches while it has one.
struct ScriptTouchHandlerEntry {
  int handler = 0;
  bool multiTouches = false;
  int priority = 0;
  bool swallowsTouches = false;
};

struct Acceleration {
  double x = 0, y = 0, z = 0, timestamp = 0;
};

// The virtual operations, in this order (slot order matters to engines
// built against it).
class ScriptEngineProtocol {
public:
  virtual ~ScriptEngineProtocol() = default;
  virtual ScriptType getScriptType() { return kScriptTypeNone; }
  virtual void removeScriptObjectByCCObject(Object* object) = 0;
  virtual void removeScriptHandler(int handler) { (void)handler; }
  virtual int reallocateScriptHandler(int handler) {
    (void)handler;
    return -1;
  }
  virtual int executeString(const char* codes) = 0;
  virtual int executeScriptFile(const char* filename) = 0;
  virtual int executeGlobalFunction(const char* functionName) = 0;
  virtual int executeNodeEvent(Node* node, int action) = 0;
  virtual int executeMenuItemEvent(MenuItem* menuItem) = 0;
  virtual int executeNotificationEvent(NotificationCenter* center, const char* name) = 0;
  virtual int executeCallFuncActionEvent(CallFunc* action, Object* target = nullptr) = 0;
  virtual int executeSchedule(int handler, float dt, Node* node = nullptr) = 0;
  virtual int executeLayerTouchesEvent(Layer* layer, int eventType, const TouchSet& touches) = 0;
  virtual int executeLayerTouchEvent(Layer* layer, int eventType, Touch* touch) = 0;
  virtual int executeLayerKeypadEvent(Layer* layer, int eventType) = 0;
  virtual int executeAccelerometerEvent(Layer* layer, Acceleration* acceleration) = 0;
  virtual int executeEvent(int handler, const char* eventName, Object* object = nullptr,
                           const char* argumentType = nullptr) = 0;
  virtual bool handleAssert(const char* msg) = 0;
};

class ScriptEngineManager {
public:
  static ScriptEngineManager* sharedManager();
  static void purgeSharedManager();

  ScriptEngineManager();
  ~ScriptEngineManager();
  ScriptEngineManager(const ScriptEngineManager&) = delete;
  ScriptEngineManager& operator=(const ScriptEngineManager&) = delete;

  // Takes ownership; deletes the engine installed before (null removes).
  void setScriptEngine(ScriptEngineProtocol* engine);
  ScriptEngineProtocol* getScriptEngine() const { return m_engine; }
  void removeScriptEngine() { setScriptEngine(nullptr); }

  // The script type an object got at its creation.
  ScriptType scriptTypeOf(const Object* object) const;

  // Delivery used by the engine's objects; each returns the engine's result,
  // 0 when nothing was delivered.
  int sendNodeEvent(Node* node, int event);
  int sendMenuItemEvent(MenuItem* item);
  // Only for layers with a script touch handler entry whose id is not 0.
  int sendLayerTouchEvent(Layer* layer, const ScriptTouchHandlerEntry& entry, int eventType, Touch* touch);
  int sendLayerTouchesEvent(Layer* layer, const ScriptTouchHandlerEntry& entry, int eventType, const TouchSet& touches);
  // Called from Object's destructor (through its destruction sink).
  void objectDestroyed(Object* object);

private:
  void connectSinks();
  ScriptEngineProtocol* m_engine = nullptr;
  // (first object id created under the engine, its type), increasing ids.
  std::vector<std::pair<unsigned int, ScriptType>> m_eras;
};

}  // namespace engine
