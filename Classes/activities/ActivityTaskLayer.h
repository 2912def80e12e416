// The screen of the two timed events played as activity battles: the loot
// event (ActivityTable row 1000, one monster, one stage) and the picking
// event (row 1001, three stages with their level requirements). It shows
// the free attempts left, sells further ones at the listed prices up to the
// day's maximum, and starts the battle through the battle preparation.
//
// s_nActivityIndex names the event being played (1000, 1001, or 12 while
// the world boss is entered from the hub). The hub, the task navigation and
// the trial screen open the screen through the navigator
// (ScreenId::ActivityTask with the event's row), whose entry sets it and
// adds the screen to the running scene. The screen swallows every touch
// while it shows; replies touch it only while it is in the running scene.
// Game thread only.
#pragma once

#include <cstdint>

#include <ctime>

#include "DataContract2.pb.h"
#include "node/Layer.h"

class ConfigurableNode;

class ActivityTaskLayer : public engine::Layer {
public:
  static constexpr int kLootEvent = 1000;
  static constexpr int kPickingEvent = 1001;
  static constexpr int kWorldBoss = 12;
  static constexpr int kTouchPriority = -9000;
  static constexpr int kMenuPriority = -9001;

  static int s_nActivityIndex;  // -1 after logout
  static struct tm* s_tm;       // null after logout; not owned

  // The screen of the event s_nActivityIndex names; null for another index.
  static ActivityTaskLayer* create();
  // The navigator's way in (ScreenId::ActivityTask): makes `index` the event
  // played, builds its screen, enables its touches and adds it to the running
  // scene. Null, and nothing shown, without a running scene or for an index
  // that names no timed event.
  static ActivityTaskLayer* showEvent(int index);

  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  void onClose(engine::Object* sender);
  void onLoot(engine::Object* sender);
  void onRenshenguo(engine::Object* sender);
  void doLoot(engine::Object* sender);
  void doRenshenguo(engine::Object* sender);
  void GuideActiveitySceneInit();
  // What the counts reply does.
  void applyCounts(const DataContract::ActivityDataMsg& reply);

  int eventIndex() const { return m_index; }
  int freeLeft() const { return m_free; }
  uint32_t bought() const { return m_bought; }
  uint32_t maximum() const { return m_max; }
  int chosenStage() const { return m_stage; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  bool initFor(int index);
  // The attempt path shared by both events.
  void attempt(int priceText, int redirect, engine::SEL_MenuHandler start);
  void startBattle(int stageIndex);

  ConfigurableNode* m_layout = nullptr;  // child
  int m_index = -1;
  int m_free = 0;
  // The server's counters, in their own width.
  uint32_t m_bought = 0;
  uint32_t m_max = 0;
  int m_stage = -1;
};
