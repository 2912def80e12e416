/*
 * Turns the game server's pushes into changes on the client: chat lines go into the Global's
 * records and may set a cue, an update tag marks cached data and refreshes some of it, and a
 * finished achievement credits its rewards. Order, battle and nearby-player pushes go to a
 * std::function that a screen has set beforehand. Apart from those functions, the state lives in
 * the Global and the services, and m_bLoginCompleted decides whether cues and updates are handled.
 */
#include "MyServerProxy.h"

#include <cmath>
#include <iostream>

#include "AchievementService.h"
#include "GameCues.h"
#include "Global.h"
#include "HubService.h"
#include "NetCache.h"
#include "NetworkHooks.h"
#include "NetworkManager.h"
#include "NoticeLayer.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "SocialService.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

constexpr uint32_t kPvPExchangeCueTag = 28;
constexpr int kSocialScreen = 1033;
constexpr int kAchievementCue = 508;

// A chat line sets a cue only within 5 seconds of the server clock, either
// way. In floating point: the sent time is whatever the peer wrote.
bool withinCueWindow(int64_t serverTime, int64_t lineTime) {
  // The limit is inclusive: with the server at 100, lines of 95 and 105 pass and 106 does not.
  // Subtracting as integers could overflow for an extreme sent time.
  return std::fabs(static_cast<double>(serverTime) - static_cast<double>(lineTime)) <= 5;
}

}  // namespace

MyServerProxy::MyServerProxy(Connection* connection) : MyServerProxy(connection, *Global::sharedGlobal()) {}

MyServerProxy::MyServerProxy(Connection* connection, Global& global)
    : ProxyBase(connection, global.network()), m_global(global) {
  LoginQuonServiceRequester::Init();
  GameQuonServiceRequester::Init();
  ChatQuonServiceRequester::Init();
}

MyServerProxy::~MyServerProxy() = default;

void MyServerProxy::OnDisconnected() { std::cout << " ******************* Server Lost *************** " << std::endl; }

void MyServerProxy::Broadcast(const int64_t& time, const std::string& from, const std::string& str) {
  _Broadcast(time, from, str);
  // Only a live line whose sender is exactly System becomes a notice; history calls _Broadcast
  // directly and so skips this.
  if (from == "System") NoticeLayer::show(str);
}

void MyServerProxy::BatchBroadcast(const DataContract::ChatHistory& history) {
  for (const auto& item : history.items()) _Broadcast(item.time(), item.from(), item.content());
}

void MyServerProxy::_Broadcast(int64_t time, const std::string& from, const std::string& text) {
  // Recorded before any check, so a line from a blacklisted sender, or one that comes before
  // login, is still handed to the record.
  m_global.addToChatRecordWorld(ChatRecordUnit::create(time, from, "", text, true));
  bool cue = false;
  SocialService& social = socialService();
  if (m_global.m_bLoginCompleted && !filterBlacklist(from) && !social.worldChatCue()) {
    // Without a server time no line can be judged recent. This leaves the method, so the refreshes
    // below are not reached either.
    if (m_global.m_nServerTime <= 0) return;
    const bool recent = withinCueWindow(m_global.m_nServerTime, time);
    // With the chat open, the cue is passed on through refreshChat, and only off channel 0. With
    // it closed, the cue is stored in the social service and `cue` stays false.
    if (social.chatOpened())
      cue = social.chatChannel() != 0 && recent;
    else if (recent)
      social.setWorldChatCue(true);
  }
  // The hub when it runs, else the social screen.
  if (!hubService().refreshChat(cue)) social.refreshChat(cue);
  gameCues().pushPrivateChatCue();
}

void MyServerProxy::SpeakFrom(const int64_t& time, const std::string& from, const std::string& to,
                              const std::string& str) {
  m_global.addToChatRecordPersonal(ChatRecordUnit::create(time, from, to, str, false), time);
  SocialService& social = socialService();
  if (m_global.m_bLoginCompleted && !filterBlacklist(from) && !social.privateChatCue()) {
    if (m_global.m_nServerTime <= 0) return;
    // Unlike a world line, a private one sets no cue while the chat is open, and the refresh below
    // is passed false.
    if (!social.chatOpened() && withinCueWindow(m_global.m_nServerTime, time)) social.setPrivateChatCue(true);
  }
  if (!hubService().refreshChat(false)) social.refreshChat(false);
  gameCues().pushPrivateChatCue();
}

void MyServerProxy::FightResult(const DataContract::BattleMsg& msg) {
  // Calling an empty std::function throws std::bad_function_call, hence the test here and in the
  // other forwarding handlers.
  if (m_FightResult) m_FightResult(msg);
}

void MyServerProxy::SendOrderSerial(const std::string& serial) {
  if (m_SendOrderSerial) m_SendOrderSerial(serial);
}

void MyServerProxy::OrderCompleted(const std::string& msg) {
  if (m_OrderCompleted) m_OrderCompleted(msg);
}

