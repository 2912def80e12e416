#include "ConfigurableNode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ConfigurableDataSource.h"
#include "DictionaryText.h"
#include "GameException.h"
#include "GridView.h"
#include "Layout.h"
#include "LayoutDocuments.h"
#include "BlockingLayer.h"
#include "CCProgerssBar.h"
#include "LinearLayout.h"
#include "ScrollMenu.h"
#include "StringUtil.h"
#include "base/Log.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "sprite/ClippingNode.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/EditBox.h"
#include "views/ScrollView.h"
#include "views/TableView.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

// The attributes the builder reads, by name.
enum Attr {
  a_alignment,
  a_alignment_v,
  a_anchor,
  a_cap_insets,
  a_cell_size,
  a_child_alignment,
  a_color,
  a_columns,
  a_content_size,
  a_count,
  a_dimensions,
  a_direction,
  a_disable_image,
  a_disable_item,
  a_disable_sprite,
  a_enable,
  a_font,
  a_font_size,
  a_ignore_anchor,
  a_image,
  a_Irregular,
  a_inverted,
  a_is_parent,
  a_item1,
  a_item2,
  a_limit_type,
  a_line_width,
  a_name,
  a_normal_item,
  a_normal_sprite,
  a_offset,
  a_opacity,
  a_orphan,
  a_percent,
  a_pos,
  a_priority,
  a_re_anchor,
  a_rect,
  a_relation,
  a_rotation,
  a_rows,
  a_scale,
  a_scaleX,
  a_scaleY,
  a_script_handle,
  a_selected_image,
  a_selected_item,
  a_selected_scripte,
  a_selected_template,
  a_size,
  a_stencil,
  a_stroke,
  a_stroke_size,
  a_tag,
  a_tap_handle,
  a_template,
  a_text,
  a_touch_enabled,
  a_touch_handle,
  a_visible,
  a_visual_text,
  a_z_order,
  kAttrCount
};
const char* const kAttrNames[] = {"alignment",
                                  "alignment_v",
                                  "anchor",
                                  "cap_insets",
                                  "cell_size",
                                  "child_alignment",
                                  "color",
                                  "columns",
                                  "content_size",
                                  "count",
                                  "dimensions",
                                  "direction",
                                  "disable_image",
                                  "disable_item",
                                  "disable_sprite",
                                  "enable",
                                  "font",
                                  "font_size",
                                  "ignore_anchor",
                                  "image",
                                  "Irregular",
                                  "inverted",
                                  "is_parent",
                                  "item1",
                                  "item2",
                                  "limit_type",
                                  "line_width",
                                  "name",
                                  "normal_item",
                                  "normal_sprite",
                                  "offset",
                                  "opacity",
                                  "orphan",
                                  "percent",
                                  "pos",
                                  "priority",
                                  "re_anchor",
                                  "rect",
                                  "relation",
                                  "rotation",
                                  "rows",
                                  "scale",
                                  "scaleX",
                                  "scaleY",
                                  "script_handle",
                                  "selected_image",
                                  "selected_item",
                                  "selected_scripte",
                                  "selected_template",
                                  "size",
                                  "stencil",
                                  "stroke",
                                  "stroke_size",
                                  "tag",
                                  "tap_handle",
                                  "template",
                                  "text",
                                  "touch_enabled",
                                  "touch_handle",
                                  "visible",
                                  "visual_text",
                                  "z_order"};
static_assert(sizeof kAttrNames / sizeof kAttrNames[0] == kAttrCount, "one name per attribute");
static_assert(kAttrCount <= 64, "an element's attributes are one bit each in a word");

}  // namespace

// The element kinds, by tag.
enum class LayoutKind : int {
  Unknown,
  Label,
  BitmapLabel,
  LinearLayout,
  Sprite,
  EditBox,
  MenuItemImage,
  MenuItemSprite,
  MenuItemToggle,
  Menu,
  ScrollMenu,
  NineSliceSprite,
  TableView,
  GridView,
  Import,
  Node,
  ClippingNode,
  ColorLayer,
  ScrollView,
  CCProgressBar,
  BlockingLayer
};

namespace {

// A fixed set of names to small ids: FNV-1a into an open-addressed table
// of 256 slots (the sets have well under a hundred names), so that a lookup
// is one hash and one comparison.
class NameTable {
public:
  NameTable(const char* const* names, int count) {
    for (int id = 0; id < count; ++id) {
      size_t slot = Hash(names[id]);
      while (m_slots[slot].name) slot = (slot + 1) & kMask;
      m_slots[slot] = {names[id], id};
    }
  }
  // -1 for a name not in the set.
  int find(const char* name) const {
    for (size_t slot = Hash(name);; slot = (slot + 1) & kMask) {
      const Slot& s = m_slots[slot];
      if (!s.name) return -1;
      if (std::strcmp(s.name, name) == 0) return s.id;
    }
  }

private:
  static constexpr size_t kMask = 255;
  static size_t Hash(const char* name) {
    uint32_t h = 2166136261u;
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return (h ^ (h >> 8) ^ (h >> 16)) & kMask;
  }
  struct Slot {
    const char* name = nullptr;
    int id = -1;
  };
  Slot m_slots[kMask + 1];
};

const char* const kKindNames[] = {
    // In the order of LayoutKind, after Unknown.
    "Label",           "BitmapLabel",    "LinearLayout",   "Sprite",        "EditBox",
    "MenuItemImage",   "MenuItemSprite", "MenuItemToggle", "Menu",          "ScrollMenu",
    "NineSliceSprite", "TableView",      "GridView",       "Import",        "Node",
    "ClippingNode",    "ColorLayer",     "ScrollView",     "CCProgressBar", "BlockingLayer",
};

// The id of an attribute name, -1 for one the builder does not read.
int AttrId(const char* name) {
  static const NameTable table(kAttrNames, kAttrCount);
  return table.find(name);
}

static_assert(sizeof kKindNames / sizeof kKindNames[0] == static_cast<size_t>(LayoutKind::BlockingLayer),
              "one tag per kind");

LayoutKind KindOf(const char* tag) {
  static const NameTable table(kKindNames, static_cast<int>(sizeof kKindNames / sizeof kKindNames[0]));
  const int id = table.find(tag);
  return id < 0 ? LayoutKind::Unknown : static_cast<LayoutKind>(id + 1);
}

}  // namespace

