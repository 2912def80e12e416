// The rename dialog: the modal dialog that makes the player choose a new
// character name when the server marks the user info (after server
// merges). It stays until the server accepts a name; the hub is then rebuilt
// with it. There is no close button.
//
// A child of the hub (which opens it from its user-info reply); it claims
// every touch at -9500, so nothing under it can be touched, while the
// layout's box and button are served first. The rename reply reaches it
// through a weak handle. Game thread only.
#pragma once

#include "ConfigurableDataSource.h"

class ConfigurableNode;
namespace engine {
class EditBox;
}

class MergeNameLayer : public DefaultConfigurableDataSource {
public:
  static constexpr int kPriority = -9500;
  static MergeNameLayer* create();
  bool init() override;

  // Sends the typed name (unchanged or not: the server decides).
  void onConfirm(engine::Object* sender);
  // The server's answer without error: rebuilds the hub, which fetches the
  // user info again (an error keeps the dialog and the typed text).
  void onRenamed();

  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  ConfigurableNode* layout() const { return m_layout; }
  engine::EditBox* input() const { return m_input; }

private:
  ConfigurableNode* m_layout = nullptr;  // a child
  engine::EditBox* m_input = nullptr;    // in the layout
};
