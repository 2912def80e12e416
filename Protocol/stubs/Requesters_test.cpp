// The generated requesters on the wire, against a scripted ROUTER peer over
// real loopback sockets: the bytes they send, how replies and pushes reach
// the caller, the hooks and log lines around them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AuthQuonServiceRequester.h"
#include "ChatQuonServiceRequester.h"
#include "DirectoryQuonServiceRequester.h"
#include "FightQuonServiceRequester.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "ProxyBase.h"
#include "ResourceQuonServiceRequester.h"
#include "ScriptedPeerTest.h"

using namespace nettest;
using namespace DataContract;

namespace {

// Every requester of the small services on one proxy, the pushes recorded.
class AllRequesters : public ProxyBase,
                      public DirectoryQuonServiceRequester,
                      public ChatQuonServiceRequester,
                      public AuthQuonServiceRequester,
                      public FightQuonServiceRequester,
                      public ResourceQuonServiceRequester {
public:
  AllRequesters(Connection* connection, NetworkManager& manager, std::vector<std::string>* events)
      : ProxyBase(connection, manager), m_events(events) {
    DirectoryQuonServiceRequester::Init();
    ChatQuonServiceRequester::Init();
    AuthQuonServiceRequester::Init();
    FightQuonServiceRequester::Init();
    ResourceQuonServiceRequester::Init();
  }
  void OnDisconnected() override {}

  void Broadcast(const int64_t& time, const std::string& from, const std::string& str) override {
    m_events->push_back("Broadcast " + std::to_string(time) + " [" + from + "] [" + str + "]");
  }
  void BatchBroadcast(const ChatHistory& history) override {
    m_events->push_back("BatchBroadcast " + std::to_string(history.items_size()));
  }
  void SpeakFrom(const int64_t& time, const std::string& from, const std::string& to, const std::string& str) override {
    m_events->push_back("SpeakFrom " + std::to_string(time) + " " + from + ">" + to + " " + str);
  }

private:
  std::vector<std::string>* m_events;
};

class RequesterTest : public ScriptedPeerTest<AllRequesters> {
protected:
  void SetUp() override { Start("Directory", true); }
};

}  // namespace

