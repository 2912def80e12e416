/*
 * Plays the battle record held by CGamePlay as a chain of timed steps. After the opening,
 * actionBefore, nextAction and callNext carry each action, roundEnd, nextRound and roundBefore
 * move between rounds, and fightOver hands control to onFightOver. roundIndex and actionIndex are
 * the shared place in the record; delayed steps such as actionBefore and actionEnd carry a stamp,
 * so that one started for a replaced record does nothing. A new wave enters through
 * acceptNextWaveRecord and starts in checkFightReady once its images are in. The figures stand in
 * Global's m_pFighters, found by position through GetFighterByPos.
 */
#include "ActionTimeline.h"
#include "FightLayer.h"

#include <algorithm>
#include <cstdlib>

#include "AreaLinks.h"
#include "BattleScreens.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "FightHud.h"
#include "FightMission.h"
#include "FightUILayer.h"
#include "GameTables.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "CustomActions.h"
#include "HintBox.h"
#include "NoticeLayer.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "Sound.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "node/NodeHandle.h"
#include "scheduler/Scheduler.h"
#include "render/RenderTexture.h"
#include "sprite/ScreenBreakSprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

namespace {

// The failed-assertion line of the battle code ("%s function:%s line:%d").
void logAssert(const char* function, int line) {
  engine::logMessage("%s function:%s line:%d", "FightLayer", function, line);
}

using battle::spawnOf;

// The node a figure's actions run on: its skeletal animation.
engine::Node* runnerOf(Character* figure) {
  // A figure without a skeleton runs its actions itself, so callers get a node in either case.
  if (SpineAnimation* s = figure->GetSpineAnimation()) return s;
  return figure;
}

}  // namespace

// Left empty, onEnter builds a FightUILayer; a factory that returns null leads to the bare HUD.
std::function<FightHudProtocol*()> FightLayer::hudFactory;

engine::Scene* FightLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  FightLayer* layer = FightLayer::create();
  // The tag matters: settlePushedRecord takes a record only if the running scene's child under
  // kTag is this very layer.
  if (layer) scene->addChild(layer, 0, kTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

FightLayer* FightLayer::create() { return engine::createAutoreleased<FightLayer>(); }

FightLayer::FightLayer() {
  for (engine::Node*& slot : Global::sharedGlobal()->m_pFighters) slot = nullptr;
  highlightedSlot = -1;
  resetBuffDelays();
  winSkipPending = true;
  winDisplayActive = false;
  areaLinks().setMapPrevScene(kMapPrevSceneFight);
  // The default end of a fight; whoever replaces it takes over everything that follows fightOver.
  onFightOver = [](FightLayer* layer) { layer->battleEnd(); };
}

FightLayer::~FightLayer() {
  // The fighter slots do not retain; none may outlive the layer that owns them.
  for (engine::Node*& slot : Global::sharedGlobal()->m_pFighters) slot = nullptr;
  CGamePlay* play = CGamePlay::getInstance();
  play->initUseInfo();
  play->initSuitGroup();
}

bool FightLayer::init() {
  if (!engine::Layer::init()) return false;
  scheduleUpdate();
  waveImagesLoaded = false;
  waitingForWaveImages = false;
  teamChanged = false;
  moveSpeed = configFloat(4001);
  minMoveTime = configFloat(1033);
  maxMoveTime = configFloat(1034);
  recentSounds.clear();
  Global* g = Global::sharedGlobal();
  const std::string key = g->GetFightSpeedStr();
  int level = 1;
  if (!key.empty()) level = engine::UserDefault::sharedUserDefault()->getIntegerForKey(key.c_str(), 1);
  // The stored level picks the row: level 1 reads configuration 1601, level 2 reads 1602. Without
  // a key the level stays 1, and an empty text keeps the speed Global already has.
  const std::string speed = GameTables::current().configText(1600 + level);
  if (!speed.empty()) g->m_fFightSpeed = static_cast<float>(std::atof(speed.c_str()));
  // Written as a negation so that NaN is caught along with 0 and negative values. The speed
  // becomes the scheduler's time scale, and a scale of 0 would hold the battle still.
  if (!(g->m_fFightSpeed > 0)) g->m_fFightSpeed = 1.0f;
  return true;
}

const DataContract::BattleMsg& FightLayer::record() { return CGamePlay::getInstance()->m_currentBattle; }
int FightLayer::battleCounter() { return CGamePlay::getInstance()->m_nBattleSeq; }
float FightLayer::fightSpeed() const { return Global::sharedGlobal()->m_fFightSpeed; }

float FightLayer::configFloat(int id, float fallback) const {
  const std::string& text = GameTables::current().configText(id);
  // The fallback stands in for an empty text only; a text that is no number gives 0 through atof.
  return text.empty() ? fallback : static_cast<float>(std::atof(text.c_str()));
}

int FightLayer::configInt(int id, int fallback) const {
  const std::string& text = GameTables::current().configText(id);
  return text.empty() ? fallback : std::atoi(text.c_str());
}

void FightLayer::display(const std::string& line) {
  if (onDisplay) onDisplay(line);
}

Character* FightLayer::GetFighterByPos(int position) const {
  if (position < 0 || position > 11) return nullptr;
  // Even positions are slots 0 to 5 and odd ones slots 6 to 11: position 4 is slot 2, position 7
  // is slot 6 + 3 = 9. An empty slot gives null, so callers must check the result.
  const int slot = (position % 2 == 0) ? position / 2 : 6 + position / 2;
  return static_cast<Character*>(Global::sharedGlobal()->m_pFighters[slot]);
}

void FightLayer::onEnter() {
  engine::Layer::onEnter();
  m_inScene = true;
  CGamePlay* play = CGamePlay::getInstance();
  play->m_opponents.Clear();
  play->m_nSelectedOpponent = -1;

  const DataContract::BattleMsg& rec = record();
  bool bossMusic = rec.type() == DataContract::BT_BOSS;
  // Either the record's type or the stage's own row can ask for the boss music; a stage without a
  // row leaves the decision to the type.
  if (const auto* stage = findRow(GameTables::current().stages, Global::sharedGlobal()->m_nCurStageId))
    bossMusic = bossMusic || stage->isNamedBoss != 0;
  playBgMusic(bossMusic ? 43 : (engine::random48() % 2 == 0 ? 41 : 42), true);

  FightHudProtocol* made = hudFactory ? hudFactory() : FightUILayer::create();
  if (!made) made = BareFightHud::create();
  hud = made;
  // Hidden until showUIlayer runs as the first step of the opening.
  hud->hudNode()->setVisible(false);
  addChild(hud->hudNode(), 5000);
  initBG();

  initTeam(3);
  setHPShow(true);
  roundIndex = 0;
  actionIndex = 0;
  teamChangeEnabled = false;
  startOpening();
  fightmission::reportBegun(rec.type());
  initChangeTeam();

  // Actions run on scaled time from here on; onExit puts the scale back to 1, so that it does not
  // outlast the battle.
  getScheduler()->setTimeScale(fightSpeed());
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -1, true);
}

