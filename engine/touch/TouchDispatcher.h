// Touch dispatch. Targeted handlers are served one touch at a time in
// ascending priority value (ties in order of registration): a handler claims
// a touch by returning true from ccTouchBegan and then alone gets its moved,
// ended and cancelled events; a claiming handler that swallows hides the
// touch from every handler after it. Standard handlers then get the touches
// nobody swallowed, all at once. Registering, removing and re-prioritising
// during a dispatch take effect when it ends (a removed handler gets nothing
// more in the meantime). Handlers that are engine objects are retained while
// registered. Game thread only.
#pragma once

#include <vector>

#include "touch/Touch.h"

namespace engine {

class TouchDelegate {
public:
  virtual ~TouchDelegate() = default;
  // Targeted protocol.
  virtual bool ccTouchBegan(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    return false;
  }
  virtual void ccTouchMoved(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
  }
  virtual void ccTouchEnded(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
  }
  virtual void ccTouchCancelled(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
  }
  // Standard protocol.
  virtual void ccTouchesBegan(const TouchSet& touches, Event* event) {
    (void)touches;
    (void)event;
  }
  virtual void ccTouchesMoved(const TouchSet& touches, Event* event) {
    (void)touches;
    (void)event;
  }
  virtual void ccTouchesEnded(const TouchSet& touches, Event* event) {
    (void)touches;
    (void)event;
  }
  virtual void ccTouchesCancelled(const TouchSet& touches, Event* event) {
    (void)touches;
    (void)event;
  }
};

enum TouchPhase { kTouchBegan = 0, kTouchMoved = 1, kTouchEnded = 2, kTouchCancelled = 3 };

class TouchDispatcher {
public:
  TouchDispatcher() = default;
  ~TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
  void addStandardDelegate(TouchDelegate* delegate, int priority);
  void removeDelegate(TouchDelegate* delegate);
  void removeAllDelegates();
  void setPriority(int priority, TouchDelegate* delegate);
  // Takes `touch` away from every targeted handler but `keeper`: they lose
  // their claim and get ccTouchCancelled at once.
  void takeTouchFromOthers(Touch* touch, TouchDelegate* keeper);

  void touchesBegan(const TouchSet& touches, Event* event);
  void touchesMoved(const TouchSet& touches, Event* event);
  void touchesEnded(const TouchSet& touches, Event* event);
  void touchesCancelled(const TouchSet& touches, Event* event);

  // Off while a scene transition runs.
  void setDispatchEvents(bool on) { m_dispatchEvents = on; }
  bool isDispatchEvents() const { return m_dispatchEvents; }

  // Read-back.
  bool isRegistered(const TouchDelegate* delegate) const;
  bool isTargeted(const TouchDelegate* delegate) const;
  int priorityOf(const TouchDelegate* delegate) const;
  bool hasClaimed(const TouchDelegate* delegate, const Touch* touch) const;
  // Delegates in serving order (targeted first).
  std::vector<TouchDelegate*> handlers() const;

private:
  struct Handler {
    TouchDelegate* delegate;
    Object* retained;
    int priority;
    bool targeted;
    bool swallows;
    bool removed;
    unsigned long order;
    std::vector<Touch*> claimed;
  };
  struct Pending {
    enum Kind { Add, Remove, RemoveAll, Priority } kind;
    Handler handler;
  };

  void dispatch(const TouchSet& touches, Event* event, TouchPhase phase);
  void addHandler(Handler h);
  void doRemove(TouchDelegate* d);
  void doRemoveAll();
  // Forgets the queued additions and priority changes of `delegate` (null:
  // of every delegate).
  void dropPending(TouchDelegate* delegate);
  void doSetPriority(int priority, TouchDelegate* d);
  void resort();
  Handler* find(const TouchDelegate* d);
  const Handler* find(const TouchDelegate* d) const;

  std::vector<Handler*> m_handlers;
  std::vector<Pending> m_pending;
  bool m_locked = false;
  bool m_dispatchEvents = true;
  unsigned long m_order = 0;
};

}  // namespace engine
