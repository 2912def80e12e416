// The account-binding screen (screen 1001, its own scene): turns the device
// account of the chosen server into a user-name account (user name,
// password, phone, mail) with the Login call BindingUser; from then on the
// account is remembered as a user-name login (style 1) with the password's
// digest. In quit mode 1 (entered from the hub, logged in) the game
// connection is up and back returns to the hub; in quit mode 0 the screen
// connects the game server itself and back pops the scene.
//
// Game thread only. The layer lives as long as its scene; its per-frame
// step drives the request (scene states 14 and 15), and its replies act on
// it only while it is in the running scene.
#pragma once

#include <string>

#include "AccountForm.h"

namespace engine {
class EditBox;
class LabelTTF;
class Scene;
}  // namespace engine

class BindAccountLayer : public accountform::FormLayer {
public:
  static constexpr int kScreenNumber = 1001;                    // the global state's screen id while it shows
  static int eQuitType;                                         // the quit mode; 0 after logout
  static constexpr int kConfirmTag = accountform::kConfirmTag;  // in the button menu
  static constexpr int kBackTag = accountform::kBackTag;
  static constexpr int kButtonMenuTag = accountform::kButtonMenuTag;

  // Screen 1001: a new scene holding a new layer.
  static engine::Scene* scene();
  static BindAccountLayer* create();

  // Scene state 14: 15; 15: 0 and the binding request.
  void update(float dt) override;

  void onBtnBind(engine::Object* sender);
  void onBtnBack(engine::Object* sender);
  // The identifying-code request of the reset screen on the phone box; this
  // screen builds no button for it.
  void onBtnRequestIdentifyCode(engine::Object* sender);

  engine::EditBox* userNameBox() const { return m_pUserNameBox; }
  engine::EditBox* passwordBox() const { return m_pPasswordBox; }
  engine::EditBox* phoneBox() const { return m_pPhoneBox; }
  engine::EditBox* mailBox() const { return m_pMailBox; }

private:
  void build() override;
  void sendBinding();

  engine::EditBox* m_pUserNameBox = nullptr;  // children of the form node
  engine::EditBox* m_pPasswordBox = nullptr;
  engine::EditBox* m_pPhoneBox = nullptr;
  engine::EditBox* m_pMailBox = nullptr;
};
