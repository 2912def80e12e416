/*
 * Builds the reset form on the shared account form code and drives its three buttons. build()
 * hangs the rows from the top down, reading each finished box's bounding box to place the next. A
 * request tap starts m_timer, which update() polls each frame to show the seconds left and finally
 * to hand the button back. Confirm checks the phone, the code and the password in that order, then
 * sends the change; a successful reply leaves through onBtnBack(), the same way out as the back
 * button.
 */
#include "CResetPasswordLayer.h"

#include "AccountForm.h"
#include "Global.h"
#include "HintBox.h"
#include "MyServerProxy.h"
#include "NetworkManager.h"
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

namespace {

// Compared with std::string::size(), so this counts bytes: "12a4" fits, while a character stored
// in several bytes counts as several.
constexpr int kCodeBytes = 4;
constexpr int kRequestCodeText = 8200;  // the request button's label between count-downs
constexpr int kCodeLabelText = 8004;
constexpr int kCodeLengthText = 8005;
constexpr int kPasswordChangedText = 8207;

// Starting the timer and reading it both go through here, so the two readings share one clock and
// one rounding.
int nowSeconds() { return static_cast<int>(engine::Clock::nowSeconds()); }

}  // namespace

CResetPasswordLayer* CResetPasswordLayer::create() {
  auto* layer = new CResetPasswordLayer();
  // A layer that fails to initialise is deleted directly, since it has not yet been handed to the
  // autorelease pool. On success the caller must add it to a parent or retain it to keep it.
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

engine::Scene* CResetPasswordLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(create());
  return scene;
}

void CResetPasswordLayer::entered() { accountform::connectGameServer(); }

void CResetPasswordLayer::build() {
  using accountform::text;
  engine::Node* panel = accountform::addFormFrame(this);
  const engine::Size panelSize = panel->getContentSize();
  // The margin comes off both sides: with a margin of 10, a panel 600 wide leaves an inner area of
  // 580.
  const engine::Size innerSize(panelSize.width - 2 * kGlobalMargin.x, panelSize.height - 2 * kGlobalMargin.y);
  engine::Node* inner = createDecoBg(6, innerSize);
  if (inner) {
    inner->setAnchorPoint(engine::Point(0, 0));
    inner->setPosition(kGlobalMargin);
    panel->addChild(inner);
  }

  accountform::addFormButtons(
      this,
      accountform::makeItem("login_layer/bindBtn.png", "login_layer/bindBtn_sel.png", this,
                            &CResetPasswordLayer::onBtnBind),
      accountform::makeItem("CommonRes/btnBack1.png", "CommonRes/btnBack2.png", this, &CResetPasswordLayer::onBtnBack));

  // Passed by address to addFormNode() and read afterwards as the height the first row hangs from.
  float y = 0;
  engine::Node* form = accountform::addFormNode(
      panel, engine::Point(kGlobalMargin.x + innerSize.width / 2, kGlobalMargin.y + innerSize.height / 2), &y);

  m_pPhoneBox = accountform::makeBox(engine::Size(2 * 180, 44), 26, false);
  m_pPhoneBox->setAnchorPoint(engine::Point(0.5f, 1));
  m_pPhoneBox->setPosition(engine::Point(50, y - 20));
  m_pPhoneBox->setText(Global::sharedGlobal()->m_strUserName.c_str());
  form->addChild(m_pPhoneBox);
  // Read only after the box has its size, anchor and position. A box 360 wide centred on x 50
  // starts at -130, and the rows below line up on that edge.
  const float left = m_pPhoneBox->boundingBox().getMinX();
  y = m_pPhoneBox->boundingBox().getMinY();

  m_pCodeBox = accountform::makeBox(engine::Size(180, 44), 26, false);
  m_pCodeBox->setAnchorPoint(engine::Point(0, 1));
  m_pCodeBox->setPosition(engine::Point(left, y - 12));
  form->addChild(m_pCodeBox);
  const engine::Rect code = m_pCodeBox->boundingBox();

  // If no button can be made, m_pRequestMenu stays null, which is why update() and the request
  // handler test it before use.
  if (auto* request = accountform::makeItem("Dialog/spacebt1.png", "Dialog/spacebt2.png", this,
                                            &CResetPasswordLayer::onBtnRequestIdentifyCode)) {
    request->setAnchorPoint(engine::Point(0, 0.5f));
    request->setPosition(engine::Point(code.getMaxX() + 10, code.getMidY()));
    m_pCountDownLabel = engine::LabelTTF::create(text(kRequestCodeText).c_str(), getDefaultFont(), 32);
    m_pCountDownLabel->setPosition(
        engine::Point(request->getContentSize().width / 2, request->getContentSize().height / 2));
    request->addChild(m_pCountDownLabel);
    m_pRequestMenu = engine::Menu::createWithItem(request);
    // With the menu at the form's origin, the button's position, worked out from the code box,
    // holds in form coordinates too.
    m_pRequestMenu->setPosition(engine::Point(0, 0));
    m_pRequestMenu->setHandlerPriority(-1000);
    form->addChild(m_pRequestMenu);
  }

  // Masked like every password box, whatever screen it is on.
  m_pNewPwdBox = accountform::makeBox(engine::Size(2 * 180, 44), 26, true);
  m_pNewPwdBox->setAnchorPoint(engine::Point(0, 1));
  m_pNewPwdBox->setPosition(engine::Point(left, code.getMinY() - 12));
  accountform::setGreyPlaceholder(m_pNewPwdBox, text(accountform::kPasswordPlaceholderText), 24);
  form->addChild(m_pNewPwdBox);

  // The labels come last because each is placed from its box, which must already be in position.
  accountform::addLabelLeftOf(m_pPhoneBox, text(accountform::kPhoneLabelText), 24, 8);
  accountform::addLabelLeftOf(m_pCodeBox, text(kCodeLabelText), 24, 8);
  accountform::addLabelLeftOf(m_pNewPwdBox, text(accountform::kPasswordLabelText), 24, 8);
}

