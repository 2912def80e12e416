// The pet screens and pet statics the application core and the script host
// use. Stand-ins until the pet screens are built: each scene or layer is
// empty but for what the core looks up, sets the shown screen number where
// the real one does, and records the call (ScreenCalls.h). Game thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "DataContract1.pb.h"
#include "FormationLayer.h"
#include "PetLineupLayer.h"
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

// Reports the sort order the player chose on a PetSortLayer.
class PetSortDelegate {
public:
  virtual ~PetSortDelegate() = default;
  virtual void onPetSortSelected(PetSortType type) = 0;
};

// The sort-choice layer of the pet screens. The caller sets the delegate,
// the anchor item, the size and the evolution flag after create.
class PetSortLayer : public engine::Layer {
public:
  static PetSortLayer* create();
  bool init() override;
  void setDelegate(PetSortDelegate* delegate) { m_pDelegate = delegate; }
  PetSortDelegate* getDelegate() const { return m_pDelegate; }
  void setAnchorItem(engine::MenuItem* item) { m_pAnchorItem = item; }
  engine::MenuItem* getAnchorItem() const { return m_pAnchorItem; }
  // Set when the layer serves the pet-evolution screen.
  void setEvolution(bool evolution) { m_bEvolution = evolution; }
  bool isEvolution() const { return m_bEvolution; }
  // The player's choice: remembered in s_eSortType and reported.
  void choose(PetSortType type);

  static PetSortType s_eSortType;  // kPetSortNone after logout

private:
  PetSortDelegate* m_pDelegate = nullptr;     // not retained
  engine::MenuItem* m_pAnchorItem = nullptr;  // not retained
  bool m_bEvolution = false;
};

// The pet-evolution screen (the running scene's child with tag 2 while it
// is shown); the pet filter's sort choice reports to it. The stand-in only
// records the choice.
class PetEvolutionLayer : public engine::Layer, public PetSortDelegate {
public:
  static PetEvolutionLayer* create();
  void onPetSortSelected(PetSortType type) override;
};

class PetCell {
public:
  // The pet ids the pet cells mark as current; -1 and -1 after logout.
  static int64_t s_uCurPetId[2];
  using ChangePetFunc = void (*)(int64_t petId);
  static ChangePetFunc s_pChangePetFunc;  // null after logout
};

// The fostering screen. The stand-in has no layout of its own: a test or
// the later screen sets it.
class FosterLayer : public engine::Layer {
public:
  static FosterLayer* create();
  // Publishes the layout's "petFoster.attributesNode" as the script global
  // "node" and runs "FosterAnim()"; without the layout or the node, nothing.
  void startFosterEffectAnim();
  void setLayout(ConfigurableNode* layout) { m_pLayout = layout; }

private:
  ConfigurableNode* m_pLayout = nullptr;  // a child when set
};

// The pet screen on a tab.
class PetLayer : public engine::Layer {
public:
  static engine::Scene* scene(int tab);
};
