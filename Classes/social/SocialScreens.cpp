/*
 * Creates the smaller social screens and defines the statics they share with the rest of the
 * program. The two scene() builders store their screen number in Global before the layer is
 * created, so code that runs during creation already sees the new screen. The love tree and the
 * proposal panel report their calls through recordScreenCall.
 */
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
  // The flag is part of the recorded text, so a refresh from onLoveTreeChanged ends in "false".
  recordScreenCall(std::string("LoveTreeLayer::refreshLoveTreeByServerData ") + (flag ? "true" : "false"));
}

engine::Scene* LocationBasedServiceLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = 1043;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<LocationBasedServiceLayer>(), 0, 2);
  return scene;
}

ProposeLayer* ProposeLayer::create(const DataContract::UserInfo& player) {
  recordScreenCall("ProposeLayer::create " + player.heroinfo().name());
  return engine::createAutoreleased<ProposeLayer>();
}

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
// The assignment copies the message, so the caller's may go away afterwards.
void CInviteLayer::SetInviteInfo(const DataContract::InviteeInfo& info) { s_inviteInfo = info; }
int InviteGiftListView::m_nCount = 0;
