// One message in transit: its ZeroMQ frames in order, header first and body
// last (a server-side socket sees the routing frames in front). Frames are
// moved in and out, never copied. Used on the thread that runs the network
// manager.
//
// A message has two or three frames, and each is built, sent and read once,
// so the frames sit in one vector (one allocation for the usual message,
// where a deque takes a map and a block) and taking the front one only moves
// a start index. Taken frames stay in the vector, released, until clear() or
// the message goes.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <zmq.hpp>

class MessageQueue {
public:
  using value_type = zmq::message_t;
  using size_type = std::size_t;
  using iterator = std::vector<zmq::message_t>::iterator;
  using const_iterator = std::vector<zmq::message_t>::const_iterator;

  // Room for a header, a body and a routing frame before the first growth.
  static constexpr size_type kUsualFrames = 3;

  MessageQueue() = default;
  MessageQueue(MessageQueue&& other) noexcept
      : m_frames(std::move(other.m_frames)), m_head(std::exchange(other.m_head, 0)) {
    other.m_frames.clear();
  }
  MessageQueue& operator=(MessageQueue&& other) noexcept {
    if (this != &other) {
      m_frames = std::move(other.m_frames);
      m_head = std::exchange(other.m_head, 0);
      other.m_frames.clear();
    }
    return *this;
  }
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  bool empty() const { return m_head == m_frames.size(); }
  size_type size() const { return m_frames.size() - m_head; }
  // Frames the storage holds before it grows, taken ones included; 0 before
  // the first add.
  size_type capacity() const { return m_frames.capacity(); }

  zmq::message_t& front() { return m_frames[m_head]; }
  const zmq::message_t& front() const { return m_frames[m_head]; }
  zmq::message_t& back() { return m_frames.back(); }
  const zmq::message_t& back() const { return m_frames.back(); }
  zmq::message_t& operator[](size_type i) { return m_frames[m_head + i]; }
  const zmq::message_t& operator[](size_type i) const { return m_frames[m_head + i]; }

  iterator begin() { return m_frames.begin() + static_cast<std::ptrdiff_t>(m_head); }
  iterator end() { return m_frames.end(); }
  const_iterator begin() const { return m_frames.begin() + static_cast<std::ptrdiff_t>(m_head); }
  const_iterator end() const { return m_frames.end(); }

  void push_back(zmq::message_t&& frame) {
    Reserve();
    m_frames.push_back(std::move(frame));
  }
  template <class... Args>
  zmq::message_t& emplace_back(Args&&... args) {
    Reserve();
    return m_frames.emplace_back(std::forward<Args>(args)...);
  }
  // The taken frame's data is released at once, as a deque's pop would.
  void pop_front() {
    zmq::message_t released(std::move(m_frames[m_head]));
    ++m_head;
    if (m_head == m_frames.size()) clear();
  }
  void clear() {
    m_frames.clear();
    m_head = 0;
  }

private:
  void Reserve() {
    if (m_frames.capacity() == 0) m_frames.reserve(kUsualFrames);
  }

  std::vector<zmq::message_t> m_frames;
  size_type m_head = 0;  // frames before it have been taken
};
