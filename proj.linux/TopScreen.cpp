#include "TopScreen.h"

#include <algorithm>
#include <vector>

#include "FlowDriver.h"
#include "Navigator.h"
#include "director/Transition.h"
#include "menu/Menu.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "views/ScrollView.h"

namespace {

// Layers the game puts over every scene, which name no screen.
bool overlay(const std::string& name) {
  return name == "NoticeLayer" || name == "NoTouchLayer_Image" || name == "NoTouchLayer_Dialog" ||
         name == "BlockingLayer" || name == "HintBox" || name == "CharInfoLayer" || name == "CComTopPropmtPanel";
}

bool gameClass(const std::string& name) { return name.compare(0, 8, "engine::") != 0 && name != "none"; }

engine::Scene* shownScene(engine::Scene* scene) {
  auto* fade = dynamic_cast<engine::TransitionScene*>(scene);
  return fade ? fade->getInScene() : scene;
}

// The children in paint order: lower z first, then the earlier added.
std::vector<engine::Node*> inPaintOrder(engine::Node* node) {
  std::vector<engine::Node*> children = node->getChildren();
  std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
    if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
  });
  return children;
}

// A layer, or any node put straight on the scene (a message box).
bool panelClass(engine::Node* node) {
  const bool onScene = node->getParent() && !node->getParent()->getParent();
  if ((!dynamic_cast<engine::Layer*>(node) && !onScene) || dynamic_cast<engine::Menu*>(node)) return false;
  const std::string name = FlowDriver::className(node);
  return gameClass(name) && !overlay(name);
}

// The screen's own layer on a plain scene: the child under the tag the
// navigator's screens hold it at.
bool screenLayer(const engine::Node* node) {
  return node->getTag() == kSceneLayerTag || node->getTag() == kHubLayerTag;
}

// The panels below `node`, in paint order: a panel's own children are its
// parts, a scroll view's its rows. `dialogsOfScene`: the plain scene's own
// layers beside its screen's count as panels even when they came with it.
void findPanels(engine::Node* node, unsigned int firstNewId, bool dialogsOfScene, std::vector<engine::Node*>& out) {
  for (engine::Node* child : inPaintOrder(node)) {
    if (!child->isVisible() || dynamic_cast<engine::ScrollView*>(child)) continue;
    const bool beside = dialogsOfScene && !screenLayer(child);
    if ((child->getID() >= firstNewId || beside) && panelClass(child)) {
      out.push_back(child);
      continue;
    }
    findPanels(child, firstNewId, false, out);
  }
}

// A scene of no game class of its own that holds its screen's layer.
bool plainSceneWithScreen(engine::Scene* scene) {
  if (gameClass(FlowDriver::className(scene))) return false;
  for (engine::Node* child : scene->getChildren())
    if (child->isVisible() && screenLayer(child) && gameClass(FlowDriver::className(child))) return true;
  return false;
}

}  // namespace

std::string sceneWord(engine::Scene* scene) {
  scene = shownScene(scene);
  if (!scene) return "scene";
  // The loading scene is the stage of several screens (logo, enter-game,
  // creation), each a child of its own; every other game scene is one.
  const std::string own = FlowDriver::className(scene);
  if (gameClass(own) && own != "LoadingLayerScene") return own;
  std::string word;
  unsigned int newest = 0;
  if (own != "LoadingLayerScene")
    for (engine::Node* child : scene->getChildren())
      if (child->isVisible() && screenLayer(child) && gameClass(FlowDriver::className(child)))
        return FlowDriver::className(child);
  for (engine::Node* child : scene->getChildren()) {
    if (!child->isVisible()) continue;
    const std::string name = FlowDriver::className(child);
    if (gameClass(name) && !overlay(name) && (word.empty() || child->getOrderOfArrival() >= newest)) {
      word = name;
      newest = child->getOrderOfArrival();
    }
  }
  if (!word.empty()) return word;
  return gameClass(own) ? own : "scene";
}

unsigned int nextObjectId() {
  const engine::Object probe;
  return probe.getID() + 1;
}

TopScreen topScreen(engine::Scene* scene, unsigned int firstNewId, int screenNumber) {
  TopScreen top;
  std::vector<engine::Node*> panels;
  if (engine::Scene* shown = shownScene(scene)) findPanels(shown, firstNewId, plainSceneWithScreen(shown), panels);
  if (!panels.empty()) {
    top.word = FlowDriver::className(panels.back());
    top.panel = true;
    top.screen = kNoScreenNumber;
    return top;
  }
  top.word = sceneWord(scene);
  top.screen = screenNumber;
  return top;
}
