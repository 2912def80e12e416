#include "LoginLayer.h"

#include <zmq.hpp>

#include "AccountForm.h"
#include "CResetPasswordLayer.h"
#include "ConfigTexts.h"
#include "Dialog.h"
#include "DirectoryProbe.h"
#include "Global.h"
#include "HintBox.h"
#include "LoadingLayer.h"
#include "LoginScreens.h"
#include "MyDirectoryProxy.h"
#include "Navigator.h"
#include "NetworkManager.h"
#include "SceneState.h"
#include "Session.h"
#include "StringUtil.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kSceneTag = 2;
constexpr int kBackOffsetKey = 1002;  // configuration: "x;y" from the top-left corner
constexpr int kUserNameLabelText = 2015;
constexpr int kPasswordLabelText = 2016;
constexpr int kDeviceButtonText = 2085;  // the device-account button's title
constexpr int kDeviceAccountQuestionText = 2115;

void setSceneState(int state) {
  Global::sharedGlobal()->m_pSceneState->setSceneState(engine::Director::sharedDirector()->getRunningScene(), state);
}

engine::ControlButton* makeButton(const char* normal, const char* highlighted, engine::Node* title) {
  engine::ControlButton* button = title ? engine::ControlButton::create(title, engine::Scale9Sprite::create(normal))
                                        : engine::ControlButton::create(engine::Scale9Sprite::create(normal));
  if (!button) return nullptr;
  button->setBackgroundSpriteForState(engine::Scale9Sprite::create(highlighted), engine::kControlStateHighlighted);
  button->setPreferredSize(engine::Size(170, 56));
  return button;
}

}  // namespace

engine::Scene* LoginLayer::scene() {
  engine::Scene* running = clearScreenSlot(1014, true);
  if (LoginLayer* layer = running ? create() : nullptr) running->addChild(layer, 1, kSceneTag);
  return running;
}

LoginLayer* LoginLayer::create() {
  auto* layer = new LoginLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LoginLayer::init() {
  if (!LoginBaseLayer::init()) return false;
  using accountform::text;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Point centre(win.width / 2, win.height / 2);

  if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("CommonRes/bg4.png")) {
    frame->setContentSize(engine::Size(590, 196));
    frame->setPosition(engine::Point(centre.x, centre.y + 12));
    addChild(frame, -1);
  }

  m_pPasswordBox = accountform::makeBox(engine::Size(270, 36), 26, true);
  m_pPasswordBox->setAnchorPoint(engine::Point(0.5f, 1));
  m_pPasswordBox->setPosition(engine::Point(centre.x - 25, centre.y + 4));
  addChild(m_pPasswordBox, 2);
  m_pUserNameBox = accountform::makeBox(engine::Size(270, 36), 26, false);
  m_pUserNameBox->setAnchorPoint(engine::Point(0.5f, 0));
  m_pUserNameBox->setPosition(engine::Point(centre.x - 25, m_pPasswordBox->boundingBox().getMaxY() + 16));
  m_pUserNameBox->setDelegate(this);
  addChild(m_pUserNameBox, 2);
  accountform::addLabelLeftOf(m_pUserNameBox, text(kUserNameLabelText), 26, 5);
  accountform::addLabelLeftOf(m_pPasswordBox, text(kPasswordLabelText), 26, 5);

  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(engine::Point(0, 0));
  addChild(menu, 2, kLoginMenuTag);
  if (auto* login = accountform::makeItem("login_layer/loginBtn.png", "login_layer/loginBtn_sel.png", this,
                                          &LoginLayer::onMenuLogin)) {
    login->setSoundNumber(4);
    const engine::Rect box = m_pUserNameBox->boundingBox();
    login->setAnchorPoint(engine::Point(0, 0));
    login->setPosition(engine::Point(box.getMaxX() + 22, box.getMinY() + 10));
    menu->addChild(login, 0, kLoginButtonTag);
  }

  if (engine::ControlButton* back = makeButton("login_layer/back_btn1.png", "login_layer/back_btn2.png", nullptr)) {
    Global* g = Global::sharedGlobal();
    const engine::Point offset = parsePosition(g->configuration ? g->configuration(kBackOffsetKey).c_str() : "");
    back->setPosition(engine::Point(offset.x, win.height - offset.y));
    back->addTargetWithActionForControlEvents(this, cccontrol_selector(LoginLayer::onMenuBack),
                                              engine::kControlEventTouchUpInside);
    addChild(back, 2, kBackButtonTag);
  }

  engine::LabelTTF* title = engine::LabelTTF::create(text(kDeviceButtonText).c_str(), getDefaultFont(), 26);
  if (engine::ControlButton* local =
          makeButton("login_layer/serverBtnBg.png", "login_layer/serverBtnBg_sel.png", title)) {
    local->setPosition(engine::Point(win.width - 120, 43));
    local->addTargetWithActionForControlEvents(this, cccontrol_selector(LoginLayer::onMenuLocalAccount),
                                               engine::kControlEventTouchUpInside);
    addChild(local, 2, kLocalAccountButtonTag);
  }
  return true;
}