// One element with its known attributes looked up once: the builder asks
// for some thirty attributes of every element in each pass. Kept per
// document (ElementTable), so each element's attributes are looked up once
// for every screen built from that document.
//
// Both passes of every build walk every element, so what they read of one
// lies together at its start, and the attributes present are kept in id
// order with their texts, found by counting the present bits below an
// id: an element is a few cache lines, and reading a text needs neither
// the document's attribute record nor a call into the parser's library.
class LayoutElement {
public:
  explicit LayoutElement(const pugi::xml_node& node) : m_node(node) {
    pugi::xml_attribute_struct* found[kAttrCount] = {};
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      const int id = AttrId(a.name());
      // The first of repeated attributes, as a lookup by name finds.
      if (id >= 0 && !found[id]) {
        found[id] = a.internal_object();
        m_present |= uint64_t{1} << id;
      }
    }
    const int count = __builtin_popcountll(m_present);
    if (count > kInlineAttrs) m_more = std::make_unique<Attribute[]>(static_cast<size_t>(count - kInlineAttrs));
    for (int id = 0, k = 0; id < kAttrCount; ++id) {
      if (!found[id]) continue;
      Attribute& slot = k < kInlineAttrs ? m_inline[k] : m_more[static_cast<size_t>(k - kInlineAttrs)];
      slot.handle = found[id];
      slot.text = pugi::xml_attribute(found[id]).value();
      ++k;
    }
    m_kind = KindOf(node.name());
    m_name = value(a_name);
    m_relation = value(a_relation);
    m_template = value(a_template);
    m_isRoot = m_name == "root";
    m_nameHash = ControlMap::hashOf(m_name);
    m_anchor = AnchorCode(value(a_anchor));
    m_reAnchor = AnchorCode(value(a_re_anchor));
  }
  bool has(int a) const { return (m_present >> a) & 1; }
  // Attribute `a`'s text, "" when absent (as the parser's own reading).
  const char* value(int a) const {
    const Attribute* found = find(a);
    return found ? found->text : "";
  }
  std::string text(int a) const { return value(a); }
  pugi::xml_attribute attr(int a) const {
    const Attribute* found = find(a);
    return pugi::xml_attribute(found ? found->handle : nullptr);
  }
  LayoutKind kind() const { return m_kind; }
  const char* tag() const { return m_node.name(); }
  const pugi::xml_node& node() const { return m_node; }
  // The "name" attribute's text (empty when absent), and its hash in the
  // control map.
  const std::string& name() const { return m_name; }
  size_t nameHash() const { return m_nameHash; }
  // The "relation" and "template" attributes' texts (empty when absent),
  // kept with the element: the layout pass reads the relation of most
  // elements at every build, and an import's file becomes its node's name.
  const std::string& relation() const { return m_relation; }
  const std::string& templateFile() const { return m_template; }
  // Named "root": the layout node's own size, no control of its own.
  bool isRoot() const { return m_isRoot; }
  // Whether attribute `a`'s text has passed NumberAttr's check: the text
  // stays as it is while the document lives, so once is enough.
  bool numberChecked(int a) const { return (m_numbersChecked >> a) & 1; }
  void setNumberChecked(int a) const { m_numbersChecked |= uint64_t{1} << a; }
  // The element children of this element, in document order, once the
  // document's table has listed them (ElementTable::children).
  std::vector<const LayoutElement*>& children() const { return m_children; }
  bool childrenListed() const { return m_childrenListed; }
  void setChildrenListed() const { m_childrenListed = true; }
  // Where this element's name, its relation's target and its offset were
  // found last (ControlMap::find, ConfigurableNode's offsets); game thread
  // only.
  size_t* nameHint() const { return &m_nameHint; }
  size_t* relationHint() const { return &m_relationHint; }
  size_t* offsetHint() const { return &m_offsetHint; }
  // "anchor" and "re_anchor" as ToAnchor reads them (raising as it does).
  int anchor() const { return m_anchor >= 0 ? m_anchor : ToAnchor(text(a_anchor)); }
  int reAnchor() const { return m_reAnchor >= 0 ? m_reAnchor : ToAnchor(text(a_re_anchor)); }
  // The document's compiled value of attribute `a` in `parts` parts.
  const CompiledLayoutValue& compiled(LayoutExpressions& expressions, int a, size_t parts) const {
    for (const auto& [attribute, slot] : m_compiled)
      if (attribute == a && slot.parts == parts) return *slot.value;
    const CompiledLayoutValue& compiledValue = expressions.get(value(a), parts);
    m_compiled.push_back({a, Compiled{&compiledValue, parts}});
    return compiledValue;
  }

private:
  // The attributes kept in the element itself; the package's elements
  // carry fewer, others keep the rest apart.
  static constexpr int kInlineAttrs = 10;
  struct Attribute {
    pugi::xml_attribute_struct* handle = nullptr;
    const char* text = "";
  };
  const Attribute* find(int a) const {
    if (!has(a)) return nullptr;
    const int k = __builtin_popcountll(m_present & ((uint64_t{1} << a) - 1));
    return k < kInlineAttrs ? &m_inline[k] : &m_more[static_cast<size_t>(k - kInlineAttrs)];
  }
  // ToAnchor's code, or -1 for a text it refuses.
  static int AnchorCode(const char* text) {
    static const char* const kNames[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", "Top",
                                         "Left",    "Bottom",   "Right",      "Center"};
    for (int code = 0; code < 9; ++code)
      if (std::strcmp(text, kNames[code]) == 0) return code;
    return -1;
  }
  struct Compiled {
    const CompiledLayoutValue* value = nullptr;
    size_t parts = 0;
  };

  // What both passes read of every element first.
  pugi::xml_node m_node;
  // Bit `a` set when attribute `a` is there: the builder asks has() of
  // most attributes of every element, and one word answers them all.
  uint64_t m_present = 0;
  LayoutKind m_kind;
  int m_anchor = -1, m_reAnchor = -1;
  bool m_isRoot = false;
  mutable bool m_childrenListed = false;
  size_t m_nameHash = 0;
  mutable size_t m_nameHint = SIZE_MAX, m_relationHint = SIZE_MAX;
  mutable size_t m_offsetHint = SIZE_MAX;
  mutable uint64_t m_numbersChecked = 0;
  mutable std::vector<const LayoutElement*> m_children;
  // Filled on first use, a few per element; the values belong to the
  // document's expressions.
  mutable std::vector<std::pair<int, Compiled>> m_compiled;
  std::string m_name;
  std::string m_relation;
  // The present attributes in id order: the first kInlineAttrs here, the
  // others in m_more.
  Attribute m_inline[kInlineAttrs];
  std::unique_ptr<Attribute[]> m_more;
  std::string m_template;
};