// The two delays put the dialogue check 1.4 scaled seconds after the start, which is 0.7 real
// seconds at fight speed 2.
void FightLayer::startOpening() {
  runAction(engine::Sequence::create(
      {engine::CallFunc::create([this] { showUIlayer(); }), engine::CallFunc::create([this] { initAnima(); }),
       engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { initHalfBody(); }),
       engine::CallFunc::create([this] { showRoundInfo(); }), engine::DelayTime::create(1.2f),
       engine::CallFunc::create([this] { checkBeforFightDialog(); })}));
}

void FightLayer::onExit() {
  m_inScene = false;
  clearUpTeam(3);
  // After an arena record the music is left as it is; after any other type track 43, 41 or 42
  // gives way to 44.
  if (record().type() != DataContract::BT_PVP) playBgMusic(44, true);
  getScheduler()->setTimeScale(1.0f);
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  Global::sharedGlobal()->HandleOnLowMemory();
  engine::Layer::onExit();
}

void FightLayer::update(float) {
  const double now = engine::Clock::nowNanoseconds() / 1e9;
  // Forgets sounds that began 0.1 seconds ago or earlier, by the real clock and not by fight
  // speed. callBackePlaySound refuses a name still in this list, so without the clean-up each
  // sound would be heard once and then no more.
  recentSounds.erase(std::remove_if(recentSounds.begin(), recentSounds.end(),
                                    [now](const auto& entry) { return now - entry.second >= 0.1; }),
                     recentSounds.end());
  for (int p = 0; p < 12; ++p)
    if (Character* figure = GetFighterByPos(p)) figure->updateAnimationByCurrentBuffs();
}

void FightLayer::showUIlayer() {
  if (hud) hud->hudNode()->setVisible(true);
}

// ---- Stamps ---------------------------------------------------------------

int FightLayer::addStamp(int action, int round) {
  // The battle counter is stored with the place in the record. A stamp made at counter 3 is
  // refused by stampIsCurrent as soon as acceptNextWaveRecord has raised the counter to 4.
  stepStamps.push_back({action, round, battleCounter()});
  return static_cast<int>(stepStamps.size()) - 1;
}

bool FightLayer::stampIsCurrent(int stampIndex) const {
  if (stampIndex < 0 || stampIndex >= static_cast<int>(stepStamps.size())) return false;
  return stepStamps[stampIndex].battleCounter == battleCounter();
}

bool FightLayer::runOperationOn(const DataContract::Operation& operation, engine::FiniteTimeAction* effect) {
  if (!effect) return false;
  // An effect whose target is not on the field runs on the layer instead; false means that there
  // was no effect to run.
  if (Character* figure = GetFighterByPos(static_cast<int>(operation.targetid())))
    figure->runAction(effect);
  else
    runAction(effect);
  return true;
}

