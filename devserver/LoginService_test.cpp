// The Login service end to end: the account checks of the loopback server,
// the generated requester talking to it over real scrambled loopback
// sockets, and both stubs' wire bytes against a hand-played peer.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Connection.h"
#include "LoginQuonServiceRequester.h"
#include "LoginService.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "ProxyBase.h"

using namespace nettest;
using ::DataContract::ErrorCodes;

namespace {

using ClientProxy = StubProxy<LoginQuonServiceRequester>;
using ServerPeer = StubProxy<LoginService>;

const char kDevice[] = "9012345678901234567";
const char kDigest[] = "5f4dcc3b5aa765d61d8327deb882cf99";
const char kSession[] = "s3ss10n-t0k3n";

// ------------------------------------------------------------- the checks

struct Decision {
  const char* name;
  std::function<ErrorCodes(LoginService&)> call;
  ErrorCodes expected;
  const char* loggedIn;  // afterwards
};

const Decision kDecisions[] = {
    {"device_login", [](LoginService& s) { return s.LoginByMac(kDevice, 1); }, ::DataContract::ERR_OK,
     "device:9012345678901234567"},
    {"device_unknown", [](LoginService& s) { return s.LoginByMac("42", 1); }, ::DataContract::ERR_USR_NOT_EXIST, ""},
    {"device_empty", [](LoginService& s) { return s.LoginByMac("", 1); }, ::DataContract::ERR_USR_NOT_EXIST, ""},
    {"device_created", [](LoginService& s) { return s.NewUserByMac("42", 1); }, ::DataContract::ERR_OK, ""},
    {"device_twice", [](LoginService& s) { return s.NewUserByMac(kDevice, 1); }, ::DataContract::ERR_USR_EXIST, ""},
    {"device_empty_create", [](LoginService& s) { return s.NewUserByMac("", 1); }, ::DataContract::ERR_INVALID_MESSAGE,
     ""},
    {"user_login", [](LoginService& s) { return s.LoginByUserNamePwd("ann", kDigest, kDevice, 1); },
     ::DataContract::ERR_OK, "user:ann"},
    {"user_wrong_digest",
     [](LoginService& s) { return s.LoginByUserNamePwd("ann", "5f4dcc3b5aa765d61d8327deb882cf98", kDevice, 1); },
     ::DataContract::ERR_WRONG_PWD, ""},
    {"user_digest_prefix", [](LoginService& s) { return s.LoginByUserNamePwd("ann", "5f4d", kDevice, 1); },
     ::DataContract::ERR_WRONG_PWD, ""},
    {"user_empty_digest", [](LoginService& s) { return s.LoginByUserNamePwd("ann", "", kDevice, 1); },
     ::DataContract::ERR_WRONG_PWD, ""},
    {"user_unknown", [](LoginService& s) { return s.LoginByUserNamePwd("bob", kDigest, kDevice, 1); },
     ::DataContract::ERR_USR_NOT_EXIST, ""},
    {"user_created", [](LoginService& s) { return s.NewUserByUserNamePwd("bob", kDigest, 1); }, ::DataContract::ERR_OK,
     ""},
    {"user_name_taken", [](LoginService& s) { return s.NewUserByUserNamePwd("ann", kDigest, 1); },
     ::DataContract::ERR_USER_NAME_IN_USE, ""},
    {"user_without_digest", [](LoginService& s) { return s.NewUserByUserNamePwd("cid", "", 1); },
     ::DataContract::ERR_INVALID_MESSAGE, ""},
    {"channel_login", [](LoginService& s) { return s.LoginSVBySid("sv-7", kSession, 1); }, ::DataContract::ERR_OK,
     "channel:sv-7"},
    {"channel_session_of_another_user", [](LoginService& s) { return s.LoginSVBySid("sv-8", kSession, 1); },
     ::DataContract::ERR_NOT_LOGIN, ""},
    {"channel_session_never_issued", [](LoginService& s) { return s.LoginSVBySid("sv-7", "guess", 1); },
     ::DataContract::ERR_NOT_LOGIN, ""},
    {"channel_empty_session", [](LoginService& s) { return s.LoginSVBySid("sv-7", "", 1); },
     ::DataContract::ERR_INVALID_MESSAGE, ""},
    // A re-login needs a session that has logged in before.
    {"channel_relogin_before_login", [](LoginService& s) { return s.LoginSVOnPause(kSession, 1); },
     ::DataContract::ERR_NOT_LOGIN, ""},
    {"channel_relogin_empty", [](LoginService& s) { return s.LoginSVOnPause("", 1); }, ::DataContract::ERR_NOT_LOGIN,
     ""},
    {"other_channel", [](LoginService& s) { return s.LoginBontu("t", 1); }, LoginService::kNotOffered, ""},
    // A password reset needs the code sent to the phone (the user name);
    // the new digest is what later logins send.
    {"reset_then_login",
     [](LoginService& s) {
       s.NewUserByUserNamePwd("13800000000", kDigest, 1);
       EXPECT_EQ(s.RequestIdentifyCode("13800000000"), ::DataContract::ERR_OK);
       EXPECT_EQ(s.ChangePassword("13800000000", "1234", "0123456789abcdef0123456789abcdef", 1),
                 ::DataContract::ERR_OK);
       EXPECT_EQ(s.LoginByUserNamePwd("13800000000", kDigest, kDevice, 1), ::DataContract::ERR_WRONG_PWD);
       return s.LoginByUserNamePwd("13800000000", "0123456789abcdef0123456789abcdef", kDevice, 1);
     },
     ::DataContract::ERR_OK, "user:13800000000"},
    {"reset_without_code", [](LoginService& s) { return s.ChangePassword("ann", "1234", kDigest, 1); },
     ::DataContract::ERR_INDENTIFYCODE_ERROR, ""},
    {"reset_wrong_code",
     [](LoginService& s) {
       s.RequestIdentifyCode("13800000000");
       return s.ChangePassword("13800000000", "4321", kDigest, 1);
     },
     ::DataContract::ERR_INDENTIFYCODE_ERROR, ""},
    {"reset_code_used_once",
     [](LoginService& s) {
       s.NewUserByUserNamePwd("13800000000", kDigest, 1);
       s.RequestIdentifyCode("13800000000");
       s.ChangePassword("13800000000", "1234", kDigest, 1);
       return s.ChangePassword("13800000000", "1234", kDigest, 1);
     },
     ::DataContract::ERR_INDENTIFYCODE_ERROR, ""},
    {"reset_unknown_user",
     [](LoginService& s) {
       s.RequestIdentifyCode("13900000000");
       return s.ChangePassword("13900000000", "1234", kDigest, 1);
     },
     ::DataContract::ERR_USR_NOT_EXIST, ""},
    {"code_for_letters", [](LoginService& s) { return s.RequestIdentifyCode("138a"); },
     ::DataContract::ERR_INVALID_MESSAGE, ""},
    {"code_for_nothing", [](LoginService& s) { return s.RequestIdentifyCode(""); }, ::DataContract::ERR_INVALID_MESSAGE,
     ""},
    // Binding turns the device account into a user-name account.
    {"bind_then_login",
     [](LoginService& s) {
       EXPECT_EQ(s.BindingUser(kDevice, "cid", kDigest, "", "", 1), ::DataContract::ERR_OK);
       return s.LoginByUserNamePwd("cid", kDigest, kDevice, 1);
     },
     ::DataContract::ERR_OK, "user:cid"},
    {"bind_name_taken", [](LoginService& s) { return s.BindingUser(kDevice, "ann", kDigest, "", "", 1); },
     ::DataContract::ERR_USER_NAME_IN_USE, ""},
    {"bind_unknown_device", [](LoginService& s) { return s.BindingUser("42", "cid", kDigest, "", "", 1); },
     ::DataContract::ERR_USR_NOT_EXIST, ""},
    {"bind_without_digest", [](LoginService& s) { return s.BindingUser(kDevice, "cid", "", "", "", 1); },
     ::DataContract::ERR_INVALID_MESSAGE, ""},
};

class LoginDecisions : public ::testing::TestWithParam<Decision> {};

TEST_P(LoginDecisions, AnswerFromTheAccounts) {
  LoginAccounts accounts;
  ASSERT_TRUE(accounts.AddDevice(kDevice));
  ASSERT_TRUE(accounts.AddUser("ann", kDigest));
  ASSERT_TRUE(accounts.AddChannelSession("sv-7", kSession));
  NetworkManager manager;
  ServerPeer peer(nullptr, manager, accounts);
  EXPECT_EQ(GetParam().call(peer), GetParam().expected);
  EXPECT_EQ(peer.GetLoggedIn(), GetParam().loggedIn);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginDecisions, ::testing::ValuesIn(kDecisions),
                         [](const ::testing::TestParamInfo<Decision>& info) { return std::string(info.param.name); });

TEST(LoginAccountsTest, RefusesEmptyAndDuplicateEntries) {
  LoginAccounts accounts;
  EXPECT_FALSE(accounts.AddDevice(""));
  EXPECT_TRUE(accounts.AddDevice("1"));
  EXPECT_FALSE(accounts.AddDevice("1"));
  EXPECT_FALSE(accounts.AddUser("", kDigest));
  EXPECT_FALSE(accounts.AddUser("ann", ""));
  EXPECT_TRUE(accounts.AddUser("ann", kDigest));
  EXPECT_FALSE(accounts.AddUser("ann", "other"));
  EXPECT_EQ(accounts.CheckUser("ann", kDigest), LoginAccounts::Check::Ok);  // the first digest stays
  EXPECT_FALSE(accounts.AddChannelSession("", kSession));
  EXPECT_FALSE(accounts.AddChannelSession("sv", ""));
  EXPECT_TRUE(SameSecret("abc", "abc"));
  EXPECT_FALSE(SameSecret("abc", "abd"));
  EXPECT_FALSE(SameSecret("abc", "ab"));
}

// ------------------------------------------------ round trips over sockets

// One manager plays both ends, as the desktop host does: the loopback
// server bound on an ephemeral port, the client's "Login&Game" connected to
// it, both scrambled.
class LoginRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(accounts.AddUser("ann", kDigest));
    ASSERT_TRUE(accounts.AddChannelSession("sv-7", kSession));
    net.RegisterLogger([this](const char* text) { log.push_back(text); });
    net.OnPeerConnected([this](const std::string& name, Connection* connection) {
      if (name == "LoginServer")
        peers.push_back(std::make_unique<ServerPeer>(connection, net, accounts));
      else
        client = std::make_unique<ClientProxy>(connection, net);
    });
    net.Bind("LoginServer", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "Simple");
    net.Connect("Login&Game", net.GetSocket("LoginServer")->GetLastEndpoint(), ZMQ_DEALER, false, "Simple");
    ASSERT_NE(client, nullptr);
  }

  void TearDown() override {
    net.Disconnect("Login&Game");
    net.Disconnect("LoginServer");
  }

  // Pumps until `count` replies have reached their handlers.
  void AwaitReplies(int count) {
    ASSERT_TRUE(PumpUntil(net, [&] { return replies >= count; }));
  }

  std::function<void(const ErrorCodes&)> Code(ErrorCodes* into) {
    return [this, into](const ErrorCodes& code) {
      *into = code;
      ++replies;
    };
  }

  SteppedClock clock;
  NetworkManager net{clock.AsClock()};
  LoginAccounts accounts;
  std::vector<std::unique_ptr<ServerPeer>> peers;
  std::unique_ptr<ClientProxy> client;
  std::vector<std::string> log;
  int replies = 0;
};