namespace {

// The elements of one document, each made the first time a build walks
// its parent, and the list of each element's element children, so that
// later builds walk these lists instead of the document. Game thread only.
struct ElementTable : LayoutExpressions::BuilderData {
  // The element children of `parent` (the document node when `of` is
  // null, else `of`'s node), listed on first use.
  const std::vector<const LayoutElement*>& children(const pugi::xml_node& parent, const LayoutElement* of) {
    std::vector<const LayoutElement*>& list = of ? of->children() : top;
    if (of ? of->childrenListed() : topListed) return list;
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling())
      if (node.type() == pugi::node_element) list.push_back(&elements.emplace_back(node));
    if (of)
      of->setChildrenListed();
    else
      topListed = true;
    return list;
  }
  // The number of elements made so far.
  size_t size() const { return elements.size(); }

private:
  std::deque<LayoutElement> elements;  // in place as it grows
  std::vector<const LayoutElement*> top;
  bool topListed = false;
};

}  // namespace

namespace {

// Elements nest at most this deep; both passes recurse once per level.
constexpr int kMaxElementDepth = 100;

// How deep `node` stands: 1 for the document node.
int DepthOf(pugi::xml_node node) {
  int depth = 0;
  for (; node; node = node.parent()) ++depth;
  return depth;
}

// The files whose creation pass is running, outermost first (imports and
// list cells build inside it): the names of the nodes being built, which
// outlive their entries. Game thread only.
std::vector<const std::string*>& BuildStack() {
  static std::vector<const std::string*> stack;
  return stack;
}

struct BuildStackEntry {
  explicit BuildStackEntry(const std::string& file) { BuildStack().push_back(&file); }
  ~BuildStackEntry() { BuildStack().pop_back(); }
};

// A layout number as an int: truncated, held inside int's range (NaN is 0).
int ToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// A numeric attribute, refused (GameException naming it) when its whole
// text is a number that is no finite float ("1e999", "inf", "nan"); other
// texts keep pugixml's reading, as they always had.
pugi::xml_attribute NumberAttr(const LayoutElement& e, int a) {
  const pugi::xml_attribute attribute = e.attr(a);
  if (e.numberChecked(a)) return attribute;
  const char* text = e.value(a);
  if (!*text) return attribute;
  char* stop = nullptr;
  const double v = std::strtod(text, &stop);
  while (stop && *stop == ' ') ++stop;
  if (stop != text && stop && !*stop && (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()))
    throw GameException(std::string("attribute ") + kAttrNames[a] + ": \"" + std::string(text).substr(0, 64) +
                        "\" is not a finite number");
  e.setNumberChecked(a);
  return attribute;
}

// Font sizes of a file, in points, held to what the engine's labels convert
// safely (they turn sizes back and forth between int and float).
constexpr int kMaxFontSize = 1 << 16;
int FontSize(double v) { return std::min(std::max(ToInt(v), 0), kMaxFontSize); }

// A value refused while reading attribute `a`, raised again naming the
// attribute (the builder's log line names the file and the element).
[[noreturn]] void RaiseNamed(int a, const GameException& failure) {
  throw GameException(std::string("attribute ") + kAttrNames[a] + ": " + failure.what());
}

// What `read` returns; a value it refuses is raised again as RaiseNamed
// does.
template <class Read>
auto OfAttribute(int a, Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const GameException& failure) {
    RaiseNamed(a, failure);
  }
}

// An attribute's value through the document's compiled values (`parts`
// ","-separated parts, 0 for one expression); the text-based functions
// when the node has none. Read straight, not through OfAttribute: both
// passes call these for most elements, and a closure handed over by value
// is stored field by field and read back whole, which stalls the load.
engine::Size SizeOf(LayoutExpressions* compiled, const ControlMap& controls, const LayoutElement& e, int a) {
  try {
    return compiled ? ToCCSize(controls, e.compiled(*compiled, a, 2)) : ToCCSize(controls, e.text(a));
  } catch (const GameException& failure) {
    RaiseNamed(a, failure);
  }
}
engine::Point PointOf(LayoutExpressions* compiled, const ControlMap& controls, const LayoutElement& e, int a) {
  try {
    return compiled ? ToCCPoint(controls, e.compiled(*compiled, a, 2)) : ToCCPoint(controls, e.text(a));
  } catch (const GameException& failure) {
    RaiseNamed(a, failure);
  }
}
float NumberOf(LayoutExpressions* compiled, const ControlMap& controls, const LayoutElement& e, int a) {
  try {
    return compiled ? Eval(controls, e.compiled(*compiled, a, 0)) : Eval(controls, e.text(a));
  } catch (const GameException& failure) {
    RaiseNamed(a, failure);
  }
}
engine::Color3B ColorOf(LayoutExpressions* compiled, const ControlMap& controls, const LayoutElement& e, int a) {
  try {
    return compiled ? ToColor3B(controls, e.compiled(*compiled, a, 3)) : ToColor3B(controls, e.text(a));
  } catch (const GameException& failure) {
    RaiseNamed(a, failure);
  }
}
engine::Rect RectOf(const ControlMap& controls, const LayoutElement& e, int a) {
  return OfAttribute(a, [&] { return ToRect(controls, e.text(a)); });
}

