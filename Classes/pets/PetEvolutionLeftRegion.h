// The left panel of the evolution screen: the chosen creature (picture,
// name, quality frame) and its health, larger attack, defences and
// break-through count now and in its next form (the next column hidden for a
// creature without one).
//
// An engine node owned by the evolution screen; it copies nothing but the
// index it shows. Game thread only.
#pragma once

#include "DataContract1.pb.h"
#include "node/Node.h"

class ConfigurableNode;

class PetEvolutionLeftRegion : public engine::Node {
public:
  // Null when the layout cannot be built. `index` into the cached pets, -1
  // for none.
  static PetEvolutionLeftRegion* create(const engine::Size& size, int index);

  void refresh(int index);
  // A pet card (CreatureType not 0) or the hero's.
  void refresh(const DataContract::CreatureBaseInfo& card);
  void refreshForPet(const DataContract::CreatureBaseInfo& card);
  void refreshForHero(const DataContract::CreatureBaseInfo& card);
  void setChaVisible(bool visible);

  ConfigurableNode* layout() const { return m_pLayout; }
  int shownIndex() const { return m_nIndex; }

private:
  bool init(const engine::Size& size, int index);
  // Writes the attribute labels; `next` the next form's values or null.
  void showValues(const int (&now)[5], const int* next, int profession, bool heroRows);

  ConfigurableNode* m_pLayout = nullptr;  // a child
  int m_nIndex = -1;
};