// ---- The chain of steps ---------------------------------------------------

bool FightLayer::firstRunOfStage() {
  const DataContract::StageInfo* stage = findStageInfo();
  // A stage that is not found counts as played, so no interlude is shown for it.
  return stage && stage->totalplayed() == 0;
}

std::function<void()> FightLayer::continuation(void (FightLayer::*step)()) {
  // The interlude may finish after the battle layer is gone; the weak handle then turns the step
  // into nothing.
  return [self = engine::NodeHandle<FightLayer>(this), step] {
    if (FightLayer* layer = self.get()) (layer->*step)();
  };
}

void FightLayer::checkBeforFightDialog() {
  const int stageId = Global::sharedGlobal()->m_nCurStageId;
  // When the interlude starts, it owns the flow and calls fightBefore through the continuation. In
  // the other cases fightBefore is called right here; doing both would start the fight twice.
  if (firstRunOfStage() &&
      areaLinks().startInterlude(kInterludeBeforeFight, this, continuation(&FightLayer::fightBefore), stageId, true,
                                 kFightInterludeAlign))
    return;
  fightBefore();
}

void FightLayer::fightBefore() {
  getScheduler()->setTimeScale(fightSpeed());
  for (int p = 0; p < 12; ++p) {
    Character* figure = GetFighterByPos(p);
    if (figure && figure->rageBar) figure->rageBar->resetFreezeCounter();
  }
  // A lock left over from the wave before would make callbackShake drop each later shake.
  effectLocks.fill(false);

  std::vector<engine::FiniteTimeAction*> opening;
  // Looks through slots 6 to 11 only, and of those figures only monsters with a dialogue text
  // speak. The bubbles run together with the record's opening effects, and the first action waits
  // for the longest of them.
  for (int slot = 6; slot < 12; ++slot) {
    auto* figure = static_cast<Character*>(Global::sharedGlobal()->m_pFighters[slot]);
    if (!figure || figure->unitType != DataContract::UT_MONSTER) continue;
    const auto* monster = findRow(GameTables::current().monsters, static_cast<int>(figure->unitInfo.typeid_()));
    if (!monster || monster->FightDialog.empty()) continue;
    if (engine::FiniteTimeAction* bubble = speechBubble(figure, monster->FightDialog)) opening.push_back(bubble);
  }
  resetBuffDelays();
  appendOperationEffects(record().opbeforestart(), opening, __func__, __LINE__);
  const int stamp = addStamp(actionIndex, roundIndex);
  engine::FiniteTimeAction* start = engine::CallFunc::create([this, stamp] { actionBefore(this, stamp); });
  if (opening.empty()) {
    runAction(start);
  } else {
    runAction(engine::Sequence::create({spawnOf(opening), start}));
  }
}

void FightLayer::actionBefore(engine::Node*, int stampIndex) {
  if (!stampIsCurrent(stampIndex)) return;
  // The place is taken from the stamp and not from roundIndex and actionIndex, because those may
  // have moved on before a delayed step runs. A place past the last action ends the round, and one
  // past the last round goes to nextRound.
  const StepStamp stamp = stepStamps[stampIndex];
  const DataContract::BattleMsg& rec = record();
  if (stamp.roundIndex >= rec.rounds_size()) {
    nextRound();
    return;
  }
  const DataContract::Round& round = rec.rounds(stamp.roundIndex);
  if (stamp.actionIndex >= round.actions_size()) {
    roundEnd();
    return;
  }
  const DataContract::Action& action = round.actions(stamp.actionIndex);

  // All results of the action's opening operations in one flat list, so that the last result of
  // one operation can look at the first result of the next.
  std::vector<const DataContract::OperationResult*> all;
  for (const auto& op : action.opbeforestart())
    for (const auto& r : op.result()) all.push_back(&r);

  // `start` is when the next effect begins. With two ADD operations of 0.5 seconds each, the first
  // begins at 0 and adds a gap of 0.2, the second runs from 0.2 to 0.7, and since `waitAll` is set
  // nextAction comes at 0.7.
  float start = 0;
  bool waitAll = false;
  std::vector<engine::FiniteTimeAction*> scheduled;
  for (const DataContract::Operation& op : action.opbeforestart()) {
    engine::FiniteTimeAction* effect = createOperationEffect(op, -1, true, true, nullptr);
    bool adds = false, speaks = false;
    for (const auto& r : op.result()) {
      adds = adds || r.optype() == DataContract::ADD;
      speaks = speaks || r.optype() == DataContract::SPEAK;
    }
    waitAll = waitAll || adds || speaks;
    if (!effect) continue;
    Character* figure = GetFighterByPos(static_cast<int>(op.targetid()));
    engine::Node* on = figure ? runnerOf(figure) : this;
    scheduled.push_back(
        engine::Sequence::create({engine::DelayTime::create(start), engine::TargetedAction::create(on, effect)}));
    float gap = 0;
    if (adds) {
      gap = 0.2f;
      if (op.result_size() > 0) {
        const DataContract::OperationResult* last = &op.result(op.result_size() - 1);
        // Compares addresses, which works because `all` and `op` both point into the same record.
        auto it = std::find(all.begin(), all.end(), last);
        if (it != all.end()) {
          // An arrival that is the last result, or that comes right before speech, is played to
          // its end; one followed by something else lets the next effect start after 0.2 seconds.
          if (it + 1 == all.end() || (*(it + 1))->optype() == DataContract::SPEAK) gap = effect->getDuration();
        }
      }
    }
    if (speaks) gap = std::max(gap, effect->getDuration());
    start += gap;
  }
  if (scheduled.empty()) {
    chain([this] { nextAction(); });
    return;
  }
  engine::FiniteTimeAction* all_ = spawnOf(scheduled);
  const float d = all_->getDuration();
  // Without arrivals or speech the action starts after 0.1 seconds at most, while the effects are
  // still playing.
  runAction(
      engine::Spawn::create({all_, engine::Sequence::create({engine::DelayTime::create(waitAll ? d : std::min(d, 0.1f)),
                                                             engine::CallFunc::create([this] { nextAction(); })})}));
}