// "text" by number: "#..." as it stands (where allowed), below 0 nothing,
// otherwise the dictionary text of that id (an absent or non-numeric value
// is id 0).
std::string TextByNumber(const LayoutElement& e, bool hashForm) {
  const char* text = e.value(a_text);
  if (hashForm && text[0] == '#') return text;
  const int id = e.attr(a_text).as_int(0);
  return id < 0 ? std::string() : dictionaryText(id);
}

// An alignment number of the file, or the default when it is none the
// engine knows.
template <class Enum>
Enum Alignment(const LayoutElement& e, Attr attribute, int fallback) {
  const int v = NumberAttr(e, attribute).as_int(fallback);
  return static_cast<Enum>(v >= 0 && v <= 2 ? v : fallback);
}

engine::FontDefinition FontFrom(LayoutExpressions* compiled, const ControlMap& controls, const LayoutElement& e) {
  engine::FontDefinition def;
  def.m_fontName = e.has(a_font) ? e.text(a_font) : getDefaultFont();
  def.m_fontSize = FontSize(NumberAttr(e, a_font_size).as_int(22));
  if (e.has(a_color)) def.m_fontFillColor = ColorOf(compiled, controls, e, a_color);
  if (e.has(a_stroke)) {
    def.m_stroke.m_strokeEnabled = true;
    def.m_stroke.m_strokeColor = ColorOf(compiled, controls, e, a_stroke);
    def.m_stroke.m_strokeSize = static_cast<float>(NumberAttr(e, a_stroke_size).as_int(3));
  }
  def.m_alignment = Alignment<engine::TextAlignment>(e, a_alignment, engine::kTextAlignmentCenter);
  def.m_vertAlignment = Alignment<engine::VerticalTextAlignment>(e, a_alignment_v, engine::kVerticalTextAlignmentTop);
  if (e.has(a_dimensions)) def.m_dimensions = SizeOf(compiled, controls, e, a_dimensions);
  return def;
}

bool IsAncestorOrSelf(const Node* candidate, const Node* node) {
  for (const Node* n = node; n; n = n->getParent())
    if (n == candidate) return true;
  return false;
}

// Whether attaching `child` under `parent` keeps the scene graph a tree:
// a control a file names twice (a menu item's image, a clipping stencil)
// could otherwise end up its own ancestor.
bool CanAttach(Node* child, Node* parent, LayoutKind kind) {
  if (child->getParent() || IsAncestorOrSelf(child, parent)) return false;
  if (auto* clip = kind == LayoutKind::ClippingNode ? dynamic_cast<engine::ClippingNode*>(child) : nullptr)
    if (clip->getStencil() && IsAncestorOrSelf(clip->getStencil(), parent)) return false;
  return true;
}

void RegisterTapHandler(engine::MenuItem* item, const LayoutElement& e) {
  if (!e.has(a_tap_handle)) return;
  const auto& hook = LayoutScriptHooks::installed().addMenuItemHandler;
  if (!hook) return;
  if (const int handle = hook(item, e.text(a_tap_handle))) item->registerScriptTapHandler(handle);
}

}  // namespace

LayoutScriptHooks& LayoutScriptHooks::installed() {
  static LayoutScriptHooks hooks;
  return hooks;
}

ConfigurableNode::ConfigurableNode() : m_documents(&LayoutDocumentCache::shared()) {}

ConfigurableNode* ConfigurableNode::build(const Size& size, const std::string& file,
                                          IConfigurableDataSource* dataSource, LayoutDocumentCache& documents,
                                          Node* ownDataSource) {
  auto* node = new ConfigurableNode;
  node->m_file = file;
  node->setContentSize(size);
  node->m_dataSource = dataSource;
  node->m_documents = &documents;
  if (ownDataSource) {
    ownDataSource->retain();
    node->m_ownDataSource = ownDataSource;
  }
  try {
    node->createUI();
  } catch (const std::exception& e) {
    // Not a failure of the file: the node cannot be made at all.
    engine::logMessage("layout %s: %s", file.c_str(), e.what());
    delete node;
    return nullptr;
  }
  if (ownDataSource) node->addChild(ownDataSource);
  node->autorelease();
  return node;
}

ConfigurableNode* ConfigurableNode::create(const Size& size, const std::string& file,
                                           IConfigurableDataSource* dataSource) {
  return build(size, file, dataSource, LayoutDocumentCache::shared(), nullptr);
}

ConfigurableNode* ConfigurableNode::create(const Size& size, const std::string& file,
                                           IConfigurableDataSource* dataSource, LayoutDocumentCache& documents) {
  return build(size, file, dataSource, documents, nullptr);
}

ConfigurableNode* ConfigurableNode::create(const Size& size, const std::string& file) {
  DefaultConfigurableDataSource* source = DefaultConfigurableDataSource::create();
  if (!source) return nullptr;
  return build(size, file, source, LayoutDocumentCache::shared(), source);
}

ConfigurableNode::~ConfigurableNode() {
  for (Node* o : m_orphans) o->release();
  for (auto& entry : m_controls)
    if (entry.second && entry.second != this) entry.second->release();
  if (m_ownDataSource) m_ownDataSource->release();
}

Node* ConfigurableNode::lookup(std::string_view name) const {
  auto it = m_controls.find(name);
  return it == m_controls.end() ? nullptr : it->second;
}

Node* ConfigurableNode::lookup(std::string_view name, size_t* hint) const {
  auto it = m_controls.find(name, hint);
  return it == m_controls.end() ? nullptr : it->second;
}

Node* ConfigurableNode::getByName(const std::string& name) {
  Node* control = findControl(name);
  if (!control) throw GameException("ConfigurableNode::getByName() name " + name + " cannot be found!");
  return control;
}

Node* ConfigurableNode::findControl(const std::string& name) {
  Node* control = lookup(name);
  if (!control) engine::logMessage("layout %s: no control named \"%s\"", m_file.c_str(), name.c_str());
  return control;
}

engine::MenuItem* ConfigurableNode::findPlacedButton(const std::string& name) {
  engine::MenuItem* button = findControl<engine::MenuItem>(name);
  return button && button->getParent() ? button : nullptr;
}

