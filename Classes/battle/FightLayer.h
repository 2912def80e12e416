// The battle scene's only layer and the driver of the playback of a battle
// record. The server computed the fight; this layer turns the record that
// lies in CGamePlay (m_currentBattle, with its counter m_nBattleSeq) into
// timed engine actions: the fight's opening operations, then round by round
// and action by action the skills (ActionTimeline.h measures how early the
// next action may start), the operations shown on the figures, and the end
// of the fight. Everything runs on the engine's scheduler with the fight
// speed as its time scale, so a test steps frames and reads the scene graph
// and the draw log back.
//
// Steps of the playback are actions that call members of this layer. Action
// starts and ends carry a stamp (action, round, battle counter) taken when
// they were scheduled and do nothing once the counter has moved on, so a step
// left over from an older record (a next wave, a new fight) never acts on a
// newer one. Queued operation results point into the current record and
// carry its counter too; the per-operation text counters are cleared when a
// new record is taken.
//
// The scenery, bars, positions, effects and the change of places between
// waves are the figure modules' (FightStage.cpp forwards the members named
// for them); the layer is their battle layer and the host of the effects.
//
// Ownership: the figures are children of the layer and sit in Global's
// fighter slots (not retained there); the HUD is a child (z-order 5000). The
// layer has tag 1 in its scene. The scenery, the effect builders and the
// drag are owned by the layer and work on it. Game thread only; the layer
// lives until its scene is replaced.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "TeamDrag.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"

namespace engine {
class FiniteTimeAction;
class Touch;
class Event;
}  // namespace engine

class BossFailLayer;
class Character;
class EffectHost;
class FightEffects;
class FightHudProtocol;
class FightScenery;

class FightLayer : public engine::Layer {
public:
  static constexpr int kScreenId = 1005;
  static constexpr int kTag = 1;  // in its scene
  // Screen kScreenId: a scene holding a new layer (tag kTag) and the notice
  // strip.
  static engine::Scene* scene();
  static FightLayer* create();

  FightLayer();
  ~FightLayer() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  // Touches drag the player's figures between places while that is allowed.
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  // The figure at a battle position (0 to 11), or null.
  Character* GetFighterByPos(int position) const;

  // ---- Playback steps --------------------------------------------------
  // The stage's before-fight interlude on its first run, then fightBefore.
  void checkBeforFightDialog();
  void fightBefore();
  void actionBefore(engine::Node* node, int stampIndex);
  void nextAction();
  void actionEnd(engine::Node* node, int stampIndex);
  void callNext();
  void roundEnd();
  void appendOperationEffects(const google::protobuf::RepeatedPtrField<DataContract::Operation>& operations,
                              std::vector<engine::FiniteTimeAction*>& out, const char* caller, int line);
  void nextRound();
  void roundBefore();
  // The end of the fight (the last round was played, or a record without
  // rounds): the time scale returns to 1 and the end hook runs once.
  void fightOver();
  // Skips the rest of the fight (the HUD's skip command).
  void nextActionSkip();
  void showUIlayer();

  // ---- Next wave -------------------------------------------------------
  // Takes a pushed record of the next wave: ignored when the layer has left
  // its scene or the request was settled already; an error record shows its
  // hint. `loadImages` false marks the wave's textures as there (the
  // campaign's request); true loads `images` asynchronously first.
  void acceptNextWaveRecord(const DataContract::BattleMsg& record, bool loadImages,
                            const std::vector<std::string>& images);
  // The shared start of taking a pushed record: false when the layer has
  // left its scene or the request was settled already, and after an error
  // record, whose hint it shows (`redirect` as errorString takes it);
  // otherwise the request is settled and its blocker lifted.
  bool settlePushedRecord(const DataContract::BattleMsg& record, bool redirect);
  // The own figures of the six slots as the unit list of a request.
  static DataContract::FightUnitInfoMsg ownUnitsOnField();
  void LoadingCallback(engine::Object* texture);
  void checkFightReady(float dt);