// The device road of the login screen: no user yet, create one, list it,
// log in with it.
TEST_F(LoginRoundTrip, DeviceNumberLogin) {
  std::vector<std::string> names{"unset"};
  auto list = [&](const ::DataContract::StringArray& reply) {
    names.assign(reply.items().begin(), reply.items().end());
    ++replies;
  };
  client->GetUserList(kDevice, list, nullptr);
  AwaitReplies(1);
  EXPECT_TRUE(names.empty());

  ErrorCodes created = ::DataContract::ERR_UNKNOWN, login = ::DataContract::ERR_UNKNOWN;
  client->NewUserByMac(kDevice, 3, Code(&created), nullptr);
  client->GetUserList(kDevice, list, nullptr);
  client->LoginByMac(kDevice, 3, Code(&login), nullptr);
  AwaitReplies(4);
  EXPECT_EQ(created, ::DataContract::ERR_OK);
  EXPECT_EQ(names, std::vector<std::string>{kDevice});
  EXPECT_EQ(login, ::DataContract::ERR_OK);
  ASSERT_EQ(peers.size(), 1u);
  EXPECT_EQ(peers[0]->GetLoggedIn(), std::string("device:") + kDevice);
  EXPECT_EQ(client->GetWaitingCallbackCount(), 0u);
}

