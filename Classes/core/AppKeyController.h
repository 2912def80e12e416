// The quit prompt on the device's back key. A singleton keypad delegate,
// created on first use and kept for the process; nothing enables it unless a
// build wants the prompt (off by default), and then init() registers it with
// the director's keypad dispatcher. Game thread only.
#pragma once

#include "base/Object.h"
#include "touch/KeypadDispatcher.h"

class Dialog;

class AppKeyController : public engine::KeypadDelegate, public engine::Object {
public:
  static AppKeyController* getInstance();
  // Registers with the director's keypad dispatcher.
  bool init();
  void setEnabled(bool enabled) { m_bEnabled = enabled; }
  bool isEnabled() const { return m_bEnabled; }

  // Shows the quit question (dictionary text 2115) over the running scene,
  // unless a network layer or a temporary blocker is up.
  void keyBackClicked() override;
  // Shuts the channel SDK down and ends the director.
  void onConfirmQuit(engine::Object* sender);
  Dialog* quitDialog() const { return m_pQuitDialog; }

private:
  bool m_bEnabled = false;
  Dialog* m_pQuitDialog = nullptr;  // the last one shown, retained (it may be closed already)
};
