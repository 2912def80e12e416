// The side menu panel of the player's own lineup (PetLineupLayer mode 0):
// the game's standard side-menu buttons and, for the selected creature, the
// ways into upgrade, evolution, fostering and the encyclopedia, the hero's
// profession rope and the stuntman setting.
//
// Lifetime: a child of the lineup layer, created once by it and rebuilt
// (refreshMenuPanel) whenever the lineup redraws; the buttons belong to the
// current panel and are forgotten with it. Game thread only.
#pragma once

#include "node/Layer.h"

class PetLineupLayer;
class MenuItemRope;
namespace engine {
class MenuItemImage;
}

class PetLineupMenuLayer : public engine::Layer {
public:
  // Tags of the creature's buttons in the panel's menu (the standard
  // side-menu buttons use 110-121).
  static constexpr int kUpgradeTag = 130, kEvolutionTag = 131, kFosterTag = 132, kStuntmanTag = 133;

  // Null when initialisation fails.
  static PetLineupMenuLayer* create(PetLineupLayer* lineup);
  ~PetLineupMenuLayer() override;
  virtual bool init(PetLineupLayer* lineup);

  // Rebuilds the panel for the lineup's selected slot and shown creature.
  void refreshMenuPanel();
  void refreshBtns();
  void refreshUpGradeBtn();
  void refreshEvolutionBtnForPet();
  void refreshEvolutionBtnForHero();
  void refreshStuntmanBtn();

  void onPetUpgrade(engine::Object* sender);
  void onPetEvolution(engine::Object* sender);
  void onHeroEvolution(engine::Object* sender);
  void onFoster(engine::Object* sender);
  void onEncyclopedia(engine::Object* sender);
  void onSetStuntman(engine::Object* sender);
  void onRealSetStuntman(engine::Object* sender);

  engine::Node* panel() const { return m_pPanel; }
  engine::MenuItemImage* upgradeButton() const { return m_pUpgrade; }
  engine::MenuItemImage* evolutionButton() const { return m_pEvolution; }
  engine::MenuItemImage* stuntmanButton() const { return m_pStuntman; }
  engine::MenuItemImage* fosterButton() const { return m_pFoster; }
  MenuItemRope* rope() const { return m_pRope; }

private:
  PetLineupLayer* m_pLineup = nullptr;  // the parent
  engine::Node* m_pPanel = nullptr;     // a child
  engine::MenuItemImage* m_pUpgrade = nullptr;
  engine::MenuItemImage* m_pEvolution = nullptr;
  engine::MenuItemImage* m_pStuntman = nullptr;
  engine::MenuItemImage* m_pFoster = nullptr;
  MenuItemRope* m_pRope = nullptr;
};