  // ---- Operations (the displays of one operation) ----------------------
  engine::FiniteTimeAction* createOperationEffect(const DataContract::Operation& operation, int value, bool showName,
                                                  bool resetAnimation, const DataContract::Skill* skill);
  engine::FiniteTimeAction* createOperationEffectSkip(const DataContract::Operation& operation, int value,
                                                      bool showName);
  void callbackOperaHp(engine::Node* node, int entry);
  void callbackOperAddBuff(engine::Node* node, int entry);
  void callbackOperRemoveBuff(engine::Node* node, int entry);
  void callbackOperDodge(engine::Node* node, int entry);
  void callbackOperAbsorb(engine::Node* node, int entry);
  void callbackOperImmunize(engine::Node* node, int entry);
  void callbackOperDrop(engine::Node* node, int entry);
  void callbackSuddenDeath(engine::Node* node, int entry);
  void callBackSpeakStart(engine::Node* node, int speechId);
  void callBackSpeakEnd();
  void callBackAddChar(engine::Node* node, const DataContract::OperationResult& result);
  void callBackMoveChar(engine::Node* node, const DataContract::OperationResult& result);
  void callbackMaxHpChanged(Character* figure, const DataContract::OperationResult& result);
  void ChangeHP(Character* figure, int change);
  void resetHP(engine::Node* node, Character* figure);
  void changeHPDead(Character* figure);
  float getSpeakDelay(const DataContract::OperationResult* result) const;

  // ---- One action's timeline ------------------------------------------
  engine::FiniteTimeAction* createSkillBegin(Character* caster, int skillId);
  engine::FiniteTimeAction* createCharMove(Character* caster, const DataContract::Skill& skill,
                                           engine::Point& destination, const char* animation);
  static float getTimeMovePos(const engine::Point& d, float speed);
  float getTimeMovePosWithMinMax(const engine::Point& d, float speed) const;
  bool isOperaCharDead(const DataContract::Action& action, Character* figure) const;
  void callbackBulletHit(engine::Node* node, int entry);
  float getNextActionOverlap(int actionIndex, bool moved, engine::FiniteTimeAction* tree) const;
  // A screen-effect switch (configurations 4017 to 4023): 0 always, 1 only
  // at fight speed 1.0, anything else never.
  bool screenEffectAllowed(int configId) const;

  // ---- Screen effects the playback locks, and sounds ------------------
  engine::FiniteTimeAction* createShakeEffect(float stepTime, float range, int count, float decay, bool noLock);
  void callbackShake(engine::Node* node, int entry);
  void callBackePlaySound(const std::string& file);

  // ---- Callbacks of the effect builders and the HUD --------------------
  void callBackTimeScale(engine::Node* node, int thousandths);
  void callBackePlayBGSound(engine::Node* node, int value);
  void callBackRemove(engine::Node* node, engine::Node* target);
  void callbackUnlockEffect_Shake(engine::Node* node);
  void callbackUnlockEffect_FrontMask(engine::Node* node);
  void callbackUnlockEffect_BackMask(engine::Node* node);

  // ---- Tutorial hooks --------------------------------------------------
  void Guide_NextAction();
  // After the guide's dungeon list came: the screen whitens and shakes,
  // then breaks.
  void startScreenBreak();
  void Guide_BreakFun();

  // ---- Positions and teams --------------------------------------------
  engine::Point calculateFightPosition(int position) const;
  engine::Point calculateCenterPosition() const;
  static int zOrderOfPosition(int position);
  // The z-order of a node standing at height `y` among the figures.
  int getMinionZorder(int y) const;
  Character* createOneFightCharacter(const DataContract::FightUnitInfo& unit);
  void initTeam(unsigned sides);
  void clearUpTeam(unsigned sides);
  void clearUpOneFightCharacter(Character* figure);
  void resetTeam(unsigned sides);
  void resetOneFightCharacter(Character* figure);
  void resetRage(int sides);
  void fixFighterZo(engine::Node* node, Character* figure);
  void resetFightZo(engine::Node* node, Character* figure);
  void initChangeTeam();
  // After a won wave (true) the player may move his figures; false when the
  // next wave is asked for. Either way they stand on their places again.
  void showChangeTeam(bool allow);
  void showCharSel(bool on);

