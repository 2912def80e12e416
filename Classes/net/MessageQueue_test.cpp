#include "MessageQueue.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string Bytes(const zmq::message_t& frame) {
  return std::string(static_cast<const char*>(frame.data()), frame.size());
}

std::vector<std::string> Contents(const MessageQueue& queue) {
  std::vector<std::string> out;
  for (const zmq::message_t& frame : queue) out.push_back(Bytes(frame));
  return out;
}

void Add(MessageQueue& queue, const std::string& bytes) { queue.emplace_back(bytes.data(), bytes.size()); }

}  // namespace

// Taking frames from the front while others are added behind them, past the
// room reserved at first: every view (front, back, index, walk, size) sees
// only the frames not yet taken, in order.
TEST(MessageQueueTest, TakenFramesLeaveEveryView) {
  MessageQueue queue;
  EXPECT_TRUE(queue.empty());
  Add(queue, "identity");
  Add(queue, "envelope");
  Add(queue, "header");
  queue.pop_front();
  Add(queue, "body");  // grows past the usual three with one frame taken
  Add(queue, "extra");
  queue.pop_front();
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(Bytes(queue.front()), "header");
  EXPECT_EQ(Bytes(queue[1]), "body");
  EXPECT_EQ(Bytes(queue.back()), "extra");
  EXPECT_EQ(Contents(queue), (std::vector<std::string>{"header", "body", "extra"}));
  while (!queue.empty()) queue.pop_front();
  EXPECT_EQ(queue.size(), 0u);
  EXPECT_TRUE(Contents(queue).empty());
  Add(queue, "next");  // a buffer emptied by taking is used again from its start
  EXPECT_EQ(Contents(queue), (std::vector<std::string>{"next"}));
}

// A moved message carries only its untaken frames and leaves its source
// empty and usable, by construction and by assignment alike.
TEST(MessageQueueTest, MovingTakesTheRestAndEmptiesTheSource) {
  for (const bool assign : {false, true}) {
    SCOPED_TRACE(assign ? "assignment" : "construction");
    MessageQueue source;
    Add(source, "header");
    Add(source, "body");
    source.pop_front();
    MessageQueue target;
    Add(target, "old");
    if (assign) {
      target = std::move(source);
    } else {
      MessageQueue made(std::move(source));
      target = std::move(made);
    }
    EXPECT_EQ(Contents(target), (std::vector<std::string>{"body"}));
    EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_EQ(source.size(), 0u);
    Add(source, "again");
    EXPECT_EQ(Contents(source), (std::vector<std::string>{"again"}));
  }
}