void FightLayer::nextAction() {
  if (fightFinished) return;
  // Asked once before each action, so a skip takes hold at the next action and not in the middle
  // of the current one.
  if (hud && hud->isSkipRequested()) {
    nextActionSkip();
    return;
  }
  const DataContract::BattleMsg& rec = record();
  if (roundIndex >= rec.rounds_size()) {
    nextRound();
    return;
  }
  const DataContract::Round& round = rec.rounds(roundIndex);
  if (actionIndex >= round.actions_size()) {
    roundEnd();
    return;
  }
  const DataContract::Action& action = round.actions(actionIndex);
  Character* actor = GetFighterByPos(static_cast<int>(action.playerid()));
  // With no actor on the field the whole action is passed over, its opafterend included, since
  // actionEnd is not scheduled.
  if (!actor) {
    chain([this] { callNext(); });
    return;
  }
  bool moved = false;
  engine::FiniteTimeAction* tree = buildActionTree(action, actor, moved);
  const int stamp = addStamp(actionIndex, roundIndex);
  engine::FiniteTimeAction* end = engine::CallFunc::create([this, stamp] { actionEnd(this, stamp); });
  engine::FiniteTimeAction* whole = tree ? engine::Sequence::create({tree, end}) : end;
  // The next action may start before this one is over: a tree of 2 seconds with an overlap of 0.3
  // calls callNext at 1.7. An overlap longer than the tree is cut to a wait of 0.
  const float wait = std::max(whole->getDuration() - getNextActionOverlap(actionIndex, moved, whole), 0.f);
  const int counter = battleCounter();
  actor->runAction(engine::Spawn::create(
      {whole, engine::Sequence::create({engine::DelayTime::create(wait), engine::CallFunc::create([this, counter] {
                                          // The next action belongs to the record this one was started for.
                                          if (counter == battleCounter()) callNext();
                                        })})}));
}

void FightLayer::actionEnd(engine::Node*, int stampIndex) {
  if (!stampIsCurrent(stampIndex)) return;
  // With an overlap, callNext has already raised actionIndex by now, so the action that ended can
  // be found only through its stamp. This step plays closing effects and does not move the battle
  // on; callNext does that.
  const StepStamp stamp = stepStamps[stampIndex];
  const DataContract::BattleMsg& rec = record();
  if (stamp.roundIndex >= rec.rounds_size()) return;
  const DataContract::Round& round = rec.rounds(stamp.roundIndex);
  if (stamp.actionIndex >= round.actions_size()) return;
  std::vector<engine::FiniteTimeAction*> effects;
  appendOperationEffects(round.actions(stamp.actionIndex).opafterend(), effects, __func__, __LINE__);
  if (engine::FiniteTimeAction* all = spawnOf(effects)) runAction(all);
}

void FightLayer::callNext() {
  if (fightFinished) return;
  // The index is not checked here. One past the last action is a valid stamp, and actionBefore
  // answers it with roundEnd.
  ++actionIndex;
  resetBuffDelays();
  const int stamp = addStamp(actionIndex, roundIndex);
  chain([this, stamp] { actionBefore(this, stamp); });
}

// Each operation's effect, run on its target's figure; an operation whose
// target is not on the field is logged (as the caller's) and left out.
void FightLayer::appendOperationEffects(const google::protobuf::RepeatedPtrField<DataContract::Operation>& operations,
                                        std::vector<engine::FiniteTimeAction*>& out, const char* caller, int line) {
  for (const DataContract::Operation& op : operations) {
    engine::FiniteTimeAction* effect = createOperationEffect(op, -1, true, true, nullptr);
    if (!effect) continue;
    Character* figure = GetFighterByPos(static_cast<int>(op.targetid()));
    if (!figure) {
      logAssert(caller, line);
      continue;
    }
    // The target is fixed inside the action, so one spawn run on the layer can play effects on
    // many figures.
    out.push_back(engine::TargetedAction::create(runnerOf(figure), effect));
  }
}

