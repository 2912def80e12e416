// The fostering screen (screen 1038): a creature's five main attributes
// with their fostered bonus and its limit, three foster levels with their
// costs, a roll that offers a change per attribute (FosterPet or Foster)
// and a save that applies it (SavePetFoster or SaveFoster), with the
// arrows flying from the offered changes onto the bonus. The rules (rows,
// limits, costs) are FosterRules.h's; the server decides every outcome.
//
// The screen works on its own copy of the creature: the record the caller
// shows may be replaced while the scene is up (a fresh read of the pet
// list). Each reply's creature is mirrored into the cached records by its
// Id (the pet list and the user info's team card, or the hero).
//
// Lifetime: engine layers alive while their scene is; replies act on the
// layer only while it is in the scene, but a granted roll or save is
// booked (its price, the cached record) even when its reply comes after
// the screen left. Game thread only.
#pragma once

#include "DataContract1.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"

class ConfigurableNode;
namespace engine {
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine

class FosterLayer : public engine::Layer {
public:
  static constexpr int kScreenNumber = 1038;
  static constexpr const char* kLayoutFile = "petLayer/petFosterLayer.xml";
  static constexpr int kFosterGuide = 1019;
  // The status bar shows the count of this object.
  static constexpr int kFosterStone = 8202;

  // The fostering scene of `creature` (the caller pushes it).
  static engine::Scene* scene(const DataContract::CreatureBaseInfo& creature);
  // Null when the screen cannot be built.
  static FosterLayer* create(const DataContract::CreatureBaseInfo& creature);
  void onEnter() override;
  void keyBackClicked() override;

  void initStaticRegion();
  void refreshLeftRegion();
  void refreshRightRegion();
  void refresh();
  void refreshRightRegionCallback();

  void onSelectFosterLevel(engine::Object* sender);
  void onBtnFoster(engine::Object* sender);
  void onBtnSave(engine::Object* sender);
  // Arrows fly from the offered changes onto the bonus values; the right
  // region is redrawn once per row, the last time when the last has landed.
  void runFosterAction();
  // Publishes "petFoster.attributesNode" as the script global "node" and
  // runs "FosterAnim()".
  void startFosterEffectAnim();
  void callAfterAction(engine::Node* arrow);

  const DataContract::CreatureBaseInfo& creature() const { return m_creature; }
  ConfigurableNode* layout() const { return m_pLayout; }
  bool physical() const { return m_bPhysical; }
  int selectedLevel() const { return m_nLevel; }
  // The longest flight of the last runFosterAction, in seconds.
  float lastFlightTime() const { return m_fLastFlight; }

private:
  bool init(const DataContract::CreatureBaseInfo& creature);
  bool forHero() const { return m_creature.creaturetype() == 0; }
  int profession() const;
  // The base value of row r's attribute at the creature's level, and its
  // fostering limit (-1: no row or hidden).
  int baseValue(int row) const;
  int limit(int row) const;
  // A reply's creature taken over, and written into the cached records.
  void takeOver(const DataContract::CreatureBaseInfo& fresh);
  // What a granted roll or save books, whether or not the screen still
  // stands: the roll's price, the hero's or the pet's new record.
  static void takeCost(int level);
  static void book(const DataContract::CreatureBaseInfo& fresh, bool hero);
  void guideFromInitStaticRegion();
  void guideFromOnBtnFoster();
  void guideFromOnBtnSave();

  ConfigurableNode* m_pLayout = nullptr;  // a child
  engine::Node* m_pStatusBar = nullptr;   // a child
  DataContract::CreatureBaseInfo m_creature;
  bool m_bPhysical = false;
  int m_nLevel = 0;
  float m_fLastFlight = 0;
  bool m_bAsked = false;
};

class FosterMenuLayer : public engine::Layer {
public:
  static FosterMenuLayer* create();
  bool init() override;

private:
  engine::Node* m_pPanel = nullptr;  // a child
};