void MyServerProxy::NotifyKickOff(const uint32_t&) {
  takeDownWaitingIndicator(m_global);
  showFatalNetworkMessage(m_global, NetworkHooks::kKickedOffText);
  // Deletes this proxy, which is why it waits for the end of the pass.
  scheduleNetworkTeardown(m_global);
}

void MyServerProxy::UpdateValue(const uint32_t& tag) {
  // The tag is a net mask (1 to 15) or 28; anything else would mark a bit
  // nothing reads or a wrong one.
  if ((tag < 1 || tag > 15) && tag != kPvPExchangeCueTag) {
    engine::logMessage("MyServerProxy::UpdateValue: ignored tag %u", tag);
    return;
  }
  if (!m_global.m_bLoginCompleted) return;
  // Tag 4 sets bit 4 (value 16). The mark comes before the switch so that the reads started there
  // already find it.
  m_global.m_nCacheMask |= 1u << (tag % 32);
  // The marriage replies capture this reference instead of `this`, so they do not touch the proxy
  // if it is gone when they arrive.
  Global& global = m_global;
  switch (tag) {
    case DataContract::MASK_USER_INFO: global.GetCachedUserInfo(0, [](const DataContract::UserInfoMsg&) {}); break;
    case DataContract::MASK_ALL_PETS_INFO:
      global.GetCachedAllPetsInfo(0, [](const DataContract::PetListMsg&) {});
      break;
    case DataContract::MASK_BAG_INFO:
      global.GetCachedBagInfo(netcache::kBagTypeMask, [](const DataContract::BagMsg&) {});
      break;
    case DataContract::MASK_BLACKLIST: socialService().onBlacklistChanged(); break;
    case DataContract::MASK_FRIENDLIST: socialService().onFriendListChanged(); break;
    case DataContract::MASK_FRIENDINVITATION: hubService().receiveNewMessage(0); break;
    case DataContract::MASK_MAIL: hubService().receiveNewMessage(1); break;
    case DataContract::MASK_PVPRANK: global.TryRefreshPvPRanking(); break;
    case DataContract::MASK_LOVETREE: {
      if (global.m_nScreenId != kSocialScreen) break;
      gameCues().PushLoveTreeGift();
      socialService().onLoveTreeChanged();
      break;
    }
    case DataContract::MASK_MARRY:
      // The push marked only the marriage bit, so the user info, and then the friend list, each
      // need their own reset before being read.
      global.resetNetMask(DataContract::MASK_USER_INFO);
      global.GetCachedUserInfo(0, [&global](const DataContract::UserInfoMsg&) {
        // Tested when the reply comes, since the player may have changed screen meanwhile.
        if (global.m_nScreenId != kSocialScreen) return;
        global.resetNetMask(DataContract::MASK_FRIENDLIST);
        global.GetCachedFriendList(0, [](const DataContract::FriendListMsg& reply) {
          if (reply.error() == DataContract::ERR_OK) socialService().onMarriageChanged();
        });
      });
      break;
    case kPvPExchangeCueTag: gameCues().ResetPvPExchangeCueBuyServer(); break;
    default:  // the next cached read of that data asks the server
      break;
  }
}

void MyServerProxy::AchievmentProgress(const DataContract::AchTraceItem& item) {
  const auto& table = m_global.m_pAchievementTable;
  const tables::AchievementTableRecord* row =
      table ? tables::FindRecord(*table, static_cast<int>(item.achid())) : nullptr;
  if (!row) return;
  // Type 1 pays only when progress equals the goal: 5 of 5 pays, 4 of 5 does nothing. Type 2
  // pushes its cue at any progress.
  if (row->achType == 1 && item.achrate() == item.achreachnum()) {
    for (const auto& reward : row->RewardItem) {
      if (reward.Id == -1) continue;  // an empty slot
      changeItemCount(reward.Id, reward.num);
    }
    hubService().refreshStatusBar();
    AchievementService& effects = achievementService();
    effects.addPlayEffect(row->Id);
    // With a non-zero delayEffect the effect is added but not started here.
    if (row->delayEffect == 0) effects.playEffect();
  } else if (row->achType == 2) {
    gameCues().PushCue(true, kAchievementCue, 1, -1, false);
  }
}

// Accepted and ignored: this push has no member to forward to.
void MyServerProxy::IosOrderComplete(const std::string&) {}

void MyServerProxy::SendAlipayOrderNo(const std::string& orderno) {
  if (m_SendAlipayOrderNo) m_SendAlipayOrderNo(orderno);
}

void MyServerProxy::AlipayCompete(const std::string& msg) {
  if (m_AlipayCompete) m_AlipayCompete(msg);
}

void MyServerProxy::LBSSendNearPlayers(const DataContract::GeoNearPlayerList& players) {
  if (m_LBSSendNearPlayers) m_LBSSendNearPlayers(players);
}

void MyServerProxy::SendJanekoOrderSerialInfo(const DataContract::OrderSerialInfo& info) {
  if (m_SendJanekoOrderSerialInfo) m_SendJanekoOrderSerialInfo(info);
}
