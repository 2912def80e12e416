#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Connection.h"
#include "NetTestSupport.h"
#include "SimpleEncrypter.h"

using nettest::Frames;
using nettest::ToFrames;
using nettest::ToQueue;
using nettest::Xor;

namespace {

// The key every peer scrambles with, spelt out: never read from the code
// under test, so a changed key fails here.
const std::uint8_t kKey = 0x5A;

struct ScrambleCase {
  const char* what;
  Frames in;
  Frames out;
};

}  // namespace

// Only the last frame changes, and the same operation undoes itself.
TEST(SimpleEncrypter, ScramblesOnlyTheLastFrame) {
  const ScrambleCase cases[] = {
      {"empty queue", {}, {}},
      {"single frame", {"abc"}, {Xor("abc", kKey)}},
      {"header and body", {"head", "body"}, {"head", Xor("body", kKey)}},
      {"empty body", {"head", ""}, {"head", ""}},
      {"three frames", {"a", "b", "c"}, {"a", "b", Xor("c", kKey)}},
  };
  for (const ScrambleCase& c : cases) {
    SimpleEncrypter encrypter;
    MessageQueue queue = ToQueue(c.in);
    encrypter.Encrypty(queue);
    EXPECT_EQ(ToFrames(queue), c.out) << c.what;
    encrypter.Decrypty(queue);
    EXPECT_EQ(ToFrames(queue), c.in) << c.what;
  }
}

TEST(SimpleEncrypter, KeyIsTheDefaultSettingUnlessGiven) {
  EXPECT_EQ(SimpleEncrypter().GetKey(), kKey);
  SimpleEncrypter other(0x01);
  MessageQueue queue = ToQueue({"h", std::string("\x00\x01", 2)});
  other.Encrypty(queue);
  EXPECT_EQ(ToFrames(queue).back(), std::string("\x01\x00", 2));
}

TEST(Connection, SendScramblesThenHandsOnAndReceiveUnscrambles) {
  Frames sent;
  Connection connection(
      [&](MessageQueue& q) {
        sent = ToFrames(q);
        q.clear();
      },
      std::make_unique<SimpleEncrypter>());
  MessageQueue out = ToQueue({"head", "body"});
  connection.Send(out);
  EXPECT_EQ(sent, (Frames{"head", Xor("body", kKey)}));

  Frames received;
  connection.OnRecieved([&](MessageQueue& q) { received = ToFrames(q); });
  MessageQueue in = ToQueue({"head", Xor("reply", kKey)});
  connection.Recieve(in);
  EXPECT_EQ(received, (Frames{"head", "reply"}));
}

TEST(Connection, WithoutFunctionsMessagesAndDropsAreIgnored) {
  Frames sent;
  Connection connection([&](MessageQueue& q) { sent = ToFrames(q); }, nullptr);
  MessageQueue in = ToQueue({"head", "body"});
  connection.Recieve(in);  // no on-received function: dropped
  connection.NotifyDisconnected();
  MessageQueue out = ToQueue({"head", "body"});
  connection.Send(out);
  EXPECT_EQ(sent, (Frames{"head", "body"}));  // no encrypter: unchanged

  int drops = 0;
  int first = 0;
  int second = 0;
  connection.OnDisconnected([&] { ++drops; });
  connection.NotifyDisconnected();
  connection.OnRecieved([&](MessageQueue&) { ++first; });
  connection.OnRecieved([&](MessageQueue&) { ++second; });
  MessageQueue again = ToQueue({"head", "body"});
  connection.Recieve(again);
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// A function that installs its replacement while it runs keeps running
// safely (its captures stay alive), and the replacement takes over; one that
// replaces nothing stays installed.
TEST(Connection, FunctionsMayReplaceThemselvesWhileRunning) {
  Connection connection([](MessageQueue&) {}, nullptr);
  std::vector<std::string> calls;
  const std::string longName(64, 'x');  // held on the heap inside the function
  connection.OnRecieved([&, longName](MessageQueue&) {
    connection.OnRecieved([&](MessageQueue&) { calls.push_back("second"); });
    calls.push_back("first " + std::to_string(longName.size()));
  });
  connection.OnDisconnected([&, longName] {
    connection.OnDisconnected(nullptr);
    calls.push_back("dropped " + std::to_string(longName.size()));
  });
  for (int i = 0; i < 2; ++i) {
    MessageQueue message = ToQueue({"h", "b"});
    connection.Recieve(message);
    connection.NotifyDisconnected();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"first 64", "dropped 64", "second"}));

  int kept = 0;
  connection.OnRecieved([&](MessageQueue&) { ++kept; });
  for (int i = 0; i < 3; ++i) {
    MessageQueue message = ToQueue({"h", "b"});
    connection.Recieve(message);
  }
  EXPECT_EQ(kept, 3);
}
