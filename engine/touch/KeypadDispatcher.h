// Keypad (hardware keys) dispatch: the back and menu keys go to every
// registered delegate, most recently added first. Game thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class KeypadDelegate {
public:
  virtual ~KeypadDelegate() = default;
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
};

enum KeypadKey { kKeyBack = 1, kKeyMenu = 2 };

class KeypadDispatcher {
public:
  void addDelegate(KeypadDelegate* d);
  void removeDelegate(KeypadDelegate* d);
  bool isRegistered(const KeypadDelegate* d) const;
  // False when no delegate is registered.
  bool dispatchKeypad(KeypadKey key);
  size_t count() const { return m_delegates.size(); }

private:
  std::vector<KeypadDelegate*> m_delegates;
};

}  // namespace engine