// The channel road and the account road, each with a refusal, and the
// logs of both ends, which carry method names and nothing of the secrets.
TEST_F(LoginRoundTrip, ChannelAndAccountLoginsKeepSecretsOutOfTheLog) {
  ErrorCodes wrong = ::DataContract::ERR_OK, channel = ::DataContract::ERR_UNKNOWN;
  ErrorCodes relogin = ::DataContract::ERR_UNKNOWN, refused = ::DataContract::ERR_OK;
  ErrorCodes account = ::DataContract::ERR_UNKNOWN;
  client->LoginSVBySid("sv-7", "forged-session", 1, Code(&refused), nullptr);
  client->LoginSVBySid("sv-7", kSession, 1, Code(&channel), nullptr);
  client->LoginSVOnPause(kSession, 1, Code(&relogin), nullptr);
  client->LoginByUserNamePwd("ann", "00000000000000000000000000000000", kDevice, 1, Code(&wrong), nullptr);
  client->LoginByUserNamePwd("ann", kDigest, kDevice, 1, Code(&account), nullptr);
  AwaitReplies(5);
  EXPECT_EQ(refused, ::DataContract::ERR_NOT_LOGIN);
  EXPECT_EQ(channel, ::DataContract::ERR_OK);
  EXPECT_EQ(relogin, ::DataContract::ERR_OK);
  EXPECT_EQ(wrong, ::DataContract::ERR_WRONG_PWD);
  EXPECT_EQ(account, ::DataContract::ERR_OK);
  ASSERT_EQ(peers.size(), 1u);
  EXPECT_EQ(peers[0]->GetLoggedIn(), "user:ann");

  const std::vector<std::string> expected = {"LoginSVBySid called.",
                                             "LoginSVBySid called.",
                                             "LoginSVOnPause called.",
                                             "LoginByUserNamePwd called.",
                                             "LoginByUserNamePwd called.",
                                             "LoginSVBySid called from client.",
                                             "LoginSVBySid called from client.",
                                             "LoginSVOnPause called from client.",
                                             "LoginByUserNamePwd called from client.",
                                             "LoginByUserNamePwd called from client."};
  EXPECT_EQ(log, expected);
  for (const std::string& line : log) {
    EXPECT_EQ(line.find(kDigest), std::string::npos) << line;
    EXPECT_EQ(line.find(kSession), std::string::npos) << line;
  }
}