// Zero still counts as waiting, so the button returns in the second after "0" is shown. Started at
// second 100 with 35 to wait, the label reads 35 at 100, 0 at 135, and the button is enabled at
// 136.
void CResetPasswordLayer::update(float) {
  if (!m_timer.IsBeginTime()) return;
  const int remain = m_timer.GetRemainTime(nowSeconds());
  if (remain < 0) {
    if (m_pRequestMenu) m_pRequestMenu->setEnabled(true);
    if (m_pCountDownLabel) m_pCountDownLabel->setString(accountform::text(kRequestCodeText).c_str());
    // Stops the timer so that later frames leave at the first test instead of resetting the button
    // and label again.
    m_timer.EndTime();
    return;
  }
  if (m_pCountDownLabel) m_pCountDownLabel->setString(std::to_string(remain).c_str());
}

void CResetPasswordLayer::onBtnRequestIdentifyCode(engine::Object*) {
  // A phone that fails the check ends here with its hint shown: no count-down starts and the
  // button can be tapped again at once.
  if (!accountform::requestIdentifyCode(this, m_pPhoneBox ? m_pPhoneBox->getText() : "")) return;
  // The wait runs from the tap, not from the reply. The label is set here so that 35 shows without
  // waiting for the next update().
  if (m_pCountDownLabel) m_pCountDownLabel->setString(std::to_string(kCountDown).c_str());
  if (m_pRequestMenu) m_pRequestMenu->setEnabled(false);
  m_timer.BeginTime(nowSeconds(), kCountDown);
}

void CResetPasswordLayer::onBtnBind(engine::Object*) {
  using accountform::text;
  const std::string phone = m_pPhoneBox ? m_pPhoneBox->getText() : "";
  const std::string code = m_pCodeBox ? m_pCodeBox->getText() : "";
  const std::string password = m_pNewPwdBox ? m_pNewPwdBox->getText() : "";
  // The first failed check shows its hint and ends the attempt, so one tap gives one hint: code
  // "123" with an empty password reports only the code.
  if (!accountform::checkPhone(phone)) return;
  if (code.size() != kCodeBytes) {
    HintBox::show(text(kCodeLengthText), false, false);
    return;
  }
  if (!accountform::checkPassword(password)) return;
  Global* g = Global::sharedGlobal();
  m_strPassword = md5Pwd(password);
  if (!g->m_pServerProxy) {
    engine::logMessage("ChangePassword: no game server connection");
    return;
  }
  // The digest goes as logins send it (md5Pwd once), so the new password
  // logs in.
  g->m_pServerProxy->ChangePassword(
      phone, code, m_strPassword, g->m_nServerId,
      accountform::changeReply(this, phone, m_strPassword, kPasswordChangedText, [this] { onBtnBack(nullptr); }), {});
}

void CResetPasswordLayer::onBtnBack(engine::Object*) {
  Global::sharedGlobal()->network().Disconnect("Login&Game");
  // Kept last: removal can drop the last reference to this layer, so no member may be touched
  // after it.
  removeFromParent();
}