void FightLayer::roundEnd() {
  const int finished = roundIndex;
  // Raised before the closing effects play, so that nextRound finds the new round; `finished`
  // keeps the old index for reading those effects.
  ++roundIndex;
  const DataContract::BattleMsg& rec = record();
  if (finished < rec.rounds_size() && rec.rounds(finished).opafterend_size() > 0) {
    std::vector<engine::FiniteTimeAction*> effects;
    appendOperationEffects(rec.rounds(finished).opafterend(), effects, __func__, __LINE__);
    const int counter = battleCounter();
    engine::FiniteTimeAction* next = engine::CallFunc::create([this, counter] {
      if (counter == battleCounter()) nextRound();
    });
    // All effects may have been left out, in which case there is nothing to wait for, but `next`
    // must still run or the battle would stop here.
    if (engine::FiniteTimeAction* all = spawnOf(effects))
      runAction(engine::Sequence::create({all, next}));
    else
      runAction(next);
    return;
  }
  chain([this] { nextRound(); });
}

void FightLayer::nextRound() {
  const DataContract::BattleMsg& rec = record();
  if (rec.rounds_size() > 0 && roundIndex < rec.rounds_size()) {
    // The index counts from 0 and the HUD from 1: index 1 shows as round 2. A record without
    // rounds does not get here and goes straight to fightOver.
    if (hud) hud->updateRound(roundIndex + 1);
    roundBefore();
    return;
  }
  fightOver();
}

void FightLayer::roundBefore() {
  const DataContract::BattleMsg& rec = record();
  if (roundIndex >= rec.rounds_size()) return;
  std::vector<engine::FiniteTimeAction*> effects;
  appendOperationEffects(rec.rounds(roundIndex).opbeforestart(), effects, __func__, __LINE__);
  actionIndex = 0;
  const int stamp = addStamp(0, roundIndex);
  resetBuffDelays();
  engine::FiniteTimeAction* start = engine::CallFunc::create([this, stamp] { actionBefore(this, stamp); });
  if (engine::FiniteTimeAction* all = spawnOf(effects)) {
    const float d = all->getDuration();
    // The round's first action waits 0.1 seconds at most and then overlaps the opening effects.
    runAction(
        engine::Spawn::create({all, engine::Sequence::create({engine::DelayTime::create(std::min(d, 0.1f)), start})}));
  } else {
    chain([this, stamp] { actionBefore(this, stamp); });
  }
}

void FightLayer::fightOver() {
  // The skip and the normal course can both arrive here, so the end is handled once per record.
  // checkFightReady lowers both flags again for the next wave.
  if (m_fightOverCalled) return;
  m_fightOverCalled = true;
  // Stops a nextAction or callNext that is still waiting in a running action.
  fightFinished = true;
  // What follows the fight runs in real time, whatever the fight speed was.
  getScheduler()->setTimeScale(1.0f);
  display("end");
  if (onFightOver) onFightOver(this);
}

void FightLayer::nextActionSkip() {
  // The rest of the fight in short form: every remaining operation's
  // deaths and drops, with the hit points summed per figure.
  const DataContract::BattleMsg& rec = record();
  skipHpSums.clear();
  std::vector<engine::FiniteTimeAction*> steps;
  for (int r = roundIndex; r < rec.rounds_size(); ++r) {
    const DataContract::Round& round = rec.rounds(r);
    // The current round goes on from the current action and later rounds start at 0. Skipped in
    // round index 1 at action 3, the walk covers actions 3 onward of that round and then all of
    // round index 2.
    for (int a = (r == roundIndex ? actionIndex : 0); a < round.actions_size(); ++a)
      for (const DataContract::Skill& skill : round.actions(a).skills())
        for (const DataContract::Operation& op : skill.op()) {
          if (!GetFighterByPos(static_cast<int>(op.targetid()))) continue;
          if (engine::FiniteTimeAction* step = createOperationEffectSkip(op, -1, true)) steps.push_back(step);
        }
  }
  // Placed past the last round, so that a step still waiting finds nothing left to play and ends
  // in fightOver.
  roundIndex = rec.rounds_size();
  getScheduler()->setTimeScale(fightSpeed());
  const int counter = battleCounter();
  engine::FiniteTimeAction* over = engine::CallFunc::create([this, counter] {
    if (counter == battleCounter()) fightOver();
  });
  if (engine::FiniteTimeAction* all = spawnOf(steps))
    runAction(engine::Sequence::create({all, over}));
  else
    fightOver();
}

