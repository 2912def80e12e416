// The level-up panel: the old and new level and two attribute rows over a
// dimmed screen, shown by the fight result screen (as its child, tag 7)
// whenever its experience count-up reaches the next level, and by the
// player state when experience arrives outside a battle.
//
// The panel claims every touch (-1001); a touch that ends closes it, and
// closing it resumes the owner's count-up or leaves the result screen. It
// puts up the running scene's temporary touch blocker when the scene has
// none and takes that blocker down again when it goes, so the screen below
// takes touches once more. The owner (a FightResultLayer, or null) is its
// parent and outlives it. Posts "sweep_level_up" when it goes away. Game
// thread only.
#pragma once

#include "node/Layer.h"

class FightResultLayer;
namespace engine {
class Layer;
class Scale9Sprite;
}  // namespace engine

class LevelUpLayer : public engine::Layer {
public:
  static constexpr int kTouchPriority = -1001;
  static constexpr int kGuideBlockerPriority = -9502;

  // Null when initialisation fails.
  static LevelUpLayer* create(int oldLevel, int levelsGained, bool resume, bool leaveAfter, FightResultLayer* owner);
  bool init() override;
  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  // Run when the panel has popped up: the dungeon list, the pets and the
  // count of object 8201 are fetched again.
  void RemoveBlockingLayer();

  int getOldLevel() const { return m_oldLevel; }
  int getLevelsGained() const { return m_levelsGained; }
  // The blocker this panel put up, while it is up; else null.
  engine::Layer* blocker() const { return m_blocker; }
  engine::Node* panel() const { return m_panel; }

private:
  void buildAttributeRows();
  void close();

  int m_oldLevel = 0;
  int m_levelsGained = 0;
  bool m_resume = false;
  bool m_leaveAfter = false;
  FightResultLayer* m_resultLayer = nullptr;  // the parent, when set
  engine::Layer* m_blocker = nullptr;         // retained while set
  engine::Node* m_panel = nullptr;            // a child
  bool m_built = false;
};
