#include "SocialScreens.h"

#include "ChatRecord.h"
#include "GameState.h"
#include "Global.h"
#include "NoticeLayer.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "director/Director.h"
#include "views/TableView.h"

LoveTreeLayer* LoveTreeLayer::create() { return engine::createAutoreleased<LoveTreeLayer>(); }

void LoveTreeLayer::refreshLoveTreeByServerData(bool flag) {
  recordScreenCall(std::string("LoveTreeLayer::refreshLoveTreeByServerData ") + (flag ? "true" : "false"));
}

std::vector<DataContract::UserInfo>* BlackListView::operator->() const { return &GameState::current().blackList; }
std::vector<DataContract::UserInfo>& BlackListView::operator*() const { return GameState::current().blackList; }

SocialLayer* SocialLayer::s_sharedInstance = nullptr;
DataContract::FriendListMsg SocialLayer::s_obFriendList;
BlackListView SocialLayer::s_obBlackList;
DataContract::FriendListMsg SocialLayer::s_obInvitationList;

engine::Scene* SocialLayer::scene(int listId) {
  Global::sharedGlobal()->m_nScreenId = 1033;
  engine::Scene* scene = engine::Scene::create();
  auto* layer = engine::createAutoreleased<SocialLayer>();
  s_sharedInstance = layer;
  if (listId != -1) layer->setListId(static_cast<LIST_ID>(listId));
  scene->addChild(layer, 0, 1);
  NoticeLayer::AddTo(scene);
  return scene;
}

SocialLayer::~SocialLayer() {
  if (s_sharedInstance == this) s_sharedInstance = nullptr;
}

void SocialLayer::setLoveTreeLayer(LoveTreeLayer* panel) {
  if (m_pLoveTree) m_pLoveTree->removeFromParent();
  m_pLoveTree = panel;
  if (panel) addChild(panel);
}

void SocialLayer::getFriendListFromServer() {
  recordScreenCall("SocialLayer::getFriendListFromServer");
  Global* g = Global::sharedGlobal();
  g->resetNetMask(DataContract::MASK_FRIENDLIST);
  g->GetCachedFriendList(0, [](const DataContract::FriendListMsg&) {});
}

namespace {

// Drops the lines of blacklisted senders from one chat list.
void dropBlacklisted(ChatRecordList& list, const std::vector<DataContract::UserInfo>& blackList) {
  for (size_t i = list.size(); i-- > 0;) {
    const std::string& from = list.at(i)->m_strFrom;
    for (const DataContract::UserInfo& user : blackList) {
      if (user.heroinfo().name() != from) continue;
      list.clear(static_cast<int>(i), 1);
      break;
    }
  }
}

}  // namespace

void SocialLayer::getBlacklistFromServer(bool login) {
  recordScreenCall(std::string("SocialLayer::getBlacklistFromServer ") + (login ? "true" : "false"));
  if (!login) return;
  Global* g = Global::sharedGlobal();
  g->m_pSceneState->setSceneState(engine::Director::sharedDirector()->getRunningScene(),
                                  SceneState::kBlacklistAfterLogin);
  g->GetCachedBlackList(0, [g](const DataContract::FriendListMsg& reply) {
    // Checked here: an error empties the blacklist, and the chat records
    // and the archives follow either way.
    if (reply.error() != DataContract::ERR_OK) {
      g->m_state.blackList.clear();
      if (g->showErrorHint) g->showErrorHint(reply.error());
    }
    dropBlacklisted(g->m_worldChat, g->m_state.blackList);
    dropBlacklisted(g->m_personalChat, g->m_state.blackList);
    dropBlacklisted(g->m_consortChat, g->m_state.blackList);
    g->loadArchive();
  });
}

void SocialLayer::getRevengeListFromServer() { recordScreenCall("SocialLayer::getRevengeListFromServer"); }

void SocialLayer::onMarriageStatusChanged() { recordScreenCall("SocialLayer::onMarriageStatusChanged"); }

void SocialLayer::requireUpdateChat() { recordScreenCall("SocialLayer::requireUpdateChat"); }

void SocialLayer::chatNodePushWorldChannelCue() { recordScreenCall("SocialLayer::chatNodePushWorldChannelCue"); }

int SocialLayer::s_eAction = 0;

engine::Scene* MailLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = 1018;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<MailLayer>(), 0, 2);
  NoticeLayer::AddTo(scene);
  return scene;
}

int MailRecvLayer::m_eOnEnterAction = 0;
DataContract::GeoNearPlayerList LocationBasedServiceLayer::s_NearPlayerList;
int CInviteLayer::s_nShareHight = 0;
DataContract::InviteeInfo CInviteLayer::s_inviteInfo;
void CInviteLayer::SetInviteInfo(const DataContract::InviteeInfo& info) { s_inviteInfo = info; }
int InviteGiftListView::m_nCount = 0;