  // ---- Scenery and bars -------------------------------------------------
  void initBG();
  // Every 0.01 s while the player's side marches to the next wave.
  void moveBG(float dt);
  void moveBGImpl(float ignored, int steps, float timeScale);
  void initAnima();
  void initHalfBody();
  void showRoundInfo();
  void setHPShow(bool show);
  void createHpBarForCharacter(int team, Character* figure);
  void callBackSetCombatTextPos(engine::Node* text, Character* figure);
  // Hides the bar of a dying figure; its effects go once "death" and the
  // fade (configuration 1025) are over.
  void callBackHideHPBar(Character* figure);
  void callbackCleanEffect(engine::Node* node, Character* figure);
  void callBackShowHPBar(engine::Node* node, Character* figure);

  // ---- Effects ---------------------------------------------------------
  engine::FiniteTimeAction* createSkillEffect(Character* figure, Character* other, int effectId, int buffKey,
                                              int buffId);
  engine::FiniteTimeAction* createSpeciEffect(Character* figure, int specEffectId, int moment, bool noLock);
  engine::FiniteTimeAction* createBulletFlyEffect(Character* caster, Character* target, int bulletId);
  engine::FiniteTimeAction* createBulletHitEffect(Character* caster, Character* target, int skillId, bool dodged);
  engine::FiniteTimeAction* createDeadEffect(Character* figure, int specEffectId);
  engine::FiniteTimeAction* createRemoveEffect(Character* figure, int buffKey);
  engine::FiniteTimeAction* createCharColkEffect(float colourTime, float recoverTime, const std::string& colour,
                                                 int count, Character* figure);
  engine::FiniteTimeAction* createFrontMaskEffect(float showTime, float hideTime, const std::string& colour, int count,
                                                  int opacity);
  engine::FiniteTimeAction* createBackMaskEffect(float fadeIn, float fadeOut, const std::string& colour, float keep,
                                                 int opacity);
  engine::FiniteTimeAction* createZoomEffect(float inTime, float keepTime, float outTime, float scale,
                                             Character* figure);
  engine::FiniteTimeAction* createSlowMovEffect(float keepTime, float rate, Character* figure);
  engine::FiniteTimeAction* createInvisibleEffect(float delay, float keepTime, Character* figure);
  engine::FiniteTimeAction* createHitFloatEffect(float delay, float upTime, float downTime, float height,
                                                 float keepTime, Character* figure);
  engine::FiniteTimeAction* createImgReverseEffect(float delay, float keepTime, Character* figure);
  void callBackChangeWeapon(Character* figure, const DataContract::OperationResult& result);

  // Story interlude triggers of a fight: after a first clear's main-task
  // display, before the fight, at the victory of a first run, at a speech.
  static constexpr int kInterludeAfterClear = 1;
  static constexpr int kInterludeBeforeFight = 2;
  static constexpr int kInterludeAtVictory = 3;
  static constexpr int kInterludeAtSpeech = 4;
  static constexpr int kFightInterludeAlign = 3;
  // True while the current stage has a progress record and has never been
  // played: its first-run interludes are due.
  static bool firstRunOfStage();
  // `step` of this layer as an interlude's continuation, holding the layer
  // weakly: one that ends after the layer has gone does nothing.
  std::function<void()> continuation(void (FightLayer::*step)());

