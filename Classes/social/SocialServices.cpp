/*
 * Connects the social screens to the application core, which reaches them through the
 * SocialService interface. installSocialServices registers one service object, the chat cell
 * builder, the face animation hook and the logout steps. The service keeps no state of its own:
 * its calls go to the statics of the screens or to whichever window or scene is present at that
 * moment. Calls that need a screen do nothing, or return false or null, when it is absent.
 */
#include "SocialServices.h"

#include "ChatNode.h"
#include "ChatRecord.h"
#include "InviteCode.h"
#include "LogoutResets.h"
#include "MailLayer.h"
#include "MailWriteLayer.h"
#include "SocialScreens.h"
#include "SocialService.h"
#include "StringUnit.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"

namespace {

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// The cast gives null both for a null window and for a node that is not a ChatNode, so each
// caller's single check covers the two cases.
ChatNode* chatOf(engine::Node* window) { return dynamic_cast<ChatNode*>(window); }

// The friend and chat state of the social screens' statics.
class SocialScreensService : public SocialService {
public:
  DataContract::FriendListMsg& friendList() override { return SocialLayer::s_obFriendList; }
  DataContract::FriendListMsg& invitationList() override { return SocialLayer::s_obInvitationList; }
  void fetchFriendList() override { SocialLayer::getFriendListFromServer(); }
  void fetchBlacklist(bool login) override { SocialLayer::getBlacklistFromServer(login); }

  bool chatOpened() const override { return ChatNode::Chat_opened; }
  int chatChannel() override { return ChatNode::sharedInstance()->getCurrentChannel(); }
  bool worldChatCue() const override { return ChatNode::SetGameCue_Blink; }
  void setWorldChatCue(bool on) override { ChatNode::SetGameCue_Blink = on; }
  bool privateChatCue() const override { return ChatNode::SetGameCue_RedPoint; }
  void setPrivateChatCue(bool on) override { ChatNode::SetGameCue_RedPoint = on; }
  // True means that an open social screen took the request; false means there was none and nothing
  // was updated.
  bool refreshChat(bool worldChannelCue) override {
    SocialLayer* social = SocialLayer::s_sharedInstance;
    if (!social) return false;
    social->requireUpdateChat();
    if (worldChannelCue) social->chatNodePushWorldChannelCue();
    return true;
  }
  engine::Node* chatButton() override {
    SocialLayer* social = SocialLayer::s_sharedInstance;
    return social ? social->chatButton() : nullptr;
  }

  // Asks the server again only while a social screen exists. fetchBlacklist, by contrast, sends
  // its request unconditionally.
  void onBlacklistChanged() override {
    if (SocialLayer::s_sharedInstance) SocialLayer::getBlacklistFromServer(false);
  }
  void onFriendListChanged() override {
    if (SocialLayer::s_sharedInstance) SocialLayer::getFriendListFromServer();
  }
  void onMarriageChanged() override {
    if (SocialLayer* social = SocialLayer::s_sharedInstance) social->onMarriageStatusChanged();
  }
  void onLoveTreeChanged() override {
    // Goes by the running scene and not by s_sharedInstance, so a social screen outside the scene
    // now shown is left alone. The love tree must also be the chosen list and its layer must
    // exist.
    engine::Scene* scene = runningScene();
    auto* social = scene ? dynamic_cast<SocialLayer*>(scene->getChildByTag(SocialLayer::kSceneTag)) : nullptr;
    if (social && social->getListId() == SocialLayer::LIST_LOVE_TREE && social->getLoveTreeLayer())
      social->getLoveTreeLayer()->refreshLoveTreeByServerData(false);
  }
  void refreshRevengeList(engine::Node* arena) override {
    if (!arena) return;
    // Looks at the arena's direct children only and stops at the first social layer; one nested
    // deeper is not found.
    for (engine::Node* child : arena->getChildren()) {
      if (auto* enemies = dynamic_cast<SocialLayer*>(child)) {
        enemies->getRevengeListFromServer();
        return;
      }
    }
  }

  void setSocialAction(int action) override { SocialLayer::s_eAction = action; }

