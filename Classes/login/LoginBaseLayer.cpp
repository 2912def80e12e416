/*
 * Drives a login as a state machine whose state lives in Global, not in the layer. A screen calls
 * startLogin with one of three pollers; each frame that poller reads the state, performs at most
 * one step and returns, while network replies move the state on between frames. The three roads
 * differ up to the successful login, then meet in requestUserInfo and sharedStep, which lead to
 * character creation or the hub. Replies hold the layer through a weak handle, needed only to stop
 * its poller.
 */
#include "LoginBaseLayer.h"

#include <cinttypes>
#include <cstdio>

#include "CGamePlay.h"
#include "ChooseServerLayer.h"
#include "ConfigTexts.h"
#include "DictionaryText.h"
#include "Global.h"
#include "HintBox.h"
#include "LoginScreens.h"
#include "MyServerProxy.h"
#include "NetworkManager.h"
#include "SceneState.h"
#include "SocialService.h"
#include "StringUtil.h"
#include "VendorSdk.h"
#include "AndroidInterface.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "node/NodeHandle.h"
#include "sprite/Scale9Sprite.h"
#include "text/Label.h"

namespace {

// The scene states of the login road.
enum : int {
  // The numbers are shared with code that sets the state through Global, so they must keep their
  // values. Several steps come in pairs, such as 16 and 17 or 22 and 23: the first asks for a
  // call, the second means it is under way. A poller has no case for the second, so it idles until
  // a reply changes the state.
  kConnectRequested = 13,
  kConnected = 14,
  kListUsers = 16,
  kListingUsers = 17,
  kUsersListed = 18,
  kCreatingDeviceUser = 19,
  kDeviceUserFailed = 21,
  kLoginByDevice = 22,
  kLoggingInByDevice = 23,
  kDeviceLoggedIn = 24,
  kUserInfoRequested = 25,
  kUserInfoReceived = 26,
  kNoCharacter = 27,
  kInGame = 29,
  kArchiveReceived = 31,
  kAccountLogin = 36,
  kAccountLoggingIn = 37,
  kLoginSucceeded = 38,
  kAccountLoginFailed = 39,
  kChannelLoginShown = 42,
  kChannelAccepted = 43,
  kChannelFailed = 44,
  kLoginStopped = 45,
};

Global& game() { return *Global::sharedGlobal(); }

int sceneState() { return game().m_pSceneState->getCurSceneState(); }

void setSceneState(int state) {
  game().m_pSceneState->setSceneState(engine::Director::sharedDirector()->getRunningScene(), state);
}

void errorHint(int code) {
  // The hook is optional; while it is unset, error codes are dropped silently.
  if (game().showErrorHint) game().showErrorHint(code);
}

engine::Node* serverTitle(const std::string& name) {
  return engine::LabelTTF::create(name.c_str(), getDefaultFont(), LoginBaseLayer::kServerTitleSize);
}

// The analytics account of the logged-in hero, kept in Global.
void setAnalyticsAccount(const std::string& id) {
  TDCCAccount* account = TDCCAccount::setAccount(id.c_str());
  account->setAccountType(TDCCAccount::kAccountRegistered);
  game().m_pAccount = account;
}

}  // namespace

bool LoginBaseLayer::init() {
  if (!engine::Layer::init()) return false;
  Global& g = game();
  auto* normal = engine::Scale9Sprite::create("login_layer/serverBtnBg.png");
  auto* highlighted = engine::Scale9Sprite::create("login_layer/serverBtnBg_sel.png");
  // The normal picture is required and its absence fails init; the highlighted one is optional and
  // merely skipped.
  if (!normal) return false;
  m_pServerBtn = engine::ControlButton::create(serverTitle(g.m_strServerName), normal);
  if (!m_pServerBtn) return false;
  if (highlighted) m_pServerBtn->setBackgroundSpriteForState(highlighted, engine::kControlStateHighlighted);
  m_pServerBtn->setPreferredSize(engine::Size(kServerButtonWidth, kServerButtonHeight));
  const std::string offsetText = g.configuration ? g.configuration(1004) : std::string();
  const engine::Point offset = parsePosition(offsetText.c_str());
  m_pServerBtn->setAnchorPoint(engine::Point(0.5f, 0.5f));
  // The two parts of text 1004 are used differently: x is an offset from the layer's middle, y a
  // height from its bottom. With "0;150" the button's centre sits at half the width, 150 up.
  m_pServerBtn->setPosition(engine::Point(getContentSize().width / 2 + offset.x, offset.y));
  m_pServerBtn->addTargetWithActionForControlEvents(this, cccontrol_selector(LoginBaseLayer::callbackChangeServer),
                                                    engine::kControlEventTouchUpInside);
  addChild(m_pServerBtn);
  return true;
}

