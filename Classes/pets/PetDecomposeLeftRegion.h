// Two pieces of the decomposition screen (DecomposeDataLayer.h):
// PetDecomposeLeftRegion, the left panel listing what the selection is
// expected to return (an estimate from the design tables, decompose::
// rules; the server decides the real result), and PetDecomposeAnim, the
// layer played after a successful reply: the selected pets or pieces appear
// in a row and burst one after the other, then it hands over to the
// screen's DecomposeSuccess, once, at its end or on a tap.
//
// Both are engine nodes owned by the screen (the animation removes itself
// when done); they keep copies of what they show, not pointers into the
// cached lists. Game thread only.
#pragma once

#include <vector>

#include "ConfigurableDataSource.h"
#include "GameFormulas.h"
#include "node/Layer.h"

class ConfigurableNode;
class DecomposeLayerDataSource;

class PetDecomposeLeftRegion : public DefaultConfigurableDataSource {
public:
  static constexpr const char* kLayoutFile = "petLayer/petDecomposeLeft.xml";

  // The panel at `size` for the screen's kind (decompose::Kind); null when
  // the layout cannot be built.
  static PetDecomposeLeftRegion* create(const engine::Size& size, int kind);

  // The gains of the selected indexes (into the cached pets, or into the
  // equipment list for equipment), in selection order.
  void calculateGen(const std::vector<int>& selection);
  void calculatePet(const std::vector<int>& selection);
  void calculateEquip(const std::vector<int>& selection);
  // Redraws the list of gains.
  void refresh();

  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;

  const std::vector<GainItem>& gains() const { return m_gains; }
  ConfigurableNode* content() const { return m_pContent; }

private:
  bool init(const engine::Size& size, int kind);

  ConfigurableNode* m_pContent = nullptr;  // a child
  std::vector<GainItem> m_gains;
  int m_nKind = 1;
};

class PetDecomposeAnim : public engine::Layer {
public:
  // The burst of `source`'s selection for kind 1 (pets; also 0) or 2
  // (equipment); `done` runs once when it ends or is tapped, just before
  // the layer leaves its parent. Null when the layer cannot be built.
  static PetDecomposeAnim* create(const DecomposeLayerDataSource& source, int kind, std::function<void()> done);

  bool ccTouchBegan(engine::Touch*, engine::Event*) override { return true; }
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onAnimEnd();

  // The icons in the row, in order.
  const std::vector<engine::Node*>& icons() const { return m_icons; }

private:
  bool init(const DecomposeLayerDataSource& source, int kind, std::function<void()> done);
  void PetDcecompose(const DecomposeLayerDataSource& source);
  void EquipDcecompose(const DecomposeLayerDataSource& source);
  // Runs each icon's sequence, all side by side, then onAnimEnd.
  void play();

  std::function<void()> m_done;
  std::vector<engine::Node*> m_icons;  // children
  bool m_bEnded = false;
};
