// The daily sign-in screen (screen 1032): a seven-day calendar with each
// day's prize, the days signed stamped, today's cell highlighted and one
// button that signs in (today not yet signed) or leaves.
//
// A layer (tag 1) alone in its own scene; its cells are its children. The
// sign-in reply touches it only while it is in the running scene. Game
// thread only.
#pragma once

#include "DataContract2.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace engine {
class MenuItem;
}

class SignUpLayer : public engine::Layer {
public:
  static constexpr int kScreenId = 1032;
  static constexpr int kTag = 1;
  // The menu of the one button (sign in, or leave).
  static constexpr int kMenuTag = 10;

  static engine::Scene* scene(int day, bool canSign);
  static SignUpLayer* create();

  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  void createBG();
  void createMenu();
  void createSignInfo();
  void createSignPrize();
  void onMenuGoMain(engine::Object* sender);
  void onBtnClose(engine::Object* sender);
  void callBackeGoMain();
  // What the sign-in reply does.
  void applySignIn(const DataContract::ItemRecievedMsg& reply);

  int day() const { return m_nDay; }
  bool canSign() const { return m_bCanSign; }
  bool signInSent() const { return m_bSent; }
  engine::MenuItem* button() const { return m_button; }

private:
  int m_nDay = -1;
  bool m_bCanSign = false;
  bool m_bSent = false;
  bool m_bBuilt = false;
  engine::MenuItem* m_button = nullptr;  // child of the menu
};