void LoginBaseLayer::callbackChangeServer(engine::Object*, engine::ControlEvent) {
  ChooseServerLayer::showServerList(this);
}

void LoginBaseLayer::refreshServerBtn() {
  // The button stays null until init has created it.
  if (!m_pServerBtn) return;
  m_pServerBtn->setTitleLabelForState(serverTitle(game().m_strServerName), engine::kControlStateNormal);
}

void LoginBaseLayer::startLogin(engine::SEL_SCHEDULE poller) {
  Global& g = game();
  g.resetAllNetMask();
  schedule(poller);
  // Must come before Connect, which can report the connection inside the call. Set afterwards, 13
  // would overwrite 14, and since no poller handles 13 the login would stay there.
  setSceneState(kConnectRequested);
  g.network().Connect("Login&Game", g.m_strServerAddr, 5, false, "Simple");
}

engine::SEL_SCHEDULE LoginBaseLayer::selectorOf(Poller poller) {
  switch (poller) {
    case Poller::Channel: return schedule_selector(LoginBaseLayer::updateLoginBySorviAccount);
    case Poller::Account: return schedule_selector(LoginBaseLayer::updateLoginByAccount);
    case Poller::Device: break;
  }
  // Device leaves the switch by break, so this return serves it and also gives the compiler a
  // value on every path.
  return schedule_selector(LoginBaseLayer::updateLoginByMac);
}

bool LoginBaseLayer::sharedStep(int state, Poller poller) {
  if (state == kNoCharacter) {
    // Unscheduled first so that no later frame finds 27 again and opens a second creation screen.
    unschedule(selectorOf(poller));
    // The creation screen takes this layer's place in the scene: keep it
    // until the frame ends, since its own poller is running.
    retain();
    CreateCharLayer::scene();
    autorelease();
    return true;
  }
  if (state == kArchiveReceived) {
    game().enterGameMain();
    game().startCountAp();
    // The poller stays scheduled here; 29 has no case in any poller, so its further frames do
    // nothing.
    setSceneState(kInGame);
    return true;
  }
  return false;
}

void LoginBaseLayer::requestUserInfo(Poller poller) {
  Global& g = game();
  g.resetNetMask(DataContract::MASK_USER_INFO);
  // Leaves the state that triggered the request (38 or 24) at once; otherwise the next frame would
  // send it again. No poller acts on 25.
  setSceneState(kUserInfoRequested);
  engine::NodeHandle<LoginBaseLayer> self(this);
  g.GetCachedUserInfo(0, [self, poller](const DataContract::UserInfoMsg& reply) {
    // The device road stays at 25 here, the others move to 26. Neither number has a case in a
    // poller, so both simply wait for the next change.
    if (poller != Poller::Device) setSceneState(kUserInfoReceived);
    if (reply.error() == DataContract::ERR_CHAR_NOT_EXIST) {
      // Only the state is set; the poller, still scheduled, opens the creation screen through
      // sharedStep on its next frame.
      setSceneState(kNoCharacter);
      return;
    }
    // Checked here, not by checkedReply: a refusal also stops the poller
    // that asked.
    if (reply.error() != DataContract::ERR_OK) {
      if (LoginBaseLayer* layer = self.get()) layer->unschedule(selectorOf(poller));
      errorHint(reply.error());
      return;
    }
    CGamePlay* play = CGamePlay::getInstance();
    // The order differs by road: the device road fills the play data before the analytics account
    // is set, the other two after it.
    if (poller == Poller::Device) play->initUseInfo();
    const uint64_t id = reply.info().heroinfo().id();
    char text[32];
    // The two formats differ only for ids of 2^63 and above: 9223372036854775808 prints as such on
    // the channel road and as -9223372036854775808 on the others. Either form takes at most 20
    // characters, so 32 bytes hold it with its terminator.
    if (poller == Poller::Channel)
      std::snprintf(text, sizeof text, "%" PRIu64, id);
    else
      std::snprintf(text, sizeof text, "%" PRId64, static_cast<int64_t>(id));
    setAnalyticsAccount(text);
    if (poller != Poller::Device) play->initUseInfo();
    socialService().fetchBlacklist(true);
    socialService().fetchFriendList();
  });
}

