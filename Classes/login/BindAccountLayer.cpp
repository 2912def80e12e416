/*
 * Shows the form that binds a user name, password, phone and mail to the current device account,
 * and sends it. The button handler only checks the input and moves the scene state, or starts the
 * connection that will move it. The per-frame update watches that state and makes the actual
 * request, so both ways in meet at sendBinding. The static eQuitType chooses between them, and
 * also between going on to the hub and popping back to the previous scene. It has to be set before
 * the layer enters the scene, because the buttons and the note are chosen while the form is built.
 */
#include "BindAccountLayer.h"

#include <cstdlib>

#include "AccountForm.h"
#include "Global.h"
#include "HintBox.h"
#include "MyServerProxy.h"
#include "SceneState.h"
#include "Session.h"
#include "StringUtil.h"
#include "ConfigurableNode.h"
#include "VisualHelpers.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "text/Label.h"
#include "views/EditBox.h"

// Shared by all instances and read again at each press, not copied into the layer. 1 goes on to
// the hub; any other value pops the scene.
int BindAccountLayer::eQuitType = 0;

namespace {

constexpr int kUserNameCharsKey = 1030;  // configuration: the characters a user name may use
constexpr int kBindNoteText = 2100;      // above the title, unless the form goes on to the hub
constexpr int kUserNameLabelText = 8215;
constexpr int kMailLabelText = 8216;
constexpr int kUserNameEmptyText = 8217;
constexpr int kUserNameCharsText = 1020;
constexpr int kBoundText = 2065;
constexpr int kCountDownText = 8208;  // also the count-down's seconds

void setSceneState(int state) {
  Global::sharedGlobal()->m_pSceneState->setSceneState(engine::Director::sharedDirector()->getRunningScene(), state);
}

int sceneState() { return Global::sharedGlobal()->m_pSceneState->getCurSceneState(); }

}  // namespace

engine::Scene* BindAccountLayer::scene() {
  // The screen number is recorded before the layer is created, so it is already current when the
  // form is built.
  Global::sharedGlobal()->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(create());
  return scene;
}