void ConfigurableNode::logWrongKind(const std::string& name) const {
  engine::logMessage("layout %s: control \"%s\" is not of the kind the screen expects", m_file.c_str(), name.c_str());
}

Node* ConfigurableNode::getByNameChain(const std::string& chain) {
  ConfigurableNode* current = this;
  Node* control = nullptr;
  for (const std::string& part : split(chain, '.')) {
    if (!current) throw GameException("wrong name:" + chain);
    control = current->getByName(part);
    current = dynamic_cast<ConfigurableNode*>(control);
  }
  if (!control) throw GameException("wrong name:" + chain);
  return control;
}

void ConfigurableNode::setVar(const std::string& key, const std::string& value) { m_vars[key] = value; }

void ConfigurableNode::setVarChain(const std::string& chain, const std::string& value) {
  const std::string::size_type suffix = chain.rfind('.');
  const std::string::size_type control =
      suffix == std::string::npos || suffix == 0 ? std::string::npos : chain.rfind('.', suffix - 1);
  if (control == std::string::npos) {
    setVar(chain, value);
    return;
  }
  auto* nested = dynamic_cast<ConfigurableNode*>(getByNameChain(chain.substr(0, control)));
  if (!nested) throw GameException("wrong name:" + chain);
  nested->setVar(chain.substr(control + 1), value);
}

Point ConfigurableNode::getOriginOffsetByName(const std::string& name) const {
  auto it = m_offsets.find(name);
  return it == m_offsets.end() ? Point() : it->second;
}

void ConfigurableNode::logFailure(const char* reason) const {
  if (m_current) {
    engine::logMessage("layout %s: <%s name=\"%s\"> at byte %td: %s", m_file.c_str(), m_current.name(),
                       m_current.attribute("name").value(), m_current.offset_debug(), reason);
  } else {
    engine::logMessage("layout %s: %s", m_file.c_str(), reason);
  }
}

void ConfigurableNode::createUI() {
  // An absent cell template has no document and no controls.
  const pugi::xml_document* document = nullptr;
  if (!m_file.empty()) {
    m_current = pugi::xml_node();
    m_menuImageFactorySet = false;
    try {
      document = &m_documents->get(m_file, &m_expressions);
    } catch (const GameException& e) {
      logFailure(e.what());
    }
  }
  if (document && m_expressions && m_expressions->builderData()) {
    const size_t elements = static_cast<ElementTable&>(*m_expressions->builderData()).size();
    m_controls.reserve(elements + 1);
    m_offsets.reserve(elements);
  }
  // "root" is registered once the map has room for the document's names
  // (known from its second build on), so that the map is allocated once.
  m_controls["root"] = this;
  if (!document) return;
  try {
    const int depth = DepthOf(*document);
    {
      BuildStackEntry building(m_file);
      createControllers(*document, nullptr, depth);
    }
    buildHierarchy(*document, nullptr, lookup("root"), false, depth);
  } catch (const GameException& e) {
    logFailure(e.what());
  }
}

void ConfigurableNode::refresh() {
  if (m_file.empty()) return;
  m_current = pugi::xml_node();
  try {
    const pugi::xml_document& document = m_documents->get(m_file, &m_expressions);
    buildHierarchy(document, nullptr, lookup("root"), true, DepthOf(document));
  } catch (const GameException& e) {
    logFailure(e.what());
  }
}

void ConfigurableNode::clean() {
  removeAllChildren();
  for (auto& entry : m_controls)
    if (entry.second && entry.second != this) entry.second->release();
  m_controls.clear();
  if (m_dataSource) m_dataSource->clean();
}

void ConfigurableNode::reload() {
  clean();
  createUI();
  if (m_ownDataSource && !m_ownDataSource->getParent()) addChild(m_ownDataSource);
}

const std::vector<const LayoutElement*>& ConfigurableNode::childElements(const pugi::xml_node& parent,
                                                                         const LayoutElement* of) {
  // The document cache makes the values with the document, so a node
  // that has its document has them.
  if (!m_expressions) throw GameException("the document of " + m_file + " has no values");
  std::unique_ptr<LayoutExpressions::BuilderData>& data = m_expressions->builderData();
  if (!data) data = std::make_unique<ElementTable>();
  return static_cast<ElementTable&>(*data).children(parent, of);
}

Node* ConfigurableNode::freeControl(const LayoutElement& e, int attribute) const {
  if (!e.has(attribute)) return nullptr;
  Node* control = lookup(e.text(attribute));
  return control && control != this && !control->getParent() ? control : nullptr;
}

std::string_view ConfigurableNode::variableOr(const std::string& control, const char* suffix, const LayoutElement& e,
                                              int attribute) const {
  // The relation is kept with the element, its length known.
  const std::string_view text = attribute == a_relation ? std::string_view(e.relation()) : e.value(attribute);
  if (m_vars.empty()) return text;
  auto it = m_vars.find(control + suffix);
  return it != m_vars.end() ? std::string_view(it->second) : text;
}

void ConfigurableNode::createControllers(const pugi::xml_node& parent, const LayoutElement* of, int depth) {
  if (depth > kMaxElementDepth) throw GameException("elements nest deeper than " + std::to_string(kMaxElementDepth));

  for (const LayoutElement* element : childElements(parent, of)) {
    const LayoutElement& e = *element;
    const pugi::xml_node& node = e.node();
    m_current = node;
    const std::string& name = e.name();
    if (e.isRoot()) {
      setContentSize(SizeOf(m_expressions, m_controls, e, a_size));
      continue;
    }
    if (m_controls.count(name, e.nameHash())) throw GameException(name + " already exist.\n");
    bool skip = false;
    Node* control = createControl(e, e.kind(), &skip);
    if (skip) continue;
    // The map holds its own reference, so a name stays valid when a
    // stopped build leaves its control unattached.
    if (control) control->retain();
    if (!m_controls.add(name, e.nameHash(), control)) m_controls[name] = control;  // taken while the control was made
    // An element of no known kind (or whose control could not be made)
    // makes nothing, and nothing inside it.
    if (!control) continue;
    applyCommonAttributes(control, e, e.kind());
    createControllers(node, &e, depth + 1);
    m_current = node;
  }
}

