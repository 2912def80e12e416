// The enhancement and evolution panels of one piece of equipment, shown on
// their own over the running scene or as tabs of the equipment panel.
// EquipEnhanceLayer raises the piece's level for gold, once or
// automatically: an automatic run's one server answer holds every step,
// which the panel plays one by one (each with its animation and its local
// gold charge). EquipEvolutionLayer evolves the piece into its next form
// for gold and materials. Both check what the client can see first, mirror
// the answer into their own copy of the piece and into CGamePlay's
// equipment list, and play the break-through animation the pets area makes
// (AreaLinks::evolutionAnim).
//
// Engine layers alive until they are removed; a reply that comes after the
// panel went still mirrors the piece into the equipment list. Game thread
// only.
#pragma once

#include "DataContract1.pb.h"
#include "node/Layer.h"

class ConfigurableNode;
namespace engine {
class MenuItem;
}

class EquipEnhanceLayer : public engine::Layer {
public:
  static constexpr int kOnceTag = 100;
  static constexpr int kAutoTag = 101;
  // The backdrop on the running scene.
  static constexpr int kBackdropTag = 9090;

  static EquipEnhanceLayer* create(const DataContract::EquipmentInfo& equipment,
                                   const DataContract::CreatureBaseInfo* creature, bool withBackdrop, bool withFlyOut);
  bool init(const DataContract::EquipmentInfo& equipment, bool withBackdrop, bool withFlyOut);
  void onEnter() override;
  void onExit() override;

  void onEnhanceEquip(engine::Object* sender);
  void EnhanceEquip(bool autoRun);
  // The animation of a step ended (or there was none).
  void EnhanceSuccess();
  // Leaving during an automatic run: the piece takes the last stored step.
  void finilizeEquipEnhance();
  void onClose(engine::Object* sender);

  const DataContract::EquipmentInfo& equipment() const { return m_equipment; }
  bool autoRun() const { return m_bAuto; }
  int nextStep() const { return m_nNextStep; }
  bool itemsEnabled() const;
  ConfigurableNode* layout() const { return m_pLayout; }

private:
  void redraw();
  void enableItems(bool enabled);
  // Applies `step` to the piece; the levels it gained.
  int applyStep(const DataContract::EquipmentInfo& step);
  // The step's animation, or EnhanceSuccess at once when it gained none.
  void animate(int levels);

  DataContract::EquipmentInfo m_equipment;
  DataContract::EquipmentInfoMsg m_steps;  // the steps of an automatic run
  bool m_bAuto = false;
  int m_nNextStep = -1;
  bool m_bFlyOut = false;
  ConfigurableNode* m_pLayout = nullptr;  // a child
  engine::MenuItem* m_pOnce = nullptr;    // in the layout
  engine::MenuItem* m_pAuto = nullptr;    // in the layout
};

class EquipEvolutionLayer : public engine::Layer {
public:
  static EquipEvolutionLayer* create(const DataContract::EquipmentInfo& equipment,
                                     const DataContract::CreatureBaseInfo* creature, bool withBackdrop,
                                     bool withFlyOut);
  bool init(const DataContract::EquipmentInfo& equipment, bool withBackdrop, bool withFlyOut);
  void onEnter() override;

  void onEvo(engine::Object* sender);
  void EvolutionSuccess();
  void onClose(engine::Object* sender);

  const DataContract::EquipmentInfo& equipment() const { return m_equipment; }
  engine::MenuItem* confirmItem() const { return m_pConfirm; }
  ConfigurableNode* layout() const { return m_pLayout; }

private:
  void redraw();

  DataContract::EquipmentInfo m_equipment;
  bool m_bFlyOut = false;
  ConfigurableNode* m_pLayout = nullptr;   // a child
  engine::MenuItem* m_pConfirm = nullptr;  // in the layout
};

// Re-reads the player's user info from the server and redraws the open
// lineup with it.
void refreshUserInfoFromServer();
