// ConfigurableNode: a node built from an XML layout file. The creation pass
// makes one control per element, in document order, and registers each in
// one flat map by its "name"; the layout pass sizes each control, places it
// by its relation to another control and attaches it to its parent. Screens
// reach their controls by name, change layout variables and re-run the
// layout pass with refresh().
//
// A file that fails to build (missing, unparsable, a duplicate name, a bad
// value, a missing relation target, an import loop) does not fail the
// screen: the build stops at the failing element, what was built so far
// stays, create() returns the node, and one log line names the file, the
// element and the reason. getByName for a name that does not exist raises
// GameException to the screen; findControl returns null instead. Either way
// the miss is logged with the file and the name: a layout is package data,
// and a screen goes on without the control (or closes), never aborts.
//
// Ownership: controls belong to the node through its children, or through
// the orphans list (retained) for controls marked "orphan". The data source
// is not owned; a default one the node makes itself is its child. Documents
// come from the shared layout document cache. Game thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "LayoutValue.h"
#include "node/Node.h"

class IConfigurableDataSource;
class LayoutDocumentCache;
class LayoutElement;
enum class LayoutKind : int;

namespace engine {
class Layer;
class MenuItem;
}  // namespace engine

// How layout files reach the script host: each hook registers a handler
// text and returns its handle (0: none). The script host installs them;
// while a hook is unset the attribute registers nothing.
struct LayoutScriptHooks {
  // "tap_handle" of menu items.
  std::function<int(engine::MenuItem* item, const std::string& handler)> addMenuItemHandler;
  // "script_handle" of any control.
  std::function<int(engine::Node* node, const std::string& handler)> addNodeHandler;
  // "touch_handle" of table views.
  std::function<int(engine::Layer* layer, const std::string& handler)> addTouchHandler;

  static LayoutScriptHooks& installed();
};

class ConfigurableNode : public engine::Node {
public:
  // Imports nest at most this deep (and never into a file being built).
  static constexpr int kMaxImportDepth = 16;
  // A list's "count" attribute above this is refused as a bad value: the
  // table view keeps a position per cell, and the package's lists hold a
  // handful (their data sources give the real counts).
  static constexpr int kMaxListCount = 10000;

  // A node of `size` built from `file`, served by `dataSource` (may be null
  // when the file has no list). Autoreleased.
  static ConfigurableNode* create(const engine::Size& size, const std::string& file,
                                  IConfigurableDataSource* dataSource);
  // The same with a new DefaultConfigurableDataSource, added as a child.
  static ConfigurableNode* create(const engine::Size& size, const std::string& file);
  // The first form with documents (its own and its imports') from
  // `documents` instead of the shared cache, which must outlive the node.
  static ConfigurableNode* create(const engine::Size& size, const std::string& file,
                                  IConfigurableDataSource* dataSource, LayoutDocumentCache& documents);
  ~ConfigurableNode() override;

  // The control registered under `name`; raises GameException
  // "ConfigurableNode::getByName() name <name> cannot be found!" after
  // logging the miss.
  engine::Node* getByName(const std::string& name);
  // The control registered under `name`, or null with one log line naming
  // the file and the control: for screens, which go on without a control
  // their layout file lacks.
  engine::Node* findControl(const std::string& name);
  // findControl, then a checked downcast: a control of another kind is
  // null as well, and logged as such.
  template <class T>
  T* findControl(const std::string& name) {
    engine::Node* node = findControl(name);
    T* control = dynamic_cast<T*>(node);
    if (node && !control) logWrongKind(name);
    return control;
  }
  // The button `name` when the build placed it: null, and logged, when the
  // file lacks it or it is no button, and null when it was built but never
  // placed (the build stopped before it), so not on the screen. A panel
  // that blocks what lies below opens only with its close button.
  engine::MenuItem* findPlacedButton(const std::string& name);
  // getByName, then a checked downcast: null for a control of another type.
  template <class T>
  T* getByName(const std::string& name) {
    return dynamic_cast<T*>(getByName(name));
  }
  // "panel.title": through nested layout nodes; raises "wrong name:<chain>"
  // when a part before the last is not a layout node.
  engine::Node* getByNameChain(const std::string& chain);
  template <class T>
  T* getByNameChain(const std::string& chain) {
    return dynamic_cast<T*>(getByNameChain(chain));
  }