// Runs steps one after another instead of inside each other. A step that calls chain only queues
// its successor, and the outermost call picks it up, so a long run of actions without effects or
// actors does not deepen the call stack.
void FightLayer::chain(std::function<void()> step) {
  m_chained.push_back(std::move(step));
  if (m_chaining) return;
  m_chaining = true;
  for (size_t i = 0; i < m_chained.size(); ++i) {
    // Moved out before the call, because the step may push to m_chained; that can move the
    // vector's elements while the function is still running. The loop goes by index for the same
    // reason.
    std::function<void()> next = std::move(m_chained[i]);
    next();
  }
  m_chained.clear();
  m_chaining = false;
}

engine::FiniteTimeAction* FightLayer::speechBubble(Character* figure, const std::string& text) {
  SpineAnimation* skeleton = figure->GetSpineAnimation();
  engine::Sprite* bubble = engine::Sprite::create("FightLayer/fightChatBG2.png");
  if (!bubble) return nullptr;
  const engine::Point at = skeleton ? skeleton->getPosition() : figure->getPosition();
  bubble->setAnchorPoint(engine::Point(0.5f, 0));
  bubble->setPosition(engine::Point(at.x - 100, at.y + 100));
  // The bubble joins the layer at once but has no size until its action runs.
  bubble->setScale(0);
  bubble->setRotation(-15);
  engine::LabelTTF* label =
      engine::LabelTTF::create(text.c_str(), getDefaultFont(), 22, engine::Size(150, 80), engine::kTextAlignmentCenter);
  if (label) {
    const engine::Size size = bubble->getContentSize();
    label->setPosition(engine::Point(size.width / 2, size.height / 2));
    bubble->addChild(label);
  }
  addChild(bubble, 2103);
  display("bubble " + std::to_string(figure->position));
  // The bubble stays 2.5 real seconds whatever the fight speed.
  return engine::TargetedAction::create(
      bubble, engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.0f),
                                        engine::DelayTime::create(fightSpeed() * 2.5f), engine::RemoveSelf::create()}));
}

// ---- Next wave ------------------------------------------------------------

DataContract::FightUnitInfoMsg FightLayer::ownUnitsOnField() {
  Global* global = Global::sharedGlobal();
  Character* own[6] = {};
  int types[6] = {};
  // The own side is slots 0 to 5 in order; an empty slot is passed on as null with type 0.
  for (int s = 0; s < 6; ++s) {
    own[s] = dynamic_cast<Character*>(global->m_pFighters[s]);
    types[s] = own[s] ? own[s]->unitType : 0;
  }
  return fightend::ownUnits(own, types);
}

bool FightLayer::settlePushedRecord(const DataContract::BattleMsg& pushed, bool redirect) {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  // A layer that is no longer the running battle leaves the flag and the blocker untouched.
  if (!running || running->getChildByTag(kTag) != this) return false;
  Global* g = Global::sharedGlobal();
  if (g->m_bFightSettled) return false;
  // Raised before the error is looked at, so a record with an error settles the request too: its
  // hint shows once, and a second record is ignored.
  g->m_bFightSettled = true;
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  // A pushed record, not a call's reply: its error is checked here.
  if (pushed.error() != 0) {
    HintBox::show(errorString(pushed.error(), redirect), 0, false, false);
    return false;
  }
  return true;
}

void FightLayer::acceptNextWaveRecord(const DataContract::BattleMsg& pushed, bool loadImages,
                                      const std::vector<std::string>& images) {
  if (!settlePushedRecord(pushed, true)) return;
  // Runs while record() still gives the old record; the assignment below replaces it.
  takeNewRecord();
  CGamePlay* play = CGamePlay::getInstance();
  play->m_currentBattle = pushed;
  // From here on stamps and counters saved for the old record no longer match, so its delayed
  // steps do nothing.
  ++play->m_nBattleSeq;
  waveImagesLoaded = !loadImages;
  // Set before the loads are asked for, since each completion counts this number down.
  pendingWaveImages = loadImages ? static_cast<int>(images.size()) : 0;
  if (loadImages) {
    // A layer that has left its scene by then takes no completion.
    engine::NodeHandle<FightLayer> self(this);
    for (const std::string& image : images)
      engine::TextureCache::sharedTextureCache()->addImageAsync(image.c_str(), [self](engine::Texture2D* texture) {
        if (FightLayer* layer = self.get()) layer->LoadingCallback(texture);
      });
    // An empty list brings no completion, so the wave has to be marked as loaded here.
    if (pendingWaveImages == 0) waveImagesLoaded = true;
  }
  // The record and the start of the wave can come in either order. If checkFightReady was called
  // too early it left waitingForWaveImages set, and whoever finishes the loading calls it again.
  if (waitingForWaveImages) checkFightReady(0);
}

void FightLayer::LoadingCallback(engine::Object*) {
  // The texture itself is not looked at, so a load that ends without one counts as finished and
  // the wave is not held up. The test keeps the count from falling below 0.
  if (pendingWaveImages > 0) --pendingWaveImages;
  if (pendingWaveImages == 0) {
    waveImagesLoaded = true;
    if (waitingForWaveImages) checkFightReady(0);
  }
}

