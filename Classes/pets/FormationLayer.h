// The formation screens: the process-wide formation record, the preset save
// the guide uses, and FormationLayer, six position slots of a layout with
// one FormationUnit (the creature's figure, level, profession and badges)
// per occupied slot, where the player drags units from slot to slot and the
// changed positions are saved when the screen closes. PetPartnerLayer is the
// lineup's partner screen built on it.
//
// The rules (slots of positions, drops, write-back, presets) are free
// functions of FormationRules.h; these classes are the view over them.
//
// Ownership: units are engine nodes owned by their slot control (or by the
// layer while dragged); the units array holds no reference of its own. The
// record lives for the whole process. Game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "DataContract1.pb.h"
#include "FormationRules.h"
#include "node/Layer.h"

class ConfigurableNode;
class SpineAnimation;
namespace engine {
class MenuItemImage;
class Sprite;
}  // namespace engine

// Told when the player drags a pet unit out of the formation panel.
class IFormationDelegate {
public:
  virtual ~IFormationDelegate() = default;
  virtual void onFormationUnitRemoved(const DataContract::CreatureBaseInfo& creature) = 0;
};

class FormationUnit : public engine::Node {
public:
  // Sized to `home` and added to it. Null when the node cannot be built.
  static FormationUnit* create(engine::Node* home, const DataContract::CreatureBaseInfo& creature,
                               DataContract::UnitType type);
  ~FormationUnit() override;

  // Makes `home` the unit's slot and puts the unit there, details shown.
  void setNode(engine::Node* home);
  // Moves the unit to `parent` without stopping its animations.
  void changeParent(engine::Node* parent);
  void setDetailVisible(bool visible);
  void setTeamSkillTipVisible(bool visible);
  // The home slot's tag (its battle position), -1 without a home.
  int getBattlePosition() const;

  engine::Node* home() const { return m_pHome; }
  const DataContract::CreatureBaseInfo& creature() const { return m_creature; }
  engine::Sprite* teamSkillTip() const { return m_pTeamSkillTip; }
  engine::Node* detail() const { return m_pDetail; }

private:
  bool init(engine::Node* home, const DataContract::CreatureBaseInfo& creature, DataContract::UnitType type);

  engine::Node* m_pHome = nullptr;            // not owned
  engine::Node* m_pQualityFrame = nullptr;    // pets only; a child
  engine::Sprite* m_pTeamSkillTip = nullptr;  // in m_pDetail
  engine::Node* m_pDetail = nullptr;          // a child
  DataContract::CreatureBaseInfo m_creature;
};

class FormationLayer : public engine::Layer {
public:
  // The formation shared by the formation screens; created empty on first
  // use, lives to the end of the process.
  static DataContract::FormationInfo* getFormationInfo();
  // Writes the preset of configuration entry `configId` into the active
  // formation and saves it when anything changed. `done` (may be empty) runs
  // once: at once with ERR_OK when nothing changed, at once with ERR_UNKNOWN
  // for a missing entry or a record without its active lists, else with the
  // save's answer.
  static void saveFormation(int configId, const std::function<void(DataContract::ErrorCodes)>& done);
  // Set when positions written back from a screen differ from the record;
  // cleared only by a successful save from a screen, so a failed save is
  // sent again by the next one.
  static bool s_bFormationChanged;

  static FormationLayer* create(const engine::Size& size, IFormationDelegate* delegate);
  ~FormationLayer() override;

  virtual IFormationDelegate* getDelegate() const { return m_pDelegate; }
  virtual void setDelegate(IFormationDelegate* delegate) { m_pDelegate = delegate; }

  // Places a unit on `slot` (chooseSlot of it); a unit already there is
  // replaced. Nothing is placed when no slot is free.
  void setupUnit(int slot, const DataContract::CreatureBaseInfo& creature, DataContract::UnitType type);
  void setupUnitForPet(int slot, const DataContract::CreatureBaseInfo& creature) {
    setupUnit(slot, creature, DataContract::UT_PET);
  }
  int getEmptyUnit(int slot) const;
  void clearUnit(FormationUnit*& unit);
  // The first unit, in slot order, of that creature.
  void clearUnit(uint64_t id, unsigned typeId, unsigned creatureType);
  void clearAllUnits();
  // Writes the screen's positions into the active formation.
  void updateFormationInfo();
  // Writes back and, when anything changed, saves the record.
  void saveFormation();
  void refreshTeamSkillTip();

  FormationUnit* unit(int slot) const { return slot >= 0 && slot < formation::kSlots ? m_units[slot] : nullptr; }
  ConfigurableNode* formationNode() const { return m_pFormationNode; }
  int draggedSlot() const { return m_nDraggedSlot; }

  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
  bool init(const engine::Size& size, IFormationDelegate* delegate);
  // Loads the slots' layout at `size`, bottom-left on the layer's.
  bool buildLayout(const engine::Size& size);
  engine::Node* slotControl(int slot) const;
  FormationUnit* draggedUnit() const { return unit(m_nDraggedSlot); }

  IFormationDelegate* m_pDelegate = nullptr;     // not owned
  ConfigurableNode* m_pFormationNode = nullptr;  // a child
  std::array<FormationUnit*, formation::kSlots> m_units{};
  engine::Point m_dragOrigin;
  int m_nDraggedSlot = -1;
};

// The lineup's partner screen: the hero and the lineup pets on the six
// slots over a blurred picture of the screen behind; closing it saves the
// formation when a unit moved.
class PetPartnerLayer : public FormationLayer {
public:
  // Over the lineup, whose menus take touches at -128 too, the partner
  // screen comes first (its close button's menu at -130).
  static constexpr int kTouchPriority = -129;

  static PetPartnerLayer* create();
  ~PetPartnerLayer() override;
  void onEnter() override;

  // Places the hero of the cached user info and the active formation's pets.
  void setupFormation();
  void OnClose(engine::Object* sender);
  void GuideFromInit();
  void GuideFromOnClose() {}
  void callAfterAction(engine::Node*) {}

  engine::MenuItemImage* closeButton() const { return m_pCloseBtn; }

private:
  bool init();
  engine::MenuItemImage* m_pCloseBtn = nullptr;  // not owned
};