// The record replies of the channels this server does not serve still
// carry their required fields, so the client can read them.
TEST_F(LoginRoundTrip, RecordRepliesOfUnservedChannelsAreReadable) {
  int android = 0;
  ::DataContract::KelvanoAccountMessage kelvano;
  client->LoginCommonAndroid(
      "t", 1,
      [&](const ::DataContract::LoginAndroidMsg& reply) {
        android = reply.error();
        ++replies;
      },
      nullptr);
  client->LoginJanekoByAccessToken(
      "t", 1,
      [&](const ::DataContract::KelvanoAccountMessage& reply) {
        kelvano = reply;
        ++replies;
      },
      nullptr);
  AwaitReplies(2);
  EXPECT_EQ(android, LoginService::kNotOffered);
  EXPECT_EQ(kelvano.error(), LoginService::kNotOffered);
  EXPECT_TRUE(kelvano.has_kelvanoaccount());
}

// ------------------------------------------------------ bytes on the wire

// The server skeleton against a DEALER played by hand (no scrambling).
class LoginSkeletonWire : public ::testing::Test {
protected:
  void SetUp() override {
    net.OnPeerConnected([this](const std::string&, Connection* connection) {
      peers.push_back(std::make_unique<ServerPeer>(connection, net, accounts));
    });
    net.RegisterLogger([this](const char* text) { log.push_back(text); });
    net.Bind("LoginServer", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "");
    dealer.Connect(net.GetSocket("LoginServer")->GetLastEndpoint());
  }

