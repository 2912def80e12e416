// Background loaders: a loader runs its jobs in order on one worker thread of
// its own, into a results map only that thread touches; the game thread's
// frame pump joins it once it is done and swaps the results into the target
// map (a cache the game thread owns), so the target is only ever touched on
// the game thread.
//
// The loader list is shared by the thread that adds loaders (the table
// thread) and the game thread, which completes at most one done loader per
// frame; every operation on it holds its mutex. A loader lives until it has
// been joined and removed from the list; destroying one joins its thread
// first, so it is never destroyed while its thread runs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class IMultiThreadLoader {
public:
  virtual ~IMultiThreadLoader() = default;
  virtual bool Done() = 0;
  virtual void Start() = 0;
  virtual void Join() = 0;
};

template <class Map>
class MultiThreadLoader : public IMultiThreadLoader {
public:
  // `target` receives the results at Join and must outlive the loader.
  explicit MultiThreadLoader(Map& target) : m_target(target) {}
  ~MultiThreadLoader() override {
    if (m_pThread && m_pThread->joinable()) m_pThread->join();
  }

  // Before Start only. `job` runs on the worker thread with the results map.
  void AddJob(std::function<void(Map&)> job) {
    m_jobs.push_back([this, job = std::move(job)] { job(m_results); });
  }
  // Once per loader.
  void Start() override {
    m_pThread = std::make_unique<std::thread>([this] {
      for (auto& job : m_jobs) job();
      m_bDone.store(true, std::memory_order_release);
    });
  }
  bool Done() override { return m_bDone.load(std::memory_order_acquire); }
  // Waits for the worker, then hands the results to the target; what the
  // target held before goes with the loader.
  void Join() override {
    if (m_pThread && m_pThread->joinable()) m_pThread->join();
    std::swap(m_results, m_target);
  }

private:
  std::unique_ptr<std::thread> m_pThread;
  Map& m_target;
  Map m_results;
  std::vector<std::function<void()>> m_jobs;
  std::atomic<bool> m_bDone{false};
};

class LoaderList {
public:
  void add(std::shared_ptr<IMultiThreadLoader> loader);
  // Joins and removes the first done loader in list order; false when none
  // is done. The join runs outside the lock, so adding never waits for it.
  bool completeOne();
  size_t size() const;
  bool empty() const { return size() == 0; }
  // Joins every loader (done or not) and empties the list.
  void joinAll();

private:
  mutable std::mutex m_mutex;
  std::vector<std::shared_ptr<IMultiThreadLoader>> m_loaders;
};

// The process-wide loader list: the shared Global's (Global::loaders).
LoaderList& GetLoaders();
