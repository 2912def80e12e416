// The hub's figure row and right-hand menu: CharacterNode (one figure of the
// row with its name plate and its cycle of tip bubbles), TipMenuItem (a menu
// item drawn by a skeletal animation) and GameMenuLayer (the menu panel),
// with the rules they show: the figure slots a hero level opens and the tip
// bits of a creature.
//
// Ownership: a CharacterNode holds its figure as a child. The hero's figure
// is the player state's persistent model: the node keeps one reference on
// it for its own life and gives it back without cleanup, so the model
// outlives every hub; pet figures are the node's own and die with it.
// Game thread only.
#pragma once

#include <cstdint>

#include "DataContract1.pb.h"
#include "base/Geometry.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Node.h"
#include "touch/TouchDispatcher.h"

class SpineAnimation;

namespace hub {

// The tip bits of the figure bubbles.
enum TipBit {
  kTipUpgrade = 0,  // pets only
  kTipEvolve = 1,
  kTipFoster = 2,
  kTipEquipFirst = 3,         // 3 + slot: an empty slot with a piece for it held
  kTipEnhanceFirst = 7,       // 7 + slot: the slot's piece can be enhanced
  kTipEvolveEquipFirst = 11,  // 11 + slot: the slot's piece can be evolved
  kTipBitCount = 15,
};
constexpr int kTipBubbleCount = 7;

// The figure slots (0 to 4) a hero level opens: 4 from configuration 2034
// on, 3 from 2033, 2 from 2032, 1 from 2031, else 0.
int figureSlotCount(int heroLevel);
// The skeleton of a battle figure (BattleService::createFigure); null without
// one.
SpineAnimation* figureSkeleton(engine::Node* figure);

// The tip bits of a creature: the hero (`isHero`) or a pet of the lineup,
// from the player state, the tables and the configuration.
uint32_t computeTipBits(const DataContract::CreatureBaseInfo& creature, bool isHero);

// The bit a bubble position (0 to 6) shows: 0 to 2 their own bit; 3 + s the
// highest set bit among 3 + s, 7 + s and 11 + s. -1 when it shows none.
int tipBubbleBit(uint32_t tips, int position);

// The bubble skin of a position ("qianghua", "tupo", ...).
const char* tipBubbleSkin(int position);

}  // namespace hub

// A menu item whose picture is a skeletal animation; selecting it scales
// the animation up by 1.2.
class TipMenuItem : public engine::MenuItem {
public:
  static TipMenuItem* create(SpineAnimation* animation, const engine::Size& size, engine::Object* target,
                             engine::SEL_MenuHandler selector);
  void selected() override;
  void unselected() override;
  SpineAnimation* animation() const { return m_animation; }

private:
  SpineAnimation* m_animation = nullptr;  // a child
};

// One figure of the hub's row: tag kHeroTag the hero, kFirstPetTag + i the
// lineup's pet i (the hub places them under these tags).
class CharacterNode : public engine::Node, public engine::TouchDelegate {
public:
  static constexpr int kHeroTag = 899;
  static constexpr int kFirstPetTag = 900;
  static constexpr int kLastPetTag = 903;
  static constexpr int kPlateTag = 8001;
  static constexpr int kFirstBubbleMenuTag = 8002;

  // `index` -1 for the hero (the player state's model), else the pet's
  // place in the user info's lineup.
  static CharacterNode* create(engine::Node* figure, int index);
  ~CharacterNode() override;

  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  // Recomputes the tip bits and starts the bubble cycle.
  void updateTips();
  uint32_t tips() const { return m_tips; }
  // The node the plate and bubbles hang on: the figure's skeleton, or the
  // figure itself while it has none.
  engine::Node* body() const;
  engine::Node* plate() const { return m_plate; }
  engine::Node* figure() const { return m_figure; }
  int index() const { return m_index; }

  // The world position of the touched tip bubble and the centre its pointer
  // circles: the core's hubTipPoints(), which the other areas read.
  static engine::Point& Go_ToTipStartPoint;
  static engine::Point& Go_ToTipCenterPoint;

private:
  bool build(engine::Node* figure, int index);
  void buildHeroPlate(float b, float s);
  void buildPetPlate(float b, float s);
  void genTipAnim();
  void gotoTip(engine::Object* sender);
  // Replaces the scene with the line-up; null when nothing opened.
  engine::Node* showPetLineupLayer();
  bool isHeroModel() const;

  engine::Node* m_figure = nullptr;  // a child; one reference held for the hero model
  bool m_holdsHeroModel = false;     // that reference is held
  int m_index = -1;
  bool m_pressed = false;
  uint32_t m_tips = 0;
  engine::Node* m_plate = nullptr;  // a child of body()
};

// The hub's right-hand menu panel.
class GameMenuLayer : public engine::Layer {
public:
  static GameMenuLayer* create();
  void onEnter() override;
  // Scrolls the panel back to its start and shows the layer.
  void makeVisible();
  static constexpr int kPanelTag = 0;
  // The panel, null when it could not be built.
  engine::Node* panel() const { return getChildByTag(kPanelTag); }

  // The panel's scroll offset when the hub was last left; kNoMenuPaneOffset:
  // none.
  static engine::Point MENU_PANE_OFFSET;
};
