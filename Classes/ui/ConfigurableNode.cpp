#include "ConfigurableNode.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "ConfigurableDataSource.h"
#include "DictionaryText.h"
#include "GameException.h"
#include "GridView.h"
#include "Layout.h"
#include "LayoutDocuments.h"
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

// Elements nest at most this deep; both passes recurse once per level.
constexpr int kMaxElementDepth = 100;

// The files whose creation pass is running, outermost first (imports and
// list cells build inside it). Game thread only.
std::vector<std::string>& BuildStack() {
    static std::vector<std::string> stack;
    return stack;
}

struct BuildStackEntry {
    explicit BuildStackEntry(const std::string& file) { BuildStack().push_back(file); }
    ~BuildStackEntry() { BuildStack().pop_back(); }
};

// A layout number as an int: truncated, held inside int's range (NaN is 0).
int ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// Font sizes of a file, in points, held to what the engine's labels convert
// safely (they turn sizes back and forth between int and float).
constexpr int kMaxFontSize = 1 << 16;
int FontSize(double v) { return std::min(std::max(ToInt(v), 0), kMaxFontSize); }

bool Has(const pugi::xml_node& e, const char* attribute) { return !e.attribute(attribute).empty(); }

std::string Text(const pugi::xml_node& e, const char* attribute) { return e.attribute(attribute).value(); }

// "text" by number: "#..." as it stands (where allowed), below 0 nothing,
// otherwise the dictionary text of that id (an absent or non-numeric value
// is id 0).
std::string TextByNumber(const pugi::xml_node& e, bool hashForm) {
    const pugi::xml_attribute text = e.attribute("text");
    if (hashForm && text.value()[0] == '#') return text.value();
    const int id = text.as_int(0);
    return id < 0 ? std::string() : dictionaryText(id);
}

// An alignment number of the file, or the default when it is none the
// engine knows.
template <class Enum>
Enum Alignment(const pugi::xml_node& e, const char* attribute, int fallback) {
    const int v = e.attribute(attribute).as_int(fallback);
    return static_cast<Enum>(v >= 0 && v <= 2 ? v : fallback);
}

