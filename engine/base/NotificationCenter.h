// The notification centre: observers (a target with a selector taking the
// posted object) registered under a name, optionally only for one sender
// object. Observers are not retained; an observer removes itself before it
// dies. Posting while observers change is safe. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "base/Object.h"

namespace engine {

class NotificationCenter {
public:
  static NotificationCenter* sharedNotificationCenter();
  static void purgeNotificationCenter();

  // A second registration of the same target and name is ignored.
  void addObserver(Object* target, SEL_CallFuncO selector, const std::string& name, Object* sender);
  void removeObserver(Object* target, const std::string& name);
  // Returns how many were removed.
  int removeAllObservers(Object* target);
  void postNotification(const std::string& name) { postNotification(name, nullptr); }
  // Observers with a sender filter get only posts of that object.
  void postNotification(const std::string& name, Object* object);
  size_t observerCount() const { return m_observers.size(); }

private:
  struct Observer {
    Object* target;
    SEL_CallFuncO selector;
    std::string name;
    Object* sender;
    unsigned long serial;
  };
  std::vector<Observer> m_observers;
  unsigned long m_serial = 0;
};

}  // namespace engine