  // ---- Battle end and outcome displays (FightOutcome.cpp) -----------------
  // The end of the fight by the record's Result and Type: the next wave,
  // the victory display, or an outcome. The end hook of every new layer.
  void battleEnd();
  // A won wave: chest and treasure, the closing operations, then the next
  // button (or the next wave by itself on an automatic stage).
  void fightEnd();
  void onFightEnded();
  // The victory sequence of a won stage (0 to 3 stars); ends in
  // showTaskResult.
  engine::FiniteTimeAction* createWinEffect(int stars);
  void startShowWinSpine();
  void showWinSpineEnd();
  // A touch while the victory display takes touches (never claimed): the
  // first shows the final picture with its stars, later ones go on.
  void winDisplayTouched();
  // After a first clear: the main-task award when due, then the stage's
  // after-clear interlude, then the result screen.
  void showTaskResult();
  void afterMainTaskAward();
  // The decorations' gold into the award, LootMinions, the result screen.
  void showFightResult();
  void fightFailNormal();
  void qibaoTowerFailed();
  void pvpFailed();
  void arenaVictory();
  void createFullScreenExitMenuForPvpBattle();
  void callBackReplaceRank();
  void worldbossWin();
  void worldbossFail();
  // The defeat animation of a given-up boss fight, with its sound.
  engine::FiniteTimeAction* createFightFailEffect();
  void onMenuNext(engine::Object* sender);
  void callBackNext();
  void nextBattle();
  void onMenuFightAgain(engine::Object* sender);
  void onMenuPetTeam(engine::Object* sender);
  // The victory display or the arena has left for its result screen.
  bool resultShown = false;

  // ---- Battle gold and the world boss's defeat panel (FightBoss.cpp) -------
  // Coins burst out of the figure's fight position.
  void coinJump(Character* figure);
  // The player's side fell in a boss fight: halt and show the defeat panel.
  void bossFightEnd();
  // The panel at z 2104 over the layer (as `bossFailLayer`).
  void showBossFailLayer();
  // The fallen own figures rise again, the living ones get full hit points.
  void createMyTeamRelive();
  // The panel's revive buttons: one more fight paid with gold or diamonds.
  void onMenuFightGold(engine::Object* sender);
  void onMenuFightDiam(engine::Object* sender);
  // The panel's close button: the fight is given up.
  void endBossFight(engine::Object* sender);
  // Asks the server for the next round against the boss (KillWorldBoss).
  void continueFightBoss();
  // The pushed record of the next boss round.
  void acceptBossRoundRecord(const DataContract::BattleMsg& record);
  BossFailLayer* bossFailLayer = nullptr;  // a child of the layer while shown
  bool payWithGold = false;                // the panel's last choice

  // ---- Driver state ------------------------------------------------------
  struct StepStamp {
    int actionIndex;
    int roundIndex;
    int battleCounter;
  };
  struct QueuedOperation {
    const DataContract::Operation* operation;  // inside the record of `battleCounter`
    int value;
    int resultIndex;
    bool showName;
    int battleCounter;
  };
  struct TextCounts {
    int drops = 0;
    int emphasised = 0;
    int normal = 0;
  };
  struct BulletHit {
    bool dodged;
    int skillId;
    engine::NodeHandle<Character> target;  // the figures may leave before the hit
    engine::NodeHandle<Character> caster;
    engine::NodeHandle<Character> runner;
    int battleCounter;
  };
  struct ShakeParams {
    float stepTime;
    float range;
    int count;
    float decay;
    bool noLock;
  };
  enum EffectLock { kShakeLock = 0, kFrontMaskLock = 1, kBackMaskLock = 2 };

