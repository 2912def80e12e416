// Fuzzer over the receive path: arbitrary multipart messages into a
// Connection (scrambled or not) and the proxy behind it, either a client
// proxy with every small service's requester and calls waiting under packet
// ids 1 to 9, or a server proxy with every provider. Then the reply
// time-outs fire. Nothing may crash, leak or read out of bounds.
//
// Input: byte 0 picks the side (bit 0: provider) and the scrambler (bit 1).
// The rest is a list of messages, each a frame count byte (count mod 5) and
// that many frames, each a length byte and its bytes; a short input ends the
// last frame early.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "AuthQuonServiceProvider.h"
#include "AuthQuonServiceRequester.h"
#include "ChatQuonServiceProvider.h"
#include "ChatQuonServiceRequester.h"
#include "Connection.h"
#include "DirectoryQuonServiceProvider.h"
#include "DirectoryQuonServiceRequester.h"
#include "FightQuonServiceProvider.h"
#include "FightQuonServiceRequester.h"
#include "NetworkManager.h"
#include "ProxyBase.h"
#include "ResourceQuonServiceProvider.h"
#include "ResourceQuonServiceRequester.h"
#include "SimpleEncrypter.h"

using namespace DataContract;

namespace {

std::int64_t g_now = 1700000000LL * 1000000000LL;

class FuzzManager : public NetworkManager {
public:
  FuzzManager() : NetworkManager([] { return g_now; }) {}
  void ResetPacketIds() { m_nextPacketId = 1; }
};

class Client : public ProxyBase,
               public DirectoryQuonServiceRequester,
               public ChatQuonServiceRequester,
               public AuthQuonServiceRequester,
               public FightQuonServiceRequester,
               public ResourceQuonServiceRequester {
public:
  Client(Connection* c, NetworkManager& m) : ProxyBase(c, m) {
    DirectoryQuonServiceRequester::Init();
    ChatQuonServiceRequester::Init();
    AuthQuonServiceRequester::Init();
    FightQuonServiceRequester::Init();
    ResourceQuonServiceRequester::Init();
  }
  void OnDisconnected() override {}
  void Broadcast(const int64_t&, const std::string& from, const std::string& str) override {
    m_seen += from.size() + str.size();
  }
  void BatchBroadcast(const ChatHistory& h) override { m_seen += h.items_size(); }
  void SpeakFrom(const int64_t&, const std::string&, const std::string& to, const std::string&) override {
    m_seen += to.size();
  }
  std::size_t m_seen = 0;
};

class Server : public ProxyBase,
               public DirectoryQuonServiceProvider,
               public ChatQuonServiceProvider,
               public AuthQuonServiceProvider,
               public FightQuonServiceProvider,
               public ResourceQuonServiceProvider {
public:
  Server(Connection* c, NetworkManager& m) : ProxyBase(c, m) {
    DirectoryQuonServiceProvider::Init();
    ChatQuonServiceProvider::Init();
    AuthQuonServiceProvider::Init();
    FightQuonServiceProvider::Init();
    ResourceQuonServiceProvider::Init();
  }
  void OnDisconnected() override {}
  ServerList GetServerList(const std::string& str) override {
    ServerList l;
    auto* s = l.add_servers();
    s->set_name(str);
    s->set_address(str);
    s->set_state(SS_FINE);
    return l;
  }
  uint64_t GetUniqueNumber(const int32_t& p) override { return static_cast<uint64_t>(p); }
  std::string GetVersion(const std::string& str) override { return str; }
  void SendMessage(const std::string&) override {}
  void Speak(const std::string& str) override { ChatQuonServiceProvider::Broadcast(0, str, str); }
  void SendByUserName(const std::string&, const std::string&) override {}
  void SendByUUID(const uint64_t&, const std::string&) override {}
  std::string GetPublicKey(const std::string&, const std::string&, const std::string& key) override { return key; }
  std::string GetAuth(const std::string& key, const std::string&) override { return key; }
  BattleMsg Fight(const BattleFieldInfoMsg& info) override {
    BattleMsg b;
    b.set_error(info.error());
    return b;
  }
  ErrorCodes Hi(const int32_t& p) override { return static_cast<ErrorCodes>(p); }
  ResourceContentMsg GetFile(const int32_t&, const int32_t&) override { return ResourceContentMsg(); }  // incomplete
  ResourceFileListMsg GetFileList(const int32_t&) override {
    ResourceFileListMsg m;
    m.set_error(ERR_OK);
    return m;
  }
};

void MakeCalls(Client& c) {
  auto keep = [] { return false; };
  c.GetServerList(
      "", [](const ServerList&) {}, nullptr);
  c.GetUniqueNumber(
      0, [](const uint64_t&) {}, keep);
  c.GetVersion(
      "", [](const std::string&) {}, nullptr);
  c.Hi(
      0, [](const ErrorCodes&) {}, nullptr);
  BattleFieldInfoMsg info;
  info.set_error(ERR_OK);
  c.Fight(
      info, [](const BattleMsg&) {}, nullptr);
  c.GetFile(
      0, 0, [](const ResourceContentMsg&) {}, keep);
  c.GetFileList(
      0, [](const ResourceFileListMsg&) {}, nullptr);
  c.GetPublicKey(
      "", "", "", [](const std::string&) {}, nullptr);
  // A reply function that calls again from inside the dispatch.
  c.GetAuth(
      "", "", [&c](const std::string&) { c.GetVersion("", nullptr, nullptr); }, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzManager* manager = new FuzzManager();  // one ZeroMQ context for the whole run
  if (size == 0) return 0;
  const bool provider = data[0] & 1;
  const bool scrambled = data[0] & 2;
  manager->ResetPacketIds();
  manager->ClearAllTimedEvent();

  std::size_t sent = 0;
  Connection connection(
      [&sent](MessageQueue& m) {
        sent += m.size();
        m.clear();
      },
      scrambled ? std::make_unique<SimpleEncrypter>() : nullptr);
  std::unique_ptr<ProxyBase> proxy;
  if (provider) {
    proxy = std::make_unique<Server>(&connection, *manager);
  } else {
    auto client = std::make_unique<Client>(&connection, *manager);
    MakeCalls(*client);
    proxy = std::move(client);
  }

  std::size_t at = 1;
  while (at < size) {
    const unsigned frames = data[at++] % 5;
    MessageQueue message;
    for (unsigned f = 0; f < frames && at <= size; ++f) {
      std::size_t length = at < size ? data[at++] : 0;
      if (length > size - at) length = size - at;
      message.emplace_back(data + at, length);
      at += length;
    }
    connection.Recieve(message);
  }

  g_now += 11LL * 1000000000LL;
  manager->Run();
  proxy->Clear();
  return 0;
}