// Until autorelease is called the layer belongs to this function alone, which is why a failed init
// deletes it directly. The layer returned has a pending release, so the caller must add it to a
// parent to keep it.
BindAccountLayer* BindAccountLayer::create() {
  auto* layer = new BindAccountLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

void BindAccountLayer::build() {
  using accountform::text;
  engine::Node* panel = accountform::addFormFrame(this);
  const engine::Size panelSize = panel->getContentSize();
  // 30 less in each direction, placed at (15, 15), leaves an even border of 15 inside the panel.
  if (engine::Node* inner = createDecoBg(6, engine::Size(panelSize.width - 30, panelSize.height - 30))) {
    inner->setAnchorPoint(engine::Point(0, 0));
    inner->setPosition(engine::Point(15, 15));
    panel->addChild(inner);
  }

  const bool toHub = eQuitType == 1;
  accountform::addFormButtons(this,
                              accountform::makeItem("login_layer/bindBtn.png", "login_layer/bindBtn_sel.png", this,
                                                    &BindAccountLayer::onBtnBind),
                              accountform::makeItem(toHub ? "CommonRes/btnMain1.png" : "CommonRes/btnBack1.png",
                                                    toHub ? "CommonRes/btnMain2.png" : "CommonRes/btnBack2.png", this,
                                                    &BindAccountLayer::onBtnBack));

  float titleBottom = 0;
  engine::Node* form =
      accountform::addFormNode(panel, engine::Point(panelSize.width / 2, panelSize.height / 2), &titleBottom);
  if (!toHub) {
    engine::LabelTTF* note = engine::LabelTTF::create(text(kBindNoteText).c_str(), getDefaultFont(), 24);
    note->setAnchorPoint(engine::Point(0.5f, 0));
    // The form is 280 high, so the note's lower edge stands at 340, 60 above the form's top and
    // clear of the title.
    note->setPosition(engine::Point(50, 280 + 60));
    form->addChild(note);
  }

  // top is the upper edge of the next box, and each call of place moves it down, so the order of
  // the calls is the order on screen. With titleBottom at 240 the first box spans 220 to 176 and
  // the second starts at 176 - 12 = 164, a step of 56 for each box.
  float top = titleBottom - 20;
  auto place = [&](engine::EditBox* box) {
    box->setAnchorPoint(engine::Point(0, 1));
    // The form's middle is x 50, so a box 360 wide from -130 ends at 230 and is centred. The mail
    // box is 180 wide from the same left edge and ends at the middle.
    box->setPosition(engine::Point(50 - 180, top));
    form->addChild(box);
    top = box->boundingBox().getMinY() - 12;
    return box;
  };
  m_pUserNameBox = place(accountform::makeBox(engine::Size(2 * 180, 44), 26, false));
  // Masked like every password box, whatever screen it is on.
  m_pPasswordBox = place(accountform::makeBox(engine::Size(2 * 180, 44), 26, true));
  accountform::setGreyPlaceholder(m_pPasswordBox, text(accountform::kPasswordPlaceholderText), 24);
  m_pPhoneBox = place(accountform::makeBox(engine::Size(2 * 180, 44), 26, false));
  m_pMailBox = place(accountform::makeBox(engine::Size(180, 44), 26, false));

  // The labels come after the boxes because addLabelLeftOf needs each box to have its parent and
  // final position.
  accountform::addLabelLeftOf(m_pUserNameBox, text(kUserNameLabelText), 24, 8);
  accountform::addLabelLeftOf(m_pPasswordBox, text(accountform::kPasswordLabelText), 24, 8);
  accountform::addLabelLeftOf(m_pPhoneBox, text(accountform::kPhoneLabelText), 24, 8);
  accountform::addLabelLeftOf(m_pMailBox, text(kMailLabelText), 24, 8);
}

// The first check that fails shows its hint and ends the press, so the player sees one hint at a
// time. The mail address is sent as typed, with no check.
void BindAccountLayer::onBtnBind(engine::Object*) {
  using accountform::text;
  const std::string name = m_pUserNameBox ? m_pUserNameBox->getText() : "";
  const std::string password = m_pPasswordBox ? m_pPasswordBox->getText() : "";
  const std::string phone = m_pPhoneBox ? m_pPhoneBox->getText() : "";
  if (name.empty()) {
    HintBox::show(text(kUserNameEmptyText), false, false);
    return;
  }
  Global* g = Global::sharedGlobal();
  const std::string allowed = g->configuration ? g->configuration(kUserNameCharsKey) : std::string();
  // Finds the first byte outside the allowed set. With a to z, the digits and '_' allowed, as the
  // test fixture configures, "bob_1" passes and "Bob" is refused for its 'B'. If no configuration
  // is installed the set is empty and every name is refused.
  if (name.find_first_not_of(allowed) != std::string::npos) {
    HintBox::show(text(kUserNameCharsText), false, false);
    return;
  }
  // An empty phone passes; one that is given must be digits.
  if (!phone.empty() && !accountform::checkPhone(phone)) return;
  if (!accountform::checkPassword(password)) return;
  // On the way to the hub no connection is opened: the state goes straight to sending and the next
  // update acts on it. Otherwise the send waits until update sees the connected state.
  if (eQuitType == 1) {
    setSceneState(SceneState::kSendBinding);
    return;
  }
  accountform::connectGameServer();
}

// A small state machine that takes one step per frame: connected becomes send, and the following
// frame sends. Any other state is left alone.
void BindAccountLayer::update(float) {
  const int state = sceneState();
  if (state == SceneState::kGameServerConnected) {
    setSceneState(SceneState::kSendBinding);
    return;
  }
  if (state == SceneState::kSendBinding) {
    // The state is set to idle before the request goes out. Left at send, it would make every
    // following frame send another binding.
    setSceneState(SceneState::kIdle);
    sendBinding();
  }
}

void BindAccountLayer::sendBinding() {
  Global* g = Global::sharedGlobal();
  // The boxes are read again at this point, so the request carries the text as it stands when it
  // is sent.
  const std::string name = m_pUserNameBox ? m_pUserNameBox->getText() : "";
  // Only the digest goes to the server. The same digest is handed to changeReply, so the login
  // remembered on success matches the password that was sent.
  m_strPassword = md5Pwd(m_pPasswordBox ? m_pPasswordBox->getText() : "");
  if (!g->m_pServerProxy) {
    engine::logMessage("BindingUser: no game server connection");
    // The state is already idle here, so nothing retries: the player has to press the button
    // again.
    return;
  }
  // The reply captures this, which holds because changeReply acts only while the layer is in the
  // running scene. A refusal leaves the form open with its text; success ends in onBtnBack, the
  // same way out as the back button.
  g->m_pServerProxy->BindingUser(
      g->m_strUniqueNumber, name, m_strPassword, m_pPhoneBox ? m_pPhoneBox->getText() : "",
      m_pMailBox ? m_pMailBox->getText() : "", g->m_nServerId,
      accountform::changeReply(this, name, m_strPassword, kBoundText, [this] { onBtnBack(nullptr); }), {});
}

// Also called with a null sender after a successful binding, so it must not use its argument.
void BindAccountLayer::onBtnBack(engine::Object*) {
  if (eQuitType != 1) {
    engine::Director::sharedDirector()->popScene();
    return;
  }
  Global::sharedGlobal()->enterGameMain();
  setSceneState(SceneState::kInGame);
}

// The count-down starts only when a request was really sent, so a refused phone number does not
// make the player wait.
void BindAccountLayer::onBtnRequestIdentifyCode(engine::Object*) {
  if (!accountform::requestIdentifyCode(this, m_pPhoneBox ? m_pPhoneBox->getText() : "")) return;
  const std::string wait = accountform::text(kCountDownText);
  if (m_pCountDownLabel) m_pCountDownLabel->setString(wait.c_str());
  // One text serves as both label and duration: "60" shows 60 and runs for 60 seconds. atoi gives
  // 0 for a text that does not start with a number.
  m_timer.BeginTime(static_cast<int>(engine::Clock::nowSeconds()), std::atoi(wait.c_str()));
}