engine::FontDefinition FontFrom(const ControlMap& controls, const pugi::xml_node& e) {
    engine::FontDefinition def;
    def.m_fontName = Has(e, "font") ? Text(e, "font") : getDefaultFont();
    def.m_fontSize = FontSize(e.attribute("font_size").as_int(22));
    if (Has(e, "color")) def.m_fontFillColor = ToColor3B(controls, Text(e, "color"));
    if (Has(e, "stroke")) {
        def.m_stroke.m_strokeEnabled = true;
        def.m_stroke.m_strokeColor = ToColor3B(controls, Text(e, "stroke"));
        def.m_stroke.m_strokeSize = static_cast<float>(e.attribute("stroke_size").as_int(3));
    }
    def.m_alignment = Alignment<engine::TextAlignment>(e, "alignment", engine::kTextAlignmentCenter);
    def.m_vertAlignment = Alignment<engine::VerticalTextAlignment>(e, "alignment_v", engine::kVerticalTextAlignmentTop);
    if (Has(e, "dimensions")) def.m_dimensions = ToCCSize(controls, Text(e, "dimensions"));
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
bool CanAttach(Node* child, Node* parent) {
    if (child->getParent() || IsAncestorOrSelf(child, parent)) return false;
    if (auto* clip = dynamic_cast<engine::ClippingNode*>(child))
        if (clip->getStencil() && IsAncestorOrSelf(clip->getStencil(), parent)) return false;
    return true;
}

void RegisterTapHandler(engine::MenuItem* item, const pugi::xml_node& e) {
    if (!Has(e, "tap_handle")) return;
    const auto& hook = LayoutScriptHooks::installed().addMenuItemHandler;
    if (!hook) return;
    if (const int handle = hook(item, Text(e, "tap_handle"))) item->registerScriptTapHandler(handle);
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
    node->m_controls["root"] = node;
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

Node* ConfigurableNode::lookup(const std::string& name) const {
    auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second;
}

Node* ConfigurableNode::getByName(const std::string& name) {
    Node* control = lookup(name);
    if (!control) throw GameException("ConfigurableNode::getByName() name " + name + " cannot be found!");
    return control;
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
    const std::string::size_type control = suffix == std::string::npos || suffix == 0
                                               ? std::string::npos
                                               : chain.rfind('.', suffix - 1);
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
    if (m_file.empty()) return;  // an absent cell template: no controls
    m_current = pugi::xml_node();
    try {
        const pugi::xml_document& document = m_documents->get(m_file);
        {
            BuildStackEntry building(m_file);
            createControllers(document);
        }
        buildHierarchy(document, false);
    } catch (const GameException& e) {
        logFailure(e.what());
    }
}

void ConfigurableNode::refresh() {
    if (m_file.empty()) return;
    m_current = pugi::xml_node();
    try {
        buildHierarchy(m_documents->get(m_file), true);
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
    m_controls["root"] = this;
    createUI();
    if (m_ownDataSource && !m_ownDataSource->getParent()) addChild(m_ownDataSource);
}

Node* ConfigurableNode::freeControl(const pugi::xml_node& e, const char* attribute) const {
    if (!Has(e, attribute)) return nullptr;
    Node* control = lookup(Text(e, attribute));
    return control && control != this && !control->getParent() ? control : nullptr;
}

std::string ConfigurableNode::variableOr(const std::string& control, const char* suffix, const pugi::xml_node& e,
                                         const char* attribute) const {
    auto it = m_vars.find(control + suffix);
    return it != m_vars.end() ? it->second : Text(e, attribute);
}

void ConfigurableNode::createControllers(const pugi::xml_node& parent) {
    int depth = 0;
    for (pugi::xml_node p = parent; p; p = p.parent()) ++depth;
    if (depth > kMaxElementDepth) throw GameException("elements nest deeper than " + std::to_string(kMaxElementDepth));

    for (pugi::xml_node e = parent.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        m_current = e;
        const std::string name = Text(e, "name");
        if (name == "root") {
            setContentSize(ToCCSize(m_controls, Text(e, "size")));
            continue;
        }
        if (m_controls.count(name)) throw GameException(name + " already exist.\n");
        const std::string tag = e.name();
        bool skip = false;
        Node* control = createControl(e, tag, &skip);
        if (skip) continue;
        // The map holds its own reference, so a name stays valid when a
        // stopped build leaves its control unattached.
        if (control) control->retain();
        m_controls[name] = control;
        // An element of no known kind (or whose control could not be made)
        // makes nothing, and nothing inside it.
        if (!control) continue;
        applyCommonAttributes(control, e, tag);
        createControllers(e);
        m_current = e;
    }
}

Node* ConfigurableNode::createControl(const pugi::xml_node& e, const std::string& tag, bool* skip) {
    const ControlMap& c = m_controls;
    if (tag == "Label") {
        return engine::LabelTTF::createWithFontDefinition(TextByNumber(e, true).c_str(), FontFrom(c, e));
    }
    if (tag == "BitmapLabel") {
        return engine::LabelBMFont::create(Text(e, "visual_text").c_str(), Text(e, "font").c_str());
    }
    if (tag == "LinearLayout") {
        LinearLayout* layout = LinearLayout::create();
        if (!layout) return nullptr;
        engine::FontDefinition def = FontFrom(c, e);
        // Only the outline settings of a label belong to a layout's texts.
        def.m_alignment = engine::kTextAlignmentCenter;
        def.m_vertAlignment = engine::kVerticalTextAlignmentTop;
        def.m_dimensions = Size();
        layout->m_stringUnit.setFontDefinition(def);
        layout->m_limitType = e.attribute("limit_type").as_int(LinearLayout::LIMIT_LINE_WIDTH);
        if (layout->m_limitType == LinearLayout::LIMIT_LINE_WIDTH) {
            if (!Has(e, "line_width")) throw GameException("LinearLayout: line_width must be given with limit_type 1");
            layout->m_lineWidth = Eval(c, Text(e, "line_width"));
        }
        layout->m_alignment = e.attribute("alignment").as_int(LinearLayout::ALIGN_LEFT);
        layout->m_childAlignment = e.attribute("child_alignment").as_int(LinearLayout::CHILD_ALIGN_MIDDLE);
        // An absent "text" adds none.
        const int text = e.attribute("text").as_int(-1);
        if (text >= 0) {
            layout->addString(text, def);
            layout->calculateAllLines();
            layout->updateLayout();
        }
        return layout;
    }
    if (tag == "Sprite") {
        const std::string image = Text(e, "image");
        engine::Sprite* sprite = image.empty()            ? engine::Sprite::create()
                                 : Has(e, "rect") ? engine::Sprite::create(image.c_str(), ToRect(c, Text(e, "rect")))
                                                  : engine::Sprite::create(image.c_str());
        if (!sprite) return nullptr;
        if (Has(e, "color")) sprite->setColor(ToColor3B(c, Text(e, "color")));
        if (Has(e, "rotation")) sprite->setRotation(e.attribute("rotation").as_float());
        return sprite;
    }
    if (tag == "EditBox") {
        if (!Has(e, "size")) throw GameException("EditBox: the size of an edit box must be given");
        if (!Has(e, "image")) throw GameException("EditBox: the image of an edit box must be given");
        const Size size = ToCCSize(c, Text(e, "size"));
        auto background = [&](const char* attribute) -> engine::Scale9Sprite* {
            return Has(e, attribute) ? engine::Scale9Sprite::create(Text(e, attribute).c_str()) : nullptr;
        };
        engine::EditBox* box =
            engine::EditBox::create(size, background("image"), background("selected_image"), background("disable_image"));
        if (!box) return nullptr;
        box->setFont(Has(e, "font") ? Text(e, "font").c_str() : getDefaultFont(),
                     FontSize(e.attribute("font_size").as_float(22)));
        box->setPlaceHolder(TextByNumber(e, false).c_str());
        box->setInputMode(engine::kEditBoxInputModeAny);
        return box;
    }
    if (tag == "MenuItemImage") {
        Node* normal = freeControl(e, "normal_item");
        engine::MenuItemImage* item = nullptr;
        if (Has(e, "image")) {
            engine::Sprite::installMenuImageFactory();
            const std::string image = Text(e, "image"), selected = Text(e, "selected_image"),
                              disabled = Text(e, "disable_image");
            item = engine::MenuItemImage::create(image.c_str(), selected.c_str(), disabled.c_str());
        } else if (normal) {
            item = new engine::MenuItemImage;
            item->initWithNormalSprite(normal, nullptr, nullptr, nullptr, nullptr);
            item->autorelease();
        }
        if (!item) return nullptr;
        if (normal) item->setNormalImage(normal);
        if (Node* selected = freeControl(e, "selected_item")) item->setSelectedImage(selected);
        if (Node* disabled = freeControl(e, "disable_item")) item->setDisabledImage(disabled);
        if (Has(e, "color")) item->setColor(ToColor3B(c, Text(e, "color")));
        RegisterTapHandler(item, e);
        return item;
    }
    if (tag == "MenuItemSprite") {
        Node* normal = freeControl(e, "normal_sprite");
        Node* selected = freeControl(e, "selected_scripte");
        if (!normal || !selected || normal == selected) {
            *skip = true;
            return nullptr;
        }
        Node* disabled = freeControl(e, "disable_sprite");
        if (disabled == normal || disabled == selected) disabled = nullptr;
        engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, selected, disabled);
        if (!item) return nullptr;
        if (Has(e, "color")) item->setColor(ToColor3B(c, Text(e, "color")));
        RegisterTapHandler(item, e);
        return item;
    }
    if (tag == "MenuItemToggle") {
        auto* first = dynamic_cast<engine::MenuItem*>(freeControl(e, "item1"));
        if (!first) return nullptr;
        engine::MenuItemToggle* toggle = engine::MenuItemToggle::create(first);
        auto* second = dynamic_cast<engine::MenuItem*>(freeControl(e, "item2"));
        if (second && second != first) toggle->addSubItem(second);
        RegisterTapHandler(toggle, e);
        return toggle;
    }
    if (tag == "Menu" || tag == "ScrollMenu") {
        engine::Menu* menu = tag == "Menu" ? engine::Menu::create() : ScrollMenu::create();
        menu->setAnchorPoint(Point(0, 0));
        menu->setPosition(Point(0, 0));
        return menu;
    }
    if (tag == "NineSliceSprite") {
        const std::string image = Text(e, "image");
        engine::Scale9Sprite* sprite =
            Has(e, "cap_insets") ? engine::Scale9Sprite::create(ToRect(c, Text(e, "cap_insets")), image.c_str())
                                 : engine::Scale9Sprite::create(image.c_str());
        if (!sprite) return nullptr;
        if (Has(e, "color")) sprite->setColor(ToColor3B(c, Text(e, "color")));
        return sprite;
    }
    if (tag == "TableView" || tag == "GridView") {
        // Cell templates are built without a data source; a list there has
        // nothing to serve it.
        if (!m_dataSource) throw GameException(tag + " without a data source (a list inside a cell template?)");
        const bool grid = tag == "GridView";
        const int defaultShape = grid ? 0 : 3;
        auto* adapter = new ConfigurableDataSource(
            this, Text(e, "name"), Text(e, "template"), Text(e, "selected_template"),
            ToCCSize(c, Text(e, "cell_size")), e.attribute("count").as_int(0),
            e.attribute("columns").as_int(defaultShape), e.attribute("rows").as_int(defaultShape));
        adapter->setVisible(false);
        addChild(adapter);
        adapter->release();
        const Size size = ToCCSize(c, Text(e, "size"));
        engine::TableView* view = grid ? GridView::create(adapter, size) : engine::TableView::create(adapter, size);
        if (!view) return nullptr;
        view->setDelegate(adapter);
        view->setVerticalFillOrder(engine::kTableViewFillTopDown);
        if (!grid && Has(e, "touch_handle")) {
            const auto& hook = LayoutScriptHooks::installed().addTouchHandler;
            if (hook) {
                if (const int handle = hook(view, Text(e, "touch_handle")))
                    view->registerScriptTouchHandler(handle, false, INT_MIN, false);
            }
        }
        return view;
    }
    if (tag == "Import") {
        const std::string file = Text(e, "template");
        const std::vector<std::string>& building = BuildStack();
        if (building.size() >= static_cast<size_t>(kMaxImportDepth))
            throw GameException("imports nest deeper than " + std::to_string(kMaxImportDepth));
        if (std::find(building.begin(), building.end(), file) != building.end())
            throw GameException("import loop: " + file + " is already being built");
        const Size size = Has(e, "size") ? ToCCSize(c, Text(e, "size")) : Size();
        return ConfigurableNode::create(size, file, m_dataSource, *m_documents);
    }
    if (tag == "Node") return Node::create();
    if (tag == "ClippingNode") {
        engine::ClippingNode* clip = engine::ClippingNode::create(freeControl(e, "stencil"));
        clip->setInverted(e.attribute("inverted").as_bool(false));
        clip->setAlphaThreshold(0.5f);
        return clip;
    }
    if (tag == "ColorLayer") return engine::LayerColor::create(ToColor4B(c, Text(e, "color")));
    if (tag == "ScrollView") {
        engine::ScrollView* scroll = engine::ScrollView::create(ToCCSize(c, Text(e, "size")));
        if (!scroll) return nullptr;
        const int direction = e.attribute("direction").as_int(1);
        scroll->setDirection(direction >= 0 && direction <= 2 ? static_cast<engine::ScrollViewDirection>(direction)
                                                              : engine::kScrollViewDirectionVertical);
        if (Has(e, "content_size")) scroll->setContentSize(ToCCSize(c, Text(e, "content_size")));
        return scroll;
    }
    return nullptr;
}

void ConfigurableNode::applySize(Node* control, const std::string& tag, const Size& size) {
    if (tag == "Sprite" || tag == "MenuItemImage") {
        const Size& content = control->getContentSize();
        if (content.width != 0) control->setScaleX(size.width / content.width);
        if (content.height != 0) control->setScaleY(size.height / content.height);
    } else if (tag == "NineSliceSprite") {
        static_cast<engine::Scale9Sprite*>(control)->setPreferredSize(size);
    } else if (tag == "Label") {
        static_cast<engine::LabelTTF*>(control)->setDimensions(size);
    } else if (auto* scroll = dynamic_cast<engine::ScrollView*>(control)) {
        scroll->setViewSize(size);
    } else if (tag != "EditBox") {
        control->setContentSize(size);
    }
}

void ConfigurableNode::applyCommonAttributes(Node* control, const pugi::xml_node& e, const std::string& tag) {
    const ControlMap& c = m_controls;
    const bool menuItem = tag == "MenuItemImage" || tag == "MenuItemSprite" || tag == "MenuItemToggle";
    auto* layer = dynamic_cast<engine::Layer*>(control);
    if (Has(e, "size")) {
        // Scroll, table and grid views and edit boxes took it at creation.
        const Size size = ToCCSize(c, Text(e, "size"));
        if (!dynamic_cast<engine::ScrollView*>(control) && tag != "EditBox") applySize(control, tag, size);
    }
    if (Has(e, "enable") && menuItem) static_cast<engine::MenuItem*>(control)->setEnabled(e.attribute("enable").as_bool());
    if (Has(e, "anchor")) control->setAnchorPoint(GetAnchorPoint(ToAnchor(Text(e, "anchor"))));
    if (Has(e, "pos")) control->setPosition(ToCCPoint(c, Text(e, "pos")));
    if (Has(e, "z_order")) control->setZOrder(ToInt(Eval(c, Text(e, "z_order"))));
    if (Has(e, "tag")) control->setTag(e.attribute("tag").as_int());
    if (Has(e, "scale")) control->setScale(Eval(c, Text(e, "scale")));
    if (Has(e, "scaleX")) control->setScaleX(Eval(c, Text(e, "scaleX")));
    if (Has(e, "scaleY")) control->setScaleY(Eval(c, Text(e, "scaleY")));
    if (Has(e, "visible")) control->setVisible(e.attribute("visible").as_bool());
    if (Has(e, "rotation")) control->setRotation(Eval(c, Text(e, "rotation")));
    if (Has(e, "ignore_anchor")) control->ignoreAnchorPointForPosition(e.attribute("ignore_anchor").as_bool());
    if (Has(e, "opacity")) {
        const bool colored = tag == "Label" || tag == "Sprite" || menuItem || tag == "NineSliceSprite" ||
                             tag == "CCProgressBar";
        if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(control); rgba && colored)
            rgba->setOpacity(static_cast<unsigned char>(e.attribute("opacity").as_uint() & 0xFF));
    }
    if (Has(e, "touch_enabled") && layer) layer->setTouchEnabled(e.attribute("touch_enabled").as_bool());
    if (Has(e, "priority") && layer) {
        layer->setTouchPriority(e.attribute("priority").as_int());
        layer->setTouchEnabled(true);
    }
    if (Has(e, "orphan")) {
        control->retain();
        m_orphans.push_back(control);
    }
    if (Has(e, "script_handle")) {
        const auto& hook = LayoutScriptHooks::installed().addNodeHandler;
        if (hook) {
            if (const int handle = hook(control, Text(e, "script_handle"))) control->registerScriptHandler(handle);
        }
    }
}

void ConfigurableNode::buildHierarchy(const pugi::xml_node& element, bool refresh) {
    int depth = 0;
    for (pugi::xml_node p = element; p; p = p.parent()) ++depth;
    if (depth > kMaxElementDepth) throw GameException("elements nest deeper than " + std::to_string(kMaxElementDepth));

    const std::string parentName = Has(element, "name") ? Text(element, "name") : "root";
    Node* parent = lookup(parentName);
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        m_current = child;
        const std::string name = Text(child, "name");
        Node* c = lookup(name);
        // An element that made no control is passed over with its children.
        if (!c) continue;
        const std::string tag = child.name();

        if (Has(child, "size")) applySize(c, tag, ToCCSize(m_controls, variableOr(name, ".size", child, "size")));
        if (c == this) continue;
        if (refresh) {
            if (auto* nested = dynamic_cast<ConfigurableNode*>(c)) nested->refresh();
        }

        if (Has(child, "relation")) {
            const std::string targetName = variableOr(name, ".relation", child, "relation");
            Node* target = lookup(targetName);
            if (!target) throw GameException("relation " + Text(child, "relation") + " of " + name + " does not exist");
            const bool isParent = Has(child, "is_parent") ? child.attribute("is_parent").as_bool() : target == parent;
            auto var = m_vars.find(name + ".offset");
            const Point offset = var != m_vars.end()      ? ToCCPoint(m_controls, var->second)
                                 : Has(child, "offset") ? ToCCPoint(m_controls, Text(child, "offset"))
                                                        : Point();
            Layout(c, ToAnchor(Text(child, "anchor")), target, ToAnchor(Text(child, "re_anchor")), offset, isParent);
            m_offsets[name] = offset;
        }

        if (!refresh && !Has(child, "orphan") && parent && CanAttach(c, parent)) {
            parent->addChild(c, c->getZOrder(), c->getTag64());
        }
        buildHierarchy(child, refresh);
        m_current = child;
    }
}
