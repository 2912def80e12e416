// The fight result screen (screen 1009) after a won stage: the stage award
// applied once to the cached player state when the layer is made, then the
// experience gained, the hero's level bar counting up, the gold counting up
// and the trophies coming in, one step after the other; a tap finishes a
// count-up. Whenever the counted experience reaches the next level the
// level-up panel (LevelUpLayer, tag 7) opens and pauses the count-up. The
// continue button leads to the friend result when friends fought beside the
// player, else back to where the fight began (task screen, hub, tower or
// world map).
//
// The layer (tag 5 of its scene) lives until its scene is replaced; its
// count-ups are its own schedules, stopped when it leaves. Reply handlers
// reach it through a weak node handle. The award comes from CGamePlay's
// current battle, the tables from GameTables::current(). Game thread only.
#pragma once

#include <vector>

#include "node/Layer.h"

class CCProgerssBar;
namespace DataContract {
class Award;
class BattleMsg;
}  // namespace DataContract
namespace engine {
class LabelTTF;
class Menu;
class MenuItem;
class MenuItemImage;
class Scene;
}  // namespace engine

// The count-ups that are running (the level-up panel stops the first).
extern bool g_bUpdateExp;
extern bool g_bUpdateGold;

class FightResultLayer : public engine::Layer {
public:
  static constexpr int kTag = 5;
  static constexpr int kMenuTag = 4;
  static constexpr int kLevelUpTag = 7;
  static constexpr int kScreenId = 1009;
  // m_step once a level-up cut the sequence short on leaving.
  static constexpr int kStepStopped = 10000;
  // Seconds between two count-up ticks and two count-up sounds.
  static constexpr float kTick = 0.01f;
  static constexpr float kSoundRepeat = 0.1f;

  // The hero before the fight; the preparation writes them before every
  // fight against the computer. All 0: the screen takes the current hero.
  static int PLAYER_LEVEL_BEFORE_FIGHT;
  static int PLAYER_EXP_BEFORE_FIGHT;
  static int PLAYER_GOLD_BEFORE_FIGHT;

  // Writes the screen number and builds a scene with the layer (tag 5) and
  // the notice strip.
  static engine::Scene* scene();
  static FightResultLayer* create();
  ~FightResultLayer() override;
  // Applies the award to the cached player state.
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // The panel shared as the battle picture; a child of the layer.
  engine::Node* getResultPanel() const { return m_contentPanel; }

  // One step of the sequence per call (0 experience row, 1 level row and
  // its count-up, 2 gold row and its count-up, 3 trophy row, 4 trophies).
  void nextStep();
  void callTotalExp();
  void callGold();
  void updateGainingExp(float dt);
  void updateGainingGold(float dt);
  // Counts `amount` of the award's experience; with `levelUp` a full bar
  // becomes the next level. True when the level went up.
  bool addExp(int amount, bool levelUp);
  // Shows the level-up panel when the rest of the award reaches the next
  // level; true when a panel is (now) shown.
  bool ShowLevelUpLayer();
  void enableGainExpSoundEffect(bool on);
  void visibleCloseButton();
  void onTrophyEnd();
  void onMenuGoMain(engine::Object* sender);
  void onMenuShowFriend(engine::Object* sender);
  void onMenuShareWithFriend(engine::Object* sender);
  // Ends a running guide step with an id of 1 to 11.
  void GuideAspect();
  // The panel closed with "resume": the experience count-up goes on.
  void resumeExpCountUp();

  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  // What the screen shows and has counted.
  int step() const { return m_step; }
  int shownLevel() const { return m_level; }
  int shownExp() const { return m_exp; }
  int expCounted() const { return m_expCounted; }
  int goldCounted() const { return m_goldCounted; }
  int shownGold() const { return m_gold; }
  bool levelUpPending() const { return m_levelUpPending; }
  bool levelUpShown() const { return m_levelUpShown; }
  engine::MenuItemImage* continueItem() const { return m_continueItem; }
  engine::Menu* menu() const { return m_menu; }
  engine::LabelTTF* goldLabel() const { return m_goldLabel; }
  engine::LabelTTF* levelLabel() const { return m_levelLabel; }
  // The experience needed at a level (0 without the hero's table row).
  static int expNeeded(int level);

private:
  const DataContract::Award& award() const;
  // Fades a row in from 50 points right of its place, then moves it home
  // and runs `then`.
  void slideIn(engine::Node* row, const std::function<void()>& then, bool thenAfterFade);
  engine::Node* makeRow(const char* image, int tag, float below, float height);
  void showLevelUpPanel(bool leaveAfter);
  void stopExpCountUp();
  void stopGoldCountUp();
  void playExpSound(float dt);
  void playGoldSound(float dt);
  void addTrophies();
  // Leaves for where the fight began (the close button's road).
  void leave();

  engine::Node* m_innerPanel = nullptr;  // children
  engine::Node* m_contentPanel = nullptr;
  engine::Menu* m_menu = nullptr;
  engine::MenuItemImage* m_continueItem = nullptr;
  engine::MenuItemImage* m_shareItem = nullptr;
  CCProgerssBar* m_expBar = nullptr;
  engine::LabelTTF* m_expText = nullptr;
  engine::LabelTTF* m_levelLabel = nullptr;
  engine::LabelTTF* m_goldLabel = nullptr;
  engine::Node* m_trophyView = nullptr;
  int m_step = 0;
  int m_level = 0;
  int m_exp = 0;
  int m_expCounted = 0;
  int m_goldCounted = 0;
  int m_gold = 0;
  int m_cap = 0;
  bool m_levelUpShown = false;
  bool m_levelUpPending = false;
  bool m_expSoundOn = true;
  bool m_goldSoundOn = true;
  bool m_built = false;
};
