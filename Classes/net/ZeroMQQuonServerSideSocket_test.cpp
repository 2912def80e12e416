#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "SimpleEncrypter.h"
#include "ZeroMQQuonServerSideSocket.h"

using namespace nettest;

namespace {

// A server-side socket bound through the manager on an ephemeral port; every
// new peer gets a handler that records what it hears under a peer number.
class ServerSocketTest : public ::testing::Test {
protected:
  void Start(const std::string& encrypter, const std::string& address = "tcp://127.0.0.1:*") {
    manager.OnPeerConnected([this](const std::string& name, Connection* connection) {
      ASSERT_EQ(name, "Server");
      ASSERT_NE(connection, nullptr);
      const int peer = static_cast<int>(peers.size());
      peers.push_back(connection);
      connection->OnRecieved([this, peer](MessageQueue& q) { heard.push_back({peer, ToFrames(q)}); });
    });
    manager.Bind("Server", address, ZMQ_ROUTER, true, encrypter);
    endpoint = manager.GetSocket("Server")->GetLastEndpoint();
  }

  bool PumpUntilHeard(std::size_t count) {
    return PumpUntil(manager, [&] { return heard.size() >= count; });
  }

  NetworkManager manager;
  std::string endpoint;
  std::vector<Connection*> peers;
  std::vector<std::pair<int, Frames>> heard;
};

}  // namespace

// One Connection per peer, reported once; answers go back to that peer only.
TEST_F(ServerSocketTest, OneConnectionPerPeerAndAnswersReachTheirPeer) {
  Start("");
  RawPeer a(ZMQ_DEALER);
  RawPeer b(ZMQ_DEALER);
  a.Connect(endpoint);
  b.Connect(endpoint);
  a.Send({Header("Directory", 4000, 1), "from a"});
  ASSERT_TRUE(PumpUntilHeard(1));
  b.Send({Header("Directory", 4000, 7), "from b"});
  ASSERT_TRUE(PumpUntilHeard(2));
  a.Send({Header("Directory", 4000, 2), "a again"});
  ASSERT_TRUE(PumpUntilHeard(3));

  ASSERT_EQ(peers.size(), 2u);
  EXPECT_EQ(heard[0], (std::pair<int, Frames>{0, {Header("Directory", 4000, 1), "from a"}}));
  EXPECT_EQ(heard[1], (std::pair<int, Frames>{1, {Header("Directory", 4000, 7), "from b"}}));
  EXPECT_EQ(heard[2].first, 0);

  MessageQueue reply = ToQueue({Header("Directory", 4000, 7), "to b"});
  peers[1]->Send(reply);
  EXPECT_EQ(b.Receive(), (Frames{Header("Directory", 4000, 7), "to b"}));
  // What a gets next is a marker sent to it afterwards: b's answer never went there.
  MessageQueue marker = ToQueue({Header("Marker", 9, 0), ""});
  peers[0]->Send(marker);
  EXPECT_EQ(a.Receive(), (Frames{Header("Marker", 9, 0), ""}));
}

// REQ peers put an empty delimiter between their identity and the message.
// Each must still be its own peer (keyed by the identity a ROUTER delivers
// first), and answers must carry the delimiter back.
TEST_F(ServerSocketTest, PeersWithEnvelopeAreKeyedByRoutingIdentity) {
  Start("");
  RawPeer first(ZMQ_REQ);
  RawPeer second(ZMQ_REQ);
  first.Connect(endpoint);
  second.Connect(endpoint);
  first.Send({Header("Auth", 5000, 1), "one"});
  second.Send({Header("Auth", 5000, 1), "two"});
  ASSERT_TRUE(PumpUntilHeard(2));
  ASSERT_EQ(peers.size(), 2u);
  std::map<std::string, int> byBody;
  for (const auto& h : heard) {
    ASSERT_EQ(h.second.size(), 2u);
    byBody[h.second[1]] = h.first;
  }
  ASSERT_EQ(byBody.size(), 2u);
  EXPECT_NE(byBody["one"], byBody["two"]);

  MessageQueue answer = ToQueue({Header("Auth", 5000, 1), "for two"});
  peers[byBody["two"]]->Send(answer);
  EXPECT_EQ(second.Receive(), (Frames{Header("Auth", 5000, 1), "for two"}));
}

// Fifteen waiting requests: ten are handled in one Run, five in the next,
// none with a system call of its own.
TEST_F(ServerSocketTest, AtMostTenMessagesPerRun) {
  Start("", "inproc://at-most-ten");
  RawPeer peer(manager.GetContext(), ZMQ_DEALER);
  peer.Connect(endpoint);
  peer.Send({Header("Game", 1000, 1), "hello"});
  ASSERT_TRUE(PumpUntilHeard(1));
  int polls = 0;
  const std::vector<std::size_t> counts = HandledPerRunOfFifteen(
      manager,
      [&](int i) {
        peer.Send({Header("Game", 1000, 2), std::to_string(i)});
      },
      [&] { return heard.size(); }, &polls);
  EXPECT_EQ(counts, (std::vector<std::size_t>{10, 15}));
  EXPECT_LE(polls, kPollsForTwoRuns);
  ASSERT_EQ(heard.size(), 16u);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(heard[i + 1].second[1], std::to_string(i));
  }
}