  // Sends one request and pumps until an answer comes back (or not).
  Frames Ask(const Frames& request) {
    dealer.Send(request);
    Frames got;
    PumpUntil(
        net,
        [&] {
          got = dealer.Receive(std::chrono::milliseconds(1));
          return !got.empty();
        },
        std::chrono::milliseconds(300));
    return got;
  }

  SteppedClock clock;
  NetworkManager net{clock.AsClock()};
  LoginAccounts accounts;
  std::vector<std::unique_ptr<ServerPeer>> peers;
  std::vector<std::string> log;
  RawPeer dealer{ZMQ_DEALER};
};

TEST_F(LoginSkeletonWire, AnswersUnderTheRequestHeader) {
  const std::string header = FromHex("0A 05 4C 6F 67 69 6E 10 D0 0F 18 01");  // Login 2000, packet 1
  const Frames created = Ask({header, FromHex("0A 01 37 10 00")});
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[0], header);
  EXPECT_EQ(created[1], FromHex("08 00"));  // ERR_OK is written, not left out

  // GetUserList of an unknown device: an empty StringArray, an empty frame.
  const std::string listHeader = Header("Login", 2004, 9);
  const Frames list = Ask({listHeader, FromHex("0A 01 38")});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], listHeader);
  EXPECT_EQ(list[1], "");
}

TEST_F(LoginSkeletonWire, UnreadableRequestGetsNoAnswerAndNoLogLine) {
  EXPECT_TRUE(Ask({Header("Login", 2000, 1), FromHex("0A")}).empty());
  EXPECT_TRUE(log.empty());
  // The connection still serves the next request.
  EXPECT_EQ(Ask({Header("Login", 2002, 2), FromHex("0A 00 10 00")}).size(), 2u);
}

// The generated requester against a ROUTER played by hand.
class LoginRequesterWire : public ::testing::Test {
protected:
  void SetUp() override {
    net.Connect("Login&Game", router.Bind(), ZMQ_DEALER, false, "");
    client = std::make_unique<ClientProxy>(net.GetSocket("Login&Game")->GetConnection(), net);
    net.OnServiceUnavailable([this](const std::string& service) { unavailable.push_back(service); });
  }

  Frames Next() {
    Frames got;
    PumpUntil(net, [&] {
      got = router.Receive(std::chrono::milliseconds(1));
      return !got.empty();
    });
    return got;
  }

  // Sends a reply (identity first) and pumps until the handler count moves
  // or a short while passes.
  void Reply(const Frames& frames, int awaited) {
    router.Send(frames);
    PumpUntil(
        net, [&] { return replies >= awaited; }, std::chrono::milliseconds(300));
  }

  SteppedClock clock;
  NetworkManager net{clock.AsClock()};
  RawPeer router{ZMQ_ROUTER};
  std::unique_ptr<ClientProxy> client;
  std::vector<std::string> unavailable;
  int replies = 0;
};

TEST_F(LoginRequesterWire, FramesRepliesAndTimeOut) {
  std::vector<ErrorCodes> codes;
  auto record = [&](const ErrorCodes& code) {
    codes.push_back(code);
    ++replies;
  };
  client->NewUserByMac("", 0, record, nullptr);
  client->LoginSVBySid("u", "s", 5, record, nullptr);
  const Frames first = Next();
  const Frames second = Next();
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(Hex(first[1]), "0A 05 4C 6F 67 69 6E 10 D0 0F 18 01");
  EXPECT_EQ(Hex(first[2]), "0A 00 10 00");  // empty arguments are sent
  EXPECT_EQ(second[1], Header("Login", 2126, 2));
  EXPECT_EQ(Hex(second[2]), "0A 01 75 12 01 73 18 05");

  // Replies in the other order reach the handler of their own call.
  Reply({second[0], second[1], FromHex("08 90 01")}, 1);
  Reply({first[0], first[1], FromHex("08 00")}, 2);
  EXPECT_EQ(codes, (std::vector<ErrorCodes>{::DataContract::ERR_ACCOUNT_BIND, ::DataContract::ERR_OK}));

  // No answer: given up after the reply time-out, once; a late reply is dropped.
  client->LoginByMac("7", 1, record, nullptr);
  const Frames third = Next();
  ASSERT_EQ(third.size(), 3u);
  clock.Advance(9999 * kMs);
  net.Run();
  EXPECT_TRUE(unavailable.empty());
  clock.Advance(2 * kMs);
  net.Run();
  net.Run();
  EXPECT_EQ(unavailable, std::vector<std::string>{"Login"});
  Reply({third[0], third[1], FromHex("08 00")}, 3);
  EXPECT_EQ(replies, 2);
}

