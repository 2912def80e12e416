// The pet screens and pet statics the application core and the script host
// use. Stand-ins until the pet screens are built: each scene or layer is
// empty but for what the core looks up, sets the shown screen number where
// the real one does, and records the call (ScreenCalls.h). Game thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "DataContract1.pb.h"
#include "FormationLayer.h"
#include "PetCell.h"
#include "PetLayer.h"
#include "PetLineupLayer.h"
#include "PetSortLayer.h"
#include "PetEvolutionLayer.h"
#include "PetUpGradeLayer.h"
#include "PetEquipSort.h"
#include "node/Layer.h"
#include "node/Scene.h"

class ConfigurableNode;
namespace engine {
class MenuItem;
}

class EncyclopediaLayer : public engine::Layer {
public:
  // Screen 1004.
  static engine::Scene* scene();
};

// The decomposition page of the pet screen (decompose type 1: pets).
class DecomposeDataLayer : public engine::Layer {
public:
  static DecomposeDataLayer* create(int decomposeType);
};

// The fostering screen. The stand-in has no layout of its own: a test or
// the later screen sets it.
class FosterLayer : public engine::Layer {
public:
  static FosterLayer* create();
  // The fostering scene of `creature`.
  static engine::Scene* scene(const DataContract::CreatureBaseInfo& creature);
  // Publishes the layout's "petFoster.attributesNode" as the script global
  // "node" and runs "FosterAnim()"; without the layout or the node, nothing.
  void startFosterEffectAnim();
  void setLayout(ConfigurableNode* layout) { m_pLayout = layout; }

private:
  ConfigurableNode* m_pLayout = nullptr;  // a child when set
};