Node* ConfigurableNode::createControl(const LayoutElement& e, LayoutKind kind, bool* skip) {
  const ControlMap& c = m_controls;
  if (kind == LayoutKind::Label) {
    return engine::LabelTTF::createWithFontDefinition(TextByNumber(e, true).c_str(), FontFrom(m_expressions, c, e));
  }
  if (kind == LayoutKind::BitmapLabel) {
    return engine::LabelBMFont::create(e.text(a_visual_text).c_str(), e.text(a_font).c_str());
  }
  if (kind == LayoutKind::LinearLayout) {
    LinearLayout* layout = LinearLayout::create();
    if (!layout) return nullptr;
    engine::FontDefinition def = FontFrom(m_expressions, c, e);
    // Only the outline settings of a label belong to a layout's texts.
    def.m_alignment = engine::kTextAlignmentCenter;
    def.m_vertAlignment = engine::kVerticalTextAlignmentTop;
    def.m_dimensions = Size();
    layout->m_stringUnit.setFontDefinition(def);
    layout->m_limitType = NumberAttr(e, a_limit_type).as_int(LinearLayout::LIMIT_LINE_WIDTH);
    if (layout->m_limitType == LinearLayout::LIMIT_LINE_WIDTH) {
      if (!e.has(a_line_width)) throw GameException("LinearLayout: line_width must be given with limit_type 1");
      layout->m_lineWidth = NumberOf(m_expressions, c, e, a_line_width);
    }
    layout->m_alignment = NumberAttr(e, a_alignment).as_int(LinearLayout::ALIGN_LEFT);
    layout->m_childAlignment = NumberAttr(e, a_child_alignment).as_int(LinearLayout::CHILD_ALIGN_MIDDLE);
    // An absent "text" adds none.
    const int text = e.attr(a_text).as_int(-1);
    if (text >= 0) {
      layout->addString(text, def);
      layout->calculateAllLines();
      layout->updateLayout();
    }
    return layout;
  }
  if (kind == LayoutKind::Sprite) {
    const char* image = e.value(a_image);
    engine::Sprite* sprite = !*image         ? engine::Sprite::create()
                             : e.has(a_rect) ? engine::Sprite::create(image, RectOf(c, e, a_rect))
                                             : engine::Sprite::create(image);
    if (!sprite) return nullptr;
    if (e.has(a_color)) sprite->setColor(ColorOf(m_expressions, c, e, a_color));
    if (e.has(a_rotation)) sprite->setRotation(NumberAttr(e, a_rotation).as_float());
    return sprite;
  }
  if (kind == LayoutKind::EditBox) {
    if (!e.has(a_size)) throw GameException("EditBox: the size of an edit box must be given");
    if (!e.has(a_image)) throw GameException("EditBox: the image of an edit box must be given");
    const Size size = SizeOf(m_expressions, c, e, a_size);
    auto background = [&](Attr attribute) -> engine::Scale9Sprite* {
      return e.has(attribute) ? engine::Scale9Sprite::create(e.value(attribute)) : nullptr;
    };
    engine::EditBox* box =
        engine::EditBox::create(size, background(a_image), background(a_selected_image), background(a_disable_image));
    if (!box) return nullptr;
    box->setFont(e.has(a_font) ? e.text(a_font).c_str() : getDefaultFont(),
                 FontSize(NumberAttr(e, a_font_size).as_float(22)));
    box->setPlaceHolder(TextByNumber(e, false).c_str());
    box->setInputMode(engine::kEditBoxInputModeAny);
    return box;
  }
  if (kind == LayoutKind::MenuItemImage) {
    Node* normal = freeControl(e, a_normal_item);
    engine::MenuItemImage* item = nullptr;
    if (e.has(a_image)) {
      if (!m_menuImageFactorySet) {
        engine::Sprite::installMenuImageFactory();
        m_menuImageFactorySet = true;
      }
      item = engine::MenuItemImage::create(e.value(a_image), e.value(a_selected_image), e.value(a_disable_image));
    } else if (normal) {
      item = new engine::MenuItemImage;
      item->initWithNormalSprite(normal, nullptr, nullptr, nullptr, nullptr);
      item->autorelease();
    }
    if (!item) return nullptr;
    if (normal) item->setNormalImage(normal);
    if (Node* selected = freeControl(e, a_selected_item)) item->setSelectedImage(selected);
    if (Node* disabled = freeControl(e, a_disable_item)) item->setDisabledImage(disabled);
    if (e.has(a_color)) item->setColor(ColorOf(m_expressions, c, e, a_color));
    RegisterTapHandler(item, e);
    return item;
  }
  if (kind == LayoutKind::MenuItemSprite) {
    Node* normal = freeControl(e, a_normal_sprite);
    Node* selected = freeControl(e, a_selected_scripte);
    if (!normal || !selected || normal == selected) {
      *skip = true;
      return nullptr;
    }
    Node* disabled = freeControl(e, a_disable_sprite);
    if (disabled == normal || disabled == selected) disabled = nullptr;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, selected, disabled);
    if (!item) return nullptr;
    if (e.has(a_color)) item->setColor(ColorOf(m_expressions, c, e, a_color));
    RegisterTapHandler(item, e);
    return item;
  }
  if (kind == LayoutKind::MenuItemToggle) {
    auto* first = dynamic_cast<engine::MenuItem*>(freeControl(e, a_item1));
    if (!first) return nullptr;
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::create(first);
    auto* second = dynamic_cast<engine::MenuItem*>(freeControl(e, a_item2));
    if (second && second != first) toggle->addSubItem(second);
    RegisterTapHandler(toggle, e);
    return toggle;
  }
  if (kind == LayoutKind::Menu || kind == LayoutKind::ScrollMenu) {
    engine::Menu* menu = kind == LayoutKind::Menu ? engine::Menu::create() : ScrollMenu::create();
    menu->setAnchorPoint(Point(0, 0));
    menu->setPosition(Point(0, 0));
    return menu;
  }
  if (kind == LayoutKind::NineSliceSprite) {
    const char* image = e.value(a_image);
    engine::Scale9Sprite* sprite = e.has(a_cap_insets) ? engine::Scale9Sprite::create(RectOf(c, e, a_cap_insets), image)
                                                       : engine::Scale9Sprite::create(image);
    if (!sprite) return nullptr;
    if (e.has(a_color)) sprite->setColor(ColorOf(m_expressions, c, e, a_color));
    return sprite;
  }
  if (kind == LayoutKind::TableView || kind == LayoutKind::GridView) {
    // Cell templates are built without a data source; a list there has
    // nothing to serve it.
    if (!m_dataSource)
      throw GameException(std::string(e.tag()) + " without a data source (a list inside a cell template?)");
    const bool grid = kind == LayoutKind::GridView;
    const int defaultShape = grid ? 0 : 3;
    const int count = NumberAttr(e, a_count).as_int(0);
    if (count > kMaxListCount)
      throw GameException("count " + std::to_string(count) + " is above " + std::to_string(kMaxListCount));
    // A grid lays out columns cells per line; as many as a list may hold.
    const int columns = NumberAttr(e, a_columns).as_int(defaultShape);
    if (columns > kMaxListCount)
      throw GameException("columns " + std::to_string(columns) + " is above " + std::to_string(kMaxListCount));
    auto* adapter = new ConfigurableDataSource(this, e.text(a_name), e.text(a_template), e.text(a_selected_template),
                                               SizeOf(m_expressions, c, e, a_cell_size), count, columns,
                                               NumberAttr(e, a_rows).as_int(defaultShape));
    adapter->setVisible(false);
    addChild(adapter);
    adapter->release();
    const Size size = SizeOf(m_expressions, c, e, a_size);
    engine::TableView* view = grid ? GridView::create(adapter, size) : engine::TableView::create(adapter, size);
    if (!view) return nullptr;
    view->setDelegate(adapter);
    view->setVerticalFillOrder(engine::kTableViewFillTopDown);
    if (!grid && e.has(a_touch_handle)) {
      const auto& hook = LayoutScriptHooks::installed().addTouchHandler;
      if (hook) {
        if (const int handle = hook(view, e.text(a_touch_handle)))
          view->registerScriptTouchHandler(handle, false, INT_MIN, false);
      }
    }
    return view;
  }
  if (kind == LayoutKind::Import) {
    const std::string& file = e.templateFile();
    const std::vector<const std::string*>& building = BuildStack();
    if (building.size() >= static_cast<size_t>(kMaxImportDepth))
      throw GameException("imports nest deeper than " + std::to_string(kMaxImportDepth));
    if (std::any_of(building.begin(), building.end(), [&](const std::string* f) { return *f == file; }))
      throw GameException("import loop: " + file + " is already being built");
    const Size size = e.has(a_size) ? SizeOf(m_expressions, c, e, a_size) : Size();
    return ConfigurableNode::create(size, file, m_dataSource, *m_documents);
  }
  if (kind == LayoutKind::Node) return Node::create();
  if (kind == LayoutKind::ClippingNode) {
    engine::ClippingNode* clip = engine::ClippingNode::create(freeControl(e, a_stencil));
    clip->setInverted(e.attr(a_inverted).as_bool(false));
    clip->setAlphaThreshold(0.5f);
    return clip;
  }
  if (kind == LayoutKind::ColorLayer)
    return engine::LayerColor::create(OfAttribute(a_color, [&] { return ToColor4B(c, e.text(a_color)); }));
  if (kind == LayoutKind::BlockingLayer) return BlockingLayer::create(NumberAttr(e, a_priority).as_int(0), nullptr);
  if (kind == LayoutKind::CCProgressBar) {
    const Size size = SizeOf(m_expressions, c, e, a_size);
    CCProgerssBar* bar = CCProgerssBar::create(
        e.text(a_image).c_str(), static_cast<float>(NumberAttr(e, a_Irregular).as_int(0)), size.width, nullptr);
    if (bar && e.has(a_percent)) bar->updatePercent(NumberAttr(e, a_percent).as_float());
    return bar;
  }
  if (kind == LayoutKind::ScrollView) {
    engine::ScrollView* scroll = engine::ScrollView::create(SizeOf(m_expressions, c, e, a_size));
    if (!scroll) return nullptr;
    const int direction = NumberAttr(e, a_direction).as_int(1);
    scroll->setDirection(direction >= 0 && direction <= 2 ? static_cast<engine::ScrollViewDirection>(direction)
                                                          : engine::kScrollViewDirectionVertical);
    if (e.has(a_content_size)) scroll->setContentSize(SizeOf(m_expressions, c, e, a_content_size));
    return scroll;
  }
  return nullptr;
}