// Every call of the service under its own method number and name.
TEST_F(LoginRequesterWire, EveryCallTravelsUnderItsMethodNumber) {
  using C = ClientProxy;
  auto code = [](const ErrorCodes&) {};
  auto list = [](const ::DataContract::StringArray&) {};
  auto android = [](const ::DataContract::LoginAndroidMsg&) {};
  auto kelvano = [](const ::DataContract::KelvanoAccountMessage&) {};
  const std::string s;
  const struct {
    std::uint32_t id;
    const char* name;
    std::function<void(C&)> call;
  } kCalls[] = {
      {2000, "NewUserByMac", [&](C& c) { c.NewUserByMac(s, 0, code, nullptr); }},
      {2001, "NewUserByUserNamePwd", [&](C& c) { c.NewUserByUserNamePwd(s, s, 0, code, nullptr); }},
      {2002, "LoginByMac", [&](C& c) { c.LoginByMac(s, 0, code, nullptr); }},
      {2003, "LoginByUserNamePwd", [&](C& c) { c.LoginByUserNamePwd(s, s, s, 0, code, nullptr); }},
      {2004, "GetUserList", [&](C& c) { c.GetUserList(s, list, nullptr); }},
      {2005, "ChangePassword", [&](C& c) { c.ChangePassword(s, s, s, 0, code, nullptr); }},
      {2006, "BindingUser", [&](C& c) { c.BindingUser(s, s, s, s, s, 0, code, nullptr); }},
      {2008, "LoginOrvantiByUserNamePwd", [&](C& c) { c.LoginOrvantiByUserNamePwd(0, s, s, s, 0, code, nullptr); }},
      {2009, "LoginOrvantiOnPause", [&](C& c) { c.LoginOrvantiOnPause(s, s, 0, code, nullptr); }},
      {2010, "RequestIdentifyCode", [&](C& c) { c.RequestIdentifyCode(s, code, nullptr); }},
      {2011, "IsBindingUser", [&](C& c) { c.IsBindingUser(s, 0, code, nullptr); }},
      {2050, "LoginBontu", [&](C& c) { c.LoginBontu(s, 0, code, nullptr); }},
      {2051, "LoginBontuOnPause", [&](C& c) { c.LoginBontuOnPause(s, 0, code, nullptr); }},
      {2060, "LoginCorlin", [&](C& c) { c.LoginCorlin(s, 0, code, nullptr); }},
      {2061, "LoginCorlinOnPause", [&](C& c) { c.LoginCorlinOnPause(s, 0, code, nullptr); }},
      {2070, "LoginDunmo", [&](C& c) { c.LoginDunmo(s, 0, code, nullptr); }},
      {2071, "LoginDunmoOnPause", [&](C& c) { c.LoginDunmoOnPause(s, 0, code, nullptr); }},
      {2080, "LoginUlvaro", [&](C& c) { c.LoginUlvaro(s, 0, code, nullptr); }},
      {2081, "LoginUlvaroOnPause", [&](C& c) { c.LoginUlvaroOnPause(s, 0, code, nullptr); }},
      {2090, "LoginCommonAndroid", [&](C& c) { c.LoginCommonAndroid(s, 0, android, nullptr); }},
      {2091, "LoginCommonAndroidOnPause", [&](C& c) { c.LoginCommonAndroidOnPause(s, 0, android, nullptr); }},
      {2100, "LoginFenwa", [&](C& c) { c.LoginFenwa(s, s, s, 0, code, nullptr); }},
      {2101, "LoginFenwaOnPause", [&](C& c) { c.LoginFenwaOnPause(s, 0, code, nullptr); }},
      {2110, "LoginGastol", [&](C& c) { c.LoginGastol(s, s, s, 0, code, nullptr); }},
      {2111, "LoginOnPauseGastol", [&](C& c) { c.LoginOnPauseGastol(s, s, 0, code, nullptr); }},
      {2120, "LoginHemri", [&](C& c) { c.LoginHemri(s, s, s, 0, code, nullptr); }},
      {2121, "LoginOnPauseHemri", [&](C& c) { c.LoginOnPauseHemri(s, 0, code, nullptr); }},
      {2122, "LoginIldorBySid", [&](C& c) { c.LoginIldorBySid(0, s, 0, code, nullptr); }},
      {2123, "LoginIldorOnPause", [&](C& c) { c.LoginIldorOnPause(s, 0, code, nullptr); }},
      {2124, "LoginJanekoByAccessToken", [&](C& c) { c.LoginJanekoByAccessToken(s, 0, kelvano, nullptr); }},
      {2125, "LoginJanekoOnPause", [&](C& c) { c.LoginJanekoOnPause(s, 0, code, nullptr); }},
      {2126, "LoginSVBySid", [&](C& c) { c.LoginSVBySid(s, s, 0, code, nullptr); }},
      {2127, "LoginSVOnPause", [&](C& c) { c.LoginSVOnPause(s, 0, code, nullptr); }},
      {2128, "LoginFacebookByUserNamePwd", [&](C& c) { c.LoginFacebookByUserNamePwd(0, s, s, 0, code, nullptr); }},
      {2129, "LoginFacebookOnPause", [&](C& c) { c.LoginFacebookOnPause(s, s, 0, code, nullptr); }},
      {2130, "LoginUnion", [&](C& c) { c.LoginUnion(s, s, s, s, 0, code, nullptr); }},
      {2131, "LoginUnionOnPause", [&](C& c) { c.LoginUnionOnPause(s, s, 0, code, nullptr); }},
  };
  std::vector<std::string> sent;
  net.RegisterSendCallback([&](bool expectsReply, const char* service, const char* method) {
    sent.push_back(std::string(expectsReply ? "call " : "one-way ") + service + " " + method);
  });
  std::uint32_t packet = 0;
  for (const auto& c : kCalls) {
    SCOPED_TRACE(c.name);
    c.call(*client);
    const Frames got = Next();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], Header("Login", c.id, ++packet));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), std::string("call Login ") + c.name);
  }
  EXPECT_EQ(sent.size(), 37u);
  EXPECT_EQ(client->GetService("Login")->GetCallbackCount(), 37u);
}