void FightLayer::checkFightReady(float) {
  if (!waveImagesLoaded) {
    waitingForWaveImages = true;
    return;
  }
  waitingForWaveImages = false;
  // One start per record: the flag is raised again by the next record.
  waveImagesLoaded = false;
  display("wave");
  resetRage(1);
  resetTeam(1);
  initTeam(2);
  setHPShow(true);
  roundIndex = 0;
  actionIndex = 0;
  unschedule(schedule_selector(FightLayer::moveBG));
  // fightOver raised both flags; left up, nextAction would return at once and the new wave could
  // not end.
  fightFinished = false;
  m_fightOverCalled = false;
  for (int slot = 0; slot < 6; ++slot) {
    auto* figure = static_cast<Character*>(Global::sharedGlobal()->m_pFighters[slot]);
    if (figure && figure->GetSpineAnimation()) figure->GetSpineAnimation()->PlayAnimation("wait", true);
  }
  if (hud) getScheduler()->setTimeScale(fightSpeed());
  // The same timing as startOpening, but it goes straight to fightBefore: a later wave has no
  // interlude check, and the HUD is already visible.
  runAction(engine::Sequence::create(
      {engine::CallFunc::create([this] { initAnima(); }), engine::DelayTime::create(0.2f),
       engine::CallFunc::create([this] { initHalfBody(); }), engine::CallFunc::create([this] { showRoundInfo(); }),
       engine::DelayTime::create(1.2f), engine::CallFunc::create([this] { fightBefore(); })}));
}

// ---- Screen-effect locks, shakes and sounds -------------------------------

engine::FiniteTimeAction* FightLayer::createShakeEffect(float stepTime, float range, int count, float decay,
                                                        bool noLock) {
  // The action carries only an index into this list. Whether the shake may run is decided when the
  // callback fires and not when the effect is built.
  shakeParams.push_back({stepTime, range, count, decay, noLock});
  const int entry = static_cast<int>(shakeParams.size()) - 1;
  return engine::CallFuncN::create([this, entry](engine::Node* node) { callbackShake(node, entry); });
}

void FightLayer::callbackShake(engine::Node*, int entry) {
  if (entry < 0 || entry >= static_cast<int>(shakeParams.size())) return;
  // A running locked shake owns the screen; this one is dropped.
  if (effectLocks[kShakeLock]) return;
  const ShakeParams p = shakeParams[entry];
  std::vector<engine::FiniteTimeAction*> swings;
  if (!p.noLock) {
    effectLocks[kShakeLock] = true;
    display("shake");
  } else {
    display("shake free");
  }
  // The decay is applied before the first swing: range 10 with decay 0.5 swings by 5, then by 2.5.
  // Each swing is followed by its opposite, so the layer ends where it began.
  float a = p.range;
  const int count = std::clamp(p.count, 0, 1000);
  for (int k = 0; k < count; ++k) {
    a *= p.decay;
    swings.push_back(engine::MoveBy::create(p.stepTime, engine::Point(0, a)));
    swings.push_back(engine::MoveBy::create(p.stepTime, engine::Point(0, -a)));
  }
  // Added even when count is 0; the sequence then holds the unlock alone, and the lock does not
  // stay shut. A shake with noLock took no lock and so must not open one.
  if (!p.noLock)
    swings.push_back(engine::CallFuncN::create([this](engine::Node* n) { callbackUnlockEffect_Shake(n); }));
  if (!swings.empty()) runAction(engine::Sequence::create(swings));
}

void FightLayer::callbackUnlockEffect_Shake(engine::Node*) { effectLocks[kShakeLock] = false; }
void FightLayer::callbackUnlockEffect_FrontMask(engine::Node*) { effectLocks[kFrontMaskLock] = false; }
void FightLayer::callbackUnlockEffect_BackMask(engine::Node*) { effectLocks[kBackMaskLock] = false; }

void FightLayer::callBackePlaySound(const std::string& file) {
  if (!engine::UserDefault::sharedUserDefault()->getBoolForKey("SoundEffectOn", true)) return;
  std::string name = file;
  // "hit" becomes "hit.ogg" and "hit.ogg" stays as it is, so both spellings count as the same
  // sound below. The length test comes first because size() - 4 would wrap around for shorter
  // names.
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ogg") != 0) name += ".ogg";
  for (const auto& [started, at] : recentSounds)
    if (started == name) return;
  playSoundEffect(name.c_str(), false);
  recentSounds.emplace_back(name, engine::Clock::nowNanoseconds() / 1e9);
  display("sound " + name);
}

// ---- Callbacks of the effect builders --------------------------------------

void FightLayer::callBackTimeScale(engine::Node*, int thousandths) {
  // The value is in thousandths: 1500 plays at one and a half times normal speed.
  getScheduler()->setTimeScale(thousandths / 1000.0f);
}