void LoginLayer::onEnter() {
  LoginBaseLayer::onEnter();
  setSceneState(SceneState::kIdle);
}

void LoginLayer::editBoxTextChanged(engine::EditBox* box, const std::string&) {
  if (box == m_pUserNameBox && m_pPasswordBox) m_pPasswordBox->setText("");
}

void LoginLayer::onMenuLogin(engine::Object*) {
  const std::string name = m_pUserNameBox ? m_pUserNameBox->getText() : "";
  const std::string password = m_pPasswordBox ? m_pPasswordBox->getText() : "";
  if (name.empty() || password.empty()) {
    HintBox::show(accountform::text(accountform::kPasswordEmptyText), false, false);
    return;
  }
  Global* g = Global::sharedGlobal();
  g->m_strUserName = name;
  g->m_strPassword = md5Pwd(password);
  startLogin(schedule_selector(LoginBaseLayer::updateLoginByAccount));
}

void LoginLayer::onMenuBack(engine::Object*, engine::ControlEvent) { navigator().scene(ScreenId::LoginOK); }

void LoginLayer::onMenuLocalAccount(engine::Object*, engine::ControlEvent) {
  if (Global::sharedGlobal()->m_nLoginStyle == 1) {
    onConfirmAccount(nullptr);
    return;
  }
  Dialog* dialog =
      Dialog::createWithParams(Dialog::DT_QUESTION, accountform::text(kDeviceAccountQuestionText).c_str(), this,
                               menu_selector(LoginLayer::onConfirmAccount), engine::Size(0, 0), nullptr, -1000);
  if (dialog) addChild(dialog, kConfirmDialogZ);
}

void LoginLayer::onConfirmAccount(engine::Object*) {
  Global* g = Global::sharedGlobal();
  g->m_nLoginStyle = 0;
  const std::string address = getDirectoryServer();
  if (address.empty()) {
    engine::logMessage("device account: no directory answered");
    return;
  }
  try {
    g->network().Connect("Directory", address, ZMQ_DEALER, false, "");
  } catch (const zmq::error_t& e) {
    engine::logMessage("connecting the directory failed: %s", e.what());
    return;
  }
  schedule(schedule_selector(LoginLayer::updateGetUniqueNumber));
}

void LoginLayer::updateGetUniqueNumber(float) {
  Global* g = Global::sharedGlobal();
  if (g->m_pSceneState->getCurSceneState() != SceneState::kDirectoryConnected) return;
  setSceneState(SceneState::kIdle);
  if (!g->m_pDirectoryProxy) return;
  g->m_pDirectoryProxy->GetUniqueNumber(0,
                                        engine::ifInScene(this,
                                                          [](LoginLayer* self, const uint64_t& number) {
                                                            Global* global = Global::sharedGlobal();
                                                            global->m_strUniqueNumber = std::to_string(number);
                                                            // Kept for the chosen server, whose account this now is.
                                                            engine::UserDefault::sharedUserDefault()->setStringForKey(
                                                                (global->m_strServerName + "_UniqueNumber").c_str(),
                                                                global->m_strUniqueNumber);
                                                            self->onMenuBack(nullptr, 0);
                                                          }),
                                        {});
}

void LoginLayer::onResetPassword(engine::Object*) {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (running) running->addChild(CResetPasswordLayer::create(), 2);
}