// A message of fewer than three frames at the ROUTER (identity plus one) is
// dropped before any Connection exists.
TEST_F(ServerSocketTest, MessageWithoutBodyIsDropped) {
  Start("");
  RawPeer peer(ZMQ_DEALER);
  peer.Connect(endpoint);
  peer.Send({Header("Game", 1000, 1)});
  peer.Send({Header("Game", 1000, 2), "body"});
  ASSERT_TRUE(PumpUntilHeard(1));
  ASSERT_EQ(peers.size(), 1u);
  EXPECT_EQ(heard[0].second[0], Header("Game", 1000, 2));
}

// A scrambled server unscrambles the body it hears and scrambles the body it
// answers, leaving headers alone; the key is the manager's setting.
TEST_F(ServerSocketTest, ScrambledPeerUsesTheManagersKey) {
  manager.ScrambleKey = 0x33;
  Start("Simple");
  RawPeer peer(ZMQ_DEALER);
  peer.Connect(endpoint);
  peer.Send({Header("Game", 1000, 3), Xor("call", 0x33)});
  ASSERT_TRUE(PumpUntilHeard(1));
  EXPECT_EQ(heard[0].second, (Frames{Header("Game", 1000, 3), "call"}));

  MessageQueue reply = ToQueue({Header("Game", 1000, 3), "reply"});
  peers[0]->Send(reply);
  EXPECT_EQ(peer.Receive(), (Frames{Header("Game", 1000, 3), Xor("reply", 0x33)}));
}

// What a peer can make the socket keep is bounded. A first message whose
// envelope has too many frames or bytes is refused with no Connection made,
// and the same peer's next ordinary message is heard as its first. A frame
// above the manager's MaxFrameSize is never read: its sender's link is
// dropped, and other peers are served as before.
TEST_F(ServerSocketTest, WhatAPeerMakesItKeepIsBounded) {
  const std::string wideFrame(ZeroMQQuonServerSideSocket::kMaxEnvelopeBytes + 1, 'e');
  const struct {
    const char* what;
    Frames envelope;
  } cases[] = {
      {"too many envelope frames", Frames(ZeroMQQuonServerSideSocket::kMaxEnvelopeFrames + 1, "e")},
      {"too many envelope bytes", {wideFrame}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NetworkManager net;
    std::vector<Frames> got;
    net.OnPeerConnected([&](const std::string&, Connection* connection) {
      connection->OnRecieved([&](MessageQueue& q) { got.push_back(ToFrames(q)); });
    });
    net.Bind("Server", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "");
    auto& socket = static_cast<ZeroMQQuonServerSideSocket&>(*net.GetSocket("Server"));
    RawPeer peer(ZMQ_DEALER);
    peer.Connect(socket.GetLastEndpoint());
    Frames refused = c.envelope;
    refused.push_back(Header("Game", 1000, 1));
    refused.push_back("refused");
    peer.Send(refused);
    peer.Send({Header("Game", 1000, 2), "heard"});
    ASSERT_TRUE(PumpUntil(net, [&] { return !got.empty(); }));
    EXPECT_EQ(got, (std::vector<Frames>{{Header("Game", 1000, 2), "heard"}}));
    EXPECT_EQ(socket.PeerCount(), 1u);
  }

  manager.MaxFrameSize = 4096;
  Start("");
  RawPeer big(ZMQ_DEALER);
  RawPeer small(ZMQ_DEALER);
  big.Connect(endpoint);
  small.Connect(endpoint);
  big.Send({Header("Game", 1000, 1), std::string(4097, 'b')});
  small.Send({Header("Game", 1000, 1), std::string(4096, 's')});
  ASSERT_TRUE(PumpUntilHeard(1));
  EXPECT_FALSE(PumpUntil(
      manager, [&] { return heard.size() > 1; }, std::chrono::milliseconds(200)));
  EXPECT_EQ(heard[0].second[1], std::string(4096, 's'));
}

// Peers beyond the limit are not heard and cost no Connection.
TEST_F(ServerSocketTest, PeersBeyondTheLimitAreDropped) {
  Start("");
  static_cast<ZeroMQQuonServerSideSocket&>(*manager.GetSocket("Server")).SetPeerLimit(1);
  RawPeer first(ZMQ_DEALER);
  RawPeer second(ZMQ_DEALER);
  first.Connect(endpoint);
  second.Connect(endpoint);
  first.Send({Header("Game", 1000, 1), "first"});
  ASSERT_TRUE(PumpUntilHeard(1));
  second.Send({Header("Game", 1000, 1), "second"});
  EXPECT_FALSE(PumpUntil(
      manager, [&] { return heard.size() > 1; }, std::chrono::milliseconds(200)));
  EXPECT_EQ(peers.size(), 1u);
  first.Send({Header("Game", 1000, 2), "first again"});
  ASSERT_TRUE(PumpUntilHeard(2));
  EXPECT_EQ(heard[1].second[1], "first again");
}
