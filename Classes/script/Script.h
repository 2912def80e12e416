// The script host: the one interpreter of the game, with the script
// interface registered (value types, engine classes, the toolkit's layout
// nodes and skeletal animations, event handles), the three registries of
// event handles that ChaiScriptEngine delivers to, and the stack of
// interpreter snapshots that lets the loading scene run "main.chai" again
// from a clean state.
//
// Nothing a script does reaches compiled callers as an exception: Run,
// RunFile, the handle registrations from text and every event delivery
// catch whatever is raised (the interpreter's errors, a script's own throw,
// a bound function's exception of any type, the toolkit's GameException)
// and write it to the engine log.
//
// Game thread only. Instance() is the process-wide host, built on first use
// with LoadFile as its file loader and kept until exit; tests build their
// own with a loader of their choice. Values, handlers and snapshots refer to
// the host's interpreter and go with it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Geometry.h"
#include "chai/Engine.h"

namespace engine {
class Node;
}

// Reads a script file: name in, whole text out (embedded zero bytes kept).
using ScriptLoader = std::function<std::string(const std::string&)>;

// The node's life-cycle event: (node, 0 enter .. 4 cleanup).
using NodeEventHandler = std::function<void(engine::Node*, int)>;
// A layer's touch: (layer, 0 began .. 3 cancelled, world x, world y).
using TouchEventHandler = std::function<void(engine::Node*, int, float, float)>;
// A menu item's tap: (item).
using MenuItemEventHandler = std::function<void(engine::Node*)>;

// Registrations of the script interface, by group, as the registering code
// counted them.
struct ScriptRegistrationCounts {
  size_t values = 0;   // value types and the node class
  size_t s1 = 0;       // coloured node, layers, sprites, labels
  size_t s2 = 0;       // menu items, clipping node, colour layers, menu
  size_t s3 = 0;       // menu item, views, layout nodes, skeletons, composite actions
  size_t s4 = 0;       // the action kinds
  size_t closing = 0;  // director accessor, Layout, log, handles, rand
  size_t total() const { return values + s1 + s2 + s3 + s4 + closing; }
};

// How a run of script text ended: it ran to its end, it failed (logged),
// or a bound of the host stopped it (its budget, the evaluator's depth, the
// nesting of data sources; ScriptHostBounds), which for the start's main
// script means data that cannot be used.
enum class ScriptOutcome { kDone, kFailed, kStopped };

class Script {
public:
  // The process-wide host, reading files with LoadFile.
  static Script& Instance();

  // Builds the interpreter (no module or use paths, so a name given to
  // `use` reaches the loader unchanged) and registers the interface.
  explicit Script(ScriptLoader loader);
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // Evaluates text under the source name "__EVAL__"; failures are logged
  // and their description kept (LastFailure).
  ScriptOutcome Run(const std::string& text);
  // As Run; `result` is written only when the value is an integer.
  void Run(const std::string& text, int& result);
  // Reads the file through the loader and evaluates it like Run.
  void RunFile(const std::string& file);
  // The script's `use` of a file: run once until a snapshot with an older
  // record is restored; failures are logged.
  void UseFile(const std::string& file);

  // Sets the global `name`, replacing an earlier one. A node is held
  // retained while the global holds it. Raises chai::NamingError for a
  // reserved word or a name with "::".
  void AddParameter(const std::string& name, engine::Node* value);
  void AddParameter(const std::string& name, const std::string& value);
  void AddParameter(const std::string& name, int value);
  void AddParameter(const std::string& name, bool value);
  void AddParameter(const std::string& name, float value);
  void AddParameter(const std::string& name, const engine::Point& value);
  void AddParameter(const std::string& name, const engine::Size& value);

  // Snapshots of the whole interpreter state. Pop on an empty stack does
  // nothing. Handle registries are not part of a snapshot.
  void PushState();
  void PopState();
  size_t StateDepth() const { return m_states.size(); }

