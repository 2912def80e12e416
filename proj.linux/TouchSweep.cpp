#include "TouchSweep.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "ConfigurableNode.h"
#include "FlowDriver.h"
#include "director/Director.h"
#include "menu/ControlButton.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"
#include "views/TableView.h"

namespace {

// Points a box may pass the window's edge or another box before it counts:
// the layouts place on whole points, the scaled pictures round.
constexpr float kSlack = 2.0f;

// The item's own action, read through the item's protected members (a
// pointer to a member of the base may be taken in a derived class).
struct ItemAction : engine::MenuItem {
  static bool has(const engine::MenuItem* item) {
    static constexpr auto callback = &ItemAction::m_callback;
    static constexpr auto target = &ItemAction::m_target;
    return static_cast<bool>(item->*callback) || item->*target != nullptr || item->getScriptTapHandler() != 0 ||
           item->hasHoldCallbacks() || item->hasTouchTips();
  }
  // The tips a touch landing on the item runs (the face button opens its
  // picker so), taken off for a probe and put back after it: the probe's
  // finger must not act.
  struct Tips {
    TipCallback enabled, disabled, release;
  };
  static Tips disarm(engine::MenuItem* item) {
    static constexpr auto enabled = &ItemAction::m_enabledTip;
    static constexpr auto disabled = &ItemAction::m_disabledTip;
    static constexpr auto release = &ItemAction::m_releaseTip;
    Tips tips{item->*enabled, item->*disabled, item->*release};
    item->setTipCallbacks(nullptr, nullptr, nullptr);
    return tips;
  }
  static void rearm(engine::MenuItem* item, const Tips& tips) {
    item->setTipCallbacks(tips.enabled, tips.disabled, tips.release);
  }
};

// A probe of the control with the tips of every item under the finger off.
std::string probeQuietly(FlowDriver& flow, engine::Node* node, const engine::Point& at,
                         const std::vector<engine::MenuItem*>& items) {
  std::vector<std::pair<engine::MenuItem*, ItemAction::Tips>> saved;
  for (engine::MenuItem* item : items)
    if (item->hasTouchTips() && item->isEnabled() && item->containsWorldPoint(at))
      saved.emplace_back(item, ItemAction::disarm(item));
  std::string fault = flow.probe(node, at);
  for (auto& entry : saved) ItemAction::rearm(entry.first, entry.second);
  return fault;
}

void itemsBelow(engine::Node* node, std::vector<engine::MenuItem*>& out) {
  if (auto* item = dynamic_cast<engine::MenuItem*>(node)) out.push_back(item);
  for (engine::Node* child : node->getChildren()) itemsBelow(child, out);
}

bool shownInScene(const engine::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

engine::Rect worldRect(const engine::Node* node, const engine::Size& size) {
  const engine::Point a = node->convertToWorldSpace(engine::Point(0, 0));
  const engine::Point b = node->convertToWorldSpace(engine::Point(size.width, size.height));
  return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// A scroll view's window onto its container, in world points.
engine::Rect viewRect(const engine::ScrollView* view) { return worldRect(view, view->getViewSize()); }

bool inside(const engine::Point& p, const engine::Rect& r, float slack = 0) {
  return p.x >= r.getMinX() - slack && p.x <= r.getMaxX() + slack && p.y >= r.getMinY() - slack &&
         p.y <= r.getMaxY() + slack;
}

bool boxInside(const engine::Rect& box, const engine::Rect& r) {
  return box.getMinX() >= r.getMinX() - kSlack && box.getMaxX() <= r.getMaxX() + kSlack &&
         box.getMinY() >= r.getMinY() - kSlack && box.getMaxY() <= r.getMaxY() + kSlack;
}

// A control's picture may reach past the window's edge by this share of its
// own size (a bar's buttons drawn to the edge); beyond it part of the
// control is out of sight and out of a finger's reach.
constexpr float kOffWindowShare = 0.2f;

bool onWindow(const engine::Rect& box, const engine::Rect& window) {
  const float dx = std::max(kSlack, box.size.width * kOffWindowShare);
  const float dy = std::max(kSlack, box.size.height * kOffWindowShare);
  return box.getMinX() >= window.getMinX() - dx && box.getMaxX() <= window.getMaxX() + dx &&
         box.getMinY() >= window.getMinY() - dy && box.getMaxY() <= window.getMaxY() + dy;
}

// Two boxes share more than the slack along both axes.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
  const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
  const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
  return w > kSlack && h > kSlack;
}

engine::Point middle(const engine::Rect& r) { return engine::Point(r.getMidX(), r.getMidY()); }

std::string point(const engine::Point& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

std::string box(const engine::Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g x %g)", static_cast<double>(r.getMinX()),
                static_cast<double>(r.getMinY()), static_cast<double>(r.size.width),
                static_cast<double>(r.size.height));
  return text;
}

bool holds(const engine::Node* a, const engine::Node* b) {
  for (const engine::Node* n = b; n; n = n->getParent())
    if (n == a) return true;
  return false;
}

// What the sweep knows of the scene: paint order, layout names.
class SceneFacts {
public:
  explicit SceneFacts(engine::Node* scene) {
    if (scene) walk(scene);
  }
  int order(const engine::Node* node) const {
    auto it = m_order.find(node);
    return it == m_order.end() ? -1 : it->second;
  }
  std::string layoutName(const engine::Node* node) const {
    auto it = m_names.find(node);
    return it == m_names.end() ? std::string() : it->second;
  }

private:
  void walk(engine::Node* node) {
    if (auto* layout = dynamic_cast<ConfigurableNode*>(node))
      for (const auto& control : layout->getContext())
        if (control.second != node) m_names.emplace(control.second, control.first);
    std::vector<engine::Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
      if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
      return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) walk(children[i]);
    m_order.emplace(node, static_cast<int>(m_order.size()));
    for (; i < children.size(); ++i) walk(children[i]);
  }
  std::map<const engine::Node*, int> m_order;
  std::map<const engine::Node*, std::string> m_names;
};

