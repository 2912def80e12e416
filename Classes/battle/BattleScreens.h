// The battle screens, as far as the application core
// and the UI toolkit call them. Stand-ins until the battle screens are built:
// each scene is empty but for the children (and tags) the core looks up,
// sets the shown screen number where the real one does, and records the call
// (ScreenCalls.h). Game thread only.
#pragma once

#include <map>
#include <string>

#include "DataContract1.pb.h"
#include "SpineAnimation.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "text/Label.h"

class FightResultLayer;

#include "Character.h"
#include "RageBar.h"

#include "FightLayer.h"

#include "LevelUpLayer.h"

#include "PrepareFightLayer.h"

#include "FightResultFriendLayer.h"

#include "FightRankScene.h"

class FightRecordLayer : public engine::Layer {
public:
  // Screen 1008: the layer at tag 1 and the notice strip.
  static engine::Scene* scene();
};

// The "{v" token of rich text: "[" + link + "]" in the given font inside a
// tappable item. The stand-in's tap only records; null for an empty link.
class FightVideoNode : public engine::Node {
public:
  static FightVideoNode* create(const std::string& link, const engine::FontDefinition& font);
  const std::string& getLink() const { return m_link; }
  void onTap(engine::Object* sender);

private:
  std::string m_link;
};