// A result code the enum does not declare (a newer server's) reaches the
// caller as itself, never as ERR_OK, so a refusal is not taken for a login.
TEST_F(LoginRequesterWire, UndeclaredCodeIsNotReadAsSuccess) {
  std::vector<int> codes;
  client->LoginSVBySid(
      "u", "s", 1,
      [&](const ErrorCodes& code) {
        codes.push_back(code);
        ++replies;
      },
      nullptr);
  const Frames call = Next();
  ASSERT_EQ(call.size(), 3u);
  Reply({call[0], call[1], FromHex("08 96 01")}, 1);
  EXPECT_EQ(codes, std::vector<int>{150});
}

TEST_F(LoginRequesterWire, UnreadableRecordReplyFailsItsCall) {
  int android = 0, users = 0;
  client->LoginCommonAndroid(
      "t", 1, [&](const ::DataContract::LoginAndroidMsg&) { ++android; }, nullptr);
  client->GetUserList(
      "7",
      [&](const ::DataContract::StringArray& list) {
        EXPECT_EQ(list.items_size(), 0);
        ++users;
        ++replies;
      },
      nullptr);
  const Frames first = Next();
  const Frames second = Next();
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  router.Send({first[0], first[1], FromHex("12 01 61")});  // no Error: cannot be read
  Reply({second[0], second[1], ""}, 1);                    // zero bytes: an empty list
  EXPECT_EQ(android, 0);
  EXPECT_EQ(users, 1);
  // The unreadable reply failed its call at once, as a time-out would.
  EXPECT_EQ(client->GetWaitingCallbackCount(), 0u);
  EXPECT_EQ(unavailable, std::vector<std::string>{"Login"});
  clock.Advance(20 * kSecond);
  net.Run();
  EXPECT_EQ(unavailable.size(), 1u);
}

}  // namespace