void ConfigurableNode::applySize(Node* control, LayoutKind kind, const Size& size) {
  // The control is found by name, and in a refresh (or after a stopped
  // build) a name may belong to another element's control: the kind says
  // how to size, the control's own type whether it can be.
  auto* nine = kind == LayoutKind::NineSliceSprite ? dynamic_cast<engine::Scale9Sprite*>(control) : nullptr;
  auto* label = kind == LayoutKind::Label ? dynamic_cast<engine::LabelTTF*>(control) : nullptr;
  if (kind == LayoutKind::Sprite || kind == LayoutKind::MenuItemImage) {
    const Size& content = control->getContentSize();
    if (content.width != 0) control->setScaleX(size.width / content.width);
    if (content.height != 0) control->setScaleY(size.height / content.height);
  } else if (nine) {
    nine->setPreferredSize(size);
  } else if (label) {
    label->setDimensions(size);
  } else if (engine::ScrollView* scroll = asScrollView(control)) {
    scroll->setViewSize(size);
  } else if (kind != LayoutKind::EditBox) {
    control->setContentSize(size);
  }
}

namespace {

// Whether the control made for an element of `kind` may be a scroll view:
// labels, sprites, image buttons and nine-slice sprites are made as the
// engine's own kinds, none of which is one.
bool MayBeScrollView(LayoutKind kind) {
  return kind != LayoutKind::Label && kind != LayoutKind::Sprite && kind != LayoutKind::MenuItemImage &&
         kind != LayoutKind::NineSliceSprite;
}

}  // namespace

