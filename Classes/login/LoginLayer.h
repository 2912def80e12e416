// The account screen (screen 1014): a user name and a (masked) password box
// and a login button that logs in with the name and the password's digest
// through the account poller of LoginBaseLayer; a back button to the
// enter-game screen; a button that switches the game back to the device
// account (a fresh device number from the directory). It replaces the
// enter-game screen (tag 2) and the logo layer (tag 1) inside the loading
// scene; the enter-game screen's change-account button opens it.
//
// Game thread only. The layer lives until another screen takes tag 2; the
// pollers it schedules die with it, and the device-number reply acts on it
// only while it is in the running scene.
#pragma once

#include "LoginBaseLayer.h"
#include "menu/ControlButton.h"
#include "views/EditBox.h"

namespace engine {
class Scene;
}

class LoginLayer : public LoginBaseLayer, public engine::EditBoxDelegate {
public:
  static constexpr int kLoginMenuTag = 20;  // holds the login button (tag 1)
  static constexpr int kLoginButtonTag = 1;
  static constexpr int kBackButtonTag = 21;
  static constexpr int kLocalAccountButtonTag = 22;
  static constexpr int kConfirmDialogZ = 3;

  // Screen 1014: replaces the running scene's children with tags 2 and 1 by
  // a new layer (z 1, tag 2) and returns the running scene.
  static engine::Scene* scene();
  static LoginLayer* create();

  bool init() override;
  void onEnter() override;

  void onMenuLogin(engine::Object* sender);
  void onMenuBack(engine::Object* sender, engine::ControlEvent event);
  void onMenuLocalAccount(engine::Object* sender, engine::ControlEvent event);
  void onConfirmAccount(engine::Object* sender);
  // Opens the password-reset screen over the running scene (z 2); no
  // control of this screen is bound to it.
  void onResetPassword(engine::Object* sender);
  void onMenuRecallPwd(engine::Object* sender) { (void)sender; }
  // Scene state 2 (the directory is connected): 0 and a device number asked.
  void updateGetUniqueNumber(float dt);

  // On the user-name box: typing empties the password box.
  void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
  void editBoxReturn(engine::EditBox* box) override { (void)box; }

  engine::EditBox* userNameBox() const { return m_pUserNameBox; }
  engine::EditBox* passwordBox() const { return m_pPasswordBox; }

private:
  engine::EditBox* m_pUserNameBox = nullptr;  // children
  engine::EditBox* m_pPasswordBox = nullptr;
};
