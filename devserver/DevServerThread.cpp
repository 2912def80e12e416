#include "DevServerThread.h"

#include <chrono>
#include <exception>
#include <future>
#include <utility>

DevServerThread::DevServerThread(DevServer::Options options) {
  std::promise<void> ready;
  std::future<void> bound = ready.get_future();
  m_thread = std::thread([this, options = std::move(options), &ready]() mutable {
    std::unique_ptr<DevServer> server;
    try {
      server = std::make_unique<DevServer>(std::move(options));
      m_directoryEndpoint = server->DirectoryEndpoint();
      m_gameEndpoint = server->GameEndpoint();
    } catch (...) {
      ready.set_exception(std::current_exception());
      return;
    }
    ready.set_value();
    // Polling never blocks; the short sleep keeps an idle server cheap
    // and adds at most a millisecond to an answer.
    while (!m_stop.load()) {
      server->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  try {
    bound.get();
  } catch (...) {
    m_thread.join();
    throw;
  }
}

DevServerThread::~DevServerThread() {
  m_stop = true;
  m_thread.join();
}
