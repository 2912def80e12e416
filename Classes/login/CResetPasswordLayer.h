// The password-reset screen: a phone number, the identifying code the Login
// service sends to it (the request button comes back after a 35 s
// count-down) and a new password; after a reset the account is remembered as
// a user-name login (style 1) with the new password's digest. It connects
// "Login&Game" itself when it enters the scene and disconnects it on back.
//
// Game thread only. The account screen adds it to the running scene (z 2);
// it lives until its back removes it. Its replies act on it only while it is
// in the running scene; the count-down is its own per-frame update, on the
// engine clock in whole seconds.
#pragma once

#include <string>

#include "AccountForm.h"

namespace engine {
class EditBox;
class LabelTTF;
class Menu;
class Scene;
}  // namespace engine

class CResetPasswordLayer : public accountform::FormLayer {
public:
  static constexpr int kScreenNumber = 1028;                    // the global state's screen id while it shows
  static constexpr int kCountDown = 35;                         // seconds before a code can be asked again
  static constexpr int kConfirmTag = accountform::kConfirmTag;  // in the button menu
  static constexpr int kBackTag = accountform::kBackTag;
  static constexpr int kButtonMenuTag = accountform::kButtonMenuTag;

  static CResetPasswordLayer* create();
  // Screen 1028: a new scene holding a new layer (no flow calls it).
  static engine::Scene* scene();

  // The count-down.
  void update(float dt) override;

  void onBtnRequestIdentifyCode(engine::Object* sender);
  void onBtnBind(engine::Object* sender);
  void onBtnBack(engine::Object* sender);

  engine::EditBox* phoneBox() const { return m_pPhoneBox; }
  engine::EditBox* codeBox() const { return m_pCodeBox; }
  engine::EditBox* newPasswordBox() const { return m_pNewPwdBox; }
  engine::Menu* requestMenu() const { return m_pRequestMenu; }
  engine::LabelTTF* countDownLabel() const { return m_pCountDownLabel; }

private:
  void build() override;
  // Connects "Login&Game" once the form is built.
  void entered() override;

  engine::EditBox* m_pNewPwdBox = nullptr;  // children of the form node
  engine::EditBox* m_pPhoneBox = nullptr;
  engine::EditBox* m_pCodeBox = nullptr;
  engine::Menu* m_pRequestMenu = nullptr;
};