  // Store a handler under the next handle id (one counter for the three
  // registries, starting at 2) and return the id.
  int AddNodeEventHandle(NodeEventHandler handler);
  int AddTouchEventHandle(TouchEventHandler handler);
  int AddMenuItemEventHandle(MenuItemEventHandler handler);
  // The text is evaluated to a script function and wrapped; 0 (and the
  // counter unchanged) when it does not evaluate to one.
  int AddNodeEventHandle(const std::string& text);
  int AddTouchEventHandle(const std::string& text);
  int AddMenuItemEventHandle(const std::string& text);

  // The handler under an id, or an empty one; a lookup adds nothing.
  NodeEventHandler GetNodeEventHandle(int id) const;
  TouchEventHandler GetTouchEventHandle(int id) const;
  MenuItemEventHandler GetMenuItemEventHandle(int id) const;
  // Entries of the three registries together.
  size_t HandleCount() const { return m_nodeHandles.size() + m_touchHandles.size() + m_menuItemHandles.size(); }

  // Calls a handler, logging whatever it raises; nothing for an empty one.
  void Deliver(const NodeEventHandler& handler, engine::Node* node, int event);
  void Deliver(const TouchEventHandler& handler, engine::Node* layer, int event, float x, float y);
  void Deliver(const MenuItemEventHandler& handler, engine::Node* item);

  const ScriptRegistrationCounts& RegistrationCounts() const { return m_counts; }
  // What the last Run that did not end kDone raised.
  const std::string& LastFailure() const { return m_lastFailure; }
  chai::Engine& Interpreter() { return *m_chai; }

private:
  // The groups of the script interface, in registration order; each
  // returns how many registrations it made.
  size_t RegisterValues();
  size_t Init_s1();
  size_t Init_s2();
  size_t Init_s3();
  size_t Init_s4();
  size_t RegisterClosing();

  // Runs `body`; whatever it raises is logged under `where`. False when it raised.
  bool Guard(const char* where, const std::function<void()>& body);
  template <class Handler, class Registry>
  int AddFromText(const std::string& text, Registry& registry, Handler (*wrap)(chai::Engine&, const chai::Value&));

  std::unordered_map<int, NodeEventHandler> m_nodeHandles;
  std::unordered_map<int, TouchEventHandler> m_touchHandles;
  std::unordered_map<int, MenuItemEventHandler> m_menuItemHandles;
  int m_lastHandle = 1;
  std::unique_ptr<chai::Engine> m_chai;
  std::vector<chai::State> m_states;
  ScriptRegistrationCounts m_counts;
  std::string m_lastFailure;
};

// Evaluates text and converts its value strictly to T into `result`; the
// result is written only on success. Raises what the evaluation raises.
template <class T>
void RunHelper(chai::Engine& chai, const std::string& text, T& result) {
  result = chai.eval_as<T>(text, "__EVAL__");
}

// Evaluates text and returns the raw value; catches nothing.
chai::Value ScriptHelper(chai::Engine& chai, const std::string& text);

// The whole content of a file found through the engine's search paths; an
// empty text when it cannot be read.
std::string LoadFile(const std::string& file);

// Writes the text to the engine log as it is.
void ScLog(const std::string& text);

// Makes layout files register their "script_handle", "tap_handle" and
// "touch_handle" texts with `script` (Instance() does it for itself); the
// hooks refer to `script`, so they are cleared with ClearLayoutScriptHooks
// before a host of a test goes.
void InstallLayoutScriptHooks(Script& script);
void ClearLayoutScriptHooks();

// Register a handler with the process-wide host and return its id.
int RegisterNodeScriptHandle(NodeEventHandler handler);
int RegisterTouchScriptHandle(TouchEventHandler handler);
int RegisterMenuItemScriptHandle(MenuItemEventHandler handler);

// Writes the exception being handled to the engine log as a failure of
// script code in `where` (call only in a catch block).
void LogScriptFailure(const char* where);

// A description of the exception being handled, of any type (call only in
// a catch block): the message of a standard or toolkit exception, the value
// of a script's throw, the text of a raised string.
std::string DescribeCurrentException();
