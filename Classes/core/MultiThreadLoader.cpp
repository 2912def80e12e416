/*
 * Loaders leave the shared list under the mutex and are joined only after it is released, through
 * pointers held locally.
 */
#include "MultiThreadLoader.h"

#include "Global.h"

void LoaderList::add(std::shared_ptr<IMultiThreadLoader> loader) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_loaders.push_back(std::move(loader));
}

bool LoaderList::completeOne() {
  std::shared_ptr<IMultiThreadLoader> done;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_loaders.begin(); it != m_loaders.end(); ++it) {
      if ((*it)->Done()) {
        done = std::move(*it);
        // Erasing invalidates the iterator, so the loop must stop here.
        m_loaders.erase(it);
        break;
      }
    }
  }
  if (!done) return false;
  done->Join();
  return true;
}

size_t LoaderList::size() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_loaders.size();
}

void LoaderList::joinAll() {
  std::vector<std::shared_ptr<IMultiThreadLoader>> loaders;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A loader added during the joins below lands in the emptied list and is not joined by this
    // call.
    loaders.swap(m_loaders);
  }
  for (auto& l : loaders) l->Join();
}

LoaderList& GetLoaders() { return Global::sharedGlobal()->loaders(); }
