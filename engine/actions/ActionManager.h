// The action manager: per-target lists of running actions, stepped once per
// frame (the director schedules it before every other update). It retains
// the actions it runs and, while a target has actions, the target. Removing
// actions (or the target) from inside a step is safe. Game thread only.
#pragma once

#include <unordered_map>
#include <vector>

#include "base/Object.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Object {
public:
  ActionManager() = default;
  ~ActionManager() override;
  bool init() { return true; }

  void addAction(Action* action, Node* target, bool paused);
  void removeAllActions();
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  unsigned int numberOfRunningActionsInTarget(const Node* target) const;
  // Running actions of a target in the order they were added.
  std::vector<Action*> actionsOfTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;
  size_t targetCount() const;

  void update(float dt) override;

private:
  struct Element {
    Node* target = nullptr;
    std::vector<Action*> actions;  // null slots are removed ones
    bool paused = false;
    bool dead = false;
  };
  Element* find(const Node* target) const;
  void removeAt(Element* e, size_t index);
  void sweep();

  std::vector<Element*> m_elements;
  std::unordered_map<const Node*, Element*> m_index;
  bool m_inUpdate = false;
  Element* m_current = nullptr;
};

}  // namespace engine
