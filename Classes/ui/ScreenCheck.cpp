/*
 * Measures what a running scene graph shows and returns each fault found as a line of text, so an
 * empty list means nothing was found. checkScreen walks the visible tree and hands each layout to
 * checkLayout, which pairs the live nodes with the elements of their layout XML, because
 * exemptions such as "may_be_empty" or "outside_frame" stand only there. checkInside, checkApart
 * and checkLabelsFilled need no XML and work on nodes the caller picks. The geometric checks
 * compare world boxes from screenBox, with half a unit of tolerance. Nothing here changes a node.
 */
#include "ScreenCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <typeinfo>

#include <pugixml.hpp>

#include "ConfigurableNode.h"
#include "GameException.h"
#include "LayoutDocuments.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "sprite/ClippingNode.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/EditBox.h"
#include "views/ScrollView.h"

using engine::Node;
using engine::Rect;

namespace {

// Rounding of positions computed in floats: a control flush with its frame
// may stand this far past it.
constexpr float kSlack = 0.5f;

// Gives "(x,y WxH)" in whole units. The cast truncates toward zero, so half a unit is added away
// from zero first: 3.6 becomes 4.1 and prints 4, -3.6 becomes -4.1 and prints -4.
std::string describe(const Rect& r) {
  auto n = [](float v) { return std::to_string(static_cast<int>(v < 0 ? v - 0.5f : v + 0.5f)); };
  return "(" + n(r.getMinX()) + "," + n(r.getMinY()) + " " + n(r.size.width) + "x" + n(r.size.height) + ")";
}

// A missing attribute reads as false, so a layout names only its exceptions.
bool flag(const pugi::xml_node& e, const char* name) { return e.attribute(name).as_bool(false); }

// The text of a label of any kind; null for another node.
const char* labelText(const Node* node) {
  if (auto* ttf = dynamic_cast<const engine::LabelTTF*>(node)) return ttf->getString();
  if (auto* bm = dynamic_cast<const engine::LabelBMFont*>(node)) return bm->getString();
  if (auto* atlas = dynamic_cast<const engine::LabelAtlas*>(node)) return atlas->getString();
  return nullptr;
}

// Controls that draw something of their own size: containers (plain nodes,
// menus, layers, nested layouts, clipping nodes) take the size of the
// window or none and are not placed as a player sees them.
bool drawsItsBox(const Node* node) {
  // Tested before the container types, so a scroll view or edit box counts even where its class
  // also derives from one of them.
  if (dynamic_cast<const engine::ScrollView*>(node) || dynamic_cast<const engine::EditBox*>(node)) return true;
  if (dynamic_cast<const engine::Menu*>(node) || dynamic_cast<const engine::Layer*>(node) ||
      dynamic_cast<const ConfigurableNode*>(node) || dynamic_cast<const engine::ClippingNode*>(node))
    return false;
  // typeid compares the exact class: a plain Node is a container, while a sprite or label, being a
  // subclass, counts as drawing.
  return typeid(*node) != typeid(Node);
}

// Shown to the player: visible up to the root of its scene graph.
bool onScreen(const Node* node) { return node && node->isEffectivelyVisible(); }

// Pairs a live node with the XML element that describes it. The node is borrowed and the element
// is a handle into the parsed document, so neither may outlive its source.
struct Control {
  std::string name;
  const Node* node;
  pugi::xml_node element;
};

// The layout's named controls in document order, with their elements.
void collect(const pugi::xml_node& parent, const ControlMap& names, std::vector<Control>& out) {
  for (pugi::xml_node e = parent.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    const char* name = e.attribute("name").value();
    auto it = names.find(name);
    // An unnamed element reads as "" and is skipped, as are "root" and names without a node; their
    // children are still visited below.
    if (*name && it != names.end() && std::string(name) != "root") out.push_back({name, it->second, e});
    collect(e, names, out);
  }
}

}  // namespace

Rect screenBox(const Node* node) {
  // A scroll view is measured by its window, not its content, which may be far larger than the
  // part shown.
  if (auto* view = dynamic_cast<const engine::ScrollView*>(node)) {
    const engine::Size s = view->getViewSize();
    return node->nodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
  }
  return node->boundingBoxInWorld();
}

// With an outer right edge at 100, an inner edge at 100.4 passes and one at 100.6 fails.
bool boxWithin(const Rect& inner, const Rect& outer) {
  return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
         inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

bool boxesOverlap(const Rect& a, const Rect& b) {
  // Width of the shared strip, negative when the boxes stand apart. Boxes that merely touch give
  // 0, and both measures must exceed the slack to count as an overlap.
  const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
  const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
  return w > kSlack && h > kSlack;
}

// "-5" and "x -5" count as negative; "3-1", "a-1" and a lone "-" do not. The bound i + 1 < size
// keeps the look-ahead inside the text and also covers an empty string. The casts matter because
// isdigit and isalnum are undefined for negative char values, which UTF-8 bytes can give.
bool showsNegativeCount(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '-' || !std::isdigit(static_cast<unsigned char>(text[i + 1]))) continue;
    // A minus after a digit or a letter is a range or a name ("3-1"), not a sign.
    if (i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))) continue;
    return true;
  }
  return false;
}