  engine::Node* chatWindow() override { return ChatNode::sharedInstance(); }
  void chatWindowShown(engine::Node* window) override {
    if (ChatNode* chat = chatOf(window)) chat->onShown();
  }
  void chatWindowOpened(engine::Node* window) override {
    if (ChatNode* chat = chatOf(window)) chat->chatCreateCallBack();
  }
  void updateChatWindow(engine::Node* window) override {
    if (ChatNode* chat = chatOf(window)) chat->updateChat();
  }
  engine::Node* worldChannelButton(engine::Node* window) override {
    ChatNode* chat = chatOf(window);
    return chat ? chat->worldChannelButton() : nullptr;
  }
  void openPersonalChat(engine::Node* window) override {
    if (ChatNode* chat = chatOf(window)) chat->openChatPersonLayerAction();
  }
  // Only stores the two values; no window is opened or changed here. They stay until something
  // overwrites them or the ChatWindow logout step clears them.
  void setChatOpening(int action, const std::string& text) override {
    ChatNode::s_eAction = action;
    ChatNode::s_strChatContent = text;
  }
  void startWorldChat(engine::Node* window, const std::string& text) override {
    ChatNode* chat = chatOf(window);
    if (!chat) return;
    // The channel is switched first and the text entered last, so the text lands in the input of
    // the world channel.
    chat->setChannelTalkTo(0);
    chat->menuCallbackChannelSelected(0);
    chat->setInputText(text);
  }

  std::string inviteCode(uint64_t playerId) const override {
    char code[32];
    itob24(playerId, code, sizeof code);
    // The return builds a std::string from the buffer up to its null byte, before the local array
    // goes away.
    return code;
  }
  void setInviteInfo(const DataContract::InviteeInfo& info) override { CInviteLayer::SetInviteInfo(info); }
  // One complete gift is enough; with no gift states at all the answer is false.
  bool inviteGiftReady() const override {
    for (const InviteGiftState& gift : InviteGiftListView::m_InviteState)
      if (gift.complete) return true;
    return false;
  }
  CFaceAnimation* createFaceAnim(const std::string& faceName) override { return CFaceAnimation::create(faceName); }
  void setMailText(const std::string& text) override {
    engine::Scene* scene = runningScene();
    // The writing panel is found in two steps by tag: the mail layer in the running scene, then
    // the panel in that layer. If either is missing the text is dropped.
    engine::Node* layer = scene ? scene->getChildByTag(MailLayer::kLayerTag) : nullptr;
    auto* mail = layer ? dynamic_cast<MailWriteLayer*>(layer->getChildByTag(MailLayer::kWriteTag)) : nullptr;
    if (mail) mail->setContentLabel(text);
  }
};

}  // namespace

// May run more than once: the service object is created only the first time, while the hooks and
// logout steps are simply set again.
void installSocialServices() {
  // Allocated once and never deleted here, so the installed pointer stays valid until the program
  // ends, even while other statics are being destroyed.
  static SocialScreensService* service = new SocialScreensService();
  installSocialService(service);
  ChatRecordUnit::setCellBuilder(&ChatNode::createChatCell);
  // Face codes in the chat lines (and every rich text) show as the faces.
  RichTextServices::installed().faceAnim = [](const std::string& name) -> engine::Node* {
    return CFaceAnimation::create(name);
  };
  LogoutResets& resets = logoutResets();
  // The lambdas capture nothing and touch the statics only when their step runs. The blacklist is
  // held through a pointer, which must be set by then; the other two lists are plain messages.
  resets.set(LogoutStep::SocialLists, [] {
    SocialLayer::s_obFriendList.Clear();
    SocialLayer::s_obBlackList->clear();
    SocialLayer::s_obInvitationList.Clear();
  });
  // Drops the draft's title, recipient and content together, so the next account does not find the
  // previous player's letter.
  resets.set(LogoutStep::MailDraft, [] {
    MailWriteLayer::s_strTitle.clear();
    MailWriteLayer::s_strSendName.clear();
    MailWriteLayer::s_strContent.clear();
    MailWriteLayer::m_eAction = 0;
  });
  resets.set(LogoutStep::MailReceive, [] { MailRecvLayer::m_eOnEnterAction = 0; });
  // The window is released before the statics are cleared, so anything its teardown still writes
  // to them is wiped as well.
  resets.set(LogoutStep::ChatWindow, [] {
    ChatNode::releaseSharedInstance();
    ChatNode::s_eAction = 0;
    ChatNode::s_eChannelTalkTo = 0;
    ChatNode::s_strChatContent.clear();
    ChatNode::s_strChatPersonName.clear();
    ChatNode::Chat_opened = false;
    ChatNode::SetGameCue_RedPoint = false;
    ChatNode::SetGameCue_Blink = false;
  });
  resets.set(LogoutStep::ChatPersons, [] { ChatPersonDelegate::m_vecPersonNames.clear(); });
  resets.set(LogoutStep::NearPlayers, [] { LocationBasedServiceLayer::s_NearPlayerList.Clear(); });
  resets.set(LogoutStep::InviteShare, [] { CInviteLayer::s_nShareHight = 0; });
  resets.set(LogoutStep::InviteGifts, [] { InviteGiftListView::m_nCount = 0; });
}