  // The change of places; the five fields below are its state.
  TeamDrag m_drag{this};
  bool& teamChangeEnabled = m_drag.teamChangeEnabled;
  int& dragSlot = m_drag.dragSlot;
  Character*& dragFigure = m_drag.dragFigure;
  int& highlightedSlot = m_drag.highlightedSlot;
  int waveCount = 1;
  int waveIndex = 1;
  int roundIndex = 0;
  int actionIndex = 0;
  bool waveImagesLoaded = false;
  bool waitingForWaveImages = false;
  std::vector<std::pair<std::string, double>> recentSounds;
  bool& teamChanged = m_drag.teamChanged;
  int pendingWaveImages = 0;
  std::array<bool, 3> effectLocks{};
  std::vector<QueuedOperation> operationQueue;
  std::map<const DataContract::Operation*, TextCounts> operationTextCounts;
  std::vector<BulletHit> bulletHits;
  std::vector<StepStamp> stepStamps;
  std::map<Character*, int> skipHpSums;
  std::vector<ShakeParams> shakeParams;
  bool winSkipPending = true;
  bool winDisplayActive = false;
  FightHudProtocol* hud = nullptr;  // a child of the layer
  float moveSpeed = 0;
  float minMoveTime = 0;
  float maxMoveTime = 0;
  std::array<float, 12> addBuffDelays{};
  bool fightFinished = false;

  // Runs once when the fight is over: battleEnd unless replaced.
  std::function<void(FightLayer*)> onFightOver;
  // Sees every display the playback starts, as one line ("hp 3 -120",
  // "buff 3 1001", "text 3 -120 normal 0"): the trace that tests compare.
  std::function<void(const std::string&)> onDisplay;

  // The HUD to use instead of the battle HUD (FightUILayer); set before the
  // layer enters.
  static std::function<FightHudProtocol*()> hudFactory;

private:
  class EffectsHost;
  // Made on first use, working on this layer.
  FightScenery& scenery();
  FightEffects& effects();
  // The stamp's step belongs to the current record.
  bool stampIsCurrent(int stampIndex) const;
  int addStamp(int action, int round);
  // The record the layer plays.
  static const DataContract::BattleMsg& record();
  static int battleCounter();
  // Runs an operation's display on its figure (the layer when none); false
  // when there is nothing to show.
  bool runOperationOn(const DataContract::Operation& operation, engine::FiniteTimeAction* effect);
  // A queued entry still belonging to the current record, with its figure.
  const DataContract::OperationResult* queuedResult(int entry, Character** figure) const;
  int queueOperation(const DataContract::Operation& operation, int value, int resultIndex, bool showName);
  engine::FiniteTimeAction* entryStep(void (FightLayer::*callback)(engine::Node*, int), int entry);
  engine::FiniteTimeAction* combatText(Character* figure, const DataContract::Operation& operation,
                                       const DataContract::OperationResult& result);
  void showSign(Character* figure, engine::Node* sign);
  void display(const std::string& line);
  // The action tree of one action (the skills of `action`), last step the
  // action end of `stampIndex`.
  engine::FiniteTimeAction* buildActionTree(const DataContract::Action& action, Character* actor, bool& moved);
  engine::FiniteTimeAction* wayHome(Character* figure, const engine::Point& d);
  void startOpening();
  // A monster's speech bubble (before the fight, or at its death).
  engine::FiniteTimeAction* speechBubble(Character* figure, const std::string& text);
  // Runs `step` after the step that is running now returns, in the same
  // frame: chains of steps that take no time (empty positions, rounds
  // without actions) run in a loop instead of nesting calls.
  void chain(std::function<void()> step);
  void resetBuffDelays() { addBuffDelays.fill(0.f); }
  void takeNewRecord();
  float fightSpeed() const;
  float configFloat(int id, float fallback = 0.f) const;
  int configInt(int id, int fallback = 0) const;

  std::shared_ptr<EffectHost> m_effectsHost;
  std::shared_ptr<FightEffects> m_effects;
  std::shared_ptr<FightScenery> m_scenery;
  std::vector<std::function<void()>> m_chained;
  bool m_chaining = false;
  bool m_fightOverCalled = false;
  bool m_inScene = false;
};