template <class T>
T* ancestor(const engine::Node* node) {
  for (engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
    if (auto* found = dynamic_cast<T*>(n)) return found;
  return nullptr;
}

std::string tagPath(const engine::Node* node) {
  std::vector<int> tags;
  for (const engine::Node* n = node; n && n->getParent(); n = n->getParent()) tags.push_back(n->getTag());
  std::string path;
  for (auto it = tags.rbegin(); it != tags.rend(); ++it) path += (path.empty() ? "#" : "/") + std::to_string(*it);
  return path;
}

std::string nameOf(const engine::Node* node, const SceneFacts& facts) {
  const std::string own = facts.layoutName(node);
  auto* cell = dynamic_cast<const engine::TableViewCell*>(node);
  if (!cell) cell = ancestor<engine::TableViewCell>(node);
  if (cell) {
    auto* table = ancestor<engine::TableView>(cell);
    std::string tableName = table ? facts.layoutName(table) : std::string();
    if (tableName.empty()) tableName = "table";
    const std::string row = tableName + "[" + std::to_string(cell->getIdx()) + "]";
    if (cell == node) return row;
    return row + "/" + (own.empty() ? FlowDriver::className(node) : own);
  }
  if (!own.empty()) return own;
  return FlowDriver::className(node) + tagPath(node);
}

// The control's kind, or none: an item with an action in an enabled menu,
// an enabled control button, a cell of a table that has a delegate.
bool isControl(const engine::Node* node) {
  if (auto* item = dynamic_cast<const engine::MenuItem*>(node)) {
    auto* menu = dynamic_cast<const engine::Menu*>(item->getParent());
    return item->isEnabled() && ItemAction::has(item) && (!menu || menu->isEnabled());
  }
  if (auto* button = dynamic_cast<const engine::Control*>(node)) return button->isEnabled();
  if (auto* cell = dynamic_cast<const engine::TableViewCell*>(node)) {
    auto* table = ancestor<engine::TableView>(cell);
    return table && table->getDelegate() && cell->getIdx() >= 0;
  }
  return false;
}

// Out of its scroll views' windows: reached by scrolling, not checked here.
bool scrolledAway(const engine::Node* node) {
  const engine::Point mid = middle(node->boundingBoxInWorld());
  for (const engine::Node* n = node->getParent(); n; n = n->getParent())
    if (auto* view = dynamic_cast<const engine::ScrollView*>(n))
      if (!inside(mid, viewRect(view))) return true;
  return false;
}

void collect(engine::Node* node, const SceneFacts& facts, std::vector<SweepControl>& out) {
  if (!node->isVisible()) return;
  if (isControl(node) && !scrolledAway(node)) out.push_back({node, nameOf(node, facts)});
  // An item's pictures and labels are the item; a toggle's sub-items act
  // through the toggle.
  if (dynamic_cast<engine::MenuItem*>(node)) return;
  for (engine::Node* child : node->getChildren()) collect(child, facts, out);
}

bool decorated(const std::string& name, const std::map<std::string, std::string>& decorations) {
  for (const auto& entry : decorations) {
    const std::string& key = entry.first;
    if (!key.empty() && key.back() == '*' ? name.compare(0, key.size() - 1, key, 0, key.size() - 1) == 0 : name == key)
      return true;
  }
  return false;
}

// The frame a control must keep its middle in: the nearest layout with a
// size, or the window of the scroll view that holds it.
bool frameOf(const engine::Node* node, engine::Rect* frame, std::string* what) {
  for (const engine::Node* n = node->getParent(); n; n = n->getParent()) {
    if (auto* view = dynamic_cast<const engine::ScrollView*>(n)) {
      *frame = viewRect(view);
      *what = "its scroll view";
      return true;
    }
    if (dynamic_cast<const ConfigurableNode*>(n) && n->getContentSize().width > 0 && n->getContentSize().height > 0) {
      *frame = worldRect(n, n->getContentSize());
      *what = "its layout's frame";
      return true;
    }
  }
  return false;
}

// The texts, controls and pictures of a list row, for the overlap check.
struct Part {
  engine::Node* node;
  engine::Rect box;
  bool label;
  bool control;  // a control, or a picture drawn over a text of its row
  bool picture;  // a plain picture (not a control)
};

bool isLabel(const engine::Node* node) {
  const char* text = nullptr;
  if (auto* l = dynamic_cast<const engine::LabelTTF*>(node)) text = l->getString();
  if (auto* l = dynamic_cast<const engine::LabelBMFont*>(node)) text = l->getString();
  if (auto* l = dynamic_cast<const engine::LabelAtlas*>(node)) text = l->getString();
  return text && *text;
  return false;
}

void rowParts(engine::Node* node, std::vector<Part>& out) {
  if (!node->isVisible()) return;
  const engine::Rect r = node->boundingBoxInWorld();
  const bool control = dynamic_cast<engine::MenuItem*>(node) || dynamic_cast<engine::Control*>(node);
  const bool label = isLabel(node);
  // A picture drawn over a text hides it as a control does; a nine-part
  // frame is a row's border, drawn around its texts on purpose.
  const bool picture = !label && dynamic_cast<engine::Sprite*>(node) && !dynamic_cast<engine::Scale9Sprite*>(node);
  if ((label || control || picture) && r.size.width > 0 && r.size.height > 0)
    out.push_back({node, r, label, control || picture, picture && !control});
  if (control || label) return;
  for (engine::Node* child : node->getChildren()) rowParts(child, out);
}

// The rows of a list: a table's cells in its window, a plain scroll view's
// container children in its window.
std::vector<engine::Node*> listRows(engine::ScrollView* view) {
  std::vector<engine::Node*> rows;
  const engine::Rect window = viewRect(view);
  engine::Node* container = view->getContainer();
  if (!container) return rows;
  for (engine::Node* child : container->getChildren()) {
    if (!child->isVisible()) continue;
    if (dynamic_cast<engine::TableView*>(view) && !dynamic_cast<engine::TableViewCell*>(child)) continue;
    const engine::Rect r = child->boundingBoxInWorld();
    if (r.size.width <= 0 && r.size.height <= 0) {
      // A row node without a size of its own: its parts give it one.
      std::vector<Part> parts;
      rowParts(child, parts);
      if (parts.empty()) continue;
    }
    if (inside(middle(r), window) || dynamic_cast<engine::TableViewCell*>(child)) rows.push_back(child);
  }
  return rows;
}

void findViews(engine::Node* node, std::vector<engine::ScrollView*>& out) {
  if (!node->isVisible()) return;
  if (auto* view = dynamic_cast<engine::ScrollView*>(node)) out.push_back(view);
  for (engine::Node* child : node->getChildren()) findViews(child, out);
}

std::string partName(const Part& part, const SceneFacts& facts) {
  const std::string own = facts.layoutName(part.node);
  if (!own.empty()) return own;
  std::string text;
  if (auto* l = dynamic_cast<const engine::LabelTTF*>(part.node)) text = l->getString() ? l->getString() : "";
  if (auto* l = dynamic_cast<const engine::LabelBMFont*>(part.node)) text = l->getString() ? l->getString() : "";
  if (auto* l = dynamic_cast<const engine::LabelAtlas*>(part.node)) text = l->getString() ? l->getString() : "";
  if (!text.empty()) return "\"" + text + "\"";
  return FlowDriver::className(part.node);
}

void checkRows(engine::ScrollView* view, const SceneFacts& facts, SweepResult& result) {
  std::vector<engine::Node*> rows = listRows(view);
  std::string listName = facts.layoutName(view);
  if (listName.empty()) listName = FlowDriver::className(view) + tagPath(view);
  const engine::Rect window = viewRect(view);
  std::vector<std::vector<Part>> parts(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rowParts(rows[i], parts[i]);
    // Only what shows in the list's window.
    parts[i].erase(std::remove_if(parts[i].begin(), parts[i].end(),
                                  [&window](const Part& p) { return !inside(middle(p.box), window); }),
                   parts[i].end());
  }
  result.rows += static_cast<int>(rows.size());
  const auto rowName = [&](std::size_t i) {
    auto* cell = dynamic_cast<engine::TableViewCell*>(rows[i]);
    return listName + "[" + std::to_string(cell ? cell->getIdx() : static_cast<int>(i)) + "]";
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    bool reported = false;
    for (std::size_t j = i + 1; j < rows.size() && !reported; ++j)
      for (const Part& a : parts[i]) {
        if (reported) break;
        // Across rows: texts and controls; a row's pictures may reach
        // under its neighbour (a reel's symbols, a frame's corners).
        if (!a.label && (!a.control || a.picture)) continue;
        for (const Part& b : parts[j])
          if ((b.label || (b.control && !b.picture)) && overlap(a.box, b.box)) {
            result.faults.push_back(
                {'d', rowName(i) + "/" + partName(a, facts),
                 "overlaps " + partName(b, facts) + " of " + rowName(j) + " at " + box(a.box) + " and " + box(b.box)});
            reported = true;
            break;
          }
      }
    // A text under a control or picture of its own row, drawn after it.
    for (const Part& label : parts[i]) {
      if (!label.label) continue;
      for (const Part& cover : parts[i]) {
        if (!cover.control || cover.label || holds(cover.node, label.node) || holds(label.node, cover.node)) continue;
        if (!overlap(label.box, cover.box) || facts.order(cover.node) < facts.order(label.node)) continue;
        result.faults.push_back({'d', rowName(i) + "/" + partName(label, facts),
                                 "lies under " + partName(cover, facts) + " of its own row at " + box(label.box)});
        break;
      }
    }
  }
}

}  // namespace

