/*
 * Keeps one sorted list of handler records and walks it for each batch of touches: targeted
 * handlers one touch at a time, then standard handlers with what is left open. The outermost
 * dispatch locks the list; until it ends, changes go to a queue, and removals also flag the record
 * so that it is skipped at once. Once the lock is lifted, the queue is played in the order of the
 * calls. Claims live in the records and tie a touch's later phases to the targeted handlers that
 * accepted its beginning.
 */
#include "touch/TouchDispatcher.h"

#include <algorithm>

namespace engine {

// Queued changes are discarded unplayed. Queued additions own nothing yet, since addHandler()
// retains a delegate only when it registers it.
TouchDispatcher::~TouchDispatcher() {
  m_locked = false;
  m_pending.clear();
  for (Handler* h : m_handlers) {
    if (h->retained) h->retained->release();
    delete h;
  }
  m_handlers.clear();
}

TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* d) {
  for (Handler* h : m_handlers)
    if (h->delegate == d && !h->removed) return h;
  return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* d) const {
  return const_cast<TouchDispatcher*>(this)->find(d);
}

// The targeted pass of dispatch() stops at the first standard handler, so targeted ones must form
// the front of the list whatever their priority: targeted 10 goes before standard -5000. A handler
// given a new priority keeps its old registration number for ties.
void TouchDispatcher::resort() {
  std::stable_sort(m_handlers.begin(), m_handlers.end(), [](const Handler* a, const Handler* b) {
    if (a->targeted != b->targeted) return a->targeted;
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->order < b->order;
  });
}

void TouchDispatcher::addHandler(Handler h) {
  if (m_locked) {
    m_pending.push_back({Pending::Add, std::move(h)});
    return;
  }
  // A repeated registration changes nothing: adding at 5 and then at 0 leaves the delegate at 5.
  if (find(h.delegate)) return;  // one registration per delegate
  // Delegates that aren't engine objects are held by plain pointer, so they must be removed before
  // they die.
  h.retained = dynamic_cast<Object*>(h.delegate);
  if (h.retained) h.retained->retain();
  m_handlers.push_back(new Handler(std::move(h)));
  resort();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
  if (!delegate) return;
  addHandler(Handler{delegate, nullptr, priority, true, swallows, false, m_order++, {}});
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
  if (!delegate) return;
  addHandler(Handler{delegate, nullptr, priority, false, false, false, m_order++, {}});
}

// `d` is only compared, never called. Unlike find(), this also matches flagged records, which is
// how a queued removal reaches its target.
void TouchDispatcher::doRemove(TouchDelegate* d) {
  for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
    if ((*it)->delegate != d) continue;
    Handler* h = *it;
    m_handlers.erase(it);
    // The record is out of the list by now, as the release may destroy the delegate.
    if (h->retained) h->retained->release();
    delete h;
    return;
  }
}

// Queued removals stay, since flagged records still have to be freed.
void TouchDispatcher::dropPending(TouchDelegate* delegate) {
  m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                 [delegate](const Pending& p) {
                                   return (p.kind == Pending::Add || p.kind == Pending::Priority) &&
                                          (!delegate || p.handler.delegate == delegate);
                                 }),
                  m_pending.end());
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
  if (!delegate) return;
  if (m_locked) {
    if (Handler* h = find(delegate)) h->removed = true;
    // An addition queued earlier in this dispatch is dropped with it: the
    // delegate may be gone by the time the queue is played.
    dropPending(delegate);
    Pending p{Pending::Remove, Handler{delegate, nullptr, 0, false, false, false, 0, {}}};
    m_pending.push_back(std::move(p));
    return;
  }
  doRemove(delegate);
}

// While locked, an addition made after this call is queued behind the removal and so survives it.
void TouchDispatcher::removeAllDelegates() {
  if (m_locked) {
    for (Handler* h : m_handlers) h->removed = true;
    dropPending(nullptr);
    m_pending.push_back({Pending::RemoveAll, Handler{nullptr, nullptr, 0, false, false, false, 0, {}}});
    return;
  }
  doRemoveAll();
}

void TouchDispatcher::doRemoveAll() {
  while (!m_handlers.empty()) doRemove(m_handlers.front()->delegate);
}

void TouchDispatcher::doSetPriority(int priority, TouchDelegate* d) {
  if (Handler* h = find(d)) {
    h->priority = priority;
    resort();
  }
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
  if (m_locked) {
    m_pending.push_back({Pending::Priority, Handler{delegate, nullptr, priority, false, false, false, 0, {}}});
    return;
  }
  doSetPriority(priority, delegate);
}

