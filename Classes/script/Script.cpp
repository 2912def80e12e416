/*
 * Evaluates script text and files in one interpreter and keeps the compiled callbacks made from
 * script functions. Text enters through Run or the guarded calls, which turn whatever is raised
 * into a log line. A handler text is evaluated to a function, wrapped and stored under an id, and
 * Deliver later calls the handler under the same guard. PushState and PopState save and restore
 * the interpreter's state but leave the stored handlers alone.
 */
#include "Script.h"

#include <exception>
#include <typeinfo>

#include "ConfigurableNode.h"
#include "GameException.h"
#include "ScriptBinder.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "node/Node.h"

namespace {

// RunHelper in Script.h spells this name out as its own literal, so both have to change together
// for the two Run overloads to share one source name.
const char* const kEvalSource = "__EVAL__";

// These three wrappers fix the argument list of each handler kind as plain functions, so
// AddFromText can take them by pointer. A value that is not a function raises ConversionError
// here, which the guard in AddFromText turns into id 0.
NodeEventHandler wrapNodeHandler(chai::Engine& e, const chai::Value& fn) {
  return script::scriptHandler<engine::Node*, int>(e, fn);
}
TouchEventHandler wrapTouchHandler(chai::Engine& e, const chai::Value& fn) {
  return script::scriptHandler<engine::Node*, int, float, float>(e, fn);
}
MenuItemEventHandler wrapMenuItemHandler(chai::Engine& e, const chai::Value& fn) {
  return script::scriptHandler<engine::Node*>(e, fn);
}

// operator[] would insert an empty entry for an unknown id and cannot be used on a const map,
// hence find.
template <class Map>
typename Map::mapped_type lookup(const Map& map, int id) {
  auto it = map.find(id);
  return it != map.end() ? it->second : typename Map::mapped_type();
}

}  // namespace

namespace {

// The text of an exception of a type the host knows, or `fallback`.
std::string describe(const std::exception_ptr& p, const std::string& fallback) {
  // An exception_ptr reveals its type only when rethrown. The catch clauses are tried in order, so
  // the specific types stand first and the catch-all last.
  try {
    std::rethrow_exception(p);
  } catch (const chai::HostError& e) {
    // The original exception of a bound function says more than the
    // wrapper's text, which names only its type.
    return e.original() ? describe(e.original(), e.what()) : std::string(e.what());
  } catch (const std::exception& e) {  // GameException among them
    return e.what();
  } catch (const chai::Thrown& t) {
    return "thrown: " + chai::to_display(t.value);
  } catch (const std::string& s) {
    return s;
  } catch (const char* s) {
    // Building a std::string from a null pointer is undefined, so a thrown null becomes an empty
    // text.
    return s ? s : "";
  } catch (...) {
    // For a HostError whose original is, say, an int, the inner call ends here and returns the
    // wrapper's text, which was passed down as the fallback.
    return fallback;
  }
}

}  // namespace

std::string DescribeCurrentException() { return describe(std::current_exception(), "an exception of unknown type"); }

void LogScriptFailure(const char* where) {
  const std::string what = DescribeCurrentException();
  engine::logMessage("script error in %s: %s", where, what.c_str());
}

Script& Script::Instance() {
  // The lambda runs once, so the host and its layout hooks are set up together. Nothing it calls
  // may use Instance(), because re-entering the initialisation of a static is undefined.
  static Script& instance = []() -> Script& {
    static Script host(LoadFile);
    InstallLayoutScriptHooks(host);
    return host;
  }();
  return instance;
}

// The hooks are shared by the process, so a second call replaces them and layout files then
// register with the host installed last.
void InstallLayoutScriptHooks(Script& script) {
  LayoutScriptHooks& hooks = LayoutScriptHooks::installed();
  hooks.addMenuItemHandler = [&script](engine::MenuItem*, const std::string& text) {
    return script.AddMenuItemEventHandle(text);
  };
  hooks.addNodeHandler = [&script](engine::Node*, const std::string& text) { return script.AddNodeEventHandle(text); };
  hooks.addTouchHandler = [&script](engine::Layer*, const std::string& text) {
    return script.AddTouchEventHandle(text);
  };
}

