// The enter-game screen: the screen the loading scene ends in, shown at tag 2
// of the loading scene over its background and logo. It shows the chosen
// server's button and a pulsing enter-game button; entering connects the
// chosen game server and starts the channel SDK's login poller
// (LoginBaseLayer). A server in maintenance is refused with a hint and a
// fresh server list. A hidden change-account button leads to the account
// screen. The back key asks whether to quit.
//
// A developer build (GAME_DEVELOPER_TAPS) adds three invisible tap areas
// (version-file backup and restore, unlocking servers in maintenance for
// the process, switching the guide off) and a hidden "Clear Account" item;
// a release build has none of them.
//
// The screen lives inside the loading scene until character creation, the
// account screen or the hub replaces it; the poller it schedules dies with
// it. Its reply handlers hold it only through a weak node handle. Game
// thread only.
#pragma once

#include <string>

#include "LoginBaseLayer.h"
#include "menu/MenuItem.h"

namespace engine {
class LabelTTF;
class Menu;
class Scene;
}  // namespace engine
class ServerList;

// A menu item that pulses (scale 1.1 and back, 0.5 s each way, for ever)
// while it is not pressed.
class CCLogInMenuItem : public engine::MenuItemImage {
public:
  static constexpr int kPulseTag = 0x4c4f47;
  // Null when the normal picture cannot be made.
  static CCLogInMenuItem* create(const char* normal, const char* selected, engine::Object* target,
                                 engine::SEL_MenuHandler selector);
  void selected() override;
  void unselected() override;
  void pulse();
};

class LoginOKLayer : public LoginBaseLayer {
public:
  static constexpr int kScreenId = 1015;
  static constexpr int kEnterSound = 4;
  static constexpr int kDeviceAccountText = 1006;
  static constexpr int kQuitQuestionText = 1021;
  static constexpr int kChangeAccountText = 2014;
  static constexpr int kMaintenanceText = 9002;
  static constexpr int kQuitDialogZOrder = 1000000;
  static constexpr int kUnlockStart = 20;
  // The menu of the enter-game button (and the developer tap areas), and
  // the button's tag in it: a flow reaches the button at #2/10/1.
  static constexpr int kMenuTag = 10;
  static constexpr int kEnterButtonTag = 1;

  // Shows a new screen at tag 2 of the running scene in place of the one
  // there (a logo layer is added at tag 1 when the scene has none) and
  // returns the running scene, which is not replaced.
  static engine::Scene* scene();
  static LoginOKLayer* create();
  LoginOKLayer();
  bool init() override;
  void onEnter() override;
  void keyBackClicked() override;

  void onMenuEnterGame(engine::Object* sender);
  void onMenuChangeAccount(engine::Object* sender, engine::ControlEvent event);
  // Shuts the channel SDK down and ends the director.
  void onConfirmQuit(engine::Object* sender);
  // Every child shown or hidden (no flow calls it).
  void toggleUi(bool visible);

  engine::MenuItem* getEnterButton() const { return m_pEnterBtn; }
  engine::ControlButton* getChangeAccountButton() const { return m_pChangeAccountBtn; }
  engine::LabelTTF* getAccountLabel() const { return m_pAccountLabel; }
  const std::string& getAccountText() const { return m_strAccount; }

  // True in a developer build (GAME_DEVELOPER_TAPS): the tap areas and
  // "Clear Account" exist. The members below are defined only there.
  static bool hasDeveloperTaps();
  void clearLocalAccount(engine::Object* sender);
  void onBackupGameVer(engine::Object* sender);
  void onRestore(engine::Object* sender);
  void onMaintainingServerLock(engine::Object* sender);
  void doBackupGameVer();
  void doBackupGameTemVer();
  void doRestoreGameVer();
  void doRestoreGameTemVer();
  // A, B, C; null in a release build.
  engine::MenuItem* getTapArea(int which) const { return m_pTapAreas[which]; }
  engine::MenuItem* getClearAccountItem() const { return m_pClearAccount; }
  int m_nTapA = 0;
  int m_nTapB = 0;
  static int s_nTapC;
  // At 0 or below servers in maintenance may be entered until the process
  // ends (only the developer taps lower it).
  static int s_nMaintainUnlock;

private:
  void updateAccountText();

  std::string m_strAccount;
  engine::LabelTTF* m_pAccountLabel = nullptr;           // a child
  engine::MenuItem* m_pEnterBtn = nullptr;               // in m_pMenu
  engine::Menu* m_pMenu = nullptr;                       // a child
  engine::ControlButton* m_pChangeAccountBtn = nullptr;  // a child
  engine::MenuItem* m_pTapAreas[3] = {};                 // A, B, C; in m_pMenu
  engine::MenuItem* m_pClearAccount = nullptr;           // in a menu of its own
};

// The directory's server list as the login flow takes it: the "Resource"
// entry's address goes to the resource manager, the "Announcement" entry's
// to Global, every other entry is a game server kept in order; the chosen
// address is cleared and a default server chosen: the remembered name when
// it is listed (none otherwise), else with no name remembered a random
// recommended server, else the first one. The scene state is left alone.
void applyServerList(const ServerList& reply);