// A hidden layout yields no faults. The window is taken as a box from (0, 0), in the same world
// coordinates as screenBox.
std::vector<std::string> checkLayout(ConfigurableNode* layout, const engine::Size& window) {
  std::vector<std::string> faults;
  if (!onScreen(layout)) return faults;
  const std::string& file = layout->getLayoutFile();
  const pugi::xml_document* doc = nullptr;
  try {
    doc = &getXmlDoc(file);
  } catch (const GameException& e) {
    // A layout document that can't be loaded becomes a fault itself, so the walk in checkScreen
    // goes on to the other layouts.
    faults.push_back(file + ": " + e.what());
    return faults;
  }
  // Must be complete before frame and buttons are set: both hold pointers into this vector, which
  // further growth would invalidate.
  std::vector<Control> controls;
  collect(*doc, layout->getContext(), controls);

  // If several elements carry the flag, the last in document order wins.
  const Control* frame = nullptr;
  for (const Control& c : controls)
    if (flag(c.element, "frame")) frame = &c;
  // Not a dialog or a panel: its screen places it, partly off the window
  // where it slides in.
  if (!frame) return faults;
  const Rect screen(0, 0, window.width, window.height);
  std::vector<const Control*> buttons;
  for (const Control& c : controls) {
    if (!onScreen(c.node)) continue;
    const std::string where = file + ": " + c.name;
    if (const char* text = labelText(c.node)) {
      if (!*text && !flag(c.element, "may_be_empty")) faults.push_back(where + " is empty");
    }
    if (!drawsItsBox(c.node)) continue;
    const Rect box = screenBox(c.node);
    // A box without area can't be misplaced. The empty-text check comes earlier, so a label that
    // has shrunk to nothing is still reported.
    if (box.size.width <= 0 || box.size.height <= 0) continue;
    if (!boxWithin(box, screen)) faults.push_back(where + " " + describe(box) + " lies off the screen");
    if (&c != frame && !flag(c.element, "outside_frame")) {
      const Rect inside = screenBox(frame->node);
      if (!boxWithin(box, inside))
        faults.push_back(where + " " + describe(box) + " lies outside the frame " + frame->name + " " +
                         describe(inside));
    }
    // An item flagged "holds_buttons" is left out, as it would overlap the buttons lying on it.
    if (dynamic_cast<const engine::MenuItem*>(c.node) && !flag(c.element, "holds_buttons")) buttons.push_back(&c);
  }
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j)
      if (boxesOverlap(screenBox(buttons[i]->node), screenBox(buttons[j]->node)))
        faults.push_back(file + ": buttons " + buttons[i]->name + " and " + buttons[j]->name + " overlap");
  return faults;
}

// Depth-first walk with an explicit stack. A hidden node drops its whole subtree, and a null root
// gives no faults.
std::vector<std::string> checkScreen(Node* root, const engine::Size& window) {
  std::vector<std::string> faults;
  if (!root) return faults;
  std::vector<Node*> stack{root};
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    if (!node->isVisible()) continue;
    if (auto* layout = dynamic_cast<ConfigurableNode*>(node)) {
      for (std::string& f : checkLayout(layout, window)) faults.push_back(std::move(f));
    } else if (const char* text = labelText(node)) {
      // The walk tests only nodes from root downward; onScreen also covers a hidden ancestor above
      // root.
      if (onScreen(node) && showsNegativeCount(text))
        faults.push_back("a label at " + describe(screenBox(node)) + " shows a negative count: " + text);
    }
    // Children of a layout are pushed too, so a nested layout is checked against its own document
    // and labels inside layouts get the count test.
    for (Node* child : node->getChildren()) stack.push_back(child);
  }
  return faults;
}

// names runs parallel to parts and must be as long, since at() throws when a fault needs a missing
// name. Null or hidden parts are skipped, but frame must not be null.
std::vector<std::string> checkInside(const Node* frame, const std::vector<const Node*>& parts,
                                     const std::vector<std::string>& names) {
  std::vector<std::string> faults;
  const Rect outer = screenBox(frame);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!onScreen(parts[i])) continue;
    const Rect box = screenBox(parts[i]);
    if (!boxWithin(box, outer))
      faults.push_back(names.at(i) + " " + describe(box) + " lies outside " + describe(outer));
  }
  return faults;
}

// Starting j at i + 1 reports each pair once and never compares an entry with itself. Null or
// hidden nodes are passed over.
std::vector<std::string> checkApart(const std::vector<const Node*>& nodes, const std::vector<std::string>& names) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < nodes.size(); ++i)
    for (size_t j = i + 1; j < nodes.size(); ++j)
      if (onScreen(nodes[i]) && onScreen(nodes[j]) && boxesOverlap(screenBox(nodes[i]), screenBox(nodes[j])))
        faults.push_back(names.at(i) + " " + describe(screenBox(nodes[i])) + " and " + names.at(j) + " " +
                         describe(screenBox(nodes[j])) + " overlap");
  return faults;
}

// Stricter than checkLayout: without the XML there is no "may_be_empty", so every empty label on
// screen below root is a fault.
std::vector<std::string> checkLabelsFilled(const Node* root) {
  std::vector<std::string> faults;
  if (!root) return faults;
  std::vector<const Node*> stack{root};
  while (!stack.empty()) {
    const Node* node = stack.back();
    stack.pop_back();
    if (!node->isVisible()) continue;
    if (const char* text = labelText(node); text && !*text && onScreen(node))
      faults.push_back("an empty label at " + describe(screenBox(node)));
    for (const Node* child : node->getChildren()) stack.push_back(child);
  }
  return faults;
}