void ConfigurableNode::applyCommonAttributes(Node* control, const LayoutElement& e, LayoutKind kind) {
  const ControlMap& c = m_controls;
  const bool menuItem =
      kind == LayoutKind::MenuItemImage || kind == LayoutKind::MenuItemSprite || kind == LayoutKind::MenuItemToggle;
  auto* layer = e.has(a_touch_enabled) || e.has(a_priority) ? dynamic_cast<engine::Layer*>(control) : nullptr;
  if (e.has(a_size)) {
    // Scroll, table and grid views and edit boxes took it at creation.
    const Size size = SizeOf(m_expressions, c, e, a_size);
    if (kind != LayoutKind::EditBox && !(MayBeScrollView(kind) && asScrollView(control)))
      applySize(control, kind, size);
  }
  if (e.has(a_enable) && menuItem) static_cast<engine::MenuItem*>(control)->setEnabled(e.attr(a_enable).as_bool());
  if (e.has(a_anchor)) control->setAnchorPoint(GetAnchorPoint(e.anchor()));
  if (e.has(a_pos)) control->setPosition(PointOf(m_expressions, c, e, a_pos));
  if (e.has(a_z_order)) control->setZOrder(ToInt(NumberOf(m_expressions, c, e, a_z_order)));
  if (e.has(a_tag)) control->setTag(NumberAttr(e, a_tag).as_int());
  if (e.has(a_scale)) control->setScale(NumberOf(m_expressions, c, e, a_scale));
  if (e.has(a_scaleX)) control->setScaleX(NumberOf(m_expressions, c, e, a_scaleX));
  if (e.has(a_scaleY)) control->setScaleY(NumberOf(m_expressions, c, e, a_scaleY));
  if (e.has(a_visible)) control->setVisible(e.attr(a_visible).as_bool());
  if (e.has(a_rotation)) control->setRotation(NumberOf(m_expressions, c, e, a_rotation));
  if (e.has(a_ignore_anchor)) control->ignoreAnchorPointForPosition(e.attr(a_ignore_anchor).as_bool());
  if (e.has(a_opacity)) {
    const bool colored = kind == LayoutKind::Label || kind == LayoutKind::Sprite || menuItem ||
                         kind == LayoutKind::NineSliceSprite || kind == LayoutKind::CCProgressBar;
    if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(control); rgba && colored)
      rgba->setOpacity(static_cast<unsigned char>(NumberAttr(e, a_opacity).as_uint() & 0xFF));
  }
  if (e.has(a_touch_enabled) && layer) layer->setTouchEnabled(e.attr(a_touch_enabled).as_bool());
  // A blocking layer took its priority when it was made and registers
  // itself; enabling the layer's own touch handling would register twice.
  if (e.has(a_priority) && layer && kind != LayoutKind::BlockingLayer) {
    layer->setTouchPriority(NumberAttr(e, a_priority).as_int());
    layer->setTouchEnabled(true);
  }
  if (e.has(a_orphan)) {
    control->retain();
    m_orphans.push_back(control);
  }
  if (e.has(a_script_handle)) {
    const auto& hook = LayoutScriptHooks::installed().addNodeHandler;
    if (hook) {
      if (const int handle = hook(control, e.text(a_script_handle))) control->registerScriptHandler(handle);
    }
  }
}

void ConfigurableNode::buildHierarchy(const pugi::xml_node& element, const LayoutElement* of, Node* parent,
                                      bool refresh, int depth) {
  if (depth > kMaxElementDepth) throw GameException("elements nest deeper than " + std::to_string(kMaxElementDepth));

  for (const LayoutElement* listed : childElements(element, of)) {
    const LayoutElement& child = *listed;
    const pugi::xml_node& node = child.node();
    m_current = node;
    const std::string& name = child.name();
    auto found = m_controls.find(name, child.nameHash(), child.nameHint());
    Node* c = found == m_controls.end() ? nullptr : found->second;
    // An element that made no control is passed over with its children.
    if (!c) continue;

    // A size of plain numbers was applied as the control was made, and
    // nothing since has changed what applying it sets, unless a scale
    // attribute came after it or the control is a scroll view (whose view
    // size creation leaves to this pass).
    const bool sizeSettled = child.has(a_size) && !refresh && m_vars.empty() && m_expressions && !child.has(a_scale) &&
                             !child.has(a_scaleX) && !child.has(a_scaleY) &&
                             child.compiled(*m_expressions, a_size, 2).plain() &&
                             !(MayBeScrollView(child.kind()) && asScrollView(c));
    if (child.has(a_size) && !sizeSettled) {
      auto var = m_vars.empty() ? m_vars.end() : m_vars.find(name + ".size");
      applySize(
          c, child.kind(),
          var != m_vars.end() ? ToCCSize(m_controls, var->second) : SizeOf(m_expressions, m_controls, child, a_size));
    }
    if (c == this) continue;
    if (refresh) {
      if (auto* nested = dynamic_cast<ConfigurableNode*>(c)) nested->refresh();
    }

    if (child.has(a_relation)) {
      const std::string_view targetName = variableOr(name, ".relation", child, a_relation);
      Node* target = lookup(targetName, child.relationHint());
      if (!target) throw GameException("relation " + child.text(a_relation) + " of " + name + " does not exist");
      const bool isParent = child.has(a_is_parent) ? child.attr(a_is_parent).as_bool() : target == parent;
      auto var = m_vars.empty() ? m_vars.end() : m_vars.find(name + ".offset");
      const Point offset = var != m_vars.end()   ? ToCCPoint(m_controls, var->second)
                           : child.has(a_offset) ? PointOf(m_expressions, m_controls, child, a_offset)
                                                 : Point();
      Layout(c, child.anchor(), target, child.reAnchor(), offset, isParent);
      m_offsets.entry(name, child.nameHash(), child.offsetHint()) = offset;
    }

    if (!refresh && !child.has(a_orphan) && parent && CanAttach(c, parent, child.kind())) {
      parent->addChild(c, c->getZOrder(), c->getTag64());
    }
    buildHierarchy(node, &child, child.has(a_name) ? c : lookup("root"), refresh, depth + 1);
    m_current = node;
  }
}
