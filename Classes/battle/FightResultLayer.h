// The battle result layer, as far as the application core calls it (its
// result panel is the share picture). A stand-in until the battle screens
// are built: an empty layer with an empty result panel. Game thread only.
#pragma once

#include "node/Layer.h"

class FightResultLayer : public engine::Layer {
public:
  static FightResultLayer* create();
  bool init() override;
  // The panel shared as the battle picture; a child of the layer.
  engine::Node* getResultPanel() const { return m_panel; }

private:
  engine::Node* m_panel = nullptr;
};
