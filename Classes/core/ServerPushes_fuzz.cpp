// Fuzzes the server's pushes as the client applies them: the Game pushes
// (battle records, order and payment notices, the kick-off, the stale-data
// marks, achievement progress, nearby players) and the Chat ones (world
// lines, history, private lines). Each step of the input is a selector byte
// (its value modulo the number of pushes picks one; bit 7 puts the player
// on the social screen, which some pushes check) and the push's body (a
// chunk, ServerFuzzSupport.h), delivered through the framework's decoding
// to the proxy's handlers; then the requests a push sent (a stale mark
// re-reads its data) are answered from the input, and one network pass
// runs (the teardown a kick-off defers happens there). Before the first
// step, the first byte's bit 0 says whether the login has completed.
// Nothing may crash, overflow or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Global.h"
#include "MyServerProxy.h"
#include "ServerFuzzSupport.h"

namespace {

using serverfuzz::Input;
using serverfuzz::World;

constexpr int kMaxSteps = 16;
constexpr int kMaxReplies = 4;
constexpr int kSocialScreen = 1033;

struct Push {
  const char* service;
  std::uint32_t id;
};

// The method numbers of the pushes, as the wire carries them.
constexpr Push kPushes[] = {
    {"Game", 1015},  // FightResult
    {"Game", 1064},  // SendOrderSerial
    {"Game", 1065},  // OrderCompleted
    {"Game", 1066},  // NotifyKickOff
    {"Game", 1082},  // UpdateValue
    {"Game", 1087},  // AchievmentProgress
    {"Game", 1111},  // IosOrderComplete
    {"Game", 1117},  // SendAlipayOrderNo
    {"Game", 1118},  // AlipayCompete
    {"Game", 1147},  // LBSSendNearPlayers
    {"Game", 2219},  // SendJanekoOrderSerialInfo
    {"Chat", 3001},  // Broadcast
    {"Chat", 3002},  // BatchBroadcast
    {"Chat", 3005},  // SpeakFrom
};
constexpr std::size_t kPushCount = sizeof kPushes / sizeof kPushes[0];

// The screens that wait for a forwarded push read it whole.
void listen(MyServerProxy& proxy, std::size_t& seen) {
  proxy.m_FightResult = [&seen](const DataContract::BattleMsg& b) { seen += b.ByteSizeLong(); };
  proxy.m_SendOrderSerial = [&seen](const std::string& s) { seen += s.size(); };
  proxy.m_OrderCompleted = [&seen](const std::string& s) { seen += s.size(); };
  proxy.m_SendAlipayOrderNo = [&seen](const std::string& s) { seen += s.size(); };
  proxy.m_AlipayCompete = [&seen](const std::string& s) { seen += s.size(); };
  proxy.m_LBSSendNearPlayers = [&seen](const DataContract::GeoNearPlayerList& p) { seen += p.gplist_size(); };
  proxy.m_SendJanekoOrderSerialInfo = [&seen](const DataContract::OrderSerialInfo& i) { seen += i.orderid().size(); };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World;
  Input input(data, size);
  world->begin();
  Global& global = world->global;
  std::size_t seen = 0;
  listen(*global.m_pServerProxy, seen);
  global.m_bLoginCompleted = input.byte() & 1;
  for (int step = 0; step < kMaxSteps && !input.done(); ++step) {
    const std::uint8_t selector = input.byte();
    global.m_nScreenId = selector & 0x80 ? kSocialScreen : -1;
    const Push& push = kPushes[selector % kPushCount];
    ServiceDesc header;
    header.set_servicename(push.service);
    header.set_id(push.id);
    header.set_packetid(0);
    world->deliver(header, input.chunk());
    world->answer(input, kMaxReplies);
    world->network.Run();
  }
  world->end();
  return 0;
}
