// Test support of the shops' tests: the faults a player sees in a grid of
// offer cells, read back from the scene graph. Each cell's texts, pictures
// and buttons stay inside the cell's own frame ("cellBg"), so no cell
// reaches onto another; within a cell no text lies on another text or on a
// button of its own cell (an icon, the exchange button), so every text can
// be read. One line a fault, naming the cell's index and the two parts.
//
// Also the exchange reply that books one object, for the shops' reply
// tables.
//
// Header-only; tests only; game thread; the grid's cells must be drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "DataContract2.pb.h"
#include "ScreenCheck.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace shoptest {

// An exchange reply that took the purchase and books `count` of `objectId`.
inline DataContract::ItemRecievedMsg oneObjectReceived(uint32_t objectId, uint32_t count) {
  DataContract::ItemRecievedMsg reply;
  reply.set_error(DataContract::ERR_OK);
  auto* pair = reply.add_items();
  pair->set_objectid(objectId);
  pair->set_count(count);
  return reply;
}

struct CellPart {
  const engine::Node* node;
  std::string name;
  bool text;
};

// The layout's name of `node`, else a label's text, else "?".
inline std::string partName(ConfigurableNode* layout, const engine::Node* node) {
  for (const auto& [name, control] : layout->getContext())
    if (control == node) return name;
  if (auto* label = dynamic_cast<const engine::LabelTTF*>(node)) return std::string("\"") + label->getString() + "\"";
  return "?";
}

// The visible texts, buttons and loose pictures under `node` (a button's
// own pictures are part of the button; the cell's frame is the frame).
inline void collectParts(ConfigurableNode* layout, const engine::Node* node, std::vector<CellPart>& parts) {
  if (!node || !node->isVisible() || node == layout->findControl("cellBg")) return;
  if (auto* label = dynamic_cast<const engine::LabelTTF*>(node)) {
    if (*label->getString()) parts.push_back({node, partName(layout, node), true});
    return;
  }
  if (dynamic_cast<const engine::MenuItem*>(node)) {
    parts.push_back({node, partName(layout, node), false});
    return;
  }
  if (dynamic_cast<const engine::Sprite*>(node)) parts.push_back({node, partName(layout, node), false});
  for (const engine::Node* child : node->getChildren()) collectParts(layout, child, parts);
}

// The faults of the first `count` cells of `grid` (cells of tag `cellTag`'s
// layout node).
inline std::vector<std::string> offerCellFaults(engine::TableView* grid, unsigned count, int cellTag) {
  std::vector<std::string> faults;
  for (unsigned i = 0; grid && i < count; ++i) {
    engine::TableViewCell* cell = grid->cellAtIndex(i);
    auto* node = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(cellTag)) : nullptr;
    engine::Node* frame = node ? node->findControl("cellBg") : nullptr;
    if (!frame) {
      faults.push_back("cell " + std::to_string(i) + ": not drawn");
      continue;
    }
    const engine::Rect box = screenBox(frame);
    std::vector<CellPart> parts;
    for (const engine::Node* child : node->getChildren()) collectParts(node, child, parts);
    const std::string at = "cell " + std::to_string(i) + ": ";
    for (size_t a = 0; a < parts.size(); ++a) {
      if (!boxWithin(screenBox(parts[a].node), box)) {
        const engine::Rect r = screenBox(parts[a].node);
        faults.push_back(at + parts[a].name + " outside its cell" + " [" + std::to_string(r.origin.x) + "," +
                         std::to_string(r.origin.y) + " " + std::to_string(r.size.width) + "x" +
                         std::to_string(r.size.height) + " in " + std::to_string(box.origin.x) + "," +
                         std::to_string(box.origin.y) + " " + std::to_string(box.size.width) + "x" +
                         std::to_string(box.size.height) + "]");
      }
      if (!parts[a].text) continue;
      for (size_t b = 0; b < parts.size(); ++b)
        if (b != a && (!parts[b].text || b > a) && boxesOverlap(screenBox(parts[a].node), screenBox(parts[b].node)))
          faults.push_back(at + parts[a].name + " on " + parts[b].name);
    }
  }
  return faults;
}

}  // namespace shoptest
