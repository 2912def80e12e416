// The full-screen break-through animation of a pet's or the hero's
// evolution (a creature model), and of an equipment piece's evolution or
// enhancement (its icon): a skeletal-animation sequence that takes every
// touch, calls its callback when it ends or at the first tap, and removes
// itself. The callback runs once, after the layer has left its parent, so
// that it may free the screen that held the layer.
//
// Lifetime: owned by the node it is added to until it removes itself. The
// callback is kept (a std::function) until then. Game thread only.
#pragma once

#include <functional>
#include <string>

#include "node/Layer.h"

class EvolutionAnim : public engine::Layer {
public:
  enum EvoType { kHero = 1, kPet = 2 };
  static constexpr int kTouchPriority = -130;
  static constexpr int kSound = 17;
  // The break-through counts the animation has a name for ("+0" to "+8").
  static constexpr int kMaxTimes = 8;

  // The break-through of `model` (a creature's skeleton, added to the
  // layer), from an old form of `times` break-throughs. `refreshInfo` runs
  // one second in (the screen's new card, for the hero).
  static EvolutionAnim* create(engine::Node* model, int times, EvoType type, std::function<void()> callback,
                               std::function<void()> refreshInfo = {});
  // An equipment piece's evolution over `node` (its icon).
  static EvolutionAnim* create(engine::Node* node, std::function<void()> callback);
  // An equipment piece's enhancement by `levels` (1 or more).
  static EvolutionAnim* create(engine::Node* node, int levels, std::function<void()> callback);
  ~EvolutionAnim() override;

  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  // The break-through's animation name: "+N", "+8" beyond eight and "+0"
  // below none.
  static std::string breakThroughName(int times);
  // The enhancement's glow and result animations for a number of levels.
  static const char* glowName(int levels);
  static const char* resultFile(int levels);
  static std::string resultName(int levels);

  // Runs the callback and leaves (once).
  void end();
  int evoType() const { return m_nType; }
  int times() const { return m_nTimes; }
  int levels() const { return m_nLevels; }
  // The break-through's darkening, once it has begun (0.6 s in).
  engine::LayerColor* darkening() const { return m_pDark; }

private:
  bool initCommon(std::function<void()> callback);
  void startBreakThrough();
  void startEquipEvolution();
  void startEquipEnhance();
  void updateOpacity(float dt);

  engine::Node* m_pNode = nullptr;   // the equipment icon, a child
  engine::Node* m_pModel = nullptr;  // the creature, a child
  std::function<void()> m_callback;
  std::function<void()> m_refreshInfo;
  int m_nLevels = 0;
  int m_nType = 0;
  engine::LayerColor* m_pDark = nullptr;  // a child during the break-through
  int m_nTimes = 0;
  bool m_bEnded = false;
};