void ClearLayoutScriptHooks() { LayoutScriptHooks::installed() = LayoutScriptHooks(); }

Script::Script(ScriptLoader loader)
    : m_chai(
          std::make_unique<chai::Engine>(std::vector<std::string>{}, std::vector<std::string>{}, std::move(loader))) {
  m_counts.values = RegisterValues();
  m_counts.s1 = Init_s1();
  m_counts.s2 = Init_s2();
  m_counts.s3 = Init_s3();
  m_counts.s4 = Init_s4();
  m_counts.closing = RegisterClosing();
}

// Left to the default order, the three registries would be destroyed after the interpreter, as
// they are declared before m_chai.
Script::~Script() {
  // Handlers and snapshots hold script values of the interpreter; they go
  // before it does.
  m_nodeHandles.clear();
  m_touchHandles.clear();
  m_menuItemHandles.clear();
  m_states.clear();
  m_chai.reset();
}

bool Script::Guard(const char* where, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (...) {
    LogScriptFailure(where);
    return false;
  }
}

ScriptOutcome Script::Run(const std::string& text) {
  try {
    m_chai->eval(text, kEvalSource);
    return ScriptOutcome::kDone;
  } catch (const chai::EvalError& e) {
    // A successful run does not clear this text, so it is meaningful only after an outcome other
    // than kDone.
    m_lastFailure = DescribeCurrentException();
    engine::logMessage("script error in Run: %s", m_lastFailure.c_str());
    // Any other evaluation error, and any exception that is not an EvalError, counts as kFailed.
    const bool bound = e.kind() == chai::EvalError::Kind::OverBudget || e.kind() == chai::EvalError::Kind::TooDeep;
    return bound ? ScriptOutcome::kStopped : ScriptOutcome::kFailed;
  } catch (...) {
    m_lastFailure = DescribeCurrentException();
    engine::logMessage("script error in Run: %s", m_lastFailure.c_str());
    return ScriptOutcome::kFailed;
  }
}

// A failure here reaches the log but not m_lastFailure, and result stays as it was, so callers
// preset it to a value they can recognise.
void Script::Run(const std::string& text, int& result) {
  Guard("Run", [&] { RunHelper<int>(*m_chai, text, result); });
}

void Script::RunFile(const std::string& file) {
  Guard("RunFile", [&] { m_chai->eval_file(file); });
}

void Script::UseFile(const std::string& file) {
  Guard("use", [&] { m_chai->use(file); });
}

// The node goes through toScript, which boxes it with a reference; the other overloads pass plain
// values that have nothing to retain.
void Script::AddParameter(const std::string& name, engine::Node* value) {
  m_chai->set_global(name, script::toScript(*m_chai, value));
}
void Script::AddParameter(const std::string& name, const std::string& value) { m_chai->set_global_value(name, value); }
void Script::AddParameter(const std::string& name, int value) { m_chai->set_global_value(name, value); }
// A string literal passed as value would select this overload, since pointer to bool is a standard
// conversion and beats the one to std::string. Pass text as a std::string.
void Script::AddParameter(const std::string& name, bool value) { m_chai->set_global_value(name, value); }
void Script::AddParameter(const std::string& name, float value) { m_chai->set_global_value(name, value); }
void Script::AddParameter(const std::string& name, const engine::Point& value) {
  m_chai->set_global_value(name, value);
}
void Script::AddParameter(const std::string& name, const engine::Size& value) { m_chai->set_global_value(name, value); }

void Script::PushState() { m_states.push_back(m_chai->state()); }

void Script::PopState() {
  if (m_states.empty()) return;
  // The snapshot is moved out and used up. To return to the same point again, push right after
  // popping.
  m_chai->set_state(std::move(m_states.back()));
  m_states.pop_back();
}