// The bytes of every kind of request: headers with PacketId always present
// (0 for one-way calls), every argument field present even when empty or 0,
// and packet ids taken only by calls with reply.
TEST_F(RequesterTest, RequestBytes) {
  struct Case {
    const char* what;
    std::function<void()> send;
    std::string header, body;
  } cases[] = {
      {"GetServerList(\"\")", [&] { proxy->GetServerList("", nullptr, nullptr); },
       "0A 09 44 69 72 65 63 74 6F 72 79 10 A0 1F 18 01", "0A 00"},
      {"SendMessage(\"\")", [&] { proxy->SendMessage(""); }, "0A 09 44 69 72 65 63 74 6F 72 79 10 A3 1F 18 00",
       "0A 00"},
      {"GetUniqueNumber(0)", [&] { proxy->GetUniqueNumber(0, nullptr, nullptr); },
       "0A 09 44 69 72 65 63 74 6F 72 79 10 A1 1F 18 02", "08 00"},
      {"Speak(\"\")", [&] { proxy->Speak(""); }, "0A 04 43 68 61 74 10 B8 17 18 00", "0A 00"},
      {"SendByUUID(0, \"\")", [&] { proxy->SendByUUID(0, ""); }, "0A 04 43 68 61 74 10 BC 17 18 00", "08 00 12 00"},
      {"SendByUserName(\"a\", \"hi\")", [&] { proxy->SendByUserName("a", "hi"); }, "0A 04 43 68 61 74 10 BB 17 18 00",
       "0A 01 61 12 02 68 69"},
      {"GetPublicKey(\"\", \"\", \"\")", [&] { proxy->GetPublicKey("", "", "", nullptr, nullptr); },
       "0A 04 41 75 74 68 10 88 27 18 03", "0A 00 12 00 1A 00"},
      {"GetFile(0, 0)", [&] { proxy->GetFile(0, 0, nullptr, nullptr); }, "0A 08 52 65 73 6F 75 72 63 65 10 D8 36 18 04",
       "08 00 10 00"},
      {"Hi(-1)", [&] { proxy->Hi(-1, nullptr, nullptr); }, "0A 05 46 69 67 68 74 10 F1 2E 18 05",
       "08 FF FF FF FF FF FF FF FF FF 01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.send();
    const Frames got = Served();
    EXPECT_EQ(HexFrames(got), (std::vector<std::string>{c.header, c.body}));
  }
}

// A call with reply: send hook, then the log line; on the reply the received
// hook (the call still counted as waiting), then the reply function.
TEST_F(RequesterTest, CallRoundTripInHookOrder) {
  std::string version = "unset";
  proxy->GetVersion(
      "1.0",
      [&](const std::string& v) {
        version = v;
        events.push_back("reply " + v);
      },
      nullptr);
  const Frames request = Served();
  ASSERT_EQ(request.size(), 2u);
  __RPC_Directory_GetVersion_RET_string__ ret;
  ret.set_returnvalue("1.2.0;7");
  Answer(request[0], ret.SerializeAsString());
  EXPECT_EQ(events, (std::vector<std::string>{"send call Directory.GetVersion", "log GetVersion called.",
                                              "received reply Directory.GetVersion waiting 1", "reply 1.2.0;7"}));
  EXPECT_EQ(proxy->GetWaitingCallbackCount(), 0u);
}

// A reply function that makes a new call: the new call takes the next packet
// id and is filed while the first is still running; only the first goes.
TEST_F(RequesterTest, CallFromInsideAReplyTakesTheNextPacketId) {
  proxy->GetVersion(
      "1.0", [&](const std::string&) { proxy->GetUniqueNumber(0, nullptr, nullptr); }, nullptr);
  const Frames first = Served();
  ASSERT_EQ(first.size(), 2u);
  Answer(first[0], std::string("\x0A\x00", 2));
  const Frames second = Served();
  ASSERT_EQ(second.size(), 2u);
  ServiceDesc header;
  ASSERT_TRUE(header.ParseFromString(second[0]));
  EXPECT_EQ(header.id(), 4001u);
  EXPECT_EQ(header.packetid(), 2u);
  EXPECT_EQ(proxy->GetWaitingCallbackCount(), 1u);
}

// What a reply function receives from a return wrapper: the value written,
// its default included; an ErrorCodes number the enum does not declare
// passed as itself, never as ERR_OK. (A wrapper without its value fails the
// call: UnusableReplyFailsTheCall.)
TEST_F(RequesterTest, ReturnValues) {
  std::vector<std::string> got;
  proxy->GetUniqueNumber(
      0, [&](const uint64_t& n) { got.push_back(std::to_string(n)); }, nullptr);
  proxy->GetVersion(
      "", [&](const std::string& v) { got.push_back("[" + v + "]"); }, nullptr);
  for (int i = 0; i < 4; ++i)
    proxy->Hi(
        0, [&](const ErrorCodes& e) { got.push_back("code " + std::to_string(e)); }, nullptr);
  __RPC_Fight_Hi_RET_ErrorCodes__ declared;
  declared.set_returnvalue(ERR_USR_EXIST);
  Answer(Header("Directory", 4001, 1), std::string("\x08\x00", 2));
  Answer(Header("Directory", 4002, 2), std::string("\x0A\x00", 2));
  Answer(Header("Fight", 6001, 3), std::string("\x08\x00", 2));
  Answer(Header("Fight", 6001, 4), declared.SerializeAsString());
  Answer(Header("Fight", 6001, 5), std::string("\x08\xCB\x84\x3D", 4));          // 1000011, a lack code
  Answer(Header("Fight", 6001, 6), std::string("\x08\xFF\xFF\xFF\xFF\x1F", 6));  // beyond int32
  EXPECT_EQ(got, (std::vector<std::string>{"0", "[]", "code 0", "code 3", "code 1000011", "code 149"}));
}

// A reply that cannot be used (its body, or its header: a required field
// missing, or nothing after it) fails its call at once, as an expired
// time-out gives a call up: the time-out function runs (its "keep waiting"
// counts for nothing, the reply has come and gone), the service-unavailable
// hook names the call's service, no reply function and no received hook
// run. The armed time-out later finds nothing.
TEST_F(RequesterTest, UnusableReplyFailsTheCall) {
  ServerList list;
  auto* entry = list.add_servers();
  entry->set_name("S1");
  entry->set_address("tcp://127.0.0.1:1");
  entry->set_state(SS_FINE);
  std::string badState = list.SerializeAsString();
  badState.back() = 6;         // State is the last field written: a number ServerStatus lacks
  ResourceContentMsg noError;  // Error is required
  noError.set_data("abc");
  __RPC_Directory_GetVersion_RET_string__ version;
  version.set_returnvalue("1.0;1");
  int replies = 0;
  // The request's header rewritten to name the service and method, its
  // packet id kept.
  const auto renamed = [](const char* service, std::uint32_t id) {
    return [service, id](const std::string& h) {
      ServiceDesc d;
      d.ParseFromString(h);
      return Header(service, id, d.packetid());
    };
  };
  // The request's header without one of its required fields.
  const auto lacking = [](void (ServiceDesc::*clear)()) {
    return [clear](const std::string& h) {
      ServiceDesc d;
      d.ParseFromString(h);
      (d.*clear)();
      return d.SerializePartialAsString();
    };
  };
  const auto same = [](const std::string& h) { return h; };
  const struct {
    const char* what;
    std::function<void(std::function<bool()>)> call;
    std::function<std::string(const std::string& requestHeader)> header;
    std::string body;
    const char* service;
    bool withBody = true;  // false: the header is the whole message
  } cases[] = {
      {"body does not parse",
       [&](auto t) {
         proxy->GetServerList(
             "", [&](const ServerList&) { ++replies; }, t);
       },
       same, badState, "Directory"},
      {"body lacks a required field",
       [&](auto t) {
         proxy->GetFile(
             0, 1, [&](const ResourceContentMsg&) { ++replies; }, t);
       },
       same, noError.SerializePartialAsString(), "Resource"},
      // A server always writes a wrapper's value: an empty body answers
      // nothing, though every field of it is optional.
      {"return wrapper without its code",
       [&](auto t) {
         proxy->Hi(
             0, [&](const ErrorCodes&) { ++replies; }, t);
       },
       same, "", "Fight"},
      {"return wrapper without its number",
       [&](auto t) {
         proxy->GetUniqueNumber(
             0, [&](const uint64_t&) { ++replies; }, t);
       },
       same, "", "Directory"},
      {"return wrapper without its text",
       [&](auto t) {
         proxy->GetVersion(
             "", [&](const std::string&) { ++replies; }, t);
       },
       same, "", "Directory"},
      {"return code of the wrong wire type",
       [&](auto t) {
         proxy->Hi(
             0, [&](const ErrorCodes&) { ++replies; }, t);
       },
       same, std::string("\x0A\x01\x03", 3), "Fight"},
      {"header names another method",
       [&](auto t) {
         proxy->GetVersion(
             "", [&](const std::string&) { ++replies; }, t);
       },
       renamed("Directory", 4001), version.SerializeAsString(), "Directory"},
      {"header names another service of the proxy",
       [&](auto t) {
         proxy->GetVersion(
             "", [&](const std::string&) { ++replies; }, t);
       },
       renamed("Chat", 4002), version.SerializeAsString(), "Directory"},
      {"header names a service the proxy lacks",
       [&](auto t) {
         proxy->GetVersion(
             "", [&](const std::string&) { ++replies; }, t);
       },
       renamed("Game", 4002), version.SerializeAsString(), "Directory"},
      {"header lacks its service name",
       [&](auto t) {
         proxy->GetVersion(
             "", [&](const std::string&) { ++replies; }, t);
       },
       lacking(&ServiceDesc::clear_servicename), version.SerializeAsString(), "Directory"},
      {"header lacks its method number",
       [&](auto t) {
         proxy->GetFile(
             0, 1, [&](const ResourceContentMsg&) { ++replies; }, t);
       },
       lacking(&ServiceDesc::clear_id), "", "Resource"},
      {"header without a body",
       [&](auto t) {
         proxy->GetServerList(
             "", [&](const ServerList&) { ++replies; }, t);
       },
       same, "", "Directory", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int timeOuts = 0;
    c.call([&] {
      ++timeOuts;
      return false;
    });
    const Frames request = Served();
    ASSERT_EQ(request.size(), 2u);
    events.clear();
    if (c.withBody) {
      Answer(c.header(request[0]), c.body);
    } else {
      router.Send({identity, c.header(request[0])});
      PumpUntil(
          manager, [&] { return !events.empty(); }, answerLimit);
    }
    EXPECT_EQ(events, std::vector<std::string>{std::string("unavailable ") + c.service});
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(replies, 0);
    EXPECT_EQ(proxy->GetWaitingCallbackCount(), 0u);
    clock.Advance(10001 * kMs);
    manager.Run();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(timeOuts, 1);
  }
}

// Record replies reach the reply function when they parse, absent optional
// and repeated fields read as empty; a record lacking a required field (also
// inside a listed item), or holding a number its enum does not declare in
// one, reaches nothing, and the call ends all the same.
TEST_F(RequesterTest, RecordReplies) {
  std::vector<std::string> got;
  auto content = [&](const ResourceContentMsg& m) {
    got.push_back("content " + std::to_string(m.error()) + " [" + m.data() + "]");
  };
  auto files = [&](const ResourceFileListMsg& m) {
    std::string line = "files";
    for (const ResourceItem& f : m.files()) line += " " + f.file();
    got.push_back(line);
  };
  ResourceContentMsg noData;
  noData.set_error(ERR_OK);
  ResourceContentMsg noError;
  noError.set_data("abc");
  ResourceFileListMsg noFiles;
  noFiles.set_error(ERR_OK);
  ResourceFileListMsg oneFile = noFiles;
  ResourceItem* item = oneFile.add_files();
  item->set_id(1);
  item->set_file("a.png");
  item->set_md5("0123");
  item->set_size(3);
  ResourceFileListMsg itemWithoutMd5 = oneFile;
  itemWithoutMd5.mutable_files(0)->clear_md5();
  const struct {
    const char* what;
    std::function<void()> call;
    std::string body;
    std::vector<std::string> expected;
  } cases[] = {
      {"content without Data",
       [&] { proxy->GetFile(0, 1, content, nullptr); },
       noData.SerializeAsString(),
       {"content 0 []"}},
      {"content without Error",
       [&] { proxy->GetFile(0, 1, content, nullptr); },
       noError.SerializePartialAsString(),
       {}},
      {"content with an undeclared Error",
       [&] { proxy->GetFile(0, 1, content, nullptr); },
       FromHex("08 CB 84 3D 12 01 61"),
       {}},
      {"list without Files", [&] { proxy->GetFileList(0, files, nullptr); }, noFiles.SerializeAsString(), {"files"}},
      {"list with one file",
       [&] { proxy->GetFileList(0, files, nullptr); },
       oneFile.SerializeAsString(),
       {"files a.png"}},
      {"list with an item lacking Md5",
       [&] { proxy->GetFileList(0, files, nullptr); },
       itemWithoutMd5.SerializePartialAsString(),
       {}},
      {"empty auth wrapper",
       [&] {
         proxy->GetAuth(
             "k", "c", [&](const std::string& v) { got.push_back("[" + v + "]"); }, nullptr);
       },
       "",
       {}},
      {"auth wrapper with an empty text",
       [&] {
         proxy->GetAuth(
             "k", "c", [&](const std::string& v) { got.push_back("[" + v + "]"); }, nullptr);
       },
       std::string("\x0A\x00", 2),
       {"[]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    got.clear();
    c.call();
    const Frames request = Served();
    ASSERT_EQ(request.size(), 2u);
    router.Send({identity, request[0], c.body});
    ASSERT_TRUE(PumpUntil(manager, [&] { return proxy->GetWaitingCallbackCount() == 0; }));
    EXPECT_EQ(got, c.expected);
  }
}

// A message argument missing a required field is never serialised (protobuf
// would abort): nothing goes out, and the call ends by its time-out like a
// lost one. A complete one is lent to the wrapper, not copied or taken over.
TEST_F(RequesterTest, IncompleteArgumentIsNotSent) {
  BattleFieldInfoMsg incomplete;  // Error is required
  proxy->Fight(incomplete, nullptr, nullptr);
  EXPECT_TRUE(router.Receive(std::chrono::milliseconds(50)).empty());
  EXPECT_EQ(events, std::vector<std::string>{"log Fight not sent: a required field is missing."});
  clock.Advance(10001 * kMs);
  manager.Run();
  EXPECT_EQ(events.back(), "unavailable Fight");

  auto info = std::make_unique<BattleFieldInfoMsg>();
  info->set_error(ERR_OK);
  info->set_leftlevel(12);
  proxy->Fight(*info, nullptr, nullptr);
  const Frames sent = Served();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Hex(sent[1]), "0A 04 08 00 30 0C");
  EXPECT_EQ(info->leftlevel(), 12);
  info.reset();  // still the caller's to free: ASan reports a double free otherwise
}

// Pushes: logged before parsing, received hook and handler only when the body
// parses; an empty body gives every field its default.
TEST_F(RequesterTest, Pushes) {
  __RPC_Chat_Broadcast_ARG_int64_time_string_from_string_str__ line;
  line.set_time(1700000000);
  line.set_from("System");
  line.set_str("hello");
  __RPC_Chat_BatchBroadcast_ARG_ChatHistory_history__ badBatch;
  badBatch.mutable_history()->add_items()->set_id(1);  // Time, From, Content missing
  __RPC_Chat_SpeakFrom_ARG_int64_time_string_from_string_to_string_str__ privateLine;
  privateLine.set_time(5);
  privateLine.set_from("a");
  privateLine.set_to("b");
  privateLine.set_str("psst");

  Answer(Header("Chat", 3001, 0), line.SerializeAsString());
  Answer(Header("Chat", 3001, 0), "");
  Answer(Header("Chat", 3002, 0), "");
  Answer(Header("Chat", 3002, 0), badBatch.SerializePartialAsString());
  Answer(Header("Chat", 3005, 0), privateLine.SerializeAsString());
  EXPECT_EQ(
      events,
      (std::vector<std::string>{
          "log Broadcast called from server.", "received push Chat.Broadcast waiting 0",
          "Broadcast 1700000000 [System] [hello]", "log Broadcast called from server.",
          "received push Chat.Broadcast waiting 0", "Broadcast 0 [] []", "log BatchBroadcast called from server.",
          "received push Chat.BatchBroadcast waiting 0", "BatchBroadcast 0", "log BatchBroadcast called from server.",
          "log SpeakFrom called from server.", "received push Chat.SpeakFrom waiting 0", "SpeakFrom 5 a>b psst"}));
}

// A requester outside a proxy, or used before its Init, is a caller error
// reported as such instead of a crash.
TEST(RequesterMisuse, OutsideAProxyOrBeforeInit) {
  struct Loose : DirectoryQuonServiceRequester {};
  Loose loose;
  EXPECT_THROW(loose.SendMessage("x"), std::logic_error);

  struct NoInit : ProxyBase, DirectoryQuonServiceRequester {
    explicit NoInit(NetworkManager& m) : ProxyBase(nullptr, m) {}
    void OnDisconnected() override {}
  };
  NetworkManager manager;
  NoInit proxy(manager);
  EXPECT_THROW(proxy.GetVersion("", nullptr, nullptr), std::logic_error);

  // A requester copied out of an initialised proxy is not part of that
  // proxy: it must not send through it.
  nettest::StubProxy<DirectoryQuonServiceRequester> owner(nullptr, manager);
  Loose copied;
  static_cast<DirectoryQuonServiceRequester&>(copied) = owner;
  EXPECT_THROW(copied.SendMessage("x"), std::logic_error);
  DirectoryQuonServiceRequester sliced(owner);
  EXPECT_THROW(sliced.GetVersion("", nullptr, nullptr), std::logic_error);
}
