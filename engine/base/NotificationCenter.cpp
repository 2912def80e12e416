/*
 * Keeps registrations in order of arrival and delivers a post by calling the matching targets'
 * selectors directly, before postNotification returns. Serial numbers identify registrations,
 * which lets a post notice removals made by the callbacks it runs.
 */
#include "base/NotificationCenter.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {
std::unique_ptr<NotificationCenter>& shared() {
  static std::unique_ptr<NotificationCenter> c;
  return c;
}
}  // namespace

NotificationCenter* NotificationCenter::sharedNotificationCenter() {
  if (!shared()) shared() = std::make_unique<NotificationCenter>();
  return shared().get();
}

void NotificationCenter::purgeNotificationCenter() { shared().reset(); }

void NotificationCenter::addObserver(Object* target, SEL_CallFuncO selector, const std::string& name, Object* sender) {
  if (!target || !selector) return;
  for (auto& o : m_observers)
    if (o.target == target && o.name == name) return;
  m_observers.push_back({target, selector, name, sender, ++m_serial});
}

void NotificationCenter::removeObserver(Object* target, const std::string& name) {
  m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                   [&](const Observer& o) { return o.target == target && o.name == name; }),
                    m_observers.end());
}

int NotificationCenter::removeAllObservers(Object* target) {
  size_t before = m_observers.size();
  m_observers.erase(
      std::remove_if(m_observers.begin(), m_observers.end(), [&](const Observer& o) { return o.target == target; }),
      m_observers.end());
  return static_cast<int>(before - m_observers.size());
}

void NotificationCenter::postNotification(const std::string& name, Object* object) {
  // Callbacks may change m_observers and invalidate its iterators, so the post walks a copy;
  // observers added meanwhile wait for the next post.
  std::vector<Observer> matching;
  for (auto& o : m_observers)
    if (o.name == name && (!o.sender || o.sender == object)) matching.push_back(o);
  // Serials are compared rather than targets: one removed and added again during the post has a
  // new serial, so its old entry is skipped.
  for (auto& o : matching) {
    // Skip observers removed by an earlier one in this post.
    bool still =
        std::any_of(m_observers.begin(), m_observers.end(), [&](const Observer& x) { return x.serial == o.serial; });
    if (still) (o.target->*o.selector)(object);
  }
}

}  // namespace engine
