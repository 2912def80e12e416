/*
 * Changes a node, or calls back into the game, in a single step. The work is done in update(),
 * which ignores the progress value and acts on m_target. The factories hand out autoreleased
 * objects, so a caller that keeps one must retain it. The call-func family shares one update() and
 * differs in execute(), where a selector on a retained object goes ahead of a function object.
 */
#include "actions/ActionInstants.h"

#include "node/Node.h"

namespace engine {

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::update(float) {
  if (m_target) m_target->setVisible(true);
}
ActionInstant* Show::reverse() { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::update(float) {
  if (m_target) m_target->setVisible(false);
}
ActionInstant* Hide::reverse() { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
  // Reads the state at the moment it runs, so a second run undoes the first, and the reverse is
  // simply another toggle.
  if (m_target) m_target->setVisible(!m_target->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }
void RemoveSelf::update(float) {
  if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

FlipX* FlipX::create(bool x) { return createAutoreleased<FlipX>(x); }
void FlipX::update(float) {
  // The cast gives null both for a null target and for a node that is not Flippable, so either
  // case does nothing.
  if (auto f = dynamic_cast<Flippable*>(m_target)) f->setFlipX(m_flip);
}

FlipY* FlipY::create(bool y) { return createAutoreleased<FlipY>(y); }
void FlipY::update(float) {
  if (auto f = dynamic_cast<Flippable*>(m_target)) f->setFlipY(m_flip);
}

Place* Place::create(const Point& pos) { return createAutoreleased<Place>(pos); }
void Place::update(float) {
  if (m_target) m_target->setPosition(m_pos);
}

// ---- CallFunc

CallFunc::~CallFunc() { safeRelease(m_callTarget); }

void CallFunc::setCallTarget(Object* target) {
  // Retains before releasing, so that setting the object already held cannot drop its last
  // reference in between.
  if (target) target->retain();
  safeRelease(m_callTarget);
  m_callTarget = target;
}

CallFunc* CallFunc::create(Object* target, SEL_CallFunc selector) {
  CallFunc* c = createAutoreleased<CallFunc>();
  c->setCallTarget(target);
  c->m_selector = selector;
  return c;
}

CallFunc* CallFunc::create(std::function<void()> fn) {
  CallFunc* c = createAutoreleased<CallFunc>();
  c->m_fn = std::move(fn);
  return c;
}

void CallFunc::update(float) { execute(); }

void CallFunc::execute() {
  // A selector needs its target as well: with a null target the call falls through to m_fn, which
  // create() left empty, and nothing happens.
  if (m_callTarget && m_selector)
    (m_callTarget->*m_selector)();
  else if (m_fn)
    m_fn();
}

Object* CallFunc::copyWithZone(Zone*) {
  // The selector decides which factory rebuilds the action; the copy takes its own reference on
  // the call target.
  CallFunc* c = m_selector ? create(m_callTarget, m_selector) : create(m_fn);
  c->setTag(m_tag);
  return c;
}

CallFuncN* CallFuncN::create(Object* target, SEL_CallFuncN selector) {
  CallFuncN* c = createAutoreleased<CallFuncN>();
  c->setCallTarget(target);
  c->m_selectorN = selector;
  return c;
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
  CallFuncN* c = createAutoreleased<CallFuncN>();
  c->m_fnN = std::move(fn);
  return c;
}

void CallFuncN::execute() {
  if (m_callTarget && m_selectorN)
    (m_callTarget->*m_selectorN)(m_target);
  else if (m_fnN)
    m_fnN(m_target);
}

// The inherited version looks at m_selector and m_fn, which the factories here leave empty, so
// without this override a copy would call nothing.
Object* CallFuncN::copyWithZone(Zone*) {
  CallFuncN* c = m_selectorN ? create(m_callTarget, m_selectorN) : create(m_fnN);
  c->setTag(m_tag);
  return c;
}

CallFuncND* CallFuncND::create(Object* target, SEL_CallFuncND selector, void* data) {
  CallFuncND* c = createAutoreleased<CallFuncND>();
  c->setCallTarget(target);
  c->m_selectorND = selector;
  // Kept as a bare pointer that this class does not free; copies share it, so the data must
  // outlive them too.
  c->m_data = data;
  return c;
}

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> fn, void* data) {
  CallFuncND* c = createAutoreleased<CallFuncND>();
  c->m_fnND = std::move(fn);
  c->m_data = data;
  return c;
}

void CallFuncND::execute() {
  if (m_callTarget && m_selectorND)
    (m_callTarget->*m_selectorND)(m_target, m_data);
  else if (m_fnND)
    m_fnND(m_target, m_data);
}

Object* CallFuncND::copyWithZone(Zone*) {
  CallFuncND* c = m_selectorND ? create(m_callTarget, m_selectorND, m_data) : create(m_fnND, m_data);
  c->setTag(m_tag);
  return c;
}

StopGrid* StopGrid::create() { return createAutoreleased<StopGrid>(); }
ReuseGrid* ReuseGrid::create(int times) { return createAutoreleased<ReuseGrid>(times); }

}  // namespace engine
