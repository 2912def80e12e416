/*
 * Runs actions on nodes: each target has one Element with its action slots, found by pointer
 * through m_index and stepped in order through m_elements. Removal only empties a slot or marks an
 * element dead, so the indices update walks by stay valid while steps add and remove actions;
 * sweep erases for real once the pass is over. An element holds one reference to its target from
 * the first action until the last one goes, and one to each action in its slots.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "node/Node.h"

namespace engine {

ActionManager::~ActionManager() {
  removeAllActions();
  m_inUpdate = false;
  sweep();
}

// A dead element counts as absent, so lookups see a target as gone once its last action is
// removed, though its memory stays until sweep.
ActionManager::Element* ActionManager::find(const Node* target) const {
  auto it = m_index.find(target);
  return it == m_index.end() || it->second->dead ? nullptr : it->second;
}

// The paused argument matters only when the element is new or revived; a target that already has
// actions keeps its current state. Adding the same action twice to one target does nothing.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  Element* e = find(target);
  if (!e) {
    auto it = m_index.find(target);
    if (it != m_index.end()) {  // removed earlier in this pass
      e = it->second;
      e->dead = false;
      e->paused = paused;
    } else {
      e = new Element;
      e->target = target;
      e->paused = paused;
      m_elements.push_back(e);
      m_index[target] = e;
    }
    target->retain();
  }
  if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) return;
  action->retain();
  e->actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::removeAt(Element* e, size_t index) {
  Action* a = e->actions[index];
  if (!a) return;
  // The slot is emptied before the release, so code run by the action's destructor no longer finds
  // it here.
  e->actions[index] = nullptr;
  a->release();
  bool empty = std::all_of(e->actions.begin(), e->actions.end(), [](Action* x) { return !x; });
  if (empty && !e->dead) {
    e->dead = true;
    // The element itself is freed by the next sweep, so callers may still
    // look at it; the target may be deleted right here.
    e->target->release();
  }
}

void ActionManager::removeAllActions() {
  // A dead element's target may already be deleted; the pointer serves only as a lookup key here.
  for (size_t i = 0; i < m_elements.size(); ++i) removeAllActionsFromTarget(m_elements[i]->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* e = find(target);
  if (!e) return;
  for (size_t i = 0; i < e->actions.size() && !e->dead; ++i) removeAt(e, i);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (Element* e : m_elements) {
    if (e->dead) continue;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it != e->actions.end()) {
      removeAt(e, static_cast<size_t>(it - e->actions.begin()));
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* e = find(target);
  if (!e) return;
  for (size_t i = 0; i < e->actions.size(); ++i)
    if (e->actions[i] && e->actions[i]->getTag() == tag) {
      removeAt(e, i);
      return;
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Element* e = find(target);
  if (!e) return nullptr;
  for (Action* a : e->actions)
    if (a && a->getTag() == tag) return a;
  return nullptr;
}

unsigned int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  Element* e = find(target);
  if (!e) return 0;
  return static_cast<unsigned int>(
      std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

std::vector<Action*> ActionManager::actionsOfTarget(const Node* target) const {
  std::vector<Action*> out;
  if (Element* e = find(target))
    for (Action* a : e->actions)
      if (a) out.push_back(a);
  return out;
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  Element* e = find(target);
  return e && e->paused;
}

size_t ActionManager::targetCount() const {
  size_t n = 0;
  for (Element* e : m_elements) n += e->dead ? 0 : 1;
  return n;
}

void ActionManager::update(float dt) {
  m_inUpdate = true;
  // Targets first added during this pass lie beyond n and wait for the next update. Actions
  // appended to the element being stepped still run, as its size is read afresh.
  size_t n = m_elements.size();
  for (size_t i = 0; i < n; ++i) {
    Element* e = m_elements[i];
    if (e->dead || e->paused) continue;
    // Keep the target alive through its own actions (a remove-self action
    // may drop the last other reference).
    Node* target = e->target;
    target->retain();
    for (size_t j = 0; j < e->actions.size() && !e->dead; ++j) {
      Action* a = e->actions[j];
      if (!a) continue;
      a->retain();
      a->step(dt);
      // If the step removed the action, its slot no longer holds it and stop is not called here.
      // The slot is checked again after stop, which may remove it too.
      if (e->actions[j] == a && a->isDone()) {
        a->stop();
        if (!e->dead && e->actions[j] == a) removeAt(e, j);
      }
      a->release();
    }
    target->release();
  }
  m_inUpdate = false;
  sweep();
}

void ActionManager::sweep() {
  if (m_inUpdate) return;
  for (Element* e : m_elements) {
    if (e->dead) continue;
    e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
  }
  for (auto it = m_elements.begin(); it != m_elements.end();) {
    Element* e = *it;
    if (e->dead) {
      for (Action* a : e->actions)
        if (a) a->release();
      m_index.erase(e->target);
      delete e;
      it = m_elements.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
