// The peach feast: a panel of the activity hub where the player eats a
// peach for action points a few times a day, and eatPeachData, the last
// peach status the server reported (shared with the feast's cue).
//
// eatPeachData is a process-wide singleton made on first use and never
// freed. The panel is a child of the hub (or of the main hub's hub through
// the peach shortcut); it keeps the running scene's temporary touch blocker
// while it shows. Replies touch the panel only while it is in the running
// scene. Game thread only.
#pragma once

#include "DataContract1.pb.h"
#include "node/Layer.h"

class ConfigurableNode;
namespace engine {
class MenuItemSprite;
}

class eatPeachData {
public:
  static eatPeachData* GetSingletonPtr();
  void setEatTime(int status) { m_nStatus = status; }
  int status() const { return m_nStatus; }
  // 1 while a meal is offered (the status is below configuration 3201).
  int getPeachStats() const;

private:
  int m_nStatus = 0;
};

class EatPeachLayer : public engine::Layer {
public:
  static constexpr int kTouchPriority = -999;
  static EatPeachLayer* create();

  void refresh(float dt);
  void apFlyAction();
  void onBtnEat(engine::Object* sender);
  void onBtnClose(engine::Object* sender);
  void EatPeachLayerGuideFromInit();
  void EatPeachLayerGuideFromOnEat();
  void EatPeachLayerGuideFromClose();
  // What the meal's reply does.
  void applyMeal(DataContract::ErrorCodes error);

  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  ConfigurableNode* layout() const { return m_layout; }
  engine::MenuItemSprite* eatButton() const { return m_eat; }
  int canEat() const { return m_canEat; }

private:
  bool initPanel();

  ConfigurableNode* m_layout = nullptr;     // child
  engine::MenuItemSprite* m_eat = nullptr;  // in the layout
  int m_canEat = 0;
};