// The claims are erased before the first callback, so later phases of this touch no longer reach
// the losers. Flagged handlers lose the claim without a callback.
void TouchDispatcher::takeTouchFromOthers(Touch* touch, TouchDelegate* keeper) {
  std::vector<Handler*> losers;
  for (Handler* h : m_handlers) {
    if (!h->targeted || h->delegate == keeper) continue;
    auto it = std::find(h->claimed.begin(), h->claimed.end(), touch);
    if (it == h->claimed.end()) continue;
    h->claimed.erase(it);
    if (!h->removed) losers.push_back(h);
  }
  for (Handler* h : losers) h->delegate->ccTouchCancelled(touch, nullptr);
}

void TouchDispatcher::dispatch(const TouchSet& touches, Event* event, TouchPhase phase) {
  // With dispatching off, events are dropped and not kept for later.
  if (!m_dispatchEvents || touches.empty()) return;
  bool outer = !m_locked;
  m_locked = true;
  TouchSet open(touches);

  // Handlers are not added or freed while locked, so indices stay valid.
  for (Touch* touch : touches) {
    for (size_t i = 0; i < m_handlers.size(); ++i) {
      Handler* h = m_handlers[i];
      if (!h->targeted) break;
      if (h->removed) continue;
      bool claimed = false;
      if (phase == kTouchBegan) {
        claimed = h->delegate->ccTouchBegan(touch, event);
        // A handler that removes itself in this callback and returns true gets no claim, yet a
        // swallowing one still hides the touch below.
        if (claimed && !h->removed) h->claimed.push_back(touch);
      } else {
        auto it = std::find(h->claimed.begin(), h->claimed.end(), touch);
        if (it != h->claimed.end()) {
          claimed = true;
          // The claim goes before the callback, which may itself change claims; `it` isn't used
          // afterwards.
          if (phase == kTouchEnded || phase == kTouchCancelled) h->claimed.erase(it);
          if (phase == kTouchMoved)
            h->delegate->ccTouchMoved(touch, event);
          else if (phase == kTouchEnded)
            h->delegate->ccTouchEnded(touch, event);
          else
            h->delegate->ccTouchCancelled(touch, event);
        }
      }
      // After the beginning only a handler holding the claim can swallow, so one that declined
      // hides nothing.
      if (claimed && h->swallows) {
        open.erase(std::remove(open.begin(), open.end(), touch), open.end());
        break;
      }
    }
  }

  if (!open.empty()) {
    for (size_t i = 0; i < m_handlers.size(); ++i) {
      Handler* h = m_handlers[i];
      if (h->targeted || h->removed) continue;
      switch (phase) {
        case kTouchBegan: h->delegate->ccTouchesBegan(open, event); break;
        case kTouchMoved: h->delegate->ccTouchesMoved(open, event); break;
        case kTouchEnded: h->delegate->ccTouchesEnded(open, event); break;
        case kTouchCancelled: h->delegate->ccTouchesCancelled(open, event); break;
      }
    }
  }

  // A dispatch started from a callback leaves the lock and the queue to the outer one.
  if (!outer) return;
  m_locked = false;
  // The queue is taken into a local so that calls made while it plays can't grow the list being
  // walked.
  std::vector<Pending> pending;
  pending.swap(m_pending);
  for (auto& p : pending) {
    switch (p.kind) {
      case Pending::Add: addHandler(std::move(p.handler)); break;
      case Pending::Remove: doRemove(p.handler.delegate); break;
      case Pending::RemoveAll: doRemoveAll(); break;
      case Pending::Priority: doSetPriority(p.handler.priority, p.handler.delegate); break;
    }
  }
}

void TouchDispatcher::touchesBegan(const TouchSet& t, Event* e) { dispatch(t, e, kTouchBegan); }
void TouchDispatcher::touchesMoved(const TouchSet& t, Event* e) { dispatch(t, e, kTouchMoved); }
void TouchDispatcher::touchesEnded(const TouchSet& t, Event* e) { dispatch(t, e, kTouchEnded); }
void TouchDispatcher::touchesCancelled(const TouchSet& t, Event* e) { dispatch(t, e, kTouchCancelled); }

bool TouchDispatcher::isRegistered(const TouchDelegate* d) const { return find(d) != nullptr; }
bool TouchDispatcher::isTargeted(const TouchDelegate* d) const {
  const Handler* h = find(d);
  return h && h->targeted;
}
// Zero also stands for an unregistered delegate; isRegistered() tells the two apart.
int TouchDispatcher::priorityOf(const TouchDelegate* d) const {
  const Handler* h = find(d);
  return h ? h->priority : 0;
}
bool TouchDispatcher::hasClaimed(const TouchDelegate* d, const Touch* t) const {
  const Handler* h = find(d);
  return h && std::find(h->claimed.begin(), h->claimed.end(), t) != h->claimed.end();
}
std::vector<TouchDelegate*> TouchDispatcher::handlers() const {
  std::vector<TouchDelegate*> out;
  for (Handler* h : m_handlers)
    if (!h->removed) out.push_back(h->delegate);
  return out;
}

}  // namespace engine