void LoginBaseLayer::updateLoginBySorviAccount(float) {
  const int state = sceneState();
  switch (state) {
    case kConnected:
      // Set before the SDK opens, so an answer given during login() is not overwritten. 42 has no
      // case, which keeps the SDK from being opened again every frame.
      setSceneState(kChannelLoginShown);
      SorviHelper::getInstance()->login();
      return;
    case kChannelAccepted: setSceneState(kLoginSucceeded); return;
    // Goes back to waiting without calling login() again; a later acceptance can still move the
    // state to 43.
    case kChannelFailed: setSceneState(kChannelLoginShown); return;
    case kLoginSucceeded:
      engine::UserDefault::sharedUserDefault()->setBoolForKey("bSavePwd", game().m_bSavePwd);
      game().saveUserLoadData();
      requestUserInfo(Poller::Channel);
      return;
    case kAccountLoginFailed:
      HintBox::show(kLoginFailedText, HintBox::kTextRed, false, false);
      unschedule(schedule_selector(LoginBaseLayer::updateLoginBySorviAccount));
      setSceneState(kLoginStopped);
      return;
    default: sharedStep(state, Poller::Channel);
  }
}

void LoginBaseLayer::updateLoginByAccount(float) {
  const int state = sceneState();
  switch (state) {
    case kConnected: setSceneState(kAccountLogin); return;
    case kAccountLogin:
      // Moves to 37 before the call, so the next frame does not send the name and password twice.
      // The poller then waits for 38 or 39.
      setSceneState(kAccountLoggingIn);
      game().LoginByUserNamePwd();
      return;
    case kLoginSucceeded:
      engine::UserDefault::sharedUserDefault()->setBoolForKey("bSavePwd", game().m_bSavePwd);
      game().saveUserLoadData();
      requestUserInfo(Poller::Account);
      return;
    case kAccountLoginFailed:
      // Stops without a text of its own, unlike the channel poller's case for 39.
      setSceneState(kLoginStopped);
      unschedule(schedule_selector(LoginBaseLayer::updateLoginByAccount));
      return;
    default: sharedStep(state, Poller::Account);
  }
}

void LoginBaseLayer::updateLoginByMac(float) {
  Global& g = game();
  const int state = sceneState();
  engine::NodeHandle<LoginBaseLayer> self(this);
  const engine::SEL_SCHEDULE poller = schedule_selector(LoginBaseLayer::updateLoginByMac);
  switch (state) {
    case kConnected: setSceneState(kListUsers); return;
    case kListUsers:
      setSceneState(kListingUsers);
      if (!g.m_pServerProxy) return;
      g.m_pServerProxy->GetUserList(g.m_strUniqueNumber,
                                    [self, poller](const DataContract::StringArray& users) {
                                      // 18 is replaced by 22 or 19 within this same reply, so no
                                      // poller frame sees it. One listed user is enough to log in;
                                      // an empty list first creates a user for this device number.
                                      setSceneState(kUsersListed);
                                      if (users.items_size() > 0) {
                                        setSceneState(kLoginByDevice);
                                        return;
                                      }
                                      setSceneState(kCreatingDeviceUser);
                                      Global& g = game();
                                      if (!g.m_pServerProxy) return;
                                      g.m_pServerProxy->NewUserByMac(
                                          g.m_strUniqueNumber, g.m_nServerId,
                                          [self, poller](const DataContract::ErrorCodes& result) {
                                            // A refusal also stops the poller and marks the failure.
                                            if (result == DataContract::ERR_OK) {
                                              setSceneState(kLoginByDevice);
                                              return;
                                            }
                                            // The handle yields null once the layer is gone, and
                                            // then only this unscheduling is skipped; the state
                                            // and the hint still go through.
                                            if (LoginBaseLayer* layer = self.get()) layer->unschedule(poller);
                                            setSceneState(kDeviceUserFailed);
                                            errorHint(result);
                                          },
                                          {});
                                    },
                                    {});
      return;
    case kLoginByDevice:
      setSceneState(kLoggingInByDevice);
      if (!g.m_pServerProxy) return;
      g.m_pServerProxy->LoginByMac(g.m_strUniqueNumber, g.m_nServerId,
                                   [self, poller](const DataContract::ErrorCodes& result) {
                                     // A refusal also stops the poller.
                                     if (result == DataContract::ERR_OK) {
                                       setSceneState(kDeviceLoggedIn);
                                       return;
                                     }
                                     // The state stays at 23 after a refusal here, whereas a
                                     // refused creation moves on to 21.
                                     if (LoginBaseLayer* layer = self.get()) layer->unschedule(poller);
                                     errorHint(result);
                                   },
                                   {});
      return;
    case kDeviceLoggedIn:
      g.saveUserLoadData();
      requestUserInfo(Poller::Device);
      return;
    default: sharedStep(state, Poller::Device);
  }
}