std::string SweepFault::line() const { return std::string(1, check) + " " + control + ": " + what; }

std::vector<SweepControl> sweepControls(const std::vector<engine::Node*>& roots) {
  std::vector<SweepControl> out;
  engine::Node* scene = engine::Director::sharedDirector()->getRunningScene();
  const SceneFacts facts(scene);
  for (engine::Node* root : roots)
    if (root && shownInScene(root)) collect(root, facts, out);
  std::stable_sort(out.begin(), out.end(), [&facts](const SweepControl& a, const SweepControl& b) {
    return facts.order(a.node) < facts.order(b.node);
  });
  return out;
}

SweepResult sweepPanel(FlowDriver& flow, const std::vector<engine::Node*>& roots,
                       const std::map<std::string, std::string>& decorations) {
  SweepResult result;
  engine::Node* scene = engine::Director::sharedDirector()->getRunningScene();
  const SceneFacts facts(scene);
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Rect window(0, 0, win.width, win.height);
  std::vector<engine::MenuItem*> items;
  if (scene) itemsBelow(scene, items);
  for (const SweepControl& control : sweepControls(roots)) {
    if (decorated(control.name, decorations)) {
      ++result.decorations;
      continue;
    }
    ++result.controls;
    result.checked.push_back(control.name);
    const engine::Rect r = control.node->boundingBoxInWorld();
    const engine::Point mid = middle(r);
    // A transparent tap area (the settings button's) shows nothing to keep
    // on the window; a finger still has to reach it.
    if (!onWindow(r, window) && !FlowDriver::drawsNothing(control.node)) {
      result.faults.push_back({'a', control.name, "lies off the window at " + box(r)});
      continue;
    }
    engine::Rect frame;
    std::string frameName;
    if (frameOf(control.node, &frame, &frameName) && !inside(mid, frame, kSlack)) {
      result.faults.push_back(
          {'a', control.name, "has its middle " + point(mid) + " outside " + frameName + " " + box(frame)});
      continue;
    }
    const std::string fault = probeQuietly(flow, control.node, mid, items);
    if (!fault.empty()) {
      // The probe names the node first; the fault says what it met.
      const std::size_t is = fault.find(" is ");
      result.faults.push_back({'b', control.name, is == std::string::npos ? fault : fault.substr(is + 1)});
    }
  }
  std::vector<engine::ScrollView*> views;
  for (engine::Node* root : roots)
    if (root && shownInScene(root)) findViews(root, views);
  for (engine::ScrollView* view : views) {
    if (!boxInside(viewRect(view), window))
      result.faults.push_back(
          {'a', nameOf(view, facts), "has its scroll window off the window at " + box(viewRect(view))});
    checkRows(view, facts, result);
  }
  return result;
}

std::set<std::string> servedControls(FlowDriver& flow, const std::vector<engine::Node*>& roots) {
  std::set<std::string> served;
  std::vector<engine::MenuItem*> items;
  if (engine::Node* scene = engine::Director::sharedDirector()->getRunningScene()) itemsBelow(scene, items);
  for (const SweepControl& control : sweepControls(roots)) {
    const engine::Rect r = control.node->boundingBoxInWorld();
    if (probeQuietly(flow, control.node, middle(r), items).empty()) served.insert(control.name);
  }
  return served;
}
