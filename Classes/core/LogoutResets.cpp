/*
 * Keeps one reset per logout step in an array indexed by the step's number, so walking the array
 * gives the step order.
 */
#include "LogoutResets.h"

#include <utility>

void LogoutResets::set(LogoutStep step, std::function<void()> reset) {
  const auto index = static_cast<size_t>(step);
  // A negative step turns into a huge index, so this one comparison rejects it along with Count.
  if (index >= m_resets.size()) return;
  m_resets[index] = std::move(reset);
}

bool LogoutResets::has(LogoutStep step) const {
  const auto index = static_cast<size_t>(step);
  return index < m_resets.size() && static_cast<bool>(m_resets[index]);
}

void LogoutResets::run() const {
  for (const auto& reset : m_resets)
    if (reset) reset();
}

LogoutResets& logoutResets() {
  // Never deleted, so it stays usable while static objects are destroyed at exit.
  static LogoutResets* resets = new LogoutResets();
  return *resets;
}