void FightLayer::callBackePlayBGSound(engine::Node*, int value) {
  engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::sharedEngine();
  // 1 resumes the music, but only if the player's setting allows it; any other value pauses it
  // whatever the setting is.
  if (value == 1) {
    if (engine::UserDefault::sharedUserDefault()->getBoolForKey("SoundMusicOn", true)) audio->resumeBackgroundMusic();
  } else {
    audio->pauseBackgroundMusic();
  }
}

void FightLayer::callBackRemove(engine::Node*, engine::Node* target) {
  if (target) target->removeFromParentAndCleanup(true);
}

// ---- Tutorial hooks ---------------------------------------------------------

void FightLayer::Guide_NextAction() {
  if (areaLinks().guide()->getCurGuideType() != 1) return;
  CGamePlay* play = CGamePlay::getInstance();
  const DataContract::BattleMsg& rec = record();
  // A record with the complete user info replaces the cached one. Otherwise only the award's
  // experience is added, with a negative cached value counted as 0: -1 and an award of 50 give 50.
  if (rec.has_upgradeduserinfo()) {
    play->initUseInfo(rec.upgradeduserinfo());
  } else {
    const int exp = play->getuseInfoAttribute(DataContract::Exp);
    play->setuseInfoAttribute(DataContract::Exp, std::max(exp, 0) + static_cast<int>(rec.stageinfo().award().exp()));
  }
  display("guide");
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  engine::NodeHandle<FightLayer> self(this);
  proxy->GetDungeonInfo(1,
                        [self](const DataContract::DungeonInfoMsg& reply) {
                          // Silent: without the dungeon list the screen break is skipped.
                          if (reply.error() != DataContract::ERR_OK) return;
                          // The cache is filled even if the layer has gone by now; only the screen
                          // break needs the layer.
                          dezi::dungeonInfoCache.info = reply;
                          dezi::dungeonInfoCache.filled = true;
                          if (FightLayer* layer = self.get()) layer->startScreenBreak();
                        },
                        {});
}

void FightLayer::startScreenBreak() {
  const float wait = configFloat(9100);
  const float fade = configFloat(9101);
  engine::LayerColor* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 0));
  addChild(white, 10000);
  // Fades to an alpha of 100 out of 255, so the battle stays visible under the white. The shake on
  // the scene waits equally long, so both begin together; with a wait of 1 and a fade of 0.5,
  // Guide_BreakFun follows at 1.5 seconds.
  white->runAction(engine::Sequence::create({engine::DelayTime::create(wait), engine::FadeTo::create(fade, 100)}));
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  engine::NodeHandle<FightLayer> self(this);
  // Runs on the scene and not on this layer, so it could outlast the layer; hence the weak handle.
  scene->runAction(engine::Sequence::create(
      {engine::DelayTime::create(wait), CCShake::create(fade, 10, false), engine::CallFunc::create([self] {
         if (FightLayer* layer = self.get()) layer->Guide_BreakFun();
       })}));
  display("guide break");
}

void FightLayer::Guide_BreakFun() {
  engine::Director* director = engine::Director::sharedDirector();
  engine::Scene* scene = director->getRunningScene();
  if (!scene) return;
  // Removing the scene's children below takes this layer with them.
  retain();
  const engine::Size win = director->getWinSize();
  engine::RenderTexture* shot =
      engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
  // Stays null if a render texture or the picture cannot be made; the last branch then goes on
  // without the shatter.
  engine::ScreenBreakSprite* shards = nullptr;
  if (shot) {
    shot->begin();
    scene->visit();
    shot->end();
    // Rendered once more, so the picture stands upright.
    engine::RenderTexture* upright =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    engine::Sprite* picture = engine::Sprite::createWithTexture(shot->getTexture());
    if (upright && picture) {
      picture->setPosition(engine::Point(win.width / 2, win.height / 2));
      picture->setFlipY(true);
      upright->begin();
      picture->visit();
      upright->end();
      shards = engine::ScreenBreakSprite::create(upright->getTexture());
    }
  }
  // Worked out while the layer is still in the scene, because the conversion goes through its
  // parents.
  const engine::Point centre = convertToWorldSpace(engine::Point(win.width / 2, win.height / 2));
  display("guide shatter");
  scene->removeAllChildrenWithCleanup(true);
  if (shards) {
    shards->setPosition(centre);
    scene->addChild(shards);
    // The closing callback captures nothing, since this layer may be gone by the time the shards
    // have flown.
    shards->breakWith(configFloat(9102), configFloat(9103), [] {
      areaLinks().guide()->GuideEnd();
      areaLinks().guide()->EnterGameMainLayerBeforeTryGuide();
    });
  } else {
    // Without shards there is no animation to wait for, so the guide is ended and the main layer
    // entered at once.
    areaLinks().guide()->GuideEnd();
    areaLinks().guide()->EnterGameMainLayerBeforeTryGuide();
  }
  // Balances the retain above, but later: a plain release could destroy the layer while this
  // method and the callback that called it are still running.
  autorelease();
}
