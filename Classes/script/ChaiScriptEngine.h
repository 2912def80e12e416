// The game's script engine for the engine's script-engine protocol: node
// life-cycle events, menu-item taps and layer touches of objects with a
// script handler id reach the handlers stored under that id in a Script's
// registries. Every delivery returns 0 (so a layer whose touches go to the
// script declines them) and never lets an exception out into the frame.
//
// The loading scene installs one in the engine's script-engine manager,
// which owns it. It refers to its Script (the process-wide one unless a test
// gives its own), which must outlive it. Game thread only.
#pragma once

#include "script/ScriptEngine.h"

class Script;

class ChaiScriptEngine : public engine::ScriptEngineProtocol {
public:
  ChaiScriptEngine();
  explicit ChaiScriptEngine(Script& script);
  ~ChaiScriptEngine() override;

  // 2: the sign that a script engine is installed; the engine tells
  // object destruction only to engines of type 3.
  engine::ScriptType getScriptType() override { return engine::kScriptTypeJavascript; }
  // Not used by this game: raise the text "The method or operation is not implemented.".
  void removeScriptObjectByCCObject(engine::Object* object) override;
  int executeString(const char* codes) override;
  // Runs the file once through the script's `use`; the name is passed to
  // the loader as it is, never spliced into script text.
  int executeScriptFile(const char* filename) override;
  // Runs `functionName()`.
  int executeGlobalFunction(const char* functionName) override;
  int executeNodeEvent(engine::Node* node, int action) override;
  int executeMenuItemEvent(engine::MenuItem* menuItem) override;
  int executeNotificationEvent(engine::NotificationCenter* center, const char* name) override;
  int executeCallFuncActionEvent(engine::CallFunc* action, engine::Object* target = nullptr) override;
  int executeSchedule(int handler, float dt, engine::Node* node = nullptr) override;
  int executeLayerTouchesEvent(engine::Layer* layer, int eventType, const engine::TouchSet& touches) override;
  int executeLayerTouchEvent(engine::Layer* layer, int eventType, engine::Touch* touch) override;
  int executeLayerKeypadEvent(engine::Layer* layer, int eventType) override;
  int executeAccelerometerEvent(engine::Layer* layer, engine::Acceleration* acceleration) override;
  int executeEvent(int handler, const char* eventName, engine::Object* object = nullptr,
                   const char* argumentType = nullptr) override;
  bool handleAssert(const char* msg) override;

private:
  Script& m_script;
};
