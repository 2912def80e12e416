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

// The pet-evolution screen (the running scene's child with tag 2 while it
// is shown); the pet filter's sort choice reports to it. The stand-in has
// an empty list and only records the choice.
class PetEvolutionLayer : public engine::Layer, public PetSortDelegate {
public:
  static PetEvolutionLayer* create();
  std::vector<int>& getVector() override { return m_order; }
  engine::TableView* getTableView() override { return nullptr; }
  void handleSortEvent(PetSortType type) override;
  // The pet (or the hero) the screen opens on.
  void setSelection(uint64_t petId);
  void setEvoHero();

private:
  std::vector<int> m_order;
};

// The pet-upgrade screen (the running scene's child with tag 2 while it
// is shown). The stand-in records the pet it is opened on.
class PetUpGradeLayer : public engine::Layer, public PetSortDelegate {
public:
  static PetUpGradeLayer* create();
  void SetSelection(uint64_t petId);
  std::vector<int>& getVector() override { return m_order; }
  engine::TableView* getTableView() override { return nullptr; }
  void handleSortEvent(PetSortType type) override;

private:
  std::vector<int> m_order;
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
