#include "touch/KeypadDispatcher.h"

#include <algorithm>

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* d) {
  if (d && !isRegistered(d)) m_delegates.push_back(d);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* d) {
  m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), d), m_delegates.end());
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* d) const {
  return std::find(m_delegates.begin(), m_delegates.end(), d) != m_delegates.end();
}

bool KeypadDispatcher::dispatchKeypad(KeypadKey key) {
  if (m_delegates.empty()) return false;
  // A handler may unregister itself or others (leaving the scene): walk a copy
  // and skip the ones gone meanwhile.
  std::vector<KeypadDelegate*> copy(m_delegates.rbegin(), m_delegates.rend());
  for (KeypadDelegate* d : copy) {
    if (!isRegistered(d)) continue;
    if (key == kKeyBack)
      d->keyBackClicked();
    else
      d->keyMenuClicked();
  }
  return true;
}

}  // namespace engine