  // A layout variable ("<control>.size", ".relation" or ".offset"); it
  // replaces that attribute from the next layout pass on.
  void setVar(const std::string& key, const std::string& value);
  // "import.title.offset": the last two parts are the key, the parts before
  // them the path to the nested layout node that holds the control.
  void setVarChain(const std::string& chain, const std::string& value);
  const std::map<std::string, std::string>& getVars() const { return m_vars; }
  const ControlMap& getContext() const { return m_controls; }
  // The offset the control was last placed with by its relation; (0, 0)
  // for one without a relation.
  engine::Point getOriginOffsetByName(const std::string& name) const;

  IConfigurableDataSource* getDataSource() const { return m_dataSource; }
  void setDataSource(IConfigurableDataSource* dataSource) { m_dataSource = dataSource; }
  const std::string& getLayoutFile() const { return m_file; }
  const std::vector<engine::Node*>& getOrphans() const { return m_orphans; }

  // Runs the layout pass again over the existing controls.
  void refresh();
  // clean(), then builds the controls again from the same document.
  void reload();
  // Removes every child, empties the name map and cleans the data source.
  // Orphans, variables and offsets stay.
  void clean();

protected:
  ConfigurableNode();
  // Allocates a node of this size, file and data source with "root"
  // registered, and builds it; null when that fails outside the build.
  static ConfigurableNode* build(const engine::Size& size, const std::string& file, IConfigurableDataSource* dataSource,
                                 LayoutDocumentCache& documents, engine::Node* ownDataSource);

  // Builds from the document; a GameException ends the build (logged).
  void createUI();
  // `depth`: how deep `parent` (`element`) stands, the document node being
  // 1; each pass refuses elements nested deeper than its limit.
  // `of`: the element of `parent`, null for the document.
  void createControllers(const pugi::xml_node& parent, const LayoutElement* of, int depth);
  // Sizes, places and attaches the controls of `element`'s children to
  // `parent`, the control of `element` ("root" for the document and for
  // an element without a name), and so on down.
  void buildHierarchy(const pugi::xml_node& element, const LayoutElement* of, engine::Node* parent, bool refresh,
                      int depth);

private:
  engine::Node* createControl(const LayoutElement& element, LayoutKind kind, bool* skip);
  void applyCommonAttributes(engine::Node* control, const LayoutElement& element, LayoutKind kind);
  void applySize(engine::Node* control, LayoutKind kind, const engine::Size& size);
  // The registered control of a control-name attribute that is free to be
  // used (not yet attached anywhere); null otherwise.
  engine::Node* freeControl(const LayoutElement& element, int attribute) const;
  engine::Node* lookup(std::string_view name) const;
  // lookup() through ControlMap's remembered position `*hint`.
  engine::Node* lookup(std::string_view name, size_t* hint) const;
  // The element children of `parent` (`of`'s node, or the document when
  // `of` is null) as the document's table keeps them, listed on first use.
  const std::vector<const LayoutElement*>& childElements(const pugi::xml_node& parent, const LayoutElement* of);
  // The layout variable <control><suffix>, else the attribute's text; the
  // view lasts while the variables and the document stay as they are.
  std::string_view variableOr(const std::string& control, const char* suffix, const LayoutElement& element,
                              int attribute) const;
  void logFailure(const char* reason) const;
  void logWrongKind(const std::string& name) const;

  std::vector<engine::Node*> m_orphans;  // retained
  ControlMap m_controls;
  std::map<std::string, std::string> m_vars;
  NamedValues<engine::Point> m_offsets;
  std::string m_file;
  IConfigurableDataSource* m_dataSource = nullptr;
  // The default data source this node made for itself; retained so that it
  // outlives clean(), which removes it with the other children.
  engine::Node* m_ownDataSource = nullptr;
  LayoutDocumentCache* m_documents = nullptr;  // not owned
  // The compiled values of this node's document, from the same cache.
  LayoutExpressions* m_expressions = nullptr;
  // The element being built or laid out, for the failure log line.
  pugi::xml_node m_current;
  // Whether this build has installed the sprite factory of image menu
  // items (once is enough: nothing changes it while a file builds).
  bool m_menuImageFactorySet = false;
};

// findControl on a layout that may be null (its build failed).
template <class T = engine::Node>
T* findControlIn(ConfigurableNode* layout, const std::string& name) {
  return layout ? layout->findControl<T>(name) : nullptr;
}
