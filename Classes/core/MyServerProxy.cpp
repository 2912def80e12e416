#include "MyServerProxy.h"

#include <cmath>
#include <iostream>

#include "ActivityScreens.h"
#include "Global.h"
#include "LoginScreens.h"
#include "NetworkHooks.h"
#include "NetworkManager.h"
#include "NoticeLayer.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "SocialScreens.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

constexpr uint32_t kPvPExchangeCueTag = 28;
constexpr unsigned kBagTypeMask = 0x1ED;
constexpr int kSocialScreen = 1033;
constexpr int kAchievementCue = 508;

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// A chat line sets a cue only within 5 seconds of the server clock, either
// way. In floating point: the sent time is whatever the peer wrote.
bool withinCueWindow(int64_t serverTime, int64_t lineTime) {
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
  if (from == "System") NoticeLayer::show(str);
}

void MyServerProxy::BatchBroadcast(const DataContract::ChatHistory& history) {
  for (const auto& item : history.items()) _Broadcast(item.time(), item.from(), item.content());
}

void MyServerProxy::_Broadcast(int64_t time, const std::string& from, const std::string& text) {
  m_global.addToChatRecordWorld(ChatRecordUnit::create(time, from, "", text, true));
  bool cue = false;
  if (m_global.m_bLoginCompleted && !filterBlacklist(from) && !ChatNode::SetGameCue_Blink) {
    if (m_global.m_nServerTime <= 0) return;
    const bool recent = withinCueWindow(m_global.m_nServerTime, time);
    if (ChatNode::Chat_opened)
      cue = ChatNode::sharedInstance()->getCurrentChannel() != 0 && recent;
    else if (recent)
      ChatNode::SetGameCue_Blink = true;
  }
  engine::Scene* scene = runningScene();
  if (auto* hub = scene ? dynamic_cast<GameMainLayer*>(scene->getChildByTag(2)) : nullptr) {
    hub->requireUpdateChat();
    if (cue) hub->chatNodePushWorldChannelCue();
  } else if (SocialLayer* social = SocialLayer::s_sharedInstance) {
    social->requireUpdateChat();
    if (cue) social->chatNodePushWorldChannelCue();
  }
  CGameCue::GetSingletonPtr()->pushPrivateChatCue();
}

void MyServerProxy::SpeakFrom(const int64_t& time, const std::string& from, const std::string& to,
                              const std::string& str) {
  m_global.addToChatRecordPersonal(ChatRecordUnit::create(time, from, to, str, false), time);
  if (m_global.m_bLoginCompleted && !filterBlacklist(from) && !ChatNode::SetGameCue_RedPoint) {
    if (m_global.m_nServerTime <= 0) return;
    if (!ChatNode::Chat_opened && withinCueWindow(m_global.m_nServerTime, time)) ChatNode::SetGameCue_RedPoint = true;
  }
  engine::Scene* scene = runningScene();
  if (auto* hub = scene ? dynamic_cast<GameMainLayer*>(scene->getChildByTag(2)) : nullptr)
    hub->requireUpdateChat();
  else if (SocialLayer* social = SocialLayer::s_sharedInstance)
    social->requireUpdateChat();
  CGameCue::GetSingletonPtr()->pushPrivateChatCue();
}

void MyServerProxy::FightResult(const DataContract::BattleMsg& msg) {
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
  m_global.m_nCacheMask |= 1u << (tag % 32);
  Global& global = m_global;
  switch (tag) {
    case DataContract::MASK_USER_INFO: global.GetCachedUserInfo(0, [](const DataContract::UserInfoMsg&) {}); break;
    case DataContract::MASK_ALL_PETS_INFO:
      global.GetCachedAllPetsInfo(0, [](const DataContract::PetListMsg&) {});
      break;
    case DataContract::MASK_BAG_INFO: global.GetCachedBagInfo(kBagTypeMask, [](const DataContract::BagMsg&) {}); break;
    case DataContract::MASK_BLACKLIST:
      if (SocialLayer* social = SocialLayer::s_sharedInstance) social->getBlacklistFromServer(false);
      break;
    case DataContract::MASK_FRIENDLIST:
      if (SocialLayer* social = SocialLayer::s_sharedInstance) social->getFriendListFromServer();
      break;
    case DataContract::MASK_FRIENDINVITATION: CNewUserInfo::GetInstance()->ReceiveNewMessage(0); break;
    case DataContract::MASK_MAIL: CNewUserInfo::GetInstance()->ReceiveNewMessage(1); break;
    case DataContract::MASK_PVPRANK: global.TryRefreshPvPRanking(); break;
    case DataContract::MASK_LOVETREE: {
      if (global.m_nScreenId != kSocialScreen) break;
      CGameCue::GetSingletonPtr()->PushLoveTreeGift();
      engine::Scene* scene = runningScene();
      auto* social = scene ? dynamic_cast<SocialLayer*>(scene->getChildByTag(1)) : nullptr;
      if (social && social->getListId() == SocialLayer::LIST_LOVE_TREE && social->getLoveTreeLayer())
        social->getLoveTreeLayer()->refreshLoveTreeByServerData(false);
      break;
    }
    case DataContract::MASK_MARRY:
      global.resetNetMask(DataContract::MASK_USER_INFO);
      global.GetCachedUserInfo(0, [&global](const DataContract::UserInfoMsg&) {
        if (global.m_nScreenId != kSocialScreen) return;
        global.resetNetMask(DataContract::MASK_FRIENDLIST);
        global.GetCachedFriendList(0, [](const DataContract::FriendListMsg& reply) {
          if (reply.error() == DataContract::ERR_OK && SocialLayer::s_sharedInstance)
            SocialLayer::s_sharedInstance->onMarriageStatusChanged();
        });
      });
      break;
    case kPvPExchangeCueTag: CGameCue::GetSingletonPtr()->ResetPvPExchangeCueBuyServer(); break;
    default:  // the next cached read of that data asks the server
      break;
  }
}

void MyServerProxy::AchievmentProgress(const DataContract::AchTraceItem& item) {
  const auto& table = m_global.m_pAchievementTable;
  const tables::AchievementTableRecord* row =
      table ? tables::FindRecord(*table, static_cast<int>(item.achid())) : nullptr;
  if (!row) return;
  if (row->achType == 1 && item.achrate() == item.achreachnum()) {
    for (const auto& reward : row->RewardItem) {
      if (reward.Id == -1) continue;  // an empty slot
      changeItemCount(reward.Id, reward.num);
    }
    if (CharInfoLayer* bar = CharInfoLayer::getInstance()) bar->refresh();
    CAchEffectManager* effects = CAchEffectManager::GetSingletonPtr();
    effects->AddPlayEffect(row->Id);
    if (row->delayEffect == 0) effects->PlayEffect();
  } else if (row->achType == 2) {
    CGameCue::GetSingletonPtr()->PushCue(true, kAchievementCue, 1, -1, false);
  }
}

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
