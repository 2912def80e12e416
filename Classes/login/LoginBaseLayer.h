// The base layer of the enter-game and account screens: the server button
// (opens the server list) and the three login pollers. A poller is a
// per-frame selector on the screen layer that reads the global scene state
// and moves it from 14 (game-server connection reported) through the login
// calls and the user-info request to character creation (27) or, through
// the blacklist, the friend list and the archives (30, 31), into the hub
// (29). A poller unschedules itself on the failures it cannot get past and
// before opening character creation; otherwise it lives as long as the layer.
//
// The reply handlers hold the layer only through a weak node handle: a reply
// that arrives after the layer left the scene changes no layer (the scene
// state it sets is the game's, not the layer's). Game thread only.
#pragma once

#include <string>

#include "DataContract1.pb.h"
#include "menu/ControlButton.h"
#include "node/Layer.h"

class LoginBaseLayer : public engine::Layer {
public:
  static constexpr int kServerButtonWidth = 170;
  static constexpr int kServerButtonHeight = 56;
  static constexpr int kServerTitleSize = 26;
  static constexpr int kLoginFailedText = 2066;  // the channel poller's state-39 hint

  // Builds the server button.
  bool init() override;

  // The server button's touch-up: opens the server list over this layer.
  void callbackChangeServer(engine::Object* sender, engine::ControlEvent event);
  // Retitles the server button with the chosen server's name.
  void refreshServerBtn();

  // The pollers (one is scheduled every frame by the screen that starts a
  // login): the channel SDK's, the account's and the device number's.
  void updateLoginBySorviAccount(float dt);
  void updateLoginByAccount(float dt);
  void updateLoginByMac(float dt);

  // What the screens do to start a login: marks the whole cache stale,
  // schedules `poller` every frame, sets scene state 13 and connects
  // "Login&Game" to the chosen server with the "Simple" scrambler (the hook
  // reports the connection inside the call: state 14).
  void startLogin(engine::SEL_SCHEDULE poller);

  engine::ControlButton* getServerButton() const { return m_pServerBtn; }

protected:
  // Which poller asked for the user info: their handlers differ a little.
  enum class Poller { Channel, Account, Device };
  void requestUserInfo(Poller poller);
  static engine::SEL_SCHEDULE selectorOf(Poller poller);
  // The states every poller shares: 27 (character creation) and 31 (the
  // hub). True when `state` was one of them.
  bool sharedStep(int state, Poller poller);

  engine::ControlButton* m_pServerBtn = nullptr;  // a child
};