// All three registries draw from one counter, so an id belongs to one of them only: a node handler
// stored as 2 and a touch handler as 3 leave GetNodeEventHandle(3) empty.
int Script::AddNodeEventHandle(NodeEventHandler handler) {
  m_nodeHandles[++m_lastHandle] = std::move(handler);
  return m_lastHandle;
}

int Script::AddTouchEventHandle(TouchEventHandler handler) {
  m_touchHandles[++m_lastHandle] = std::move(handler);
  return m_lastHandle;
}

int Script::AddMenuItemEventHandle(MenuItemEventHandler handler) {
  m_menuItemHandles[++m_lastHandle] = std::move(handler);
  return m_lastHandle;
}

template <class Handler, class Registry>
int Script::AddFromText(const std::string& text, Registry& registry,
                        Handler (*wrap)(chai::Engine&, const chai::Value&)) {
  Handler handler;
  if (!Guard("a handle's text", [&] { handler = wrap(*m_chai, m_chai->eval(text, kEvalSource)); })) return 0;
  // The id is drawn after the evaluation because the text may itself register handlers through
  // NodeHandle: if that one takes 5, this one gets 6.
  registry[++m_lastHandle] = std::move(handler);
  return m_lastHandle;
}

int Script::AddNodeEventHandle(const std::string& text) {
  return AddFromText<NodeEventHandler>(text, m_nodeHandles, wrapNodeHandler);
}
int Script::AddTouchEventHandle(const std::string& text) {
  return AddFromText<TouchEventHandler>(text, m_touchHandles, wrapTouchHandler);
}
int Script::AddMenuItemEventHandle(const std::string& text) {
  return AddFromText<MenuItemEventHandler>(text, m_menuItemHandles, wrapMenuItemHandler);
}

// The handler is returned as a copy, so it stays valid while it runs even if it registers others
// and the map grows.
NodeEventHandler Script::GetNodeEventHandle(int id) const { return lookup(m_nodeHandles, id); }
TouchEventHandler Script::GetTouchEventHandle(int id) const { return lookup(m_touchHandles, id); }
MenuItemEventHandler Script::GetMenuItemEventHandle(int id) const { return lookup(m_menuItemHandles, id); }

// Calling an empty std::function throws bad_function_call, which Guard would log, so the check
// keeps events without a handler silent.
void Script::Deliver(const NodeEventHandler& handler, engine::Node* node, int event) {
  if (handler) Guard("a node event", [&] { handler(node, event); });
}
void Script::Deliver(const TouchEventHandler& handler, engine::Node* layer, int event, float x, float y) {
  if (handler) Guard("a touch event", [&] { handler(layer, event, x, y); });
}
void Script::Deliver(const MenuItemEventHandler& handler, engine::Node* item) {
  if (handler) Guard("a menu item event", [&] { handler(item); });
}

chai::Value ScriptHelper(chai::Engine& chai, const std::string& text) { return chai.eval(text, kEvalSource); }

std::string LoadFile(const std::string& file) {
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  const std::string path = files->fullPathForFilename(file);
  unsigned long size = 0;
  unsigned char* data = files->getFileData(path.c_str(), "rb", &size);
  // A file that cannot be read therefore looks the same to the caller as an empty one.
  if (!data) return std::string();
  std::string text(reinterpret_cast<const char*>(data), size);
  // The buffer belongs to this function, and the string above already has its own copy of the
  // bytes.
  delete[] data;
  return text;
}

// Passing the text as an argument of %s keeps percent signs in a script's message from being read
// as format directives.
void ScLog(const std::string& text) { engine::logMessage("%s", text.c_str()); }

// These three build the process-wide host if nothing has used it yet.
int RegisterNodeScriptHandle(NodeEventHandler handler) {
  return Script::Instance().AddNodeEventHandle(std::move(handler));
}
int RegisterTouchScriptHandle(TouchEventHandler handler) {
  return Script::Instance().AddTouchEventHandle(std::move(handler));
}
int RegisterMenuItemScriptHandle(MenuItemEventHandler handler) {
  return Script::Instance().AddMenuItemEventHandle(std::move(handler));
}
